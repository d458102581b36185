// The report's PDF writer on the tests' own fonts: text extracts as typed in every script, styled
// lines look as in the preview, one outline entry per font, and a failing device is reported.
#include "BaseReport.h"
#include "FakePrintServer.h"
#include "FontReport.h"
#include "FontconfigFontSource.h"
#include "PagePainter.h"
#include "PdfWriter.h"
#include "ReportFakes.h"
#include "Renderers.h"
#include "ReportSystem.h"
#include "TextShaper.h"
#include "WriterWorkers.h"

#include <QtTest>
#include <QXmlStreamReader>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_BBOX_H
#include FT_OUTLINE_H

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFOutlineDocumentHelper.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

namespace {

bool writePdf(const ReportDocument &document, const QString &path, QString *error = nullptr)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    const Outcome written = writeReportPdf(document, file, {document.title, QStringLiteral("Typeshelf test"), {}});
    if (!written && error)
        *error = written.failure().message();
    return bool(written);
}

// The tests' variable font (tests/data/make-variable-font.py): weights 100 to 900, default 400;
// named instances Thin, Regular and Black, listed by fontconfig with the instance (from 1) in
// the index's high bits.
const QString kVariableFont = QStringLiteral(TYPESHELF_TEST_DATA "/TypeshelfWeights-VF.ttf");
constexpr int kThin = 1 << 16, kBlack = 3 << 16;

// A report of the given fonts through the real canvas and font blocks, on the tests' fonts.
struct Report
{
    FakePrintServer server;
    FontconfigFontSource faces;
    TRvSystem system{server, faces};
    TRvRenderHTML html{system, nullptr};
    TRvRenderPDF pdf{system, nullptr};
    FakeReportWindow window;

    ReportDocument generate(const QStringList &names, int size = 12)
    {
        setUpReportSystem(system, html, pdf);
        system.OnPrintHeader = [this](TBaseReport &c) { printPageHeader(c, window); };
        system.OnPrint = [this](TBaseReport &c) { printFontBlocks(c, window); };
        system.OnPrintFooter = [](TBaseReport &c) { printPageFooter(c); };
        window.names = names;
        window.settings.size = size;
        GenerationMonitor monitor;
        Result<ReportDocument> doc = generateReport(system, reportPaper(system, std::nullopt), monitor);
        return doc ? *doc : ReportDocument();
    }
};

// Ink of a line's band in a page picture: how much, and how far right the ink of its upper half
// lies against that of its lower half (a slant moves the top right).
struct Ink
{
    double amount = 0;
    double lean = 0;
};

Ink inkOf(const QImage &image, const DrawnText &text, double dpi)
{
    const int bottom = qRound(text.baseline * dpi);
    const int top = qRound((text.baseline - text.size * 0.7 / 72.0) * dpi);
    const int middle = (top + bottom) / 2;
    double sums[2] = {0, 0}, weights[2] = {0, 0};
    Ink ink;
    for (int y = qMax(0, top); y < qMin(image.height(), bottom); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double dark = 1.0 - qGray(image.pixel(x, y)) / 255.0;
            ink.amount += dark;
            sums[y < middle] += dark * x;
            weights[y < middle] += dark;
        }
    }
    if (weights[0] > 0 && weights[1] > 0)
        ink.lean = (sums[1] / weights[1] - sums[0] / weights[0]) / dpi * 72.0 / text.size;   // ems
    return ink;
}

// What a PDF reader gives back of a file's text, and what it says of the file meanwhile.
struct ReaderRun
{
    bool ok = false;
    QString text;
    QString errors;
};

struct Reader
{
    QString name;
    QString program;
    QStringList arguments;   // the file's path is added at the place of "%"

    ReaderRun read(const QString &path) const
    {
        QStringList args = arguments;
        args.replaceInStrings(QStringLiteral("%"), path);
        QProcess process;
        process.start(program, args);
        ReaderRun run;
        run.ok = process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit
            && process.exitCode() == 0;
        run.text = QString::fromUtf8(process.readAllStandardOutput());
        // Debian's mupdf is built without colour management and says so on every run.
        QStringList errors = QString::fromUtf8(process.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        errors.removeAll(QStringLiteral("warning: ICC support is not available"));
        run.errors = errors.join(QLatin1Char('\n'));
        return run;
    }
};

// poppler and mupdf, each reading a file's text as a user copies it.
QList<Reader> readers()
{
    return {{QStringLiteral("poppler"), QStringLiteral("pdftotext"), {QStringLiteral("%"), QStringLiteral("-")}},
            {QStringLiteral("mupdf"), QStringLiteral("mutool"),
             {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"), QStringLiteral("txt"),
              QStringLiteral("-o"), QStringLiteral("-"), QStringLiteral("%")}}};
}

// The pictures a file's first page shows, as a reader that keeps to the format's letter reads
// them (qpdf: a bare carriage return in a string is a newline, say): each image once, its
// palette applied and its soft mask as its alpha; a null image where they do not fit together.
QList<QImage> picturesOfFirstPage(const QString &path)
{
    QPDF qpdf;
    qpdf.processFile(QFile::encodeName(path).constData());
    QList<QImage> pictures;
    for (auto &[name, image] : QPDFPageDocumentHelper(qpdf).getAllPages().at(0).getImages()) {
        QPDFObjectHandle dictionary = image.getDict();
        const int width = dictionary.getKey("/Width").getIntValueAsInt();
        const int height = dictionary.getKey("/Height").getIntValueAsInt();
        const size_t pixels = size_t(width) * size_t(height);
        QPDFObjectHandle space = dictionary.getKey("/ColorSpace");
        const bool indexed = space.isArray() && space.getArrayNItems() == 4;
        const std::string lookup = indexed ? space.getArrayItem(3).getStringValue() : std::string();
        const std::shared_ptr<Buffer> colours = image.getStreamData(qpdf_dl_generalized);
        const std::shared_ptr<Buffer> alpha = dictionary.getKey("/SMask").getStreamData(qpdf_dl_generalized);
        if (colours->getSize() != pixels * (indexed ? 1 : 3) || alpha->getSize() != pixels
            || (indexed && lookup.size() != size_t(space.getArrayItem(2).getIntValue() + 1) * 3)) {
            pictures.append(QImage());
            continue;
        }
        QImage picture(width, height, QImage::Format_ARGB32);
        const auto *palette = reinterpret_cast<const unsigned char *>(lookup.data());
        const unsigned char *c = colours->getBuffer(), *a = alpha->getBuffer();
        for (int y = 0; y < height && !picture.isNull(); ++y) {
            auto *line = reinterpret_cast<QRgb *>(picture.scanLine(y));
            for (int x = 0; x < width; ++x) {
                const unsigned char *rgb = c;
                if (indexed) {
                    if (3 * size_t(*c) + 3 > lookup.size()) {
                        picture = QImage();
                        break;
                    }
                    rgb = palette + 3 * size_t(*c++);
                } else {
                    c += 3;
                }
                line[x] = qRgba(rgb[0], rgb[1], rgb[2], *a++);
            }
        }
        pictures.append(picture);
    }
    return pictures;
}

// The characters mupdf reads from a file's first page, by the name of the font that draws them
// (without its subset tag, cut short as mupdf gives it).
QHash<QString, QString> charactersByFont(const QString &path)
{
    QHash<QString, QString> out;
    QProcess process;
    process.start(QStringLiteral("mutool"), {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-F"),
                                             QStringLiteral("stext"), QStringLiteral("-o"), QStringLiteral("-"), path,
                                             QStringLiteral("1")});
    if (!process.waitForFinished(60000) || process.exitCode() != 0)
        return out;
    QXmlStreamReader xml(process.readAllStandardOutput());
    QString font;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("font"))
            font = xml.attributes().value(QLatin1String("name")).toString();
        else if (xml.name() == QLatin1String("char"))
            out[font] += xml.attributes().value(QLatin1String("c"));
    }
    return out;
}

// The characters of a face's font in charactersByFont().
QString charactersOf(const QHash<QString, QString> &byFont, const FontFace &face)
{
    QString out;
    const QString name = QString::fromLatin1(face.postScriptName());
    for (auto it = byFont.cbegin(); it != byFont.cend(); ++it) {
        if (!it.key().isEmpty() && name.startsWith(it.key()))
            out += it.value();
    }
    return out;
}

// Ghostscript's text device.
Reader ghostscript()
{
    return {QStringLiteral("Ghostscript"), QStringLiteral("gs"),
            {QStringLiteral("-q"), QStringLiteral("-dNOPAUSE"), QStringLiteral("-dBATCH"), QStringLiteral("-dSAFER"),
             QStringLiteral("-sDEVICE=txtwrite"), QStringLiteral("-sOutputFile=-"), QStringLiteral("%")}};
}

} // namespace

class PdfWriterTest : public QObject
{
    Q_OBJECT

private slots:
    void extractsAsTyped_data();
    void extractsAsTyped();
    void missingGlyphsExtractAsTheirCharacters_data();
    void missingGlyphsExtractAsTheirCharacters();
    void familyLabelsInTheFrameFace_data();
    void familyLabelsInTheFrameFace();
    void linesKeepTheirEndsOnPagesOfTheOtherDirection_data();
    void linesKeepTheirEndsOnPagesOfTheOtherDirection();
    void marksReadAfterTheirLetters();
    void mixedLinesInVisualOrder_data();
    void mixedLinesInVisualOrder();
    void styledLinesAsInThePreview_data();
    void styledLinesAsInThePreview();
    void namedInstanceAdvances_data();
    void namedInstanceAdvances();
    void namedInstancesDrawnAsThemselves_data();
    void namedInstancesDrawnAsThemselves();
    void colourGlyphsInTheirOwnColours_data();
    void colourGlyphsInTheirOwnColours();
    void damagedFaceDrawnFromItsOutlines_data();
    void damagedFaceDrawnFromItsOutlines();
    void outlinesAtEveryScale_data();
    void outlinesAtEveryScale();
    void outlineEntryPerFont();
    void sameOutputWhateverTheWorkers();
    void pagesStreamedOneByOne();
    void failingDeviceGivesItsReason();
};

void PdfWriterTest::extractsAsTyped_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ligature");
    // Ghostscript's txtwrite reads it as typed too (it reads a code standing for several
    // characters wrongly, and every glyph's characters have codes of one character each). It
    // does not for characters beyond U+FFFF, or in right-to-left runs (it gives them in visual
    // order): its own faults, which no other reader shares.
    QTest::addColumn<bool>("ghostscript");

    QTest::newRow("Japanese") << "WenQuanYi Micro Hei" << "日本語のテキスト 日月木水火土金文" << false << true;
    QTest::newRow("Chinese") << "WenQuanYi Micro Hei" << "中文 漢字 汉字" << false << true;
    QTest::newRow("Korean") << "WenQuanYi Micro Hei" << "한국어 글자" << false << true;
    // A CID-keyed CFF whose subset of one glyph, or of one run of glyphs, has a short charset.
    QTest::newRow("CID-keyed CFF, one letter") << "Noto Sans CJK JP" << "A" << false << true;
    QTest::newRow("CID-keyed CFF, one run") << "Noto Sans CJK JP" << "abc" << false << true;
    QTest::newRow("CID-keyed CFF, one ideograph") << "Noto Sans CJK JP" << "中" << false << true;
    QTest::newRow("CID-keyed CFF, Japanese") << "Noto Sans CJK JP" << "日本語のテキスト 한국어" << false << true;
    QTest::newRow("Greek") << "DejaVu Sans" << "Ελληνικά γράμματα" << false << true;
    QTest::newRow("Cyrillic") << "DejaVu Sans" << "Кириллица и шрифты" << false << true;
    QTest::newRow("Arabic") << "DejaVu Sans" << "العربية" << false << false;
    QTest::newRow("Devanagari") << "Lohit Devanagari" << "हिन्दी भाषा" << false << true;
    // Clusters of several glyphs: a vowel split in two, marks stacked over a consonant.
    QTest::newRow("Lao") << "Noto Sans Lao UI" << "ກຳ ແລ້ວ" << false << true;
    QTest::newRow("Myanmar") << "Noto Sans Myanmar UI" << "မြန်မာ စာ" << false << true;
    // Clusters of several advancing glyphs, their characters spread over the cluster.
    QTest::newRow("Malayalam") << "Noto Sans Malayalam UI" << "കഴിയ്ക്കാം മലയാളം" << false << true;
    QTest::newRow("Hebrew words in an English line") << "DejaVu Sans" << "Shalom means שלום עולם in Hebrew" << false << false;
    QTest::newRow("English words in an Arabic line") << "DejaVu Sans" << "العربية English العربية" << false << false;
    QTest::newRow("Latin ligature") << "Nimbus Roman" << "office" << true << true;
    QTest::newRow("Type 1 face") << "Nimbus Sans" << "Aa Bb Cc" << false << true;
    // Its encrypted part ends in a '0' byte, joined to the trailer's zeros on one line.
    QTest::newRow("Type 1 face ending in a zero byte") << "Nimbus Mono PS" << "Aa Bb Cc" << false << true;
    // Colour bitmaps drawn as pictures, the text invisible over them: sequences of several
    // characters beyond U+FFFF drawn as one glyph (a family, a flag, a skin tone, a keycap).
    QTest::newRow("Colour bitmaps") << "Noto Color Emoji" << "😀 👨‍👩‍👧 🇫🇷 👍🏽 #⃣ ❤ ⌚⛵" << false << false;
    // Colour layers and sbix pictures (tests/data/make-colour-fonts.py), a plain glyph among them.
    QTest::newRow("Colour layers") << "Typeshelf Colour Layers" << "AB BA x" << false << true;
    QTest::newRow("sbix pictures") << "Typeshelf Colour Bitmaps" << "AB BA x" << false << true;
}

// Every line extracts as typed in poppler and mupdf alike, and both load each font of the file
// without a word of complaint; every font is embedded, and a subset carries its subset tag.
void PdfWriterTest::extractsAsTyped()
{
    QFETCH(QString, family);
    QFETCH(QString, text);
    QFETCH(bool, ligature);
    QFETCH(bool, ghostscript);
    FontconfigFontSource faces;
    DrawnText drawn;
    drawn.text = text;
    drawn.face = drawn.family = family;
    drawn.size = 14;
    drawn.x = 1;
    drawn.baseline = 2;
    drawn.drawFace = faces.styledFace(family, {});
    {
        // The face draws every character (no missing glyph), and where asked really joins
        // letters, so the test would see a ligature extract wrong.
        FaceLibrary library;
        const auto face = library.face(drawn.drawFace.file, drawn.drawFace.index);
        QVERIFY2(face, qPrintable(drawn.drawFace.file));
        const ShapedLine line = face->shape(text);
        QVERIFY2(std::none_of(line.glyphs.cbegin(), line.glyphs.cend(),
                              [](const ShapedGlyph &glyph) { return glyph.glyph == 0; }),
                 qPrintable(drawn.drawFace.file));
        if (ligature)
            QVERIFY(line.glyphs.size() < text.size());
    }
    ReportDocument document;
    document.title = QStringLiteral("System Fonts Report");
    document.pages.append(ReportPage{{drawn}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("scripts.pdf"));
    QString error;
    QVERIFY2(writePdf(document, path, &error), qPrintable(error));
    const bool mixed = text.contains(QRegularExpression(QStringLiteral("[a-z]")))
        && text.contains(QRegularExpression(QStringLiteral("[\\x{0590}-\\x{08FF}]")));
    for (const Reader &reader : readers()) {
        const ReaderRun run = reader.read(path);
        QVERIFY2(run.ok, qPrintable(reader.name));
        QVERIFY2(run.errors.isEmpty(), qPrintable(reader.name + QLatin1String(": ") + run.errors));
        QString extracted = run.text;
        // Direction controls a reader marks a right-to-left line with are not part of the text.
        extracted.remove(QRegularExpression(QStringLiteral("[\\x{202A}-\\x{202E}]")));
        if (mixed) {
            // Both directions: readers put each right-to-left run back in typed order, but take
            // the space after it into the run; every word and letter must stand in typed order.
            static const QRegularExpression space(QStringLiteral("\\s+"));
            QCOMPARE(extracted.remove(space), QString(text).remove(space));
        } else {
            QCOMPARE(extracted.trimmed(), text);
        }
    }
    if (ghostscript) {
        const ReaderRun run = ::ghostscript().read(path);
        QVERIFY2(run.ok && run.errors.isEmpty(), qPrintable(run.errors));
        QCOMPARE(run.text.trimmed(), text);
    }
    const QStringList fonts = runTool(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QVERIFY(fonts.size() > 2);
    for (const QString &row : fonts.mid(2)) {
        // name type encoding emb sub uni object generation
        const QStringList fields = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        QVERIFY2(fields.size() >= 7, qPrintable(row));
        QCOMPARE(fields.at(fields.size() - 5), QStringLiteral("yes"));   // embedded
        QCOMPARE(fields.at(fields.size() - 3), QStringLiteral("yes"));   // ToUnicode
        const bool subset = fields.at(fields.size() - 4) == QLatin1String("yes");
        QCOMPARE(subset, fields.first().contains(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+"))));
    }
    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    QVERIFY(check.waitForFinished(60000));
    QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
}

void PdfWriterTest::missingGlyphsExtractAsTheirCharacters_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("missing");   // the characters the face lacks
    QTest::newRow("TrueType") << "DejaVu Sans" << "Aa 한국어 日本 Bb 한" << "한국어日本";
    QTest::newRow("Type 1") << "Nimbus Sans" << "Aa 日本 Bb 日" << "日本";
    QTest::newRow("CFF") << "Nimbus Roman" << "Aa 日本 Bb" << "日本";
}

// A face's missing glyph drawn for several characters is read back as the character each one
// stands for, never as another missing character, in Ghostscript too.
void PdfWriterTest::missingGlyphsExtractAsTheirCharacters()
{
    QFETCH(QString, family);
    QFETCH(QString, text);
    QFETCH(QString, missing);
    FontconfigFontSource faces;
    DrawnText drawn;
    drawn.text = text;
    drawn.face = drawn.family = family;
    drawn.size = 14;
    drawn.x = 1;
    drawn.baseline = 2;
    drawn.drawFace = faces.styledFace(family, {});
    {
        FaceLibrary library;
        const auto face = library.face(drawn.drawFace.file, drawn.drawFace.index);
        QVERIFY(face);
        const ShapedLine line = face->shape(text);
        QString lacking;
        for (const ShapedGlyph &glyph : line.glyphs) {
            if (glyph.glyph == 0)
                lacking += text.at(glyph.cluster);
        }
        QVERIFY(lacking.size() >= 2);   // the missing glyph, drawn for several characters
        for (const QChar c : lacking)
            QVERIFY(missing.contains(c));
        for (const QChar c : missing)
            QVERIFY(lacking.contains(c));
    }
    ReportDocument document;
    document.pages.append(ReportPage{{drawn}});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing.pdf"));
    QString error;
    QVERIFY2(writePdf(document, path, &error), qPrintable(error));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    const QString typed = QString(text).remove(space);
    const QList<Reader> every = readers() << ghostscript();
    for (const Reader &reader : every) {
        const ReaderRun run = reader.read(path);
        QVERIFY2(run.ok && run.errors.isEmpty(), qPrintable(reader.name + QLatin1String(": ") + run.errors));
        QCOMPARE(QString(run.text).remove(space), typed);
    }
}


void PdfWriterTest::familyLabelsInTheFrameFace_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("latin");   // the face draws its style names' letters itself
    QTest::addColumn<int>("size");
    QTest::newRow("Arabic") << "Noto Naskh Arabic UI" << false << 12;
    QTest::newRow("Lao") << "Noto Sans Lao UI" << false << 12;
    QTest::newRow("symbols") << "OpenSymbol" << false << 12;
    // The face's own characters, no space among them, wider than the band: the sample loses
    // its end in the room the label leaves, not the whole of itself.
    QTest::newRow("symbols wider than the band") << "OpenSymbol" << false << 40;
    QTest::newRow("Latin, two faces") << "DejaVu Sans" << true << 12;
}

// The families view on paper: each face's line is its style label in the frame face, then on
// its baseline right after it the sample in the face's own file, on the line of the sample's
// face; the label never draws the face's missing glyph, and the line reads as before ("Bold:
// <sample>") in poppler and mupdf, an Arabic sample in typed order on the label's line.
void PdfWriterTest::familyLabelsInTheFrameFace()
{
    QFETCH(QString, family);
    QFETCH(bool, latin);
    QFETCH(int, size);
    FakePrintServer server;
    FontconfigFontSource faces;
    StandaloneReportSystem report(server, faces);
    TRvSystem &system = report.system;
    FixedReportWindow window(faces, {family});
    window.settings.families = true;
    window.settings.size = size;
    window.attachTo(system);
    GenerationMonitor monitor;
    const Result<ReportDocument> document = generateReport(system, reportPaper(system, std::nullopt), monitor);
    QVERIFY(document);
    const std::optional<FontBlock> block = fontBlock(family, window.settings, faces);
    QVERIFY(block && !block->lines.isEmpty());
    const QList<DrawnText> &texts = document->pages.at(0).texts;

    FaceLibrary library;
    const auto lacks = [&library](const StyledFace &in, const QString &text) {
        const auto face = library.face(in.file, in.index);
        const ShapedLine line = face ? face->shape(text) : ShapedLine();
        return !face || std::any_of(line.glyphs.cbegin(), line.glyphs.cend(),
                                    [](const ShapedGlyph &glyph) { return glyph.glyph == 0; });
    };
    QStringList lines;
    std::shared_ptr<FontFace> labelFace;
    qsizetype at = 0;
    for (const BlockText &line : block->lines) {
        const QString label = line.label();
        QVERIFY(!label.isEmpty());
        while (at < texts.size() && texts.at(at).text != label)
            ++at;
        QVERIFY2(at + 1 < texts.size(), qPrintable(label));
        const DrawnText &drawnLabel = texts.at(at), &sample = texts.at(at + 1);
        QCOMPARE(drawnLabel.role, TextRole::Frame);
        QCOMPARE(drawnLabel.face, frameFace());
        QVERIFY(!drawnLabel.bold && !drawnLabel.italic);
        QVERIFY2(!lacks(drawnLabel.drawFace, label), qPrintable(drawnLabel.drawFace.file));
        // Without its own letters, the face would draw its missing glyph for the label.
        QCOMPARE(lacks(line.drawFace, label), !latin);
        QVERIFY2(!sample.text.isEmpty() && line.sampleText().startsWith(sample.text), qPrintable(sample.text));
        QCOMPARE(sample.role, TextRole::Sample);
        QCOMPARE(sample.drawFace, line.drawFace);
        QVERIFY(sample.leftToRightLine);
        QCOMPARE(sample.baseline, drawnLabel.baseline);
        // The label's line is the sample face's: its height and descent.
        QCOMPARE(drawnLabel.lineHeight, sample.lineHeight);
        QCOMPARE(drawnLabel.descent, sample.descent);
        labelFace = library.face(drawnLabel.drawFace.file, drawnLabel.drawFace.index);
        QVERIFY(labelFace);
        QVERIFY(qAbs(sample.x - drawnLabel.x - labelFace->shape(label).width * drawnLabel.size / 72.0) < 1e-9);
        const auto sampleFace = library.face(line.drawFace.file, line.drawFace.index);
        QVERIFY(sampleFace);
        QVERIFY(sample.x + sampleFace->shape(sample.text).width * sample.size / 72.0
                <= document->paperWidth - system.SystemPrinter.MarginRight + 1e-9);
        lines << label + sample.text;
    }

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("families.pdf"));
    QString error;
    QVERIFY2(writePdf(*document, path, &error), qPrintable(error));
    for (const Reader &reader : readers()) {
        const ReaderRun run = reader.read(path);
        QVERIFY2(run.ok && run.errors.isEmpty(), qPrintable(reader.name + QLatin1String(": ") + run.errors));
        // Direction controls a reader marks a right-to-left run with are not part of the text.
        QStringList read = QString(run.text).remove(QRegularExpression(QStringLiteral("[\\x{202A}-\\x{202E}]")))
                               .split(QLatin1Char('\n'));
        for (QString &text : read)
            text = text.trimmed();
        for (const QString &line : lines)
            QVERIFY2(read.contains(line), qPrintable(reader.name + QLatin1String(": ") + line));
    }
    // Each label is read from the frame face's font, none from the face's.
    const QHash<QString, QString> byFont = charactersByFont(path);
    const QString frameCharacters = charactersOf(byFont, *labelFace);
    for (const BlockText &line : block->lines) {
        const auto face = library.face(line.drawFace.file, line.drawFace.index);
        QVERIFY(face);
        QVERIFY2(frameCharacters.contains(line.label()), qPrintable(frameCharacters));
        QVERIFY2(!charactersOf(byFont, *face).contains(line.label().trimmed()), qPrintable(charactersOf(byFont, *face)));
    }
}

void PdfWriterTest::linesKeepTheirEndsOnPagesOfTheOtherDirection_data()
{
    QTest::addColumn<QString>("line");    // the line looked at
    QTest::addColumn<QString>("others");  // the page's other lines, three times over
    QTest::addColumn<bool>("marked");     // it ends in a direction mark when read back
    const QString hebrew = QStringLiteral("אבגדהוזחטיכךלמםנןסעפףצץקרשת");
    const QString latin = QStringLiteral("The quick brown fox jumps over the lazy dog");
    QTest::newRow("header on a Hebrew page") << "-- DejaVu Sans -- (TrueType)  [Hebrew sample]" << hebrew << true;
    // (A closing full stop is not among them: poppler counts it with the digits, which it gives
    // in the order they stand on the page, its own fault.)
    QTest::newRow("Arabic sentence on a Latin page") << "نص حكيم له سر قاطع!" << latin << true;
    QTest::newRow("Hebrew words with a bracket on a Latin page") << "שלום עולם!" << latin << true;
    // On a page of its own direction a line needs no mark and gets none.
    QTest::newRow("header on a Latin page") << "-- DejaVu Sans -- (TrueType)  [Latin sample]" << latin << false;
    QTest::newRow("Arabic sentence on an Arabic page") << "نص حكيم له سر قاطع." << "نص حكيم له سر قاطع وذو شأن عظيم" << false;
}

// poppler gives every line of a page in the direction most of the page's letters have: a line
// of the other direction keeps the neutral characters it ends with (a full stop, a bracket) at
// its end all the same, in poppler and mupdf alike.
void PdfWriterTest::linesKeepTheirEndsOnPagesOfTheOtherDirection()
{
    QFETCH(QString, line);
    QFETCH(QString, others);
    QFETCH(bool, marked);
    FontconfigFontSource faces;
    ReportPage page;
    for (int i = 0; i < 4; ++i) {
        DrawnText drawn;
        drawn.text = i == 0 ? line : others;
        drawn.face = drawn.family = QStringLiteral("DejaVu Sans");
        drawn.size = 12;
        drawn.x = 1;
        drawn.baseline = 1 + 0.5 * i;
        drawn.drawFace = faces.styledFace(drawn.family, {});
        page.texts.append(drawn);
    }
    ReportDocument document;
    document.pages.append(page);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("directions.pdf"));
    QString error;
    QVERIFY2(writePdf(document, path, &error), qPrintable(error));
    static const QRegularExpression space(QStringLiteral("\\s+"));
    static const QRegularExpression controls(QStringLiteral("[\\x{202A}-\\x{202E}]"));
    static const QRegularExpression marks(QStringLiteral("[\\x{200E}\\x{200F}]"));
    const QString typed = QString(line).remove(space);
    for (const Reader &reader : readers()) {
        const ReaderRun run = reader.read(path);
        QVERIFY2(run.ok && run.errors.isEmpty(), qPrintable(reader.name + QLatin1String(": ") + run.errors));
        QStringList lines = run.text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (QString &text : lines)
            text.remove(space).remove(controls);
        const auto found = std::find_if(lines.cbegin(), lines.cend(), [&](const QString &text) {
            return QString(text).remove(marks) == typed;
        });
        QVERIFY2(found != lines.cend(), qPrintable(reader.name + QLatin1String(": ") + lines.join(QLatin1Char('|'))));
        if (!marked)
            QVERIFY2(!found->contains(marks), qPrintable(reader.name));
    }
}

// Arabic letters with their vowel marks, the marks raised and lowered over and under them: lines
// set as closely as a report sets them read back whole, each mark after its letter.
void PdfWriterTest::marksReadAfterTheirLetters()
{
    const QString text = QStringLiteral("بِسْمِ اللَّهِ الرَّحْمَٰنِ الرَّحِيمِ");
    FontconfigFontSource faces;
    ReportPage page;
    for (int i = 0; i < 4; ++i) {
        DrawnText drawn;
        drawn.text = text;
        drawn.face = drawn.family = QStringLiteral("Noto Naskh Arabic UI");
        drawn.size = 12;
        drawn.x = 0.5;
        drawn.baseline = 1 + 0.205 * i;
        drawn.drawFace = faces.styledFace(drawn.family, {});
        page.texts.append(drawn);
    }
    {
        FaceLibrary library;
        const auto face = library.face(page.texts.first().drawFace.file, page.texts.first().drawFace.index);
        QVERIFY(face);
        const ShapedLine line = face->shape(text);
        QVERIFY(std::any_of(line.glyphs.cbegin(), line.glyphs.cend(),
                            [](const ShapedGlyph &glyph) { return std::abs(glyph.yOffset) > 0.1; }));
    }
    ReportDocument document;
    document.pages.append(page);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("marks.pdf"));
    QString error;
    QVERIFY2(writePdf(document, path, &error), qPrintable(error));
    static const QRegularExpression ignored(QStringLiteral("[\\s\\x{202A}-\\x{202E}]"));
    const QString typed = QString(text).remove(ignored);
    for (const Reader &reader : readers()) {
        const ReaderRun run = reader.read(path);
        QVERIFY2(run.ok && run.errors.isEmpty(), qPrintable(reader.name + QLatin1String(": ") + run.errors));
        QStringList lines;
        for (QString line : run.text.split(QLatin1Char('\n'))) {
            if (!line.remove(ignored).isEmpty())
                lines.append(line);
        }
        QCOMPARE(lines, QStringList(4, typed));
    }
}

void PdfWriterTest::mixedLinesInVisualOrder_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("visual");   // the characters as they stand from left to right
    QTest::addColumn<bool>("rightToLeft");
    QTest::newRow("Hebrew word in a left-to-right line") << "ab אבג cd" << "ab גבא cd" << false;
    QTest::newRow("Latin word in a right-to-left line") << "אב cd גד" << "דג cd בא" << true;
    QTest::newRow("digits in a right-to-left line") << "אב 123" << "123 בא" << true;
    QTest::newRow("one direction") << "abc def" << "abc def" << false;
}

// Each run of a line holding both directions is shaped in its own direction and the runs
// stand in the bidirectional algorithm's order: the preview and the PDF draw the same glyphs.
void PdfWriterTest::mixedLinesInVisualOrder()
{
    QFETCH(QString, text);
    QFETCH(QString, visual);
    QFETCH(bool, rightToLeft);
    FontconfigFontSource faces;
    const StyledFace drawn = faces.styledFace(QStringLiteral("DejaVu Sans"), {});
    FaceLibrary library;
    const auto face = library.face(drawn.file, drawn.index);
    QVERIFY(face);
    const ShapedLine line = face->shape(text);
    QCOMPARE(line.rightToLeft, rightToLeft);
    QString seen;
    for (const ShapedGlyph &glyph : line.glyphs) {
        QVERIFY(glyph.glyph != 0);
        seen += text.at(glyph.cluster);
    }
    QCOMPARE(seen, visual);
}

void PdfWriterTest::styledLinesAsInThePreview_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<bool>("pdf");
    QTest::newRow("real style faces, PDF") << "Liberation Sans" << true;
    QTest::newRow("real style faces, preview") << "Liberation Sans" << false;
    QTest::newRow("synthetic styles, PDF") << "Nimbus Sans" << true;
    QTest::newRow("synthetic styles, preview") << "Nimbus Sans" << false;
}

void PdfWriterTest::styledLinesAsInThePreview()
{
    QFETCH(QString, family);
    QFETCH(bool, pdf);
    Report report;
    report.window.settings.text = QStringLiteral("Hamburgefonstiv Hamburgefonstiv");
    const ReportDocument document = report.generate({family}, 24);
    QList<DrawnText> samples;
    for (const DrawnText &text : document.pages.value(0).texts) {
        if (text.face == family)
            samples.append(text);
    }
    QCOMPARE(samples.size(), 4);   // regular, bold, bold italic, italic

    constexpr double dpi = 100;
    QImage image;
    if (pdf) {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("styles.pdf"));
        QString error;
        QVERIFY2(writePdf(document, path, &error), qPrintable(error));
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                             QStringLiteral("-singlefile"), path, dir.filePath(QStringLiteral("page"))});
        image.load(dir.filePath(QStringLiteral("page.png")));
    } else {
        image = renderPageImage(document, 0, dpi);
    }
    QVERIFY(!image.isNull());
    const Ink regular = inkOf(image, samples[0], dpi), bold = inkOf(image, samples[1], dpi),
              boldItalic = inkOf(image, samples[2], dpi), italic = inkOf(image, samples[3], dpi);
    QVERIFY(regular.amount > 0);
    QVERIFY2(bold.amount > regular.amount * 1.15, qPrintable(QStringLiteral("%1 %2").arg(bold.amount).arg(regular.amount)));
    QVERIFY2(boldItalic.amount > italic.amount * 1.15, qPrintable(QString::number(boldItalic.amount)));
    // Leaning against the upright line of the same weight.
    QVERIFY2(italic.lean - regular.lean > 0.03, qPrintable(QStringLiteral("%1 %2").arg(italic.lean).arg(regular.lean)));
    QVERIFY2(boldItalic.lean - bold.lean > 0.03, qPrintable(QStringLiteral("%1 %2").arg(boldItalic.lean).arg(bold.lean)));
}

void PdfWriterTest::namedInstanceAdvances_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<double>("advanceI");   // ems
    QTest::addColumn<double>("advanceH");
    QTest::newRow("default instance") << 0 << 0.22 << 0.68;
    QTest::newRow("Thin") << kThin << 0.15 << 0.54;
    QTest::newRow("Black") << kBlack << 0.38 << 1.0;
}

void PdfWriterTest::namedInstanceAdvances()
{
    QFETCH(int, index);
    QFETCH(double, advanceI);
    QFETCH(double, advanceH);
    FaceLibrary library;
    const auto face = library.face(kVariableFont, index);
    QVERIFY(face);
    const ShapedLine line = face->shape(QStringLiteral("IH"));
    QCOMPARE(line.glyphs.size(), 2);
    QVERIFY2(qAbs(line.glyphs[0].xAdvance - advanceI) < 1e-3, qPrintable(QString::number(line.glyphs[0].xAdvance)));
    QVERIFY2(qAbs(line.glyphs[1].xAdvance - advanceH) < 1e-3, qPrintable(QString::number(line.glyphs[1].xAdvance)));
    QVERIFY(qAbs(face->advance(line.glyphs[0].glyph) - advanceI) < 1e-3);
}

void PdfWriterTest::namedInstancesDrawnAsThemselves_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::newRow("preview") << false;
    QTest::newRow("PDF") << true;
}

// One line per instance; each instance's ink (its stems' thickness) and the line's extent (its
// advances) must be its own, in the preview and in the PDF alike, and the PDF's text extracts as
// typed.
void PdfWriterTest::namedInstancesDrawnAsThemselves()
{
    QFETCH(bool, pdf);
    const QString text = QStringLiteral("HITOH TOHIT");
    ReportDocument document;
    document.title = QStringLiteral("Instances");
    ReportPage page;
    const int indexes[] = {kThin, 0, kBlack};
    for (int i = 0; i < 3; ++i) {
        DrawnText drawn;
        drawn.text = text;
        drawn.face = drawn.family = QStringLiteral("Typeshelf Weights");
        drawn.drawFace = {kVariableFont, indexes[i], false, false};
        drawn.size = 36;
        drawn.x = 0.5;
        drawn.baseline = 1.5 + i;
        page.texts.append(drawn);
    }
    document.pages.append(page);

    constexpr double dpi = 100;
    QImage image;
    QTemporaryDir dir;
    if (pdf) {
        const QString path = dir.filePath(QStringLiteral("instances.pdf"));
        QString error;
        QVERIFY2(writePdf(document, path, &error), qPrintable(error));
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                             QStringLiteral("-singlefile"), path, dir.filePath(QStringLiteral("page"))});
        image.load(dir.filePath(QStringLiteral("page.png")));
        const QStringList lines = runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")})
                                      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        QCOMPARE(lines.mid(0, 3), QStringList({text, text, text}));
    } else {
        image = renderPageImage(document, 0, dpi);
    }
    QVERIFY(!image.isNull());
    // Ink and the right end of the ink, per line.
    double ink[3] = {0, 0, 0};
    int right[3] = {0, 0, 0};
    for (int i = 0; i < 3; ++i) {
        const DrawnText &drawn = page.texts.at(i);
        for (int y = qRound((drawn.baseline - 0.5) * dpi); y < qRound(drawn.baseline * dpi) + 2; ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const double dark = 1.0 - qGray(image.pixel(x, y)) / 255.0;
                ink[i] += dark;
                if (dark > 0.5)
                    right[i] = qMax(right[i], x);
            }
        }
    }
    const QString figures = QStringLiteral("ink %1 %2 %3, right %4 %5 %6")
                                .arg(ink[0]).arg(ink[1]).arg(ink[2]).arg(right[0]).arg(right[1]).arg(right[2]);
    QVERIFY2(ink[0] > 0 && ink[0] < ink[1] * 0.5 && ink[2] > ink[1] * 1.8, qPrintable(figures));
    // Where the line's ink ends, from each instance's advances (stem s: H and O 0.48 + 2s, I 0.12
    // + s, T 0.48 + s, space 0.25 + s); the last glyph's ink ends a side bearing (0.06) early.
    const double stems[3] = {0.03, 0.10, 0.26};
    for (int i = 0; i < 3; ++i) {
        const double s = stems[i];
        const double width = 5 * (0.48 + 2 * s) + 2 * (0.12 + s) + 3 * (0.48 + s) + (0.25 + s);
        const double expected = (0.5 + (width - 0.06) * 36 / 72.0) * dpi;
        QVERIFY2(qAbs(right[i] - expected) < 3, qPrintable(figures + QStringLiteral(" expected %1").arg(expected)));
    }
}

void PdfWriterTest::colourGlyphsInTheirOwnColours_data()
{
    QTest::addColumn<bool>("pdf");
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("pictures");            // glyphs of the text with a picture
    QTest::addColumn<int>("shown");               // pictures drawn a line
    QTest::addColumn<QList<QColor>>("colours");   // each covering a good part of a line
    QTest::addColumn<bool>("plain");              // the text holds a glyph of plain outline
    // The first and last glyph are one; no one colour is the emoji's.
    const QString emoji = QStringLiteral("😀 👍🏽 🇫🇷 ⌚⛵ 😀");
    // tests/data/make-colour-fonts.py: A blue with red inside, B green, x a plain outline; G a
    // picture of about a thousand colours in the sbix font, a plain square in the COLR font.
    const QString squares = QStringLiteral("AB BA xG");
    const QList<QColor> ownColours = {QColor(40, 92, 220), QColor(230, 41, 13), QColor(10, 170, 92)};
    for (const bool pdf : {true, false}) {
        const char *output = pdf ? "PDF" : "preview";
        QTest::addRow("CBDT bitmaps, %s", output) << pdf << "Noto Color Emoji" << emoji << 5 << 6 << QList<QColor>() << false;
        QTest::addRow("COLR layers, %s", output) << pdf << "Typeshelf Colour Layers" << squares << 2 << 4 << ownColours << true;
        QTest::addRow("sbix bitmaps, %s", output) << pdf << "Typeshelf Colour Bitmaps" << squares << 3 << 5 << ownColours << true;
    }
}

// A colour face's lines carry its own colours on paper as in the preview (the text is black), a
// glyph of plain outline among them in the text's colour. Each glyph's picture is one image of
// the file, shown again wherever the glyph recurs, and it is the glyph's picture pixel for pixel
// (colour and alpha) as FreeType draws it at the pixels 600 dpi needs at the size drawn.
void PdfWriterTest::colourGlyphsInTheirOwnColours()
{
    QFETCH(bool, pdf);
    QFETCH(QString, family);
    QFETCH(QString, text);
    QFETCH(int, pictures);
    QFETCH(int, shown);
    QFETCH(QList<QColor>, colours);
    QFETCH(bool, plain);
    constexpr int size = 20;
    Report report;
    report.window.settings.text = text;
    const ReportDocument document = report.generate({family}, size);
    QList<DrawnText> samples;
    DrawnText header;
    for (const DrawnText &drawn : document.pages.value(0).texts) {
        if (drawn.face == family)
            samples.append(drawn);
        else if (drawn.text.startsWith(QStringLiteral("-- ") + family))
            header = drawn;
    }
    QCOMPARE(samples.size(), 4);   // regular, bold, bold italic, italic
    QVERIFY(!header.text.isEmpty());

    constexpr double dpi = 100;
    QTemporaryDir dir;
    QImage image;
    if (pdf) {
        const QString path = dir.filePath(QStringLiteral("colour.pdf"));
        QString error;
        QVERIFY2(writePdf(document, path, &error), qPrintable(error));
        runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                             QStringLiteral("-singlefile"), path, dir.filePath(QStringLiteral("page"))});
        image.load(dir.filePath(QStringLiteral("page.png")));
        int drawn = 0;
        for (const QString &row : runTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}).split(QLatin1Char('\n'))) {
            const QStringList fields = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            drawn += fields.size() > 11 && fields.at(2) == QLatin1String("image");
        }
        const QList<QImage> images = picturesOfFirstPage(path);
        QCOMPARE(images.size(), pictures);
        QCOMPARE(drawn, shown * 4);
        // The glyphs' own pictures (not premultiplied, as an image of the file is).
        FaceLibrary library;
        const auto face = library.face(samples.first().drawFace.file, samples.first().drawFace.index);
        QVERIFY(face);
        QList<QImage> own;
        for (const ShapedGlyph &glyph : face->shape(text).glyphs) {
            const QImage picture = face->colourGlyph(glyph.glyph, int(std::ceil(size / 72.0 * 600))).image;
            if (!picture.isNull() && !own.contains(picture.convertToFormat(QImage::Format_ARGB32)))
                own.append(picture.convertToFormat(QImage::Format_ARGB32));
        }
        QCOMPARE(own.size(), pictures);
        for (const QImage &picture : images)
            QVERIFY2(own.contains(picture), qPrintable(QStringLiteral("an image of %1 x %2 is no glyph's picture")
                                                           .arg(picture.width()).arg(picture.height())));
    } else {
        image = renderPageImage(document, 0, dpi);
    }
    QVERIFY(!image.isNull());
    // Strongly coloured pixels in a line's band, those near each colour asked for, and those of
    // the text's colour (black).
    struct Band
    {
        int coloured = 0;
        QList<int> near;
        int black = 0;
    };
    const auto bandOf = [&](const DrawnText &drawn) {
        Band band;
        band.near.resize(colours.size());
        const int top = qRound((drawn.baseline - drawn.size * 1.0 / 72.0) * dpi);
        const int bottom = qRound((drawn.baseline + drawn.size * 0.3 / 72.0) * dpi);
        for (int y = qMax(0, top); y < qMin(image.height(), bottom); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (std::max({c.red(), c.green(), c.blue()}) - std::min({c.red(), c.green(), c.blue()}) > 80)
                    ++band.coloured;
                if (std::max({c.red(), c.green(), c.blue()}) < 60)
                    ++band.black;
                for (qsizetype i = 0; i < colours.size(); ++i) {
                    const QColor &want = colours.at(i);
                    if (qAbs(c.red() - want.red()) < 40 && qAbs(c.green() - want.green()) < 40
                        && qAbs(c.blue() - want.blue()) < 40)
                        ++band.near[i];
                }
            }
        }
        return band;
    };
    QCOMPARE(bandOf(header).coloured, 0);
    const Band first = bandOf(samples.first());
    QVERIFY2(first.coloured > 500, qPrintable(QString::number(first.coloured)));
    const double em = size / 72.0 * dpi;
    for (const DrawnText &sample : samples) {
        const Band band = bandOf(sample);
        QVERIFY2(qAbs(band.coloured - first.coloured) < first.coloured / 10, qPrintable(QString::number(band.coloured)));
        for (qsizetype i = 0; i < colours.size(); ++i)   // every colour at least 0.1 em square a line
            QVERIFY2(band.near.at(i) > em * em * 0.1, qPrintable(QStringLiteral("colour %1: %2").arg(i).arg(band.near.at(i))));
        if (plain)   // the plain glyph: 0.4 by 0.5 em
            QVERIFY2(band.black > em * em * 0.1, qPrintable(QString::number(band.black)));
    }
}

void PdfWriterTest::damagedFaceDrawnFromItsOutlines_data()
{
    QTest::addColumn<QByteArray>("table");
    QTest::newRow("font header") << QByteArray("head");
    QTest::newRow("names") << QByteArray("name");
}

// A face with a few damaged bytes in one table, whose subset fails or does not hold its glyphs,
// still draws its own glyphs (from the outlines FreeType reads) and reads back as typed, while
// the other faces of the file are embedded as ever; every reader loads every font unwarned.
void PdfWriterTest::damagedFaceDrawnFromItsOutlines()
{
    QFETCH(QByteArray, table);
    QFile source(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray font = source.readAll();
    const auto u16 = [&](qsizetype at) { return int(uchar(font.at(at))) << 8 | uchar(font.at(at + 1)); };
    const auto u32 = [&](qsizetype at) { return qsizetype(u16(at)) << 16 | u16(at + 2); };
    qsizetype offset = -1, length = 0;
    for (int i = 0; i < u16(4); ++i) {
        if (font.mid(12 + 16 * i, 4) == table) {
            offset = u32(12 + 16 * i + 8);
            length = u32(12 + 16 * i + 12);
        }
    }
    QVERIFY(offset > 0);
    for (int k = 0; k < 8; ++k)   // eight bytes spread over the table
        font[offset + length * k / 9 + 3] = char(font.at(offset + length * k / 9 + 3) ^ 0xA5);
    QTemporaryDir dir;
    QFile damaged(dir.filePath(QStringLiteral("Damaged.ttf")));
    QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write(font) == font.size());
    damaged.close();

    FontconfigFontSource faces;
    const QString text = QStringLiteral("Hamburgefonstiv office");
    ReportDocument document;
    ReportPage page;
    for (int i = 0; i < 2; ++i) {
        DrawnText drawn;
        drawn.text = text;
        drawn.face = drawn.family = i == 0 ? QStringLiteral("Damaged") : QStringLiteral("DejaVu Sans");
        drawn.drawFace = i == 0 ? StyledFace{damaged.fileName(), 0, false, false} : faces.styledFace(drawn.family, {});
        drawn.size = 24;
        drawn.x = 0.5;
        drawn.baseline = 1 + i;
        page.texts.append(drawn);
    }
    document.pages.append(page);
    const QString path = dir.filePath(QStringLiteral("damaged.pdf"));
    QString error;
    QVERIFY2(writePdf(document, path, &error), qPrintable(error));

    for (const Reader &reader : readers()) {
        const ReaderRun run = reader.read(path);
        QVERIFY2(run.ok && run.errors.isEmpty(), qPrintable(reader.name + QLatin1String(": ") + run.errors));
        QCOMPARE(run.text.split(QLatin1Char('\n'), Qt::SkipEmptyParts).mid(0, 2), QStringList({text, text}));
    }
    // The sound face keeps its own program; the damaged one is drawn from its outlines.
    const QStringList fonts = runTool(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(fonts.size(), 4);
    QVERIFY2(fonts.filter(QStringLiteral("CID TrueType")).size() == 1, qPrintable(fonts.join(QLatin1Char('\n'))));
    QVERIFY2(fonts.filter(QStringLiteral("CID Type 0C")).size() == 1, qPrintable(fonts.join(QLatin1Char('\n'))));
    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    QVERIFY(check.waitForFinished(60000));
    QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());

    // Both lines carry the same ink on paper as in the preview.
    constexpr double dpi = 100;
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-png"),
                                         QStringLiteral("-singlefile"), path, dir.filePath(QStringLiteral("page"))});
    const QImage paper(dir.filePath(QStringLiteral("page.png")));
    const QImage preview = renderPageImage(document, 0, dpi);
    QVERIFY(!paper.isNull() && !preview.isNull());
    for (const DrawnText &drawn : page.texts) {
        const double onPaper = inkOf(paper, drawn, dpi).amount, inPreview = inkOf(preview, drawn, dpi).amount;
        QVERIFY2(inPreview > 0 && qAbs(onPaper - inPreview) < inPreview * 0.15,
                 qPrintable(QStringLiteral("%1: %2 against %3").arg(drawn.face).arg(onPaper).arg(inPreview)));
    }
}

void PdfWriterTest::outlinesAtEveryScale_data()
{
    QTest::addColumn<int>("unitsPerEm");
    for (const int units : {16, 64, 1000, 2048, 16384})
        QTest::addRow("%d units an em", units) << units;
}

// A face drawn from its outlines (its names damaged, so its own program is not embedded) with
// units an em from 16 to 16,384 and its outlines left as drawn at 2,048: its glyphs range from
// 128 ems to an eighth of one. Every glyph of the outline program loads in FreeType as the
// face's own outline at its size, and every reader draws and reads the lines at 6 to 72 pt
// unwarned (charstring operands past 32,767 written in the DICT's form read as subroutine calls).
void PdfWriterTest::outlinesAtEveryScale()
{
    QFETCH(int, unitsPerEm);
    QFile source(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"));
    QVERIFY(source.open(QIODevice::ReadOnly));
    QByteArray font = source.readAll();
    const auto u16 = [&](qsizetype at) { return int(uchar(font.at(at))) << 8 | uchar(font.at(at + 1)); };
    const auto u32 = [&](qsizetype at) { return qsizetype(u16(at)) << 16 | u16(at + 2); };
    for (int i = 0; i < u16(4); ++i) {
        const QByteArray tag = font.mid(12 + 16 * i, 4);
        const qsizetype offset = u32(12 + 16 * i + 8), length = u32(12 + 16 * i + 12);
        if (tag == "head") {
            font[offset + 18] = char(unitsPerEm >> 8);
            font[offset + 19] = char(unitsPerEm & 0xff);
        } else if (tag == "name") {
            for (int k = 0; k < 8; ++k)
                font[offset + length * k / 9 + 3] = char(font.at(offset + length * k / 9 + 3) ^ 0xA5);
        }
    }
    QTemporaryDir dir;
    QFile damaged(dir.filePath(QStringLiteral("Scaled.ttf")));
    QVERIFY(damaged.open(QIODevice::WriteOnly) && damaged.write(font) == font.size());
    damaged.close();

    const QString text = QStringLiteral("Hamburgefonstiv");
    ReportDocument document;
    ReportPage page;
    double baseline = 0.5;
    for (const double size : {6.0, 12.0, 24.0, 72.0}) {
        DrawnText drawn;
        drawn.text = text;
        drawn.face = drawn.family = QStringLiteral("Scaled");
        drawn.drawFace = StyledFace{damaged.fileName(), 0, false, false};
        drawn.size = size;
        drawn.x = 0.5;
        drawn.baseline = baseline += size / 72.0 + 0.3;
        page.texts.append(drawn);
    }
    document.pages.append(page);
    const QString path = dir.filePath(QStringLiteral("scaled.pdf"));
    QFile out(path);
    QVERIFY(out.open(QIODevice::WriteOnly));
    int asOutlines = 0;
    QVERIFY(writeReportPdf(document, out, {document.title, QStringLiteral("Typeshelf test"), {}, &asOutlines}));
    out.close();
    QCOMPARE(asOutlines, 1);

    // FreeType: each glyph of the program where the face has it, as large.
    FaceLibrary library;
    const std::unique_ptr<FontFace> face = library.open(damaged.fileName(), 0);
    QVERIFY(face);
    QPDF qpdf;
    qpdf.processFile(QFile::encodeName(path).constData());
    std::string program;
    for (QPDFObjectHandle object : qpdf.getAllObjects()) {
        if (!object.isDictionary() || !object.hasKey("/FontFile3"))
            continue;
        const std::shared_ptr<Buffer> data = object.getKey("/FontFile3").getStreamData(qpdf_dl_generalized);
        program.assign(reinterpret_cast<const char *>(data->getBuffer()), data->getSize());
    }
    QVERIFY(!program.empty());
    FT_Library freeType = nullptr;
    QCOMPARE(FT_Init_FreeType(&freeType), 0);
    FT_Face ft = nullptr;
    QCOMPARE(FT_New_Memory_Face(freeType, reinterpret_cast<const FT_Byte *>(program.data()), FT_Long(program.size()), 0, &ft), 0);
    QCOMPARE(FT_Set_Pixel_Sizes(ft, 0, 100), 0);
    const ShapedLine shaped = face->shape(text);
    for (const ShapedGlyph &glyph : shaped.glyphs) {
        QVERIFY2(FT_Load_Glyph(ft, glyph.glyph, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0, qPrintable(QString::number(glyph.glyph)));
        FT_BBox box;
        FT_Outline_Get_BBox(&ft->glyph->outline, &box);
        // The face's outline without its lone points (hinting anchors, which draw nothing).
        const QPainterPath &outline = face->outline(glyph.glyph);
        QPainterPath drawn;
        for (int i = 0; i < outline.elementCount(); ++i) {
            const QPainterPath::Element e = outline.elementAt(i);
            if (e.isMoveTo() && (i + 1 == outline.elementCount() || outline.elementAt(i + 1).isMoveTo()))
                continue;
            if (e.isMoveTo())
                drawn.moveTo(e);
            else if (e.isLineTo())
                drawn.lineTo(e);
            else if (e.isCurveTo())
                drawn.cubicTo(e, outline.elementAt(i + 1), outline.elementAt(i + 2));
        }
        const QRectF expected = drawn.boundingRect();   // ems, y down
        const double height = (box.yMax - box.yMin) / 64.0 / 100.0;          // ems
        QVERIFY2(qAbs(height - expected.height()) <= 0.01 + expected.height() * 0.01,
                 qPrintable(QStringLiteral("glyph %1: %2 ems against %3").arg(glyph.glyph).arg(height).arg(expected.height())));
    }
    FT_Done_Face(ft);
    FT_Done_FreeType(freeType);

    // qpdf, poppler and mupdf: read, drawn and read back without a word.
    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), path});
    QVERIFY(check.waitForFinished(60000));
    QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
    for (const Reader &reader : readers()) {
        const ReaderRun run = reader.read(path);
        QVERIFY2(run.ok && run.errors.isEmpty(), qPrintable(reader.name + QLatin1String(": ") + run.errors));
        // Glyphs of dozens of ems run off the page, where mupdf reads nothing.
        if (unitsPerEm >= 1000)
            QVERIFY2(run.text.contains(text), qPrintable(reader.name + QLatin1String(": ") + run.text));
    }
    for (const Reader &reader : {Reader{QStringLiteral("mupdf"), QStringLiteral("mutool"),
                                        {QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-r"), QStringLiteral("10"), QStringLiteral("-o"),
                                         dir.filePath(QStringLiteral("mupdf.png")), QStringLiteral("%")}},
                                 Reader{QStringLiteral("poppler"), QStringLiteral("pdftoppm"),
                                        {QStringLiteral("-r"), QStringLiteral("10"), QStringLiteral("-png"), QStringLiteral("%"),
                                         dir.filePath(QStringLiteral("poppler"))}}}) {
        const ReaderRun run = reader.read(path);
        QVERIFY2(run.ok && run.errors.isEmpty(), qPrintable(reader.name + QLatin1String(": ") + run.errors));
    }
}

void PdfWriterTest::outlineEntryPerFont()
{
    Report report;
    const QStringList names{"DejaVu Sans", "Liberation Sans", "Liberation Serif", "Nimbus Roman", "Nimbus Sans",
                            "DejaVu Sans Mono", "OpenSymbol", "D050000L", "Standard Symbols PS", "Default"};
    const ReportDocument document = report.generate(names, 28);
    QVERIFY(document.pages.size() >= 3);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("outline.pdf"));
    QVERIFY(report.pdf.render(document, path));

    // Where each header was drawn: page and baseline.
    QHash<QString, QPair<int, double>> headers;
    for (int page = 0; page < document.pages.size(); ++page) {
        for (const DrawnText &text : document.pages.at(page).texts) {
            if (text.text.startsWith(QLatin1String("-- ")))
                headers.insert(text.text.section(QLatin1String(" --"), 0, 0).mid(3), {page, text.baseline});
        }
    }
    QPDF qpdf;
    qpdf.processFile(QFile::encodeName(path).constData());
    const std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(qpdf).getAllPages();
    QPDFOutlineDocumentHelper outline(qpdf);
    QStringList titles;
    for (QPDFOutlineObjectHelper &item : outline.getTopLevelOutlines()) {
        const QString title = QString::fromStdString(item.getTitle());
        titles.append(title);
        QVERIFY2(headers.contains(title), qPrintable(title));
        QPDFObjectHandle dest = item.getDest();
        const QPDFObjGen target = dest.getArrayItem(0).getObjGen();
        QCOMPARE(pages.at(size_t(headers[title].first)).getObjectHandle().getObjGen(), target);
        // The view opens at the header's line: its top at most one line above the baseline.
        const double top = document.paperHeight - dest.getArrayItem(3).getNumericValue() / 72.0;
        QVERIFY2(top < headers[title].second && top > headers[title].second - 0.3, qPrintable(title));
    }
    QCOMPARE(titles, names);

    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+System Fonts Report\\n"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Creator:\\s+Typeshelf \\d+\\.\\d+"))), qPrintable(info));
}

// Fonts are made on worker threads while pages are written: with one worker or several, the
// PDF holds the same text, the same fonts (their subset tags and object numbers aside) and the
// same pages, and the HTML report the same files, byte for byte.
void PdfWriterTest::sameOutputWhateverTheWorkers()
{
    Report report;
    const QStringList names{"DejaVu Sans", "Liberation Sans", "Liberation Serif", "Nimbus Roman", "Nimbus Sans",
                            "DejaVu Sans Mono", "OpenSymbol", "D050000L", "Standard Symbols PS", "Default"};
    const ReportDocument document = report.generate(names, 28);
    QVERIFY(document.pages.size() >= 3);
    QTemporaryDir dir;
    struct Output
    {
        QString text, fonts, pages;
        QMap<QString, QByteArray> html;   // file -> bytes
    };
    const auto write = [&](int workers) {
        setWriterWorkers(workers);
        Output out;
        const QString pdf = dir.filePath(QStringLiteral("w%1.pdf").arg(workers));
        const QString html = dir.filePath(QStringLiteral("w%1/report.html").arg(workers));
        QDir(dir.path()).mkdir(QStringLiteral("w%1").arg(workers));
        if (!report.pdf.render(document, pdf) || !report.html.render(document, html))
            return out;
        out.text = runTool(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        // Name without its tag, type, encoding and the three flags.
        for (const QString &line : runTool(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n')).mid(2)) {
            QStringList columns = line.simplified().split(QLatin1Char(' '));
            if (columns.size() < 4)
                continue;
            columns[0] = columns[0].section(QLatin1Char('+'), -1);
            out.fonts += columns.mid(0, columns.size() - 2).join(QLatin1Char(' ')) + QLatin1Char('\n');
        }
        out.pages = QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(runTool(QStringLiteral("pdfinfo"), {pdf})).captured(1);
        QDirIterator files(dir.filePath(QStringLiteral("w%1").arg(workers)), QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly))
                out.html.insert(QDir(dir.filePath(QStringLiteral("w%1").arg(workers))).relativeFilePath(file.fileName()), file.readAll());
        }
        return out;
    };
    const Output one = write(1), several = write(6);
    setWriterWorkers(0);
    QVERIFY(!one.text.isEmpty() && !one.fonts.isEmpty());
    QCOMPARE(one.pages, QString::number(document.pages.size()));
    QCOMPARE(several.text, one.text);
    QCOMPARE(several.fonts, one.fonts);
    QCOMPARE(several.pages, one.pages);
    QVERIFY(one.html.size() > document.pages.size());   // the pages and their web fonts
    QCOMPARE(several.html.keys(), one.html.keys());
    for (auto it = one.html.cbegin(); it != one.html.cend(); ++it)
        QVERIFY2(several.html.value(it.key()) == it.value(), qPrintable(it.key()));
}

// A producer hands the writer its pages one by one: the file holds what the whole document
// written at once holds (text, faces, pages, outline).
void PdfWriterTest::pagesStreamedOneByOne()
{
    Report report;
    const QStringList names{"DejaVu Sans", "Liberation Sans", "Nimbus Roman", "Nimbus Sans", "OpenSymbol", "Default"};
    const ReportDocument document = report.generate(names, 28);
    QVERIFY(document.pages.size() >= 3);
    QTemporaryDir dir;
    const QString whole = dir.filePath(QStringLiteral("whole.pdf")), streamed = dir.filePath(QStringLiteral("streamed.pdf"));
    QVERIFY(writePdf(document, whole));
    {
        QFile file(streamed);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QList<int> heard;
        PdfInfo info{document.title, QStringLiteral("Typeshelf test"), [&heard](int written, int) {
                         heard.append(written);
                         return true;
                     }};
        PdfPageStream stream(document.paperWidth, document.paperHeight, file, info);
        for (const ReportPage &page : document.pages)
            QVERIFY(stream.addPage(page));
        QVERIFY(stream.finish(document.bookmarks));
        QCOMPARE(heard.size(), document.pages.size());
        QCOMPARE(heard.last(), int(document.pages.size()));
    }
    const auto fonts = [](const QString &path) {
        QStringList out;
        for (const QString &line : runTool(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n')).mid(2)) {
            QStringList columns = line.simplified().split(QLatin1Char(' '));
            if (columns.size() >= 4) {
                columns[0] = columns[0].section(QLatin1Char('+'), -1);
                out.append(columns.mid(0, columns.size() - 2).join(QLatin1Char(' ')));
            }
        }
        out.sort();
        return out;
    };
    QCOMPARE(runTool(QStringLiteral("pdftotext"), {streamed, QStringLiteral("-")}),
             runTool(QStringLiteral("pdftotext"), {whole, QStringLiteral("-")}));
    // The same faces; one drawn again after pages without it (DejaVu Sans for "Default" at the
    // end) is embedded again, as the writer cannot know a page ahead that it comes back.
    QStringList once = fonts(streamed);
    once.removeDuplicates();
    QCOMPARE(once, fonts(whole));
    QCOMPARE(QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(runTool(QStringLiteral("pdfinfo"), {streamed})).captured(1),
             QString::number(document.pages.size()));
    QPDF qpdf;
    qpdf.processFile(QFile::encodeName(streamed).constData());
    QCOMPARE(qsizetype(QPDFOutlineDocumentHelper(qpdf).getTopLevelOutlines().size()), qsizetype(names.size()));
    QProcess check;
    check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), streamed});
    QVERIFY(check.waitForFinished(60000));
    QVERIFY2(check.exitCode() == 0, check.readAllStandardOutput().constData());
}

void PdfWriterTest::failingDeviceGivesItsReason()
{
    Report report;
    const ReportDocument document = report.generate({"DejaVu Sans"});
    QFile full(QStringLiteral("/dev/full"));
    if (!full.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        QSKIP("no /dev/full here");
    const Outcome written = writeReportPdf(document, full, {document.title, QStringLiteral("Typeshelf"), {}});
    QVERIFY(!written);
    const QString error = written.failure().message();
    QVERIFY2(error.contains(QLatin1String("No space left on device")), qPrintable(error));
}

QTEST_MAIN(PdfWriterTest)
#include "tst_pdfwriter.moc"
