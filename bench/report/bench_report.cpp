// typeshelf-bench-report: one line of figures per font count, each measured in a fresh process so
// its peak memory is its own.
//   fonts=N pdf_ms=A pdf_bytes=B html_ms=C peak_rss_mb=D floor_ms=H yardstick_pdf_ms=E yardstick_pdf_bytes=F gen_ms=G
//   missing_glyph_lines=M ui_block_ms_max=U ui_run_ms=R faces_drawn_as_paths=P faces_not_drawn=Q
//   extraction_mismatch_lines=X extraction_mismatch_lines_gs=Y
// faces_drawn_as_paths counts the faces the PDF drew from their outlines (their own font
// programs could not be embedded), faces_not_drawn the fonts whose faces FreeType cannot draw
// (a header note, no lines), extraction_mismatch_lines the drawn texts (titles, headers, sample
// lines, page numbers) that pdftotext or mutool does not give back as a line of its own, as
// drawn (blanks and direction marks aside); empty when those programs are missing.
// extraction_mismatch_lines_gs counts the same for Ghostscript's text device (gs -sDEVICE=
// txtwrite) alone; empty without gs.
// faces_boxes_only counts the faces whose sample lines draw nothing but glyph 0 (the missing
// glyph's box), faces_latin_fallback the fonts whose sample in place of the text is not in the
// script most of their face's letters belong to (goal 0 each); TYPESHELF_BENCH_TEXT sets the
// sample text (the mixed text of bench/README.md).
// missing_glyph_lines counts the sample lines that hold a character their face has no glyph
// for (0 in the default "own script" choice); TYPESHELF_BENCH_MISSING=own|text|hide picks the
// choice.
// pdf_ms, html_ms and yardstick_pdf_ms time the writers on the same generated pages; gen_ms is
// the generation (font blocks through the canvas) those pages took; floor_ms is the bare FreeType
// floor of the PDF: open each face of the pages by its file and load the glyphs of its texts.
// ui_block_ms_max is the longest time the window's event loop was kept from a timer due every
// 10 ms during a run as "Print Fonts" to a PDF file makes it (status window, generation, the
// writing in the background), and ui_run_ms that run's wall time; it runs last, so that it
// adds nothing to peak_rss_mb.
// peak_rss_mb is the process's peak before the yardstick runs. Times are the process's CPU time,
// so that other work on the machine does not count. Pango's font database is built inside the
// yardstick, as in a real run of such a program.
//
//   typeshelf-bench-report                      100 fonts, then every screen font
//   typeshelf-bench-report --fonts 100,500      the first N screen fonts for each N
//   typeshelf-bench-report --synthetic 1550,10000
//       for each N a synthetic set of N fonts (bench/fonts/make-font-set.py: copies of installed
//       fonts under family names of their own, in a fontconfig configuration of their own)
// With two counts or more, a last line compares the last count with the first:
//   ratio fonts=N1/N2 fonts_ratio=Q gen_ms=Q pdf_ms=Q html_ms=Q peak_rss_mb=Q report_pdf=Q report_pdf_goal=7
// each the quotient of the two counts' figures; report_pdf is that of generation and PDF
// writing together (goal: 10,000 fonts in at most 7 times the time of 1,500).
// TYPESHELF_BENCH_NO_YARDSTICK=1 leaves the cairo/pango yardstick out (it needs gigabytes and
// minutes at 10,000 fonts).
#include "WriterWorkers.h"
#include "BaseReport.h"
#include "ReportGeneration.h"
#include "Catalogue.h"
#include "CupsClient.h"
#include "CupsPrintServer.h"
#include "FixedReportWindow.h"
#include "FontSample.h"
#include "FontconfigFontSource.h"
#include "TextShaper.h"
#include "Renderers.h"
#include "ReportOutput.h"
#include "ReportSystem.h"
#include "BackgroundOutput.h"
#include "StatusWindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QHash>
#include <QLabel>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/resource.h>
#include <time.h>

#include <cstdio>

#ifdef TYPESHELF_CAIRO_YARDSTICK
bool writeCairoPdf(const ReportDocument &document, const QString &path);
#endif

namespace {

// CPU time of the process: the machine may be shared, and wall time would count the others.
class CpuTimer
{
public:
    void start() { m_start = now(); }
    qint64 restart()
    {
        const qint64 t = now(), elapsed = t - m_start;
        m_start = t;
        return elapsed;
    }
    qint64 elapsed() const { return now() - m_start; }

private:
    static qint64 now()
    {
        timespec ts;
        clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
    }
    qint64 m_start = 0;
};

// Open each face the pages draw with, in page order, load the glyphs of its texts, close it.
void freeTypeFloor(const ReportDocument &document)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return;
    FT_Face face = nullptr;
    QString openFile;
    int openIndex = -1;
    for (const ReportPage &page : document.pages) {
        for (const DrawnText &text : page.texts) {
            if (text.drawFace.file != openFile || text.drawFace.index != openIndex) {
                if (face)
                    FT_Done_Face(face);
                face = nullptr;
                openFile = text.drawFace.file;
                openIndex = text.drawFace.index;
                if (FT_New_Face(library, QFile::encodeName(openFile).constData(), openIndex, &face) != 0)
                    face = nullptr;
            }
            if (!face)
                continue;
            for (const char32_t c : text.text.toStdU32String())
                FT_Load_Glyph(face, FT_Get_Char_Index(face, c), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING);
        }
    }
    if (face)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
}

// The window's thread as the user meets it: a timer due every 10 ms; how late it fires beyond
// that is how long the event loop was blocked.
class BlockProbe : public QObject
{
public:
    void start()
    {
        m_clock.start();
        m_last = 0;
        m_worstMs = 0;
        m_timer = startTimer(10, Qt::PreciseTimer);
    }
    double stop()
    {
        killTimer(m_timer);
        return std::max(m_worstMs, m_clock.nsecsElapsed() / 1e6 - m_last / 1e6 - 10);
    }

protected:
    void timerEvent(QTimerEvent *) override
    {
        const qint64 now = m_clock.nsecsElapsed();
        const double lateMs = (now - m_last) / 1e6 - 10;
        m_worstMs = std::max(m_worstMs, lateMs);
        if (lateMs > 50 && qEnvironmentVariableIsSet("TYPESHELF_BENCH_TRACE"))
            std::fprintf(stderr, "window blocked %.0f ms, %.0f ms into the run\n", lateMs, now / 1e6);
        m_last = now;
    }

private:
    QElapsedTimer m_clock;
    qint64 m_last = 0;
    double m_worstMs = 0;
    int m_timer = 0;
};

// A PDF file output as the window runs it: the status window shows, the pages are generated
// on the run's producer thread, the writing runs on its worker; this thread only runs its
// event loop meanwhile. Returns the longest block and the run's wall time, or -1 when it failed.
std::pair<double, qint64> windowRun(TRvSystem &system, TRvRenderer &pdf, const QString &path)
{
    // The run starts from a window already up, as "Print Fonts" does: the process's first
    // window (style and fonts loaded once per process) is not the run's cost.
    QWidget owner;
    owner.resize(734, 512);
    QLabel caption(QStringLiteral("Typeshelf"), &owner);   // the window's text: Qt's font list is read
    owner.show();
    QCoreApplication::processEvents();
    BlockProbe probe;
    QElapsedTimer wall;
    wall.start();
    probe.start();
    TStatusWindow status(QStringLiteral("Report Status"), &owner);
    status.show();
    if (qEnvironmentVariableIsSet("TYPESHELF_BENCH_TRACE"))
        std::fprintf(stderr, "status window shown %lld ms into the run\n", wall.elapsed());
    QEventLoop loop;   // the bench's own wait: the run itself never nests one
    ReportGeneration generation(system, reportPaper(system, std::nullopt));
    QObject::connect(&generation, &ReportGeneration::pageStarted, &status,
                     [&status](int, const QString &text) { status.setStatusText(text); });
    QObject::connect(&generation, &ReportGeneration::finished, &loop, &QEventLoop::quit);
    generation.start();
    loop.exec();
    const Result<ReportDocument> document = generation.takeResult();
    if (!document)
        return {-1, 0};
    if (qEnvironmentVariableIsSet("TYPESHELF_BENCH_TRACE"))
        std::fprintf(stderr, "pages generated %lld ms into the run\n", wall.elapsed());
    BackgroundOutput output(QStringLiteral("Writing page %p"));
    QObject::connect(&output, &BackgroundOutput::progressed, &status, &TStatusWindow::setStatusText);
    QObject::connect(&output, &BackgroundOutput::finished, &loop, &QEventLoop::quit);
    output.start([&](BackgroundOutput &, const RenderProgress &progress) {
        return saveReport(pdf, *document, path, progress);
    });
    loop.exec();
    const bool written = bool(output.result());
    const double blockMs = probe.stop();
    return {written ? blockMs : -1, wall.elapsed()};
}

// The lines a PDF reader gives back of a file, blanks and direction marks removed; nullopt when
// the reader cannot be run.
std::optional<QSet<QString>> readerLines(const QString &program, const QStringList &arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(600000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return std::nullopt;
    static const QRegularExpression ignored(QStringLiteral("[\\s\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    QSet<QString> lines;
    for (QString line : QString::fromUtf8(process.readAllStandardOutput()).split(QLatin1Char('\n')))
        lines.insert(line.remove(ignored));
    return lines;
}

// Drawn texts that one of the readers does not give back as drawn; -1 when one cannot be run.
int extractionMismatches(const ReportDocument &document, const QList<std::optional<QSet<QString>>> &readers)
{
    if (std::any_of(readers.cbegin(), readers.cend(), [](const auto &lines) { return !lines; }))
        return -1;
    static const QRegularExpression ignored(QStringLiteral("[\\s\\x{200E}\\x{200F}\\x{202A}-\\x{202E}\\x{2066}-\\x{2069}]"));
    int mismatches = 0;
    for (const ReportPage &page : document.pages) {
        for (const DrawnText &text : page.texts) {
            const QString drawn = QString(text.text).remove(ignored);
            if (!drawn.isEmpty() && std::any_of(readers.cbegin(), readers.cend(), [&](const auto &lines) {
                    return !lines->contains(drawn);
                })) {
                ++mismatches;
                if (qEnvironmentVariableIsSet("TYPESHELF_BENCH_TRACE"))
                    std::fprintf(stderr, "extracted otherwise%s: %s\n", readers.size() == 1 ? " (gs)" : "",
                                 qPrintable(text.text));
            }
        }
    }
    return mismatches;
}

int measureOne(int wanted)
{
    FontconfigFontSource fonts;
    FontNameList list;
    fillScreenFontList(list, fonts);
    QStringList names = list.names();
    if (wanted > 0 && wanted < names.size())
        names = names.mid(0, wanted);
    FixedReportWindow window(fonts, names);
    if (const auto missing = missingGlyphsFromName(qEnvironmentVariable("TYPESHELF_BENCH_MISSING")))
        window.settings.missing = *missing;
    if (qEnvironmentVariableIsSet("TYPESHELF_BENCH_TEXT"))
        window.settings.text = qEnvironmentVariable("TYPESHELF_BENCH_TEXT");

    CupsClient cups;
    CupsPrintServer server(cups);
    StandaloneReportSystem report(server, fonts);
    TRvSystem &system = report.system;
    window.attachTo(system);

    QTemporaryDir dir;
    dir.setAutoRemove(!qEnvironmentVariableIsSet("TYPESHELF_BENCH_KEEP"));
    if (!dir.autoRemove())
        std::fprintf(stderr, "outputs kept in %s\n", qPrintable(dir.path()));
    // Generation and writing use every core: their fields are wall time, their CPU time beside
    // them; the floor is one core's work.
    CpuTimer timer;
    QElapsedTimer wall;
    timer.start();
    wall.start();
    GenerationMonitor monitor;
    const Result<ReportDocument> document = generateReport(system, reportPaper(system, std::nullopt), monitor);
    const qint64 genMs = wall.elapsed(), genCpuMs = timer.elapsed();
    int missingGlyphLines = 0;
    if (document) {
        for (const ReportPage &page : document->pages) {
            for (const DrawnText &text : page.texts) {
                if (text.role == TextRole::Sample
                    && drawsMissingGlyph(fonts.coverage(text.face), text.text))
                    ++missingGlyphLines;
            }
        }
    }
    // Faces whose sample lines draw nothing but glyph 0, and fonts whose sample in place of the
    // text is not in the script most of their face's letters belong to.
    int facesBoxesOnly = 0, facesLatinFallback = 0;
    if (document) {
        FaceLibrary shaper(4);
        QHash<QString, bool> boxesOnly;   // face file and index -> every glyph so far is glyph 0
        QSet<QString> fallenBack;
        for (const ReportPage &page : document->pages) {
            for (const DrawnText &text : page.texts) {
                if (text.role != TextRole::Sample || text.text.trimmed().isEmpty())
                    continue;
                const StyledFace drawn = faceToDraw(text);
                const QString key = QString::number(drawn.index) + QLatin1Char(':') + drawn.file;
                if (boxesOnly.value(key, true)) {
                    const std::shared_ptr<FontFace> face = shaper.face(drawn.file, drawn.index);
                    const ShapedLine line = face ? face->shape(text.text) : ShapedLine();
                    boxesOnly[key] = std::all_of(line.glyphs.cbegin(), line.glyphs.cend(),
                                                 [](const ShapedGlyph &g) { return g.glyph == 0; });
                }
                if (text.text != window.settings.text && !fallenBack.contains(text.face)
                    && !lineInFaceScript(text.text, fonts.coverage(text.face).characters))
                    fallenBack.insert(text.face);
            }
        }
        facesBoxesOnly = int(std::count(boxesOnly.cbegin(), boxesOnly.cend(), true));
        facesLatinFallback = int(fallenBack.size());
        if (qEnvironmentVariableIsSet("TYPESHELF_BENCH_TRACE")) {
            for (auto it = boxesOnly.cbegin(); it != boxesOnly.cend(); ++it)
                if (*it)
                    std::fprintf(stderr, "boxes only: %s\n", qPrintable(it.key()));
            for (const QString &name : std::as_const(fallenBack))
                std::fprintf(stderr, "sample not in its face's script: %s\n", qPrintable(name));
        }
    }
    if (qEnvironmentVariableIsSet("TYPESHELF_BENCH_TRACE")) {
        struct rusage u;
        getrusage(RUSAGE_SELF, &u);
        std::fprintf(stderr, "after generation: peak %ld MB\n", u.ru_maxrss / 1024);
    }
    if (!document)
        return 1;

    timer.restart();
    wall.restart();
    const QString pdfPath = dir.filePath(QStringLiteral("report.pdf"));
    if (const Outcome written = report.renderPDF.render(*document, pdfPath); !written) {
        std::fprintf(stderr, "%s\n", qPrintable(written.failure().message()));
        return 1;
    }
    const qint64 pdfMs = wall.elapsed(), pdfCpuMs = timer.elapsed();
    if (qEnvironmentVariableIsSet("TYPESHELF_BENCH_TRACE")) {
        // Which memory the PDF writer holds: anonymous (Qt's font engines, the writer's
        // objects) or file pages (font files that FreeType maps).
        QFile status(QStringLiteral("/proc/self/status"));
        if (status.open(QIODevice::ReadOnly))
            for (const QByteArray &line : status.readAll().split('\n'))
                if (line.startsWith("VmHWM") || line.startsWith("RssAnon") || line.startsWith("RssFile"))
                    std::fprintf(stderr, "after PDF: %s\n", line.simplified().constData());
    }

    timer.restart();
    wall.restart();
    if (const Outcome written = report.renderHTML.render(*document, dir.filePath(QStringLiteral("report.html"))); !written) {
        std::fprintf(stderr, "%s\n", qPrintable(written.failure().message()));
        return 1;
    }
    const qint64 htmlMs = wall.elapsed(), htmlCpuMs = timer.elapsed();

    // Our peak, before the yardstick adds cairo's fonts to the process.
    struct rusage usage;
    getrusage(RUSAGE_SELF, &usage);

    timer.restart();
    freeTypeFloor(*document);
    const qint64 floorMs = timer.elapsed();

    QString yardstickMs, yardstickBytes;
#ifdef TYPESHELF_CAIRO_YARDSTICK
    const QString cairoPath = dir.filePath(QStringLiteral("cairo.pdf"));
    timer.restart();
    if (!qEnvironmentVariableIsSet("TYPESHELF_BENCH_NO_YARDSTICK") && writeCairoPdf(*document, cairoPath)) {
        yardstickMs = QString::number(timer.elapsed());
        yardstickBytes = QString::number(QFileInfo(cairoPath).size());
    }
#endif
    const int facesAsPaths = report.renderPDF.FacesDrawnAsOutlines;
    const int mismatches = extractionMismatches(
        *document, {readerLines(QStringLiteral("pdftotext"), {pdfPath, QStringLiteral("-")}),
                    readerLines(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"),
                                                           QStringLiteral("txt"), QStringLiteral("-o"), QStringLiteral("-"), pdfPath})});
    const int mismatchesGs = extractionMismatches(
        *document, {readerLines(QStringLiteral("gs"), {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"),
                                                       QStringLiteral("-dSAFER"), QStringLiteral("-sDEVICE=txtwrite"),
                                                       QStringLiteral("-sOutputFile=-"), pdfPath})});
    const auto [uiBlockMs, uiRunMs] = windowRun(system, report.renderPDF, dir.filePath(QStringLiteral("window.pdf")));
    QTextStream out(stdout);
    out << "fonts=" << names.size() << " pdf_ms=" << pdfMs << " pdf_bytes=" << QFileInfo(pdfPath).size()
        << " html_ms=" << htmlMs << " peak_rss_mb=" << usage.ru_maxrss / 1024 << " floor_ms=" << floorMs
        << " yardstick_pdf_ms=" << yardstickMs << " yardstick_pdf_bytes=" << yardstickBytes << " gen_ms=" << genMs
        << " missing_glyph_lines=" << missingGlyphLines << " ui_block_ms_max=" << qRound(uiBlockMs)
        << " ui_run_ms=" << uiRunMs << " faces_drawn_as_paths=" << facesAsPaths
        << " faces_not_drawn=" << document->fontsNotDrawn.size() << " faces_boxes_only=" << facesBoxesOnly
        << " faces_latin_fallback=" << facesLatinFallback << " extraction_mismatch_lines="
        << (mismatches < 0 ? QString() : QString::number(mismatches)) << " extraction_mismatch_lines_gs="
        << (mismatchesGs < 0 ? QString() : QString::number(mismatchesGs)) << " gen_cpu_ms=" << genCpuMs
        << " pdf_cpu_ms=" << pdfCpuMs << " html_cpu_ms=" << htmlCpuMs << " workers=" << writerWorkers()
        << " pdf_floor_ratio=" << QString::number(double(genMs + pdfMs) / double(std::max<qint64>(1, floorMs)), 'f', 2)
        << " pdf_floor_ratio_goal=1.5 html_pdf_ratio="
        << QString::number(double(htmlMs) / double(std::max<qint64>(1, pdfMs)), 'f', 2) << " html_pdf_ratio_goal=1"
        << " peak_rss_mb_goal=100\n";
    return 0;
}

// A figures line's fields: "fonts=N pdf_ms=A ..." gives {"fonts": "N", "pdf_ms": "A", ...}.
QHash<QString, QString> fields(const QString &line)
{
    QHash<QString, QString> out;
    for (const QString &field : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const qsizetype equals = field.indexOf(QLatin1Char('='));
        if (equals > 0)
            out.insert(field.left(equals), field.mid(equals + 1));
    }
    return out;
}

// How the last count's times compare with the first's: each time field's quotient, the fonts'
// quotient beside them (what a time growing in proportion would give), and the report to PDF
// (generation and writing) against its goal of 6.7.
QString ratioLine(const QHash<QString, QString> &first, const QHash<QString, QString> &last)
{
    const auto quotient = [](double a, double b) {
        return b > 0 ? QString::number(a / b, 'f', 2) : QString();
    };
    const auto number = [](const QHash<QString, QString> &line, const char *field) {
        return line.value(QLatin1String(field)).toDouble();
    };
    QString out = QStringLiteral("ratio fonts=%1/%2 fonts_ratio=%3")
                      .arg(first.value(QStringLiteral("fonts")), last.value(QStringLiteral("fonts")),
                           quotient(number(last, "fonts"), number(first, "fonts")));
    for (const char *field : {"gen_ms", "pdf_ms", "html_ms", "peak_rss_mb"})
        out += QStringLiteral(" %1=%2").arg(QLatin1String(field), quotient(number(last, field), number(first, field)));
    const double reportLast = number(last, "gen_ms") + number(last, "pdf_ms");
    const double reportFirst = number(first, "gen_ms") + number(first, "pdf_ms");
    out += QStringLiteral(" report_pdf=%1 report_pdf_goal=6.7").arg(quotient(reportLast, reportFirst));
    return out;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 3 && QByteArray(argv[1]) == "--one") {
        QApplication app(argc, argv);
        return measureOne(QByteArray(argv[2]).toInt());
    }
    QStringList counts{QStringLiteral("100"), QStringLiteral("0")};
    const bool synthetic = argc == 3 && QByteArray(argv[1]) == "--synthetic";
    if (argc == 3 && (synthetic || QByteArray(argv[1]) == "--fonts"))
        counts = QString::fromLocal8Bit(argv[2]).split(QLatin1Char(','), Qt::SkipEmptyParts);
    else if (argc != 1) {
        std::fprintf(stderr, "usage: typeshelf-bench-report [--fonts N,... | --synthetic N,...]\n");
        return 2;
    }
    // Each count in a process of its own: honest peaks, no warm caches carried over.
    int status = 0;
    QList<QHash<QString, QString>> lines;   // each count's figures, by field
    for (const QString &count : counts) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        QString wanted = count;
        if (synthetic) {
            // The set's own fontconfig configuration: every font of it is reported.
            QProcess maker;
            maker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            maker.start(QStringLiteral(TYPESHELF_FONT_SET_MAKER), {count});
            if (!maker.waitForFinished(-1) || maker.exitCode() != 0) {
                std::fprintf(stderr, "cannot make a set of %s fonts with %s\n", qPrintable(count),
                             TYPESHELF_FONT_SET_MAKER);
                return 1;
            }
            QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
            environment.insert(QStringLiteral("FONTCONFIG_FILE"), QString::fromLocal8Bit(maker.readAllStandardOutput()).trimmed());
            child.setProcessEnvironment(environment);
            wanted = QStringLiteral("0");
        }
        child.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--one"), wanted});
        if (!child.waitForFinished(-1) || child.exitCode() != 0)
            status = 1;
        const QByteArray output = child.readAllStandardOutput();
        std::fwrite(output.constData(), 1, size_t(output.size()), stdout);
        std::fflush(stdout);
        for (const QByteArray &line : output.split('\n')) {
            if (line.startsWith("fonts="))
                lines.append(fields(QString::fromUtf8(line)));
        }
    }
    if (lines.size() >= 2)
        std::printf("%s\n", qPrintable(ratioLine(lines.first(), lines.last())));
    return status;
}
