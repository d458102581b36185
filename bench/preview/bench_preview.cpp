// How long the preview of every screen font of this machine takes to open and to turn a page,
// after the report has been generated as "&Print Fonts" generates it (window defaults: size 12,
// all styles, the default sample text). Prints one line of figures.
//
//   typeshelf-bench-preview [TURNS]      TURNS pages turned for the average (default 200)
#include "BaseReport.h"
#include "Catalogue.h"
#include "FontReport.h"
#include "FontconfigFontSource.h"
#include "PreviewWindow.h"
#include "ReportSystem.h"
#include "ReportWindow.h"
#include "Renderers.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>

#include <cstdio>

namespace {

class DefaultWindow : public ReportWindow
{
public:
    DefaultWindow(FontSource &fonts, QStringList names) : m_fonts(fonts), m_names(std::move(names)) {}
    bool printerMode() const override { return false; }
    QString chosenPrinterName() const override { return {}; }
    QStringList fontNames() const override { return m_names; }
    int fontSize() const override { return 12; }
    int styleChoice() const override { return 0; }
    QString sampleText() const override
    {
        return QStringLiteral("Aa Bb Cc Dd Ee Ff Gg Hh Ii Jj Kk Ll Mm Nn Oo Pp Qq Rr Ss Tt Uu Vv Ww Xx Yy Zz  1234567890");
    }
    ProbeResult probe(const QString &name) override { return m_fonts.probe(name); }

private:
    FontSource &m_fonts;
    QStringList m_names;
};

// Generation as the status window drives it: events run after every drawn text.
class EventsMonitor : public GenerationMonitor
{
public:
    void processEvents() override { QCoreApplication::processEvents(); }
};

// Counts the paints of the page widget, so each timing ends with the page really painted.
class PaintCounter : public QObject
{
public:
    int paints = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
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
    const int turns = argc > 1 ? qMax(1, atoi(argv[1])) : 200;

    FontconfigFontSource fonts;
    FontNameList list;
    fillScreenFontList(list, fonts);
    DefaultWindow window(fonts, list.names());

    TRvSystem system;
    TRvRenderHTML html(system, nullptr);
    TRvRenderPDF pdf(system, nullptr);
    setUpReportSystem(system, html, pdf);
    system.setFontSource(&fonts);
    system.OnPrintHeader = [&](TBaseReport &canvas) { printPageHeader(canvas, window); };
    system.OnPrint = [&](TBaseReport &canvas) { printFontBlocks(canvas, window); };
    system.OnPrintFooter = [](TBaseReport &canvas) { printPageFooter(canvas); };

    QElapsedTimer clock;
    clock.start();
    EventsMonitor monitor;
    const std::optional<ReportDocument> document = generateReport(system, reportPaper(system, std::nullopt), monitor);
    const double generateMs = clock.nsecsElapsed() / 1e6;
    if (!document || document->pages.isEmpty()) {
        std::fprintf(stderr, "typeshelf-bench-preview: no pages generated\n");
        return 1;
    }

    PaintCounter counter;
    clock.restart();
    TPreviewWindow preview(system, *document);
    preview.findChild<QWidget *>(QStringLiteral("PreviewPage"))->installEventFilter(&counter);
    preview.show();
    waitForPaint(counter);
    const double openMs = clock.nsecsElapsed() / 1e6;

    // Cold: each page shown for the first time, its fonts loaded on the way. Warm: the same
    // pages again.
    const int pages = int(document->pages.size());
    const int shown = qMin(turns, pages - 1);
    const auto turn = [&](double &totalMs, double &worstMs) {
        totalMs = worstMs = 0;
        for (int i = 1; i <= shown; ++i) {
            clock.restart();
            preview.goToPage(i);
            waitForPaint(counter);
            const double ms = clock.nsecsElapsed() / 1e6;
            totalMs += ms;
            worstMs = qMax(worstMs, ms);
        }
        preview.goToPage(0);
        waitForPaint(counter);
    };
    double coldMs, coldWorstMs, warmMs, warmWorstMs;
    turn(coldMs, coldWorstMs);
    turn(warmMs, warmWorstMs);
    std::printf("preview: fonts=%lld pages=%d generate_ms=%.0f open_ms=%.1f page_turn_cold_ms=%.2f "
                "(max %.1f) page_turn_warm_ms=%.2f (max %.1f) turns=%d\n",
                qlonglong(list.names().size()), pages, generateMs, openMs, coldMs / shown, coldWorstMs,
                warmMs / shown, warmWorstMs, shown);
    return 0;
}
