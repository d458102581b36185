#include "PreviewWindow.h"

#include "BackgroundOutput.h"
#include "Failure.h"
#include "ReportOutput.h"
#include "ReportSession.h"
#include "ReportSystem.h"
#include "Renderers.h"
#include "MessageBoxes.h"
#include "StatusWindow.h"
#include "SetupDialog.h"

#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPaintEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
constexpr double minZoom = 10, maxZoom = 400;
}

// Negative shadow depths and margins from the settings count as zero, so the size calculations
// below can add them freely.
TPreviewPage::TPreviewPage(const ReportDocument &document, double shadowDepth, double marginPercent,
                           QWidget *parent)
    : QWidget(parent), m_document(document), m_shadow(qMax(0.0, shadowDepth)),
      m_marginPercent(qMax(0.0, marginPercent)), m_ahead(new QTimer(this))
{
    setObjectName(QStringLiteral("PreviewPage"));
    // With no interval the timer fires as soon as the pending events are handled, and being
    // single-shot it draws at most one page for each start().
    m_ahead->setSingleShot(true);
    m_ahead->setInterval(0);
    connect(m_ahead, &QTimer::timeout, this, &TPreviewPage::prepareNeighbours);
}

// Page size in logical pixels, unrounded: 8.5 inches at 96 dots per inch and a zoom of 50 give
// 408.
QSizeF TPreviewPage::pagePixels(double zoom) const
{
    return {m_document.paperWidth * logicalDpiX() * zoom / 100.0,
            m_document.paperHeight * logicalDpiY() * zoom / 100.0};
}

// A share of the page's width, used on all four sides: 5 % of a page 408 pixels wide is 20.
int TPreviewPage::marginPixels(double zoom) const
{
    return qRound(pagePixels(zoom).width() * m_marginPercent / 100.0);
}

// Rounded up so that a fractional last pixel stays inside the widget. The shadow counts once, as
// it falls only to the right and below.
QSize TPreviewPage::sizeHint() const
{
    const QSizeF page = pagePixels(m_zoom);
    const int margin = marginPixels(m_zoom);
    return {qCeil(page.width()) + 2 * margin + qCeil(m_shadow),
            qCeil(page.height()) + 2 * margin + qCeil(m_shadow)};
}

double TPreviewPage::fitZoom(const QSize &room) const
{
    // Margin and page grow with the zoom, the shadow does not.
    const QSizeF page = pagePixels(100);
    // The margin percentage refers to the width, so the same sum serves both directions.
    const double margins = 2 * page.width() * m_marginPercent / 100.0;
    // With 1000 pixels of room, a shadow of 4 and a page of 816 plus 81.6 for margins, this is 996
    // / 897.6, a zoom of about 111.
    const double byWidth = (room.width() - m_shadow) / (page.width() + margins);
    const double byHeight = (room.height() - m_shadow) / (page.height() + margins);
    return qBound(minZoom, 100.0 * qMin(byWidth, byHeight), maxZoom);
}

// The index is not checked here: goToPage() clamps it, and paintEvent() leaves the page blank for
// one outside the document.
void TPreviewPage::setPage(int index)
{
    // Drawing ahead waits until the page asked for is on screen.
    m_ahead->stop();
    m_index = index;
    update();
}

void TPreviewPage::setZoom(double percent)
{
    const double zoom = qBound(minZoom, percent, maxZoom);
    // Pictures are looked up by page index alone, so those drawn at the old zoom must go, or
    // picture() would return them at the wrong size.
    if (zoom != m_zoom) {
        m_ahead->stop();
        m_pictures.clear();
    }
    m_zoom = zoom;
    // The scroll area is not set to resize its widget, so the widget takes its new size itself.
    resize(sizeHint());
    update();
}

// Only looks: unlike picture(), it neither draws nor changes the order of the kept pictures.
bool TPreviewPage::isPrepared(int index) const
{
    return std::any_of(m_pictures.begin(), m_pictures.end(),
                       [index](const Picture &picture) { return picture.index == index; });
}

// Returns the page's image from a list ordered by last use, drawing it when missing. The index
// must be that of an existing page. The reference points into the list, so it is good only until
// the next call of picture() or setZoom().
const QImage &TPreviewPage::picture(int index)
{
    for (qsizetype i = 0; i < m_pictures.size(); ++i) {
        if (m_pictures.at(i).index == index) {
            m_pictures.move(i, 0);
            return m_pictures.first().image;
        }
    }
    // The page drawn at the zoom's resolution: the same inches-to-pixels as on screen, and
    // text hinted at the size it is shown.
    const double ratio = devicePixelRatioF();
    const QSizeF size = pagePixels(m_zoom);
    // Sized in device pixels: 408 logical pixels at a ratio of 2 make 816. At least one pixel each
    // way, since a painter cannot draw on a null image.
    QImage image(qMax(1, qCeil(size.width() * ratio)), qMax(1, qCeil(size.height() * ratio)),
                 QImage::Format_ARGB32_Premultiplied);
    // An inch is 0.0254 metres, so 96 dots per inch at a zoom of 100 give 3780. The screen's ratio
    // is left out here and set separately below.
    const int dotsPerMetre = qRound(logicalDpiX() * m_zoom / 100.0 / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(qRound(logicalDpiY() * m_zoom / 100.0 / 0.0254));
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the image is moved into the list.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setRenderHint(QPainter::TextAntialiasing);
        paintReportPage(painter, m_document.pages.at(index), m_fonts);
    }
    // The page shown and its two neighbours, and one spare for going back and forth.
    constexpr int kept = 4;
    // Newest in front, so trimming from the back drops the picture unused the longest.
    m_pictures.prepend({index, std::move(image)});
    while (m_pictures.size() > kept)
        m_pictures.removeLast();
    return m_pictures.first().image;
}

void TPreviewPage::prepareNeighbours()
{
    // One page per turn of the event loop, so a key pressed meanwhile is not kept waiting
    // for both.
    const int count = int(m_document.pages.size());
    // The next page comes before the previous one, as reading goes forward. On page index 5 the
    // first turn draws 6, the second 4, and the third finds both ready and leaves the timer
    // stopped.
    for (int index : {m_index + 1, m_index - 1}) {
        if (index >= 0 && index < count && !isPrepared(index)) {
            picture(index);
            picture(m_index);   // keeps the page shown the most recent
            m_ahead->start();
            return;
        }
    }
}

void TPreviewPage::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Mid));
    const QSizeF size = pagePixels(m_zoom);
    const int margin = marginPixels(m_zoom);
    const QRectF page(margin, margin, size.width(), size.height());
    if (m_shadow > 0)
        painter.fillRect(page.translated(m_shadow, m_shadow), Qt::black);
    painter.fillRect(page, Qt::white);
    if (m_index >= 0 && m_index < m_document.pages.size()) {
        // A page not yet prepared is drawn right here, within the paint event; drawing ahead
        // exists to make this rare.
        painter.drawImage(page.topLeft(), picture(m_index));
        // Started only after the page shown is drawn, this also resumes the work that setPage() or
        // setZoom() stopped.
        m_ahead->start();
    }
    painter.setPen(Qt::black);
    painter.drawRect(page);
}

QToolButton *TPreviewWindow::tool(const QString &text, const QString &tip, const char *name)
{
    auto *button = new QToolButton(this);
    button->setText(text);
    button->setToolTip(tip);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    // Clicking a button leaves the focus in the scroll area, so the arrow keys go on scrolling the
    // page.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

TPreviewWindow::TPreviewWindow(TRvSystem &system, const ReportDocument &document, QWidget *parent)
    : QDialog(parent), m_system(system), m_document(document)
{
    const TSystemPreview &settings = system.SystemPreview;
    setWindowTitle(system.TitlePreview);
    setModal(true);
    setSizeGripEnabled(true);
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    setWindowFlag(Qt::WindowMinimizeButtonHint);
    resize(settings.FormWidth, settings.FormHeight);
    if (settings.FormState == wsMaximized)
        setWindowState(Qt::WindowMaximized);

    m_first = tool(tr("First"), tr("First page (Home)"), "FirstPage");
    m_previous = tool(tr("Previous"), tr("Previous page (Page Up)"), "PreviousPage");
    m_pageNumber = new QSpinBox(this);
    m_pageNumber->setObjectName(QStringLiteral("PageNumber"));
    m_pageNumber->setRange(1, qMax(1, int(document.pages.size())));
    m_pageNumber->setKeyboardTracking(false);
    m_pageNumber->setFocusPolicy(Qt::ClickFocus);
    m_pageCount = new QLabel(tr("of %1").arg(document.pages.size()), this);
    m_next = tool(tr("Next"), tr("Next page (Page Down)"), "NextPage");
    m_last = tool(tr("Last"), tr("Last page (End)"), "LastPage");
    m_zoomOut = tool(tr("Zoom Out"), tr("Zoom out (-)"), "ZoomOut");
    m_zoomLabel = new QLabel(this);
    m_zoomLabel->setObjectName(QStringLiteral("ZoomText"));
    m_zoomIn = tool(tr("Zoom In"), tr("Zoom in (+)"), "ZoomIn");
    m_fit = tool(tr("Fit"), tr("Whole page"), "ZoomFit");
    m_print = tool(tr("Print"), tr("Print the report"), "Print");
    m_save = tool(tr("Save"), tr("Save the report to a file"), "Save");
    m_close = tool(tr("Close"), tr("Close the preview (Esc)"), "Close");

    const bool hasPrinter = !system.session().currentPrinter().isEmpty();
    m_canPrint = hasPrinter && !document.pages.isEmpty();
    m_canSave = !system.renderers().isEmpty() && !document.pages.isEmpty();
    m_print->setVisible(system.SystemOptions & soAllowPrintFromPreview);
    m_save->setVisible(system.SystemOptions & soAllowSaveFromPreview);

    auto *bar = new QHBoxLayout;
    for (QWidget *widget : std::initializer_list<QWidget *>{
             m_first, m_previous, m_pageNumber, m_pageCount, m_next, m_last})
        bar->addWidget(widget);
    bar->addSpacing(16);
    for (QWidget *widget : std::initializer_list<QWidget *>{m_zoomOut, m_zoomLabel, m_zoomIn, m_fit})
        bar->addWidget(widget);
    bar->addSpacing(16);
    bar->addWidget(m_print);
    bar->addWidget(m_save);
    bar->addStretch(1);
    bar->addWidget(m_close);

    m_page = new TPreviewPage(document, settings.ShadowDepth, settings.MarginPercent);
    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("PreviewScroll"));
    m_scroll->setAlignment(Qt::AlignCenter);
    m_scroll->setBackgroundRole(QPalette::Mid);
    m_scroll->setWidget(m_page);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(bar);
    layout->addWidget(m_scroll, 1);

    connect(m_first, &QToolButton::clicked, this, [this] { goToPage(0); });
    connect(m_previous, &QToolButton::clicked, this, [this] { goToPage(m_index - 1); });
    connect(m_next, &QToolButton::clicked, this, [this] { goToPage(m_index + 1); });
    connect(m_last, &QToolButton::clicked, this, [this] { goToPage(int(m_document.pages.size()) - 1); });
    connect(m_pageNumber, &QSpinBox::valueChanged, this, [this](int number) { goToPage(number - 1); });
    connect(m_zoomIn, &QToolButton::clicked, this, [this] { zoomBy(1); });
    connect(m_zoomOut, &QToolButton::clicked, this, [this] { zoomBy(-1); });
    connect(m_fit, &QToolButton::clicked, this, &TPreviewWindow::zoomToFit);
    connect(m_print, &QToolButton::clicked, this, &TPreviewWindow::printReport);
    connect(m_save, &QToolButton::clicked, this, &TPreviewWindow::saveReport);
    connect(m_close, &QToolButton::clicked, this, &QDialog::reject);

    const auto key = [this](QKeySequence sequence, auto action) {
        connect(new QShortcut(sequence, this), &QShortcut::activated, this, action);
    };
    key(Qt::Key_PageUp, [this] { goToPage(m_index - 1); });
    key(Qt::Key_PageDown, [this] { goToPage(m_index + 1); });
    key(Qt::Key_Home, [this] { goToPage(0); });
    key(Qt::Key_End, [this] { goToPage(int(m_document.pages.size()) - 1); });
    key(Qt::Key_Plus, [this] { zoomBy(1); });
    key(Qt::Key_Equal, [this] { zoomBy(1); });
    key(Qt::Key_Minus, [this] { zoomBy(-1); });
    key(Qt::KeypadModifier | Qt::Key_Plus, [this] { zoomBy(1); });
    key(Qt::KeypadModifier | Qt::Key_Minus, [this] { zoomBy(-1); });

    m_page->setZoom(settings.ZoomFactor);
    m_scroll->setFocus();
    updateControls();
}

void TPreviewWindow::goToPage(int index)
{
    const int count = int(m_document.pages.size());
    // Callers may pass one step too far: -1 from the first page becomes 0, as does the last index
    // of an empty document.
    index = qBound(0, index, qMax(0, count - 1));
    // Staying on the same page keeps the scroll position, so Page Down on the last page does not
    // jump to its top.
    if (index != m_index) {
        m_index = index;
        m_page->setPage(index);
        m_scroll->verticalScrollBar()->setValue(0);
        m_scroll->horizontalScrollBar()->setValue(0);
    }
    updateControls();
}

// Steps add percentage points rather than multiply, and setZoom() clamps the sum: 395 plus an
// increment of 10 ends at 400.
void TPreviewWindow::zoomBy(double steps)
{
    m_page->setZoom(m_page->zoom() + steps * m_system.SystemPreview.ZoomInc);
    updateControls();
}

void TPreviewWindow::zoomToFit()
{
    m_page->setZoom(m_page->fitZoom(m_scroll->viewport()->size()));
    updateControls();
}

void TPreviewWindow::updateControls()
{
    const int count = int(m_document.pages.size());
    m_first->setEnabled(m_index > 0);
    m_previous->setEnabled(m_index > 0);
    m_next->setEnabled(m_index + 1 < count);
    m_last->setEnabled(m_index + 1 < count);
    const QSignalBlocker quiet(m_pageNumber);
    m_pageNumber->setValue(m_index + 1);
    m_zoomLabel->setText(QStringLiteral("%1 %").arg(qRound(m_page->zoom())));
    // One output at a time: the report's renderers each write one file at once.
    m_print->setEnabled(m_canPrint && !m_output);
    m_save->setEnabled(m_canSave && !m_output);
}

TPreviewWindow::~TPreviewWindow()
{
    // The writer reads the pages this window shows: it ends first.
    delete m_output;
    delete m_outputStatus;
}

void TPreviewWindow::done(int result)
{
    // The pages stay until the output written from them has ended; the preview closes then.
    if (m_output) {
        m_closeWanted = result;
        return;
    }
    QDialog::done(result);
}

void TPreviewWindow::startOutput(const QString &pageFormat, Work work)
{
    if (m_output)
        return;
    m_output = new BackgroundOutput(pageFormat);
    m_outputStatus = new TStatusWindow(m_system.TitleStatus, this);
    connect(m_output, &BackgroundOutput::progressed, m_outputStatus, &TStatusWindow::setStatusText);
    connect(m_outputStatus, &TStatusWindow::cancelRequested, m_output, &BackgroundOutput::cancel);
    connect(m_output, &BackgroundOutput::finished, this, [this] {
        const Outcome written = m_output->result();
        m_output->deleteLater();
        m_output = nullptr;
        m_outputStatus->deleteLater();
        m_outputStatus = nullptr;
        m_system.outputEnded();
        updateControls();
        emit outputEnded();
        if (m_closeWanted) {
            QDialog::done(*m_closeWanted);
            m_closeWanted.reset();
        }
        // A failure to print or save is shown and goes no further: the preview stays open.
        if (!written && !written.cancelled())
            openErrorBox(written.failure().message());
        // Where a saved report went, since its extension may have chosen the format.
        else if (written && !m_savedText.isEmpty())
            openInformation(errorBoxText(std::exchange(m_savedText, QString())));
    });
    m_outputStatus->show();
    m_system.outputStarted();
    updateControls();
    m_output->start(std::move(work));
}

void TPreviewWindow::printReport()
{
    if (m_output || !m_canPrint)
        return;
    // Only with ssAllowPreviewSetup does a printer set-up come between; the pages keep the
    // size they were generated for.
    if (m_system.SystemSetups & ssAllowPreviewSetup) {
        ReportSession &session = m_system.session();
        TPrinterSetupDialog setup(session, this);
        if (setup.exec() != QDialog::Accepted || setup.printerName().isEmpty())
            return;
        session.choosePrinter(setup.printerName(), setup.paperName());
    }
    // Written and sent in the background, as from the set-up dialog: the preview stays drawn.
    startOutput(m_system.SystemPrinter.StatusFormat, [this](BackgroundOutput &output, const RenderProgress &progress) {
        return ::printReport(m_system, m_document, progress, [&output](const QString &printer) {
            output.tell(tr("Sending the job to %1").arg(printer));
        });
    });
}

void TPreviewWindow::saveReport()
{
    if (m_output || !m_canSave)
        return;
    const QList<TRvRenderer *> renderers = m_system.renderers();
    QStringList filters;
    for (const TRvRenderer *renderer : renderers)
        filters.append(fileDialogFilter(*renderer));
    QFileDialog dialog(this, tr("Save Report As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilters(filters);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // The file name's extension names the format where it names one; the filter otherwise.
    const SaveTarget target = saveTarget(renderers, renderers.value(qMax(0, filters.indexOf(dialog.selectedNameFilter()))),
                                         dialog.selectedFiles().first());
    if (!target.renderer)
        return;
    saveReportTo(*target.renderer, target.path);
}

void TPreviewWindow::saveReportTo(TRvRenderer &renderer, const QString &path)
{
    startOutput(tr("Writing page %p"), [this, &renderer, path](BackgroundOutput &, const RenderProgress &progress) {
        const Outcome saved = ::saveReport(renderer, m_document, path, progress);
        if (saved)
            m_savedText = savedReportText(renderer, path);
        return saved;
    });
}
