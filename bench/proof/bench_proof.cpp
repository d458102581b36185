// typeshelf-bench-proof: the Proof layout and the proof window, one line of figures per case,
// each case measured in a fresh process so that its peak memory is its own.
//   case=K font="NAME" glyphs=G proof_ms=A gen_ms=B pdf_ms=C proof_pages=P peak_rss_mb=M gen_peak_rss_mb=Q
//        freetype_glyphs_ms=F proof_to_freetype=R window_first_ms=W window_details_ms=D
//        window_characters_ms=X window_peak_rss_mb=N
// Cases: a Latin text face (DejaVu Serif), a CJK face of 65,535 glyphs (Noto Sans CJK JP), a
// variable face (the tests' Typeshelf Proof), a colour face (Noto Color Emoji), and the proof
// of the first 100 screen fonts (case=fonts100, no window figures).
// proof_ms is generation and PDF writing together (gen_ms + pdf_ms), CPU time of the process;
// freetype_glyphs_ms the bare FreeType floor: open the face and load each of its glyphs once
// (FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING), with proof_to_freetype their ratio (goal for the CJK
// face: at most 2). window_first_ms is the wall time from opening the proof window to its first
// screenful painted (goal 150 ms for a Latin face, 500 ms for CJK); window_details_ms and
// window_characters_ms until the details and the characters grid are shown, read by a thread of
// the window's own. Peaks: goal 200 MB.
//
//   typeshelf-bench-proof               every case
//   typeshelf-bench-proof latin cjk     the cases named
#include "BaseReport.h"
#include "CupsClient.h"
#include "CupsPrintServer.h"
#include "FixedReportWindow.h"
#include "FontconfigFontSource.h"
#include "ProofWindow.h"
#include "Renderers.h"
#include "ReportLayout.h"
#include "ReportSystem.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <sys/resource.h>

#include <cstdio>
#include <ctime>

namespace {

struct Case
{
    const char *key;
    const char *font;   // empty: the first 100 screen fonts
};

const Case kCases[] = {
    {"latin", "DejaVu Serif"},
    {"cjk", "Noto Sans CJK JP"},
    {"variable", "Typeshelf Proof"},
    {"colour", "Noto Color Emoji"},
    {"fonts100", ""},
};

double cpuMs()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

long peakMb()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// Each glyph of the face loaded once, as FreeType alone would.
double freeTypeGlyphsMs(const FaceLocation &face, long *glyphs)
{
    FT_Library library = nullptr;
    FT_Init_FreeType(&library);
    const double start = cpuMs();
    FT_Face ft = nullptr;
    if (FT_New_Face(library, QFile::encodeName(face.file).constData(), face.index, &ft) == 0) {
        *glyphs = ft->num_glyphs;
        for (FT_Long i = 0; i < ft->num_glyphs; ++i)
            FT_Load_Glyph(ft, FT_UInt(i), FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING);
        FT_Done_Face(ft);
    }
    const double ms = cpuMs() - start;
    FT_Done_FreeType(library);
    return ms;
}

int measureReport(const Case &c)
{
    FontconfigFontSource fonts;
    CupsClient cups;
    CupsPrintServer server(cups);
    StandaloneReportSystem report(server, fonts);
    QStringList names;
    if (*c.font) {
        names << QString::fromUtf8(c.font);
    } else {
        QStringList all = fonts.displayFamilies();
        all.sort(Qt::CaseInsensitive);
        names = all.mid(0, 100);
    }
    FixedReportWindow window(fonts, names);
    window.attachTo(report.system);
    report.system.Layout = ReportLayout::Proof;
    GenerationMonitor monitor;
    const double genStart = cpuMs();
    Result<ReportDocument> document = generateReport(report.system, reportPaper(report.system, std::nullopt), monitor);
    const double genMs = cpuMs() - genStart;
    const long genPeak = peakMb();
    if (!document) {
        std::fprintf(stderr, "%s: %s\n", c.key, qPrintable(document.failure().message()));
        return 1;
    }
    QTemporaryDir dir;
    const double pdfStart = cpuMs();
    if (const Outcome written = report.renderPDF.render(*document, dir.filePath(QStringLiteral("proof.pdf"))); !written) {
        std::fprintf(stderr, "%s: %s\n", c.key, qPrintable(written.failure().message()));
        return 1;
    }
    const double pdfMs = cpuMs() - pdfStart;
    const long peak = peakMb();
    std::printf("case=%s font=\"%s\" proof_ms=%.0f gen_ms=%.0f pdf_ms=%.0f proof_pages=%lld peak_rss_mb=%ld gen_peak_rss_mb=%ld",
                c.key, *c.font ? c.font : "100 screen fonts", genMs + pdfMs, genMs, pdfMs, qlonglong(document->pages.size()),
                peak, genPeak);
    if (*c.font) {
        long glyphs = 0;
        const double ft = freeTypeGlyphsMs(fonts.faceLocation(names.first()), &glyphs);
        std::printf(" glyphs=%ld freetype_glyphs_ms=%.0f proof_to_freetype=%.2f", glyphs, ft, ft > 0 ? (genMs + pdfMs) / ft : 0.0);
    }
    std::printf("\n");
    return 0;
}

// The proof window, offscreen: opened, its first screenful painted, then its details and its
// characters shown (the bench may spin the event loop; the program never does).
int measureWindow(const Case &c)
{
    FontconfigFontSource fonts;
    QElapsedTimer wall;
    wall.start();
    ProofWindow *window = ProofWindow::open(QString::fromUtf8(c.font), fonts, QStringLiteral("The quick brown fox jumps over the lazy dog 0123456789"));
    window->grab();   // the first screenful, painted
    const qint64 firstMs = wall.elapsed();
    while (!window->detailsReady() && wall.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const qint64 detailsMs = wall.elapsed();
    while (!window->charactersReady() && wall.elapsed() < 120000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    window->grab();
    const qint64 charactersMs = wall.elapsed();
    std::printf("case=%s window_first_ms=%lld window_details_ms=%lld window_characters_ms=%lld window_peak_rss_mb=%ld\n",
                c.key, firstMs, detailsMs, charactersMs, peakMb());
    delete window;
    return 0;
}

// The system's configuration and the tests' own variable face beside it.
QString configurationWithTestFaces(QTemporaryDir &dir)
{
    const QString path = dir.filePath(QStringLiteral("fonts.conf"));
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) {
        file.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
                   "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n  <dir>" TYPESHELF_TEST_DATA "</dir>\n"
                   "</fontconfig>\n");
    }
    return path;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (argc == 4 && QByteArray(argv[1]) == "--one") {
        QApplication app(argc, argv);
        for (const Case &c : kCases) {
            if (QByteArray(argv[2]) == c.key)
                return QByteArray(argv[3]) == "window" ? measureWindow(c) : measureReport(c);
        }
        return 2;
    }
    QStringList wanted;
    for (int i = 1; i < argc; ++i)
        wanted << QString::fromLocal8Bit(argv[i]);
    QTemporaryDir dir;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(QStringLiteral("FONTCONFIG_FILE")))
        environment.insert(QStringLiteral("FONTCONFIG_FILE"), configurationWithTestFaces(dir));
    int status = 0;
    for (const Case &c : kCases) {
        if (!wanted.isEmpty() && !wanted.contains(QLatin1String(c.key)))
            continue;
        for (const char *what : {"report", "window"}) {
            if (!*c.font && QByteArray(what) == "window")
                continue;
            QProcess child;
            child.setProcessEnvironment(environment);
            child.setProcessChannelMode(QProcess::ForwardedChannels);
            child.start(QString::fromLocal8Bit(argv[0]), {QStringLiteral("--one"), QLatin1String(c.key), QLatin1String(what)});
            if (!child.waitForFinished(-1) || child.exitCode() != 0)
                status = 1;
            std::fflush(stdout);
        }
    }
    return status;
}
