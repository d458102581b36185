// Faces taller than a report line (tests/data/make-tall-font.py: ascent 1.5 em, descent 0.7 em,
// glyphs filling nearly both) take their whole extent per line, so no line overprints its header or its
// neighbours, on paper and in the preview; faces within the line keep the line model's places.
#include "BaseReport.h"
#include "FakePrintServer.h"
#include "FontBlock.h"
#include "FontReport.h"
#include "FontconfigFontSource.h"
#include "PagePainter.h"
#include "PdfWriter.h"
#include "ReportFakes.h"
#include "Renderers.h"
#include "ReportSystem.h"
#include "TextShaper.h"

#include <QtTest>

#include <fontconfig/fontconfig.h>

namespace {

const QString kTall = QStringLiteral("Typeshelf Tall");

// The report over real Fontconfig faces. As the renderers refer to the system, and the system to
// the server and faces, the members must keep this order so that they are destroyed in reverse.
struct Report
{
    FakePrintServer server;
    FontconfigFontSource faces;
    TRvSystem system{server, faces};
    TRvRenderHTML html{system, nullptr};
    TRvRenderPDF pdf{system, nullptr};
    FakeReportWindow window;

    // Sets the handlers and window anew at each call. A failed or cancelled generation comes back
    // as an empty document, so a test has to check the pages before it reads them.
    ReportDocument generate(const QStringList &names, int size, int styleChoice)
    {
        setUpReportSystem(system, html, pdf);
        system.OnPrintHeader = [this](TBaseReport &c) { printPageHeader(c, window); };
        system.OnPrint = [this](TBaseReport &c) { printFontBlocks(c, window); };
        system.OnPrintFooter = [](TBaseReport &c) { printPageFooter(c); };
        window.names = names;
        window.settings.size = size;
        window.settings.styleChoice = styleChoice;
        window.settings.text = QStringLiteral("HIT OH TIH");
        GenerationMonitor monitor;
        // No printer paper is given, so the page is Letter landscape, 11 by 8.5 in.
        Result<ReportDocument> doc = generateReport(system, reportPaper(system, std::nullopt), monitor);
        return doc ? *doc : ReportDocument();
    }
};

// The page with only the given texts drawn, as a picture of the preview or of the PDF's page.
QImage pictureOf(const ReportDocument &document, const QList<DrawnText> &texts, bool paper, double dpi)
{
    // The copy keeps the title and paper of the whole report, so pictures of different texts have
    // the same size and can be compared pixel by pixel.
    ReportDocument alone = document;
    alone.pages = {ReportPage{texts}};
    if (!paper)
        return renderPageImage(alone, 0, dpi);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.pdf"));
    QFile file(path);
    // A null image stands for failure, and the caller tests for it.
    if (!file.open(QIODevice::WriteOnly) || !writeReportPdf(alone, file, {alone.title, QStringLiteral("test"), {}}))
        return QImage();
    // Closing writes out what is still buffered; the tool below reads the file by its path and
    // would otherwise find it cut short.
    file.close();
    // The PDF is drawn at the same resolution as the preview. With -singlefile the output is named
    // page.png, without a page number added.
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), path, dir.filePath(QStringLiteral("page"))});
    // The picture is loaded into memory before the temporary directory is removed on return. If
    // the tool wrote nothing, the image is null.
    return QImage(dir.filePath(QStringLiteral("page.png")));
}

// Counts a pixel as ink from about half black upwards, so the pale antialiased rim of a glyph does
// not count as touching its neighbour.
bool inked(const QImage &image, int x, int y) { return qGray(image.pixel(x, y)) < 128; }

} // namespace

class LineExtentTest : public QObject
{
    Q_OBJECT

    // The fonts' configuration and cache, kept while fontconfig uses them and removed after.
    QTemporaryDir m_fonts;

private slots:
    void initTestCase();
    void tallBlockClearsItsNeighbours_data();
    void tallBlockClearsItsNeighbours();
    void ordinaryBlockKeepsTheLineModel();
    void tallBlockBeginsAPageRatherThanPassItsBottom_data();
    void tallBlockBeginsAPageRatherThanPassItsBottom();
    void longFamilyGoesOnOnTheNextPage();
    void noInkSharedOnPaperOrPreview_data();
    void noInkSharedOnPaperOrPreview();
    void htmlLineBoxIsTheExtent();
};

void LineExtentTest::initTestCase()
{
    // The tests' own fonts and the tall fixture beside them.
    QTemporaryDir &dir = m_fonts;
    QVERIFY(dir.isValid());
    QFile conf(dir.filePath(QStringLiteral("fonts.conf")));
    QVERIFY(conf.open(QIODevice::WriteOnly));
    conf.write(QStringLiteral("<?xml version=\"1.0\"?><fontconfig><include>%1</include><dir>%2</dir>"
                              "<cachedir>%3</cachedir><selectfont><acceptfont><glob>%2/TypeshelfTall.ttf</glob>"
                              "</acceptfont></selectfont></fontconfig>")
                   .arg(qEnvironmentVariable("FONTCONFIG_FILE"), QStringLiteral(TYPESHELF_TEST_DATA),
                        dir.filePath(QStringLiteral("cache")))
                   .toUtf8());
    conf.close();
    FcConfig *config = FcConfigCreate();
    QVERIFY(FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8 *>(
                                     QFile::encodeName(conf.fileName()).constData()), FcTrue));
    QVERIFY(FcConfigBuildFonts(config));
    QVERIFY(FcConfigSetCurrent(config));
    FcConfigDestroy(config);
    FontconfigFontSource faces;
    const FaceInfo tall = faces.faceInfo(kTall);
    QVERIFY2(tall.file.endsWith(QLatin1String("TypeshelfTall.ttf")), qPrintable(tall.file));
    QCOMPARE(tall.ascent, 1.5);
    QCOMPARE(tall.descent, 0.7);
}

void LineExtentTest::tallBlockClearsItsNeighbours_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("style");
    QTest::newRow("20 pt, all styles") << 20 << 0;
    QTest::newRow("12 pt, all styles") << 12 << 0;
    QTest::newRow("12 pt, one style") << 12 << 1;
}

// Where each drawn text's glyphs reach (their outlines' bounds): no line's glyphs reach into
// those of the line drawn above it.
void LineExtentTest::tallBlockClearsItsNeighbours()
{
    QFETCH(int, size);
    QFETCH(int, style);
    Report report;
    const ReportDocument document = report.generate({"DejaVu Sans", kTall, "Liberation Sans"}, size, style);
    QVERIFY(!document.pages.isEmpty());
    FaceLibrary library;
    int tallLines = 0;
    for (const ReportPage &page : document.pages) {
        // Starts above the paper on each page, so the first line has nothing to clear.
        double previousBottom = -1;
        for (const DrawnText &text : page.texts) {
            if (text.centred)
                continue;   // title and page number
            // Measures the file that is really drawn, which can differ from the one the face's
            // name suggests.
            const std::shared_ptr<FontFace> face = library.face(text.drawFace.file, text.drawFace.index);
            QVERIFY(face);
            QRectF ink;
            // The union leaves out the glyphs' horizontal positions, which is enough because only
            // the top and bottom are used.
            for (const ShapedGlyph &glyph : face->shape(text.text).glyphs)
                ink |= face->outline(glyph.glyph).boundingRect();
            // Outlines are in ems with y downwards, so the top is negative: -1.46 em at 20 points
            // lies 0.4056 in above the baseline.
            const double top = text.baseline + ink.top() * text.size / 72.0;
            QVERIFY2(top >= previousBottom - 1e-9,
                     qPrintable(QStringLiteral("%1 reaches %2 in above %3").arg(text.text).arg(previousBottom - top)
                                    .arg(previousBottom)));
            previousBottom = text.baseline + ink.bottom() * text.size / 72.0;
            tallLines += text.face == kTall;
        }
    }
    // Shows that the comparison did meet the tall face: four lines with all styles, one with a
    // single style.
    QCOMPARE(tallLines, style == 0 ? 4 : 1);
}

// A face within the line: header, lines and the next header where the line model puts them,
// also after a taller block.
void LineExtentTest::ordinaryBlockKeepsTheLineModel()
{
    Report report;
    const int size = 12;
    const ReportDocument document = report.generate({kTall, "Liberation Sans", "DejaVu Sans"}, size, 0);
    QCOMPARE(document.pages.size(), 1);
    QList<DrawnText> texts;
    for (const DrawnText &text : document.pages.first().texts) {
        if (!text.centred)
            texts.append(text);
    }
    // Three blocks of a header and four samples, so block b starts at index 5 * b. Block 0 is the
    // tall one and is not measured here.
    QCOMPARE(texts.size(), 15);
    const double arialDescent = report.faces.faceInfo(QStringLiteral("Arial")).descent * 10 / 72.0;
    for (int block : {1, 2}) {
        const DrawnText &header = texts.at(block * 5);
        const double descent = report.faces.faceInfo(texts.at(block * 5 + 1).face).descent * size / 72.0;
        // The header's line ends where the first sample line's box begins.
        const double first = header.baseline + arialDescent + size / 60.0 - descent;
        for (int line = 0; line < 4; ++line)
            QVERIFY(qAbs(texts.at(block * 5 + 1 + line).baseline - (first + line * size / 60.0)) < 1e-9);
        // The samples stand at steps 0 to 3, step 4 stays blank and the next header takes step 5:
        // at 12 points, 1.0 in below the first sample.
        if (block == 1)
            QVERIFY(qAbs(texts.at(10).baseline - (first + 5 * size / 60.0)) < 1e-9);
    }
}

void LineExtentTest::tallBlockBeginsAPageRatherThanPassItsBottom_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("before");
    // Ordinary blocks before the tall one, at several sizes, so that it comes at many heights
    // of the page.
    for (int size = 12; size <= 24; size += 2) {
        for (int before = 1; before <= 4; ++before)
            QTest::addRow("%d pt, %d ordinary blocks first", size, before) << size << before;
    }

}

// The rule after a block counts lines of that block's size; a tall block that follows may need
// more room than that leaves. It then begins the next page: no line passes the band's bottom,
// and every page keeps its number inside the paper.
void LineExtentTest::tallBlockBeginsAPageRatherThanPassItsBottom()
{
    QFETCH(int, size);
    QFETCH(int, before);
    Report report;
    QStringList names(before, QStringLiteral("DejaVu Sans"));
    names << kTall << QStringLiteral("Liberation Sans");
    const ReportDocument document = report.generate(names, size, 0);
    QVERIFY(!document.pages.isEmpty());
    const double bottom = document.paperHeight - kPageMargin;
    int tallLines = 0;
    for (int page = 0; page < document.pages.size(); ++page) {
        bool numbered = false;
        for (const DrawnText &text : document.pages.at(page).texts) {
            if (text.centred) {
                if (text.text == QStringLiteral("Page %1").arg(page + 1))
                    numbered = text.baseline < document.paperHeight;
                continue;
            }
            const double lineBottom = text.baseline + text.descent;
            QVERIFY2(lineBottom <= bottom + 1e-9, qPrintable(QStringLiteral("page %1: %2 ends %3 in below the band")
                                                                .arg(page + 1).arg(text.text).arg(lineBottom - bottom)));
            tallLines += text.face == kTall;
        }
        QVERIFY2(numbered, qPrintable(QStringLiteral("page %1 has no number on the paper").arg(page + 1)));
    }
    QCOMPARE(tallLines, 4);
}

// The families view has a line per face, more than a page holds for some families: the lines
// that do not fit go on at the top of the next page, under the family's header again, instead of
// running off the paper. (A paper one sample line high makes a short family long.)
void LineExtentTest::longFamilyGoesOnOnTheNextPage()
{
    const QString family = QStringLiteral("DejaVu Sans");
    FakePrintServer server;
    FontconfigFontSource faces;
    StandaloneReportSystem report(server, faces);
    TRvSystem &system = report.system;
    FixedReportWindow window(faces, {family});
    window.settings.families = true;
    window.settings.size = 40;
    window.attachTo(system);
    PaperGeometry paper;
    paper.height = 2.5;
    GenerationMonitor monitor;
    const Result<ReportDocument> document = generateReport(system, paper, monitor);
    QVERIFY(document);
    const std::optional<FontBlock> block = fontBlock(family, window.settings, faces);
    QVERIFY(block && block->lines.size() >= 2);
    QCOMPARE(document->pages.size(), block->lines.size());
    const double bottom = paper.bottomLimit();
    int samples = 0;
    for (int page = 0; page < document->pages.size(); ++page) {
        QStringList headers;
        for (const DrawnText &text : document->pages.at(page).texts) {
            if (text.text.startsWith(QLatin1String("-- ")))
                headers.append(text.text);
            if (text.role != TextRole::Sample)
                continue;
            ++samples;
            QVERIFY2(text.baseline + text.descent <= bottom + 1e-9,
                     qPrintable(QStringLiteral("page %1: %2 passes the band's bottom").arg(page + 1).arg(text.text)));
        }
        QCOMPARE(headers.size(), 1);
        QCOMPARE(headers.first().endsWith(QLatin1String("[continued]")), page > 0);
    }
    QCOMPARE(samples, block->lines.size());
}

void LineExtentTest::noInkSharedOnPaperOrPreview_data()
{
    QTest::addColumn<bool>("paper");
    QTest::addColumn<int>("size");
    QTest::newRow("preview, 20 pt") << false << 20;
    QTest::newRow("paper, 20 pt") << true << 20;
    QTest::newRow("preview, 12 pt") << false << 12;
    QTest::newRow("paper, 12 pt") << true << 12;
}

// Each line of the tall block and the headers around it painted alone: no pixel is inked by two.
void LineExtentTest::noInkSharedOnPaperOrPreview()
{
    QFETCH(bool, paper);
    QFETCH(int, size);
    Report report;
    const ReportDocument document = report.generate({kTall, "Liberation Sans"}, size, 0);
    QCOMPARE(document.pages.size(), 1);
    constexpr double dpi = 100;
    QList<QImage> pictures;
    QStringList names;
    for (const DrawnText &text : document.pages.first().texts) {
        // Takes the four tall lines and both headers. The second header matters because it is the
        // line right below the tall block.
        if (text.face == kTall || text.text.startsWith(QLatin1String("--"))) {
            pictures.append(pictureOf(document, {text}, paper, dpi));
            QVERIFY(!pictures.last().isNull());
            names.append(text.text + QLatin1Char(' ') + QString::number(text.baseline));
        }
    }
    QCOMPARE(pictures.size(), 2 + 4);
    const QImage &first = pictures.first();
    for (int i = 0; i < pictures.size(); ++i) {
        for (int j = i + 1; j < pictures.size(); ++j) {
            // Blank pictures share no pixel either, so the ink of the first one is counted to show
            // that something was painted.
            int shared = 0, inkI = 0;
            for (int y = 0; y < first.height(); ++y) {
                for (int x = 0; x < first.width(); ++x) {
                    inkI += inked(pictures[i], x, y);
                    shared += inked(pictures[i], x, y) && inked(pictures[j], x, y);
                }
            }
            QVERIFY(inkI > 0);
            QVERIFY2(shared == 0, qPrintable(QStringLiteral("%1 and %2 share %3 pixels")
                                                  .arg(names[i], names[j]).arg(shared)));
        }
    }
}

// The HTML places a line by its box, as the canvas made it: grown for the tall glyphs.
void LineExtentTest::htmlLineBoxIsTheExtent()
{
    Report report;
    const int size = 20;
    const ReportDocument document = report.generate({kTall, "Liberation Sans"}, size, 1);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("page.html"));
    QVERIFY(report.html.render(document, path));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(file.readAll());
    for (const DrawnText &text : document.pages.first().texts) {
        if (text.centred || text.text.startsWith(QLatin1String("--")))
            continue;
        // The tall line: 1.46 em of glyphs above the baseline, the face's 0.7 em below.
        const FaceInfo face = report.faces.faceInfo(text.face);
        // At 20 points the tall box is 2.16 * 20 / 72 = 0.6 in, an ordinary one 20 / 60 = 0.3333
        // in. Below the baseline the face's 0.7 em counts, as it is more than the glyphs' 0.66 em.
        const double box = text.face == kTall ? (1.46 + 0.7) * size / 72.0 : size / 60.0;
        // Baseline plus descent is the bottom of the box, and its height is taken off from there,
        // so a taller box grows upwards.
        const double top = text.baseline + face.descent * size / 72.0 - box;
        // Rounded to four decimals as in the page itself, since the search is for the exact text.
        // The font-family part ties the number to a drawn line's style.
        const QString style = QStringLiteral("top: %1in; font-family: ").arg(top, 0, 'f', 4);
        QVERIFY2(html.contains(style), qPrintable(style));
        QVERIFY2(html.contains(QStringLiteral("line-height: %1in;").arg(box, 0, 'f', 4)), qPrintable(text.face));
    }
}

QTEST_MAIN(LineExtentTest)
#include "tst_line_extent.moc"
