// Sample sheet build, scrolling and find in the real main window, offscreen, on synthetic font
// sets of 1,500, 5,000 and 10,000 fonts (bench/fonts/make-font-set.py). One line per set:
//   fonts=N window_ms=W window_cpu_ms=U first_paint_ms=A build_ms=B scroll_ms=C scroll_worst_ms=D
//   page_ms=E filter_ms=F filter_worst_ms=G peak_rss_mb=H missing_glyph_lines=I
// first paint: from the build's start until the sheet has painted a full screen of new lines;
// build: until the build has returned; scroll: median and worst of 20 random jumps in the
// finished sheet, each painted at once; page: median of 20 page-downs, each after a moment of
// idle time; filter: median and worst time from a keystroke in the find field (typing "sans
// mono" letter by letter, then clearing it) to the sheet painted with its first screenful of
// the narrowed fonts. Each set runs in a fresh process, so peaks do not add up.
// window: from the child process's start (the time the benchmark started it) until the window's
// first paint, in wall time and in the child's CPU time (user and system).
// missing_glyph_lines: sample lines of the finished sheet holding a character their face has
// no glyph for (0 in the default "own script" choice); TYPESHELF_BENCH_MISSING=own|text|hide
// picks the choice.
//
//   typeshelf-bench-sheet                 1,500, 5,000 and 10,000 synthetic fonts
//   typeshelf-bench-sheet N...            these counts of synthetic fonts
//   typeshelf-bench-sheet --system        the machine's own fonts
//   typeshelf-bench-sheet --window [N...] only fonts= window_ms= window_cpu_ms= per set
//   typeshelf-bench-sheet --one [picture.png]
//                                         one run with the fonts fontconfig is configured for;
//                                         the picture shows the window after the last jump
#include "CupsClient.h"
#include "CupsPrintServer.h"
#include "FontSample.h"
#include "FontSheetView.h"
#include "FontconfigFontSource.h"
#include "FontNameList.h"
#include "MainFM.h"
#include "PrinterSource.h"
#include "TypeshelfApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>

#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace {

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

qint64 monotonicNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

double cpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3
        + (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

// Notes the first paint of any widget of the window: the moment the window is on the screen.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget *window) : m_window(window) {}
    double wallMs = -1;
    double cpu = -1;

protected:
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (wallMs < 0 && event->type() == QEvent::Paint && object->isWidgetType()
            && static_cast<QWidget *>(object)->window() == m_window) {
            const qint64 started = qEnvironmentVariable("TYPESHELF_BENCH_STARTED_NS").toLongLong();
            wallMs = started > 0 ? (monotonicNs() - started) / 1e6 : 0;
            cpu = cpuMs();
        }
        return false;
    }

private:
    QWidget *m_window;
};

double worst(const std::vector<double> &v)
{
    return v.empty() ? 0 : *std::max_element(v.begin(), v.end());
}

void settle(TFontsPrinterForm &form)
{
    QElapsedTimer guard;
    guard.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    while ((form.isBuilding() || form.isRebuildWanted()) && guard.elapsed() < 600000);
}

int runOne(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    FontconfigFontSource fonts;
    resolveApplicationFont(fonts);   // as the program does
    OnePrinter printers;
    CupsClient cups;
    CupsPrintServer server(cups);
    TimedForm form(fonts, printers, server);
    FirstPaint window(&form);
    app.installEventFilter(&window);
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

    // As on a desktop: the window is shown and painted, then activated (which starts the build).
    form.show();
    QElapsedTimer shown;
    shown.start();
    while (window.wallMs < 0 && shown.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QApplication::setActiveWindow(&form);
    if (qEnvironmentVariableIsSet("TYPESHELF_BENCH_WINDOW_ONLY")) {
        std::printf("fonts=%d window_ms=%.0f window_cpu_ms=%.0f\n", form.ScreenFontList->count(), window.wallMs,
                    window.cpu);
        std::fflush(stdout);
        return 0;
    }
    QElapsedTimer guard;
    guard.start();
    while ((form.finished < 0 || form.firstPaint < 0) && guard.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    if (form.finished < 0) {
        std::fprintf(stderr, "the sheet build did not finish\n");
        return 1;
    }
    settle(form);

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

    // A sample line is a run after a line end in its own face (headers follow a line end in
    // the previous font's face, or none).
    int missingGlyphLines = 0;
    const QList<SheetRun> runs = sheet->runs();
    for (qsizetype i = 1; i < runs.size(); ++i) {
        const SheetRun &run = runs.at(i);
        const SheetRun &before = runs.at(i - 1);
        if (run.text != QLatin1String("\r\n") && before.text == QLatin1String("\r\n")
            && before.attributes.face == run.attributes.face
            && drawsMissingGlyph(fonts.coverage(run.attributes.face), run.text))
            ++missingGlyphLines;
    }

    // Find: each keystroke's text set as the field's text, as typing does; the time runs until
    // the sheet has painted after the rebuild started.
    std::vector<double> filters;
    const QString typed = QStringLiteral("sans mono");
    QStringList texts;
    for (int i = 1; i <= typed.size(); ++i)
        texts << typed.left(i);
    texts << QString();
    for (const QString &text : texts) {
        settle(form);
        QElapsedTimer t;
        qint64 paintedAt = -1;
        const int paintsBefore = sheet->paintCount();
        // A paint of the new sheet: lines of the narrowed fonts are in (a paint of the old sheet
        // as the rebuild starts does not count), or the rebuild has ended.
        bool cleared = false;   // the rebuild has emptied the sheet (clearing signals this)
        const auto clearing = QObject::connect(sheet, &FontSheetView::selectionChanged, [&] {
            if (sheet->lineCount() == 1)
                cleared = true;
        });
        const auto watch = QObject::connect(sheet, &FontSheetView::painted, [&] {
            if (paintedAt < 0 && cleared && sheet->paintCount() > paintsBefore
                && (sheet->lineCount() > 1 || !form.isBuilding()))
                paintedAt = t.nsecsElapsed();
        });
        t.start();
        form.FindEdit->setText(text);
        QElapsedTimer guard;
        guard.start();
        while (paintedAt < 0 && guard.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        settle(form);
        QObject::disconnect(watch);
        QObject::disconnect(clearing);
        filters.push_back(paintedAt / 1e6);
    }

    if (argc >= 3)
        form.grab().save(QString::fromLocal8Bit(argv[2]));

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("fonts=%d window_ms=%.0f window_cpu_ms=%.0f first_paint_ms=%lld build_ms=%lld scroll_ms=%.1f "
                "scroll_worst_ms=%.1f page_ms=%.1f filter_ms=%.1f filter_worst_ms=%.1f peak_rss_mb=%.0f "
                "missing_glyph_lines=%d\n",
                form.ScreenFontList->count(), window.wallMs, window.cpu, form.firstPaint, form.finished, median(jumps),
                worst(jumps),
                median(pages), median(filters), worst(filters), usage.ru_maxrss / 1024.0, missingGlyphLines);
    std::fflush(stdout);
    return 0;
}

// Runs one measurement in a child process with the given fontconfig configuration (empty: the
// system's).
bool windowOnly = false;

int runChild(const char *self, const QString &fontsConf)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!fontsConf.isEmpty())
        env.insert(QStringLiteral("FONTCONFIG_FILE"), fontsConf);
    if (windowOnly)
        env.insert(QStringLiteral("TYPESHELF_BENCH_WINDOW_ONLY"), QStringLiteral("1"));
    env.insert(QStringLiteral("TYPESHELF_BENCH_STARTED_NS"), QString::number(monotonicNs()));
    child.setProcessEnvironment(env);
    child.start(QString::fromLocal8Bit(self), {QStringLiteral("--one")});
    const bool ok = child.waitForFinished(-1) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    std::fputs(child.readAllStandardOutput().constData(), stdout);
    std::fflush(stdout);
    return ok ? 0 : 1;
}

// The fontconfig configuration of a synthetic set of count fonts, made when missing.
QString fontSet(int count)
{
    QProcess helper;
    helper.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    helper.start(QStringLiteral(TYPESHELF_FONT_SET_HELPER), {QString::number(count)});
    if (!helper.waitForFinished(-1) || helper.exitCode() != 0)
        return {};
    return QString::fromLocal8Bit(helper.readAllStandardOutput()).trimmed();
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "--one") == 0)
        return runOne(argc, argv);
    if (argc >= 2 && std::strcmp(argv[1], "--system") == 0)
        return runChild(argv[0], QString());

    QList<int> counts;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window") == 0)
            windowOnly = true;
        else
            counts << std::atoi(argv[i]);
    }
    if (counts.isEmpty())
        counts = {1500, 5000, 10000};
    int status = 0;
    for (int count : counts) {
        const QString conf = fontSet(count);
        if (conf.isEmpty()) {
            std::fprintf(stderr, "no synthetic font set of %d fonts (bench/fonts/make-font-set.py)\n", count);
            status = 1;
            continue;
        }
        status |= runChild(argv[0], conf);
    }
    return status;
}
