#include "SampleSheet.h"

#include "FontChoice.h"
#include "FontFilter.h"
#include "FontNameList.h"
#include "FontSheetView.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <numeric>

namespace {

// Blocks taken from the producer at a time, and how long the GUI thread appends them in one
// go before it lets the window's other events run (well inside a 16 ms frame).
constexpr int kTake = 16;
constexpr qint64 kSliceNs = 6'000'000;

} // namespace

SheetBuilder::SheetBuilder(FontSheetView &sheet, FontSource &fonts, SheetHost &host,
                           std::shared_ptr<const SharedSettings> settings, QObject *parent)
    : QObject(parent)
    , m_sheet(sheet)
    , m_fonts(fonts)
    , m_host(host)
    , m_settings(std::move(settings))
    , m_producer(fonts, [this](quint64 build) {
        // On a worker thread: the blocks are taken on the GUI thread, through its event loop.
        QMetaObject::invokeMethod(this, [this, build] { deliver(build); }, Qt::QueuedConnection);
    })
{
}

SheetBuilder::~SheetBuilder()
{
    // The host may be half destroyed already: nothing is asked of it. The producer's workers
    // end with their font.
    m_producer.stop();
}

quint64 SheetBuilder::start(const FontNameList &list)
{
    m_producer.stop();   // an older build's blocks are dropped from here on
    const quint64 number = ++m_number;
    m_host.setBusyCursor(true);
    if (!m_building)
        m_sheet.suspendRepaint();
    m_building = true;
    m_total = 0;
    m_shown = 0;
    m_hidden = 0;
    m_narrowed = false;
    m_countOthers = false;
    try {
        m_sheet.clear();
        m_total = list.count();   // read once, with the positions the find text matches
        m_first = m_settings->get();
        const FontFilter filter(m_first.filter);
        m_narrowed = filter.isActive();
        QList<int> positions;
        if (m_narrowed && !m_first.families) {
            positions = matchingPositions(list.foldedNames(), filter);
        } else {
            positions.resize(m_total);
            std::iota(positions.begin(), positions.end(), 0);
        }
        if (m_first.markedOnly) {
            // Before the facets, which cost more per font.
            positions = namePositions(list.names(), positions, m_first.marked);
            m_narrowed = true;
        }
        const std::shared_ptr<const FacetTable> facets = m_host.sheetFacets();
        if (m_first.families) {
            // A family stays when the find words or the facets keep one of its faces.
            m_narrowed = m_narrowed || !m_first.where.isEmpty();
            if (m_narrowed)
                positions = familyPositions(list.names(), positions, m_first, m_fonts, facets.get());
        } else if (!m_first.where.isEmpty()) {
            m_narrowed = true;
            positions = m_host.chosenPositions(list.names(), positions);
        }
        m_shown = int(positions.size());
        m_countOthers = m_first.missing == MissingGlyphs::Hide && m_narrowed;
        m_host.setProgressMaximum(m_shown);
        m_host.setProgressPosition(0);
        m_host.setCountText(fontCountText(0, m_total, m_narrowed));
        m_sheet.caretToEnd();

        BlockProducer::Request request;
        request.build = number;
        request.names = list.names();
        request.positions = std::move(positions);
        request.countOthers = m_countOthers;
        request.settings = m_first;
        request.live = m_settings;
        request.facets = facets;
        m_producer.start(std::move(request));
    } catch (...) {
        finish(std::current_exception(), 0);
    }
    return number;
}

void SheetBuilder::deliver(quint64 build)
{
    if (build != m_number || !m_building)
        return;   // a build a newer one replaced
    QElapsedTimer slice;
    slice.start();
    for (;;) {
        BlockProducer::Taken taken = m_producer.take(build, kTake);
        try {
            for (ProducedBlock &produced : taken.blocks) {
                m_host.stepProgress();
                if (produced.block)
                    m_sheet.addBlock(*produced.block, produced.settings);
                else
                    ++m_hidden;
            }
        } catch (...) {
            m_producer.stop();
            finish(std::current_exception(), 0);
            return;
        }
        if (taken.ended) {
            finish(taken.failure, taken.othersDrawing);
            return;
        }
        if (int(taken.blocks.size()) < kTake)
            return;   // the producer tells when it has made more
        if (slice.nsecsElapsed() >= kSliceNs) {
            // The rest after the window's other events (input, painting).
            QTimer::singleShot(0, this, [this, build] { deliver(build); });
            return;
        }
    }
}

void SheetBuilder::finish(std::exception_ptr failure, int othersDrawing)
{
    const quint64 number = m_number;
    // With "hide": how many of the whole list draw the text, those the find text leaves out too.
    const int drawing = !failure && m_first.missing == MissingGlyphs::Hide
        ? m_shown - m_hidden + (m_countOthers ? othersDrawing : 0)
        : -1;
    m_host.setCountText(drawing >= 0 ? drawingFontCountText(m_shown - m_hidden, drawing, m_total)
                                     : fontCountText(m_shown - m_hidden, m_total, m_narrowed || m_hidden > 0));
    QString emptyText;
    if (!failure) {
        if (m_narrowed && m_shown == 0)
            emptyText = noFontMatchesText(m_first.filter);
        else if (m_shown > 0 && m_hidden == m_shown)
            emptyText = m_narrowed
                ? QCoreApplication::translate("SampleSheet", "No font that matches \"%1\" can draw the whole sample text.").arg(m_first.filter.simplified())
                : QCoreApplication::translate("SampleSheet", "No font can draw the whole sample text.");
    }
    m_sheet.setEmptyText(emptyText);
    m_host.setProgressPosition(0);
    m_sheet.resumeRepaint();
    m_sheet.caretToStart();
    m_sheet.scrollToCaret();
    m_host.setBusyCursor(false);
    m_building = false;
    m_host.sheetBuilt(number, failure);
    emit built(number);
}
