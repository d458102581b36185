// Sample sheet build and scrolling in the real main window, offscreen, with this system's
// fonts. One line per font count:
//   fonts=N first_paint_ms=A build_ms=B peak_rss_mb=C scroll_ms=D scroll_worst_ms=E page_ms=F
//   missing_glyph_lines=G
// first paint: from the build's start until the sheet has painted a full screen of new lines;
// build: until the build has returned; scroll: median and worst of 20 random jumps in the
// finished sheet, each painted at once; page: median of 20 page-downs, each after a moment of
// idle time (the fonts of lines near the view are loaded then). Each count runs in a fresh
// process, so peaks do not add up. missing_glyph_lines: sample lines of the finished sheet
// holding a character their face has no glyph for (0 in the default "own script" choice);
// TYPESHELF_BENCH_MISSING=own|text|hide picks the choice.
//
//   typeshelf-bench-sheet              100, 500 and all fonts
//   typeshelf-bench-sheet --one N [picture.png]
//                                      one count (-1: all); the picture shows the window after
//                                      the last jump, for a person to look at
#include "CupsClient.h"
#include "CupsPrintServer.h"
#include "FontSample.h"
#include "FontSheetView.h"
#include "FontconfigFontSource.h"
#include "FontNameList.h"
#include "MainFM.h"
#include "PrinterSource.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// The system's fonts, cut to the first families (the window adds "Default").
class FirstFamilies : public FontSource
{
public:
    FirstFamilies(FontSource &source, int count) : m_source(source), m_count(count) {}
    QStringList displayFamilies() override
    {
        QStringList all = m_source.displayFamilies();
        if (m_count >= 0 && m_count - 1 < all.size())
            all = all.mid(0, std::max(0, m_count - 1));
        return all;
    }
    FaceInfo faceInfo(const QString &name) override { return m_source.faceInfo(name); }
    FaceCoverage coverage(const QString &name) override { return m_source.coverage(name); }

private:
    FontSource &m_source;
    int m_count;
};

// One printer without fonts of its own: with none the window would stop at its message box.
class OnePrinter : public PrinterSource
{
public:
    QStringList printerNames() override { return {QStringLiteral("Bench")}; }
    void selectPrinter(int) override {}
    QStringList printerFonts() override { return {}; }
};

// The window, with the start and end of each build noted.
class TimedForm : public TFontsPrinterForm
{
public:
    using TFontsPrinterForm::TFontsPrinterForm;
    QElapsedTimer clock;
    qint64 started = -1;
    qint64 finished = -1;
    qint64 firstPaint = -1;

    void setBusyCursor(bool busy) override
    {
        if (busy && started < 0) {
            clock.start();
            started = 0;
        } else if (!busy && started >= 0 && finished < 0) {
            finished = clock.elapsed();
        }
        TFontsPrinterForm::setBusyCursor(busy);
    }
};

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : (v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2);
}

int runOne(int count, int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FontconfigFontSource fontconfig;
    FirstFamilies fonts(fontconfig, count);
    OnePrinter printers;
    CupsClient cups;
    CupsPrintServer server(cups);
    TimedForm form(fonts, printers, server, fonts);
    if (const auto missing = missingGlyphsFromName(qEnvironmentVariable("TYPESHELF_BENCH_MISSING")))
        form.MissingComboBox->setCurrentIndex(int(*missing));
    FontSheetView *sheet = form.FontsRichEdit;
    QObject::connect(sheet, &FontSheetView::painted, [&] {
        if (form.started < 0 || form.firstPaint >= 0)
            return;
        const bool screenful = sheet->contentHeight() >= sheet->viewport()->height();
        if (screenful || form.finished >= 0)
            form.firstPaint = form.clock.elapsed();
    });

    form.show();
    QApplication::setActiveWindow(&form);
    QElapsedTimer guard;
    guard.start();
    while ((form.finished < 0 || form.firstPaint < 0) && guard.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (form.finished < 0) {
        std::fprintf(stderr, "the sheet build did not finish\n");
        return 1;
    }

    QScrollBar *bar = sheet->verticalScrollBar();
    QRandomGenerator random(20261215);
    std::vector<double> jumps;
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::processEvents();
        const int to = bar->maximum() > 0 ? int(random.bounded(bar->maximum() + 1)) : 0;
        QElapsedTimer t;
        t.start();
        bar->setValue(to);
        sheet->viewport()->repaint();
        jumps.push_back(t.nsecsElapsed() / 1e6);
    }

    std::vector<double> pages;
    bar->setValue(bar->maximum() / 3);
    sheet->viewport()->repaint();
    for (int i = 0; i < 20; ++i) {
        QElapsedTimer idle;
        idle.start();
        while (idle.elapsed() < 150)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QElapsedTimer t;
        t.start();
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        sheet->viewport()->repaint();
        pages.push_back(t.nsecsElapsed() / 1e6);
    }

    if (argc >= 4)
        form.grab().save(QString::fromLocal8Bit(argv[3]));

    // A sample line is a run after a line end in its own face (headers follow a line end in
    // the previous font's face, or none).
    int missingGlyphLines = 0;
    const QList<SheetRun> runs = sheet->runs();
    for (qsizetype i = 1; i < runs.size(); ++i) {
        const SheetRun &run = runs.at(i);
        const SheetRun &before = runs.at(i - 1);
        if (run.text != QLatin1String("\r\n") && before.text == QLatin1String("\r\n")
            && before.attributes.face == run.attributes.face
            && drawsMissingGlyph(fontconfig.coverage(run.attributes.face), run.text))
            ++missingGlyphLines;
    }
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("fonts=%d first_paint_ms=%lld build_ms=%lld peak_rss_mb=%.0f scroll_ms=%.1f scroll_worst_ms=%.1f page_ms=%.1f"
                " missing_glyph_lines=%d\n",
                form.ScreenFontList->count(), form.firstPaint, form.finished, usage.ru_maxrss / 1024.0,
                median(jumps), *std::max_element(jumps.begin(), jumps.end()), median(pages), missingGlyphLines);
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 3 && std::strcmp(argv[1], "--one") == 0)
        return runOne(std::atoi(argv[2]), argc, argv);

    int status = 0;
    for (const char *count : {"100", "500", "-1"}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        child.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--one"), QString::fromLatin1(count)});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            status = 1;
        std::fputs(child.readAllStandardOutput().constData(), stdout);
        std::fflush(stdout);
    }
    return status;
}
