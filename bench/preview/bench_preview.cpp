// How long the preview of every screen font of this machine takes to open and to turn a page,
// after the report has been generated as "&Print Fonts" generates it (window defaults: size 12,
// all styles, the default sample text). Prints one line of figures.
//
//   typeshelf-bench-preview [TURNS]      TURNS next-page turns for the average (default 100)
#include "BaseReport.h"
#include "Catalogue.h"
#include "CupsClient.h"
#include "CupsPrintServer.h"
#include "FixedReportWindow.h"
#include "FontconfigFontSource.h"
#include "PreviewWindow.h"
#include "Renderers.h"
#include "ReportSystem.h"
#include "TypeshelfApplication.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFontMetrics>

#include <cstdio>

namespace {

// Generation as the command line makes it: on this thread, nothing to tell.
class EventsMonitor : public GenerationMonitor
{
};

// Counts the paints of the page widget and notes when the last one ended, so a timing ends
// with the page really painted and excludes whatever the event loop does after it.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    qint64 paintedAtNs = 0;
    const QElapsedTimer *clock = nullptr;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_inside)
            return false;
        m_inside = true;
        QCoreApplication::sendEvent(watched, event);   // the page paints itself here
        m_inside = false;
        ++paints;
        paintedAtNs = clock ? clock->nsecsElapsed() : 0;
        return true;
    }

private:
    bool m_inside = false;
};

void waitForPaint(PaintCounter &counter)
{
    const int before = counter.paints;
    QElapsedTimer guard;
    guard.start();
    while (counter.paints == before && guard.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int turns = argc > 1 ? qMax(1, atoi(argv[1])) : 100;

    FontconfigFontSource fonts;
    resolveApplicationFont(fonts);   // as the program does: the preview's controls use it
    // In the program the main window has drawn its controls before any preview opens, and so
    // Qt has read its own list of the installed fonts; that is not part of opening a preview.
    QFontMetrics(QApplication::font()).height();
    FontNameList list;
    fillScreenFontList(list, fonts);
    FixedReportWindow window(fonts, list.names());

    CupsClient cups;
    CupsPrintServer server(cups);
    StandaloneReportSystem report(server, fonts);
    TRvSystem &system = report.system;
    window.attachTo(system);

    QElapsedTimer clock;
    clock.start();
    EventsMonitor monitor;
    const Result<ReportDocument> document = generateReport(system, reportPaper(system, std::nullopt), monitor);
    const double generateMs = clock.nsecsElapsed() / 1e6;
    if (!document || document->pages.isEmpty()) {
        std::fprintf(stderr, "typeshelf-bench-preview: no pages generated\n");
        return 1;
    }

    PaintCounter counter;
    counter.clock = &clock;
    clock.restart();
    TPreviewWindow preview(system, *document);
    preview.findChild<QWidget *>(QStringLiteral("PreviewPage"))->installEventFilter(&counter);
    preview.show();
    waitForPaint(counter);
    const double openMs = counter.paintedAtNs / 1e6;

    // "next": the next page after the window has been idle a moment (as between two key
    // presses), so the preview has drawn it ahead. "jump": a page far from the last one
    // (the page-number field, Home/End), drawn while the user waits.
    const int pages = int(document->pages.size());
    auto *page = dynamic_cast<TPreviewPage *>(preview.findChild<QWidget *>(QStringLiteral("PreviewPage")));
    const auto idle = [&](int next) {
        QElapsedTimer guard;
        guard.start();
        while (next < pages && !page->isPrepared(next) && guard.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    };
    const auto timeTurn = [&](int index) {
        clock.restart();
        preview.goToPage(index);
        waitForPaint(counter);
        return counter.paintedAtNs / 1e6;
    };
    const int shown = qMin(turns, pages - 1);
    double nextMs = 0, nextWorstMs = 0, jumpMs = 0, jumpWorstMs = 0;
    for (int i = 1; i <= shown; ++i) {
        idle(i);
        const double ms = timeTurn(i);
        nextMs += ms;
        nextWorstMs = qMax(nextWorstMs, ms);
    }
    const int jumps = qMin(shown, 20);
    for (int i = 1; i <= jumps; ++i) {
        const int target = (pages / 2 + i * (pages / (2 * jumps + 1))) % pages;   // not seen yet
        const double ms = timeTurn(target);
        jumpMs += ms;
        jumpWorstMs = qMax(jumpWorstMs, ms);
    }
    std::printf("preview: fonts=%lld pages=%d generate_ms=%.0f open_ms=%.1f next_page_ms=%.2f "
                "(max %.1f, %d turns) jump_ms=%.1f (max %.1f, %d jumps)\n",
                qlonglong(list.names().size()), pages, generateMs, openMs, nextMs / shown, nextWorstMs,
                shown, jumpMs / jumps, jumpWorstMs, jumps);
    return 0;
}
