// Sample sheet build, scrolling and find in the real main window, offscreen, on synthetic font
// sets of 1,500, 5,000, 10,000 and 20,000 fonts (bench/fonts/make-font-set.py). One line per set:
//   fonts=N window_ms=W window_cpu_ms=U first_paint_ms=A build_ms=B scroll_ms=C scroll_worst_ms=D
//   page_ms=E filter_ms=F filter_worst_ms=G facet_ms=J facet_worst_ms=K facet_index_ms=L
//   bare_tables_ms=M facet_cached_ms=O peak_rss_mb=H peak_rss_no_facets_mb=P missing_glyph_lines=I
//   ui_block_ms_max=Q idle_ms=R mark_ms=S marked_ms=T marked_worst_ms=U mark_shown_ms=V
//   open_list_ms=X open_list_worst_ms=Y chooser_ms=Z chooser_values=N
// first paint: from the build's start until the sheet has painted a full screen of new lines;
// ui_block_ms_max: the longest the window's event loop was kept from a timer due every
// millisecond during the whole first build, from its start on the GUI thread (goal 16);
// idle_ms: from the child process's start until that build has ended, the whole sheet built;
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
// Facets: facet_ms and facet_worst_ms are the median and worst time from a facet chosen in the
// window (once it has read the facets in the background) to the narrowed sheet painted, as for
// the find field. facet_index_ms builds the facet data of every face with an empty facet cache
// (fontconfig's patterns and one read of each face's OS/2, GSUB, GPOS and fvar tables);
// bare_tables_ms reads the same: the same fontconfig objects of every face, each language set's
// tags, and the same bytes of each face's tables, with a bare loop (no containers, no cache);
// facet_cached_ms builds the data again from its cache. Each of the first two runs twice and
// keeps the better time, so the file system's cache is warm for both. peak_rss_mb is the window's
// peak, facets read; peak_rss_no_facets_mb is the same run in a second child whose font source
// gives no facets (today's sheet without them).
// Marks: mark_ms, one font marked at the caret to its box painted; marked_ms and marked_worst_ms,
// "Marked" turned on and off with 500 fonts marked, to the narrowed (or widened) sheet painted;
// mark_shown_ms, one more font unmarked while only the marked are shown; open_list_ms and
// open_list_worst_ms, a list of those 500 names opened ("Open a List...") from the whole sheet.
// chooser_ms: the languages' chooser asked for to its list painted (median of five); chooser_values
// the languages it lists. The facet cache of a run lives in a temporary
// folder (XDG_CACHE_HOME), so the user's own cache is not touched.
//
//   typeshelf-bench-sheet                 1,500, 5,000, 10,000 and 20,000 synthetic fonts
//   typeshelf-bench-sheet N...            these counts of synthetic fonts
//   typeshelf-bench-sheet --system        the machine's own fonts
//   typeshelf-bench-sheet --window [N...] only fonts= window_ms= window_cpu_ms= per set
//   typeshelf-bench-sheet --one [picture.png]
//                                         one run with the fonts fontconfig is configured for;
//                                         the picture shows the window after the last jump
#include "CupsClient.h"
#include "CupsPrintServer.h"
#include "FacetChooser.h"
#include "FontChoice.h"
#include "FontFacets.h"
#include "FontSample.h"
#include "FontSheetView.h"
#include "FontconfigFontSource.h"
#include "FontNameList.h"
#include "MainFM.h"
#include "PrinterSource.h"
#include "QtFontStart.h"
#include "TypeshelfApplication.h"

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QRandomGenerator>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <fontconfig/fontconfig.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <unordered_set>

namespace {

// One printer without fonts of its own: with none the window would stop at its message box.
class OnePrinter : public PrinterSource
{
public:
    Result<QStringList> printerNames() override { return QStringList{QStringLiteral("Bench")}; }
    Outcome selectPrinter(int) override { return {}; }
    Result<QStringList> printerFonts() override { return QStringList(); }
};

// The machine's fonts, or the same without facets (the run that measures the sheet's memory
// without them).
class BenchFontSource : public FontconfigFontSource
{
public:
    bool facets = true;
    std::shared_ptr<FacetTable> buildFacets() override
    {
        return facets ? FontconfigFontSource::buildFacets() : nullptr;
    }
};

qint64 monotonicNs();

// The longest gap between the ticks of a timer due every millisecond, while on: how long the
// GUI thread was busy in one go.
class Heartbeat : public QObject
{
public:
    Heartbeat()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = m_clock.nsecsElapsed();
            if (on && m_last >= 0)
                worstMs = std::max(worstMs, (now - m_last) / 1e6 - 1.0);
            m_last = now;
        });
        m_clock.start();
        m_timer.start(1);
    }
    // From now on: what the GUI thread did before (the window's first paint, the list read)
    // is not the build's.
    void begin()
    {
        on = true;
        m_last = m_clock.nsecsElapsed();
    }
    bool on = false;
    double worstMs = 0;

private:
    QTimer m_timer;
    QElapsedTimer m_clock;
    qint64 m_last = -1;
};

// The window, with the start and end of the first build noted.
class TimedForm : public TFontsPrinterForm
{
public:
    using TFontsPrinterForm::TFontsPrinterForm;
    QElapsedTimer clock;
    qint64 started = -1;
    qint64 finished = -1;
    qint64 firstPaint = -1;
    double idleMs = -1;
    Heartbeat heartbeat;

    void setBusyCursor(bool busy) override
    {
        if (busy && started < 0) {
            clock.start();
            started = 0;
            heartbeat.begin();
        } else if (!busy && started >= 0 && finished < 0) {
            finished = clock.elapsed();
            heartbeat.on = false;
            const qint64 start = qEnvironmentVariable("TYPESHELF_BENCH_STARTED_NS").toLongLong();
            idleMs = start > 0 ? (monotonicNs() - start) / 1e6 : 0;
        }
        TFontsPrinterForm::setBusyCursor(busy);
    }
};

// Calls back after each paint of a widget.
class PaintWatch : public QObject
{
public:
    PaintWatch(QWidget *widget, std::function<void()> painted) : m_painted(std::move(painted))
    {
        widget->installEventFilter(this);
    }
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            // Painted here, so the time taken includes the painting.
            watched->removeEventFilter(this);
            const bool handled = watched->event(event);
            watched->installEventFilter(this);
            m_painted();
            return handled;
        }
        return false;
    }

private:
    std::function<void()> m_painted;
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

// Exactly count bytes at offset into buffer.
bool readAt(int fd, unsigned char *buffer, size_t count, off_t offset)
{
    return count == 0 || pread(fd, buffer, count, offset) == ssize_t(count);
}

unsigned be16(const unsigned char *p)
{
    return unsigned(p[0] << 8 | p[1]);
}

unsigned be32(const unsigned char *p)
{
    return be16(p) << 16 | be16(p + 2);
}

// The feature list of a GSUB or GPOS table at offset: its header, count and records.
void readFeatureList(int fd, unsigned offset, unsigned length, std::vector<unsigned char> &buffer)
{
    unsigned char header[10];
    if (length < 10 || !readAt(fd, header, 10, offset))
        return;
    const unsigned list = be16(header + 6);
    unsigned char count[2];
    if (list == 0 || list + 2 > length || !readAt(fd, count, 2, offset + list))
        return;
    buffer.resize(be16(count) * 6);
    if (list + 2 + buffer.size() <= length)
        readAt(fd, buffer.data(), buffer.size(), offset + list + 2);
}

// The yardstick: what buildFacetTable reads, with a bare loop. The same fontconfig objects of
// every face and each language set's tags; per file and face, the table directory and the bytes
// of OS/2, GSUB, GPOS and fvar the index reads.
double bareTableLoop()
{
    QElapsedTimer t;
    t.start();
    FcPattern *pattern = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, FC_FAMILYLANG, FC_STYLE, FC_STYLELANG, FC_FILE, FC_INDEX,
        FC_FONTFORMAT, FC_FOUNDRY, FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_SPACING, FC_LANG, FC_OUTLINE, FC_VARIABLE, FC_COLOR,
        nullptr);
    FcFontSet *set = FcFontList(nullptr, pattern, objects);
    std::unordered_set<std::string> seen;
    std::vector<unsigned char> buffer;
    size_t tags = 0;   // kept, so that the loop is not optimised away
    for (int i = 0; set && i < set->nfont; ++i) {
        FcPattern *font = set->fonts[i];
        FcChar8 *file = nullptr, *text = nullptr;
        int index = 0, number = 0;
        FcBool flag = FcFalse;
        FcPatternGetString(font, FC_FILE, 0, &file);
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        for (int k = 0; FcPatternGetString(font, FC_FAMILY, k, &text) == FcResultMatch; ++k)
            FcPatternGetString(font, FC_FAMILYLANG, k, &text);
        for (int k = 0; FcPatternGetString(font, FC_STYLE, k, &text) == FcResultMatch; ++k)
            FcPatternGetString(font, FC_STYLELANG, k, &text);
        FcPatternGetString(font, FC_FONTFORMAT, 0, &text);
        FcPatternGetString(font, FC_FOUNDRY, 0, &text);
        for (const char *object : {FC_WEIGHT, FC_SLANT, FC_WIDTH, FC_SPACING})
            FcPatternGetInteger(font, object, 0, &number);
        for (const char *object : {FC_OUTLINE, FC_VARIABLE, FC_COLOR})
            FcPatternGetBool(font, object, 0, &flag);
        FcLangSet *langs = nullptr;
        if (FcPatternGetLangSet(font, FC_LANG, 0, &langs) == FcResultMatch && langs) {
            FcStrSet *strings = FcLangSetGetLangs(langs);
            FcStrList *list = FcStrListCreate(strings);
            while (FcStrListNext(list))
                ++tags;
            FcStrListDone(list);
            FcStrSetDestroy(strings);
        }
        if (!file || !seen.insert(std::to_string(index & 0xffff) + ':' + reinterpret_cast<char *>(file)).second)
            continue;
        const int fd = ::open(reinterpret_cast<const char *>(file), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0)
            continue;
        unsigned char head[12];
        off_t start = 0;
        if (readAt(fd, head, 12, 0) && std::memcmp(head, "ttcf", 4) == 0) {
            unsigned char offset[4];
            if (readAt(fd, offset, 4, 12 + 4 * (index & 0xffff)))
                start = be32(offset);
            if (!readAt(fd, head, 12, start))
                std::memset(head, 0, 12);
        }
        const unsigned count = be16(head + 4);
        std::vector<unsigned char> directory(count * 16);
        if (count > 0 && readAt(fd, directory.data(), directory.size(), start + 12)) {
            for (unsigned k = 0; k < count; ++k) {
                const unsigned char *entry = directory.data() + 16 * k;
                const unsigned offset = be32(entry + 8), length = be32(entry + 12);
                if (std::memcmp(entry, "OS/2", 4) == 0 && length >= 42) {
                    buffer.resize(42);
                    readAt(fd, buffer.data(), 42, offset);
                } else if (std::memcmp(entry, "GSUB", 4) == 0 || std::memcmp(entry, "GPOS", 4) == 0) {
                    readFeatureList(fd, offset, length, buffer);
                } else if (std::memcmp(entry, "fvar", 4) == 0 && length >= 16) {
                    unsigned char header[16];
                    if (readAt(fd, header, 16, offset)) {
                        buffer.resize(be16(header + 8) * be16(header + 10));
                        if (be16(header + 4) + buffer.size() <= length)
                            readAt(fd, buffer.data(), buffer.size(), offset + be16(header + 4));
                    }
                }
            }
        }
        ::close(fd);
    }
    if (set)
        FcFontSetDestroy(set);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    const double ms = t.nsecsElapsed() / 1e6;
    return tags == size_t(-1) ? 0 : ms;
}

void settle(TFontsPrinterForm &form)
{
    QElapsedTimer guard;
    guard.start();
    do
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    while (form.isBuilding() && guard.elapsed() < 600000);
}

// The marks' fields (" mark_ms=... open_list_ms=..."), timed by timeChange (a change to the
// rebuilt sheet painted); a mark alone rebuilds nothing and is timed to the next paint.
QString markTimes(TFontsPrinterForm &form, const std::function<double(const std::function<void()> &)> &timeChange)
{
    FontSheetView *sheet = form.FontsRichEdit;
    const auto timePaint = [&](const std::function<void()> &change) {
        QElapsedTimer t;
        qint64 paintedAt = -1;
        const auto watch = QObject::connect(sheet, &FontSheetView::painted, [&] {
            if (paintedAt < 0)
                paintedAt = t.nsecsElapsed();
        });
        t.start();
        change();
        QElapsedTimer guard;
        guard.start();
        while (paintedAt < 0 && guard.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QObject::disconnect(watch);
        return paintedAt / 1e6;
    };
    std::vector<double> single;
    for (int i = 0; i < 5; ++i) {
        sheet->moveToFontBlock(i);
        single.push_back(timePaint([&] { sheet->toggleMark(sheet->currentFontBlock()); }));
    }
    form.ClearMarksClick();
    const QStringList names = form.ScreenFontList->names();
    QStringList chosen;
    for (qsizetype i = 0; i < names.size() && chosen.size() < 500; i += std::max<qsizetype>(1, names.size() / 500))
        chosen << names.at(i);
    form.Marks.setNames(chosen);
    form.FontsRichEdit->refreshMarks();
    std::vector<double> toggles;
    for (int round = 0; round < 3; ++round) {
        for (const bool on : {true, false}) {
            toggles.push_back(timeChange([&] {
                form.MarkedButton->setChecked(on);
                form.MarkedButtonClick();
            }));
        }
    }
    form.MarkedButton->setChecked(true);
    form.MarkedButtonClick();
    std::vector<double> shownMarks;
    for (int i = 0; i < 3; ++i) {
        sheet->moveToFontBlock(i);
        shownMarks.push_back(timeChange([&] { sheet->toggleMark(sheet->currentFontBlock()); }));
    }
    QTemporaryDir dir;
    const QString list = dir.filePath(QStringLiteral("500.txt"));
    if (!writeNameFile(list, chosen))
        return QStringLiteral(" open_list_ms=-1");
    std::vector<double> opens;
    for (int round = 0; round < 3; ++round) {
        form.ClearMarksClick();
        form.MarkedButton->setChecked(false);
        form.MarkedButtonClick();
        opens.push_back(timeChange([&] { form.openNameList(list); }));
    }
    return QStringLiteral(" mark_ms=%1 marked_ms=%2 marked_worst_ms=%3 mark_shown_ms=%4 open_list_ms=%5 open_list_worst_ms=%6")
        .arg(median(single), 0, 'f', 1).arg(median(toggles), 0, 'f', 1).arg(worst(toggles), 0, 'f', 1)
        .arg(median(shownMarks), 0, 'f', 1).arg(median(opens), 0, 'f', 1).arg(worst(opens), 0, 'f', 1);
}

// The languages' chooser: from asking for it to its list painted, median of five openings;
// the languages it lists.
QString chooserTimes(TFontsPrinterForm &form)
{
    std::vector<double> opens;
    int values = 0;
    for (int round = 0; round < 5; ++round) {
        QElapsedTimer t;
        t.start();
        FacetChooser *chooser = form.openFacetChooser(FacetQuery::Key::Lang);
        if (!chooser)
            return QStringLiteral(" chooser_ms=-1");
        qint64 paintedAt = -1;
        PaintWatch watch(chooser->list()->viewport(), [&] {
            if (paintedAt < 0)
                paintedAt = t.nsecsElapsed();
        });
        QElapsedTimer guard;
        guard.start();
        while (paintedAt < 0 && guard.elapsed() < 10000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        opens.push_back(paintedAt / 1e6);
        values = chooser->list()->count();
        chooser->reject();
        QCoreApplication::processEvents();
    }
    return QStringLiteral(" chooser_ms=%1 chooser_values=%2").arg(median(opens), 0, 'f', 1).arg(values);
}

int runOne(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchFontSource fonts;
    fonts.facets = !qEnvironmentVariableIsSet("TYPESHELF_BENCH_NO_FACETS");
    resolveApplicationFont(fonts);   // as the program does
    narrowQtFontDatabase({QApplication::font().family(), formFamily(fonts)});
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
        // The window reads the screen list once it has been drawn: the count names the set.
        while (!form.screenFontsRead() && shown.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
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

    // The time from a change (a keystroke in the find field, a facet chosen) until the sheet has
    // painted after the rebuild started.
    const auto timeChange = [&](const std::function<void()> &change) {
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
        change();
        QElapsedTimer guard;
        guard.start();
        while (paintedAt < 0 && guard.elapsed() < 60000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        settle(form);
        QObject::disconnect(watch);
        QObject::disconnect(clearing);
        return paintedAt / 1e6;
    };

    // Find: each keystroke's text set as the field's text, as typing does.
    std::vector<double> filters;
    const QString typed = QStringLiteral("sans mono");
    QStringList texts;
    for (int i = 1; i <= typed.size(); ++i)
        texts << typed.left(i);
    texts << QString();
    for (const QString &text : texts)
        filters.push_back(timeChange([&] { form.FindEdit->setText(text); }));

    if (!fonts.facets) {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("fonts=%d peak_rss_mb=%.0f\n", form.ScreenFontList->count(), usage.ru_maxrss / 1024.0);
        std::fflush(stdout);
        return 0;
    }

    // Facets, once the window has read them in the background: one choice after another, as a
    // user narrows and widens, each from the sheet the one before left.
    QElapsedTimer facetGuard;
    facetGuard.start();
    while (!form.facetsReady() && facetGuard.elapsed() < 600000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    std::vector<double> facets;
    for (const char *query : {"kind:sans", "kind:sans lang:pl,el", "kind:serif,mono", "feature:smcp",
                              "script:Arab", "format:variable", "weight:bold slant:italic", "axis:wght", ""})
        facets.push_back(timeChange([&] { form.setFacetQuery(QString::fromLatin1(query)); }));

    // Marks: one font marked at the caret (its box painted), 500 marks shown alone with "Marked"
    // and widened again, one more font marked while only the marked are shown, and a list of
    // the 500 read into the marks ("Open a List..."), each to the sheet painted.
    const QString marks = markTimes(form, timeChange) + chooserTimes(form);

    if (argc >= 3)
        form.grab().save(QString::fromLocal8Bit(argv[2]));

    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);

    // The index with an empty cache beside the bare loop, then from its cache.
    QTemporaryDir cacheDir;
    const QString cacheFile = cacheDir.filePath(QStringLiteral("facets.cache"));
    double indexMs = 1e12, bareMs = 1e12;
    for (int round = 0; round < 2; ++round) {
        QFile::remove(cacheFile);
        QElapsedTimer t;
        t.start();
        buildFacetTable(cacheFile);
        indexMs = std::min(indexMs, t.nsecsElapsed() / 1e6);
        bareMs = std::min(bareMs, bareTableLoop());
    }
    QElapsedTimer cached;
    cached.start();
    buildFacetTable(cacheFile);
    const double cachedMs = cached.nsecsElapsed() / 1e6;

    std::printf("fonts=%d window_ms=%.0f window_cpu_ms=%.0f first_paint_ms=%lld build_ms=%lld scroll_ms=%.1f "
                "scroll_worst_ms=%.1f page_ms=%.1f filter_ms=%.1f filter_worst_ms=%.1f facet_ms=%.1f "
                "facet_worst_ms=%.1f facet_index_ms=%.0f bare_tables_ms=%.0f facet_cached_ms=%.0f peak_rss_mb=%.0f "
                "missing_glyph_lines=%d ui_block_ms_max=%.1f idle_ms=%.0f%s\n",
                form.ScreenFontList->count(), window.wallMs, window.cpu, form.firstPaint, form.finished, median(jumps),
                worst(jumps), median(pages), median(filters), worst(filters), median(facets), worst(facets), indexMs,
                bareMs, cachedMs, usage.ru_maxrss / 1024.0, missingGlyphLines, form.heartbeat.worstMs, form.idleMs,
                qPrintable(marks));
    std::fflush(stdout);
    return 0;
}

// Runs one measurement in a child process with the given fontconfig configuration (empty: the
// system's).
bool windowOnly = false;

// The child's line, or an empty one when it failed.
QByteArray childLine(const char *self, const QString &fontsConf, bool facets)
{
    QTemporaryDir cacheHome;   // the facet cache of this run alone
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!fontsConf.isEmpty())
        env.insert(QStringLiteral("FONTCONFIG_FILE"), fontsConf);
    if (windowOnly)
        env.insert(QStringLiteral("TYPESHELF_BENCH_WINDOW_ONLY"), QStringLiteral("1"));
    if (!facets)
        env.insert(QStringLiteral("TYPESHELF_BENCH_NO_FACETS"), QStringLiteral("1"));
    env.insert(QStringLiteral("XDG_CACHE_HOME"), cacheHome.path());
    env.insert(QStringLiteral("TYPESHELF_BENCH_STARTED_NS"), QString::number(monotonicNs()));
    child.setProcessEnvironment(env);
    child.start(QString::fromLocal8Bit(self), {QStringLiteral("--one")});
    const bool ok = child.waitForFinished(-1) && child.exitStatus() == QProcess::NormalExit && child.exitCode() == 0;
    const QByteArray line = child.readAllStandardOutput().trimmed();
    return ok ? line : QByteArray();
}

// One set: the run without facets for its memory, then the full run; one line.
int runChild(const char *self, const QString &fontsConf)
{
    QByteArray peakWithout;
    if (!windowOnly) {
        for (const QByteArray &field : childLine(self, fontsConf, false).split(' ')) {
            if (field.startsWith("peak_rss_mb="))
                peakWithout = field.mid(int(std::strlen("peak_rss_mb=")));
        }
    }
    QByteArray line = childLine(self, fontsConf, true);
    if (line.isEmpty())
        return 1;
    if (!peakWithout.isEmpty())
        line.replace(" missing_glyph_lines=", " peak_rss_no_facets_mb=" + peakWithout + " missing_glyph_lines=");
    std::printf("%s\n", line.constData());
    std::fflush(stdout);
    return 0;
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
        counts = {1500, 5000, 10000, 20000};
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
