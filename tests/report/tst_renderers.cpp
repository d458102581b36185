// The outputs of recorded pages: a real PDF and real HTML pages checked as files, and an image.
#include "BaseReport.h"
#include "FakePrintServer.h"
#include "Fakes.h"
#include "FontReport.h"
#include "Outcomes.h"
#include "PagePainter.h"
#include "ReportFakes.h"
#include "Renderers.h"
#include "ReportSystem.h"

#include <QtTest>

#include <hb-ot.h>
#include <hb.h>
#include <woff2/decode.h>

namespace {

// Records reports from fake printers, faces and a fake window, renders them to PDF, HTML and an
// image, and examines what comes out. Report wires these parts together; its generate() turns a
// list of font names into a ReportDocument, which a test hands to a renderer with a path in a
// temporary folder. Some tests build the document by hand to control the exact text and face. The
// results are then read back independently: PDFs through the poppler tools, HTML by searching its
// markup, web fonts by decoding them, and the image by counting dark pixels.
struct Report
{
    // Members are built in this order and destroyed in reverse. system is constructed from server
    // and faces, and html and pdf from system, so each has to stay below what it is built from.
    FakePrintServer server;
    FakeFontSource faces;
    TRvSystem system{server, faces};
    TRvRenderHTML html{system, nullptr};
    TRvRenderPDF pdf{system, nullptr};
    FakeReportWindow window;

    // The callbacks set here capture this, so a Report has to stay where it was built: a copy's
    // callbacks would still use the first object's window.
    Report()
    {
        setUpReportSystem(system, html, pdf);
        // Registers a face under the name a report asks for, which may differ from the family that
        // draws it: "Arial" is drawn with Liberation Sans.
        auto face = [this](const char *name, const char *family, bool trueType) {
            FaceInfo info;
            info.qtFamily = QString::fromLatin1(family);
            info.trueType = trueType;
            info.descent = 0.236;
            faces.faces.insert(QString::fromUtf8(name), info);
        };
        face("Arial", "Liberation Sans", true);
        face("DejaVu Sans", "DejaVu Sans", true);
        // Set after face(), whose insert replaces the whole entry and would drop the file.
        faces.faces["DejaVu Sans"].file = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
        face("Liberation Serif", "Liberation Serif", true);
        face("Nimbus Roman", "Nimbus Roman", false);   // CFF
        face("Nimbus Sans", "Nimbus Sans", false);     // Type 1
        // A name outside Latin-1, drawn with a font that exists, shows that names survive into the
        // output unchanged.
        face("Шрифт Ω", "DejaVu Sans", true);
        // Header and font blocks read window when they are called, so names and settings changed
        // after construction still count, as long as they are set before generate().
        system.OnPrintHeader = [this](TBaseReport &c) { printPageHeader(c, window); };
        system.OnPrint = [this](TBaseReport &c) { printFontBlocks(c, window); };
        system.OnPrintFooter = [](TBaseReport &c) { printPageFooter(c); };
    }

    // Replaces the window's names, marks the TrueType ones and runs generateReport. A failure
    // comes back as a document without pages, so callers notice it by the page count or by the
    // renderer's refusal.
    ReportDocument generate(const QStringList &names)
    {
        window.names = names;
        // value() leaves the fake untouched for a name it does not know, such as the odd one in
        // htmlEscapesNamesAndText; operator[] would add an entry for it.
        for (const QString &name : names)
            if (faces.faces.value(name).trueType)
                window.markTrueType(name);
        GenerationMonitor monitor;
        // No paper is passed in, and the tests below expect landscape Letter pages from this, 11 x
        // 8.5 inches.
        Result<ReportDocument> doc = generateReport(system, reportPaper(system, std::nullopt), monitor);
        return doc ? *doc : ReportDocument();
    }
};

// Families of the tests' own font configuration: TrueType, CFF and Type 1 faces.
const QStringList kFonts{"DejaVu Sans", "Liberation Serif", "Nimbus Roman", "Шрифт Ω", "Nimbus Sans",
                         "DejaVu Sans", "Liberation Serif", "Nimbus Roman"};

// An unreadable file gives an empty string, which satisfies a check that some text is absent. Pair
// such checks with one that finds text.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The family (name 16, else 1) and characters of a WOFF2 font, empty when it cannot be read.
struct DecodedFont
{
    QString family;
    QSet<uint> characters;
};

// Unpacks the font into a plain sfnt buffer, then lets HarfBuzz read its name and character
// tables. The buffer's size comes from the WOFF2 header, and a size of 0 means the header could
// not be read.
DecodedFont decodeWoff2(const QByteArray &woff2)
{
    const auto *data = reinterpret_cast<const uint8_t *>(woff2.constData());
    QByteArray font(qsizetype(woff2::ComputeWOFF2FinalSize(data, size_t(woff2.size()))), '\0');
    if (font.isEmpty() || !woff2::ConvertWOFF2ToTTF(reinterpret_cast<uint8_t *>(font.data()), size_t(font.size()),
                                                    data, size_t(woff2.size())))
        return {};
    // The blob points into font's bytes without copying them, so font has to outlive the face.
    hb_blob_t *blob = hb_blob_create(font.constData(), unsigned(font.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t *face = hb_face_create(blob, 0);
    // The face holds its own reference to the blob, so this one can go already.
    hb_blob_destroy(blob);
    DecodedFont decoded;
    // Name 16 comes first because name 1 may carry a style in fonts with many styles. The loop
    // stops at the first name found, and family stays empty if neither exists.
    for (const hb_ot_name_id_t id : {HB_OT_NAME_ID_TYPOGRAPHIC_FAMILY, HB_OT_NAME_ID_FONT_FAMILY}) {
        char name[256] = {};
        // Goes in as the buffer's capacity and comes back as the length written, so it is set
        // afresh for each name.
        unsigned length = sizeof name;
        if (hb_ot_name_get_utf8(face, id, hb_language_from_string("en", -1), &length, name) > 0) {
            decoded.family = QString::fromUtf8(name);
            break;
        }
    }
    hb_set_t *unicodes = hb_set_create();
    hb_face_collect_unicodes(face, unicodes);
    // HB_SET_VALUE_INVALID asks hb_set_next for the first member; the call returns false after the
    // last one.
    for (hb_codepoint_t c = HB_SET_VALUE_INVALID; hb_set_next(unicodes, &c);)
        decoded.characters.insert(c);
    hb_set_destroy(unicodes);
    hb_face_destroy(face);
    return decoded;
}

// Every file under a folder with its bytes, by path relative to it.
QMap<QString, QByteArray> filesUnder(const QString &folder)
{
    // Hidden files are included so that leftover temporary files show up too. A file that cannot
    // be opened is still listed, with empty bytes.
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString file = it.next();
        QFile f(file);
        files.insert(QDir(folder).relativeFilePath(file), f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
    }
    return files;
}

} // namespace

class RenderersTest : public QObject
{
    Q_OBJECT

private slots:
    void pdf();
    void pdfToUnwritablePath();
    void htmlPageFileName_data();
    void htmlPageFileName();
    void htmlPagesAndLinks();
    void htmlEscapesNamesAndText();
    void htmlShowsForbiddenControlsVisibly();
    void htmlStyledLinesUseTheirFaces();
    void htmlToUnwritablePath();
    void htmlFacesTravelWithTheReport_data();
    void htmlFacesTravelWithTheReport();
    void htmlReportsNeverShareFiles();
    void htmlRightToLeftLinesReadFromTheRight();
    void imageShowsTheDrawnTexts();
    void documentWithoutPagesIsRefused();
};

void RenderersTest::pdf()
{
    // pdfinfo stands for the whole package here; pdftotext and pdffonts, used below, come with it.
    if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
        QSKIP("poppler-utils are not installed");
    Report report;
    const ReportDocument doc = report.generate(kFonts);
    QCOMPARE(doc.pages.size(), 2);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("fonts report.pdf"));
    // whyNot gives an empty string on success, so a failing comparison prints the renderer's
    // reason.
    QCOMPARE(whyNot(report.pdf.render(doc, path)), QString());
    // The exact listing, hidden files included, also shows that rendering leaves no temporary file
    // beside the PDF.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"fonts report.pdf"});

    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))), qPrintable(info));
    // 11 x 8.5 inches at 72 points an inch is 792 x 612.
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Page size:\\s+792 x 612 pts"))), qPrintable(info));
    QVERIFY2(info.contains(QRegularExpression(QStringLiteral("Title:\\s+System Fonts Report\\n"))), qPrintable(info));

    const QString text = runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    // The heading belongs to the page header, so two pages show it twice.
    QVERIFY2(text.count(QStringLiteral("Supported Screen Fonts")) == 2, qPrintable(text));
    QVERIFY(text.contains(QStringLiteral("-- Шрифт Ω -- (TrueType)")));
    // The line break right after the dashes shows that a face not marked TrueType gets no suffix,
    // unlike the line above.
    QVERIFY(text.contains(QStringLiteral("-- Nimbus Sans --\n")));
    QVERIFY(text.contains(QStringLiteral("Aa Bb Cc")));
    QVERIFY(text.contains(QStringLiteral("Page 1")));
    QVERIFY(text.contains(QStringLiteral("Page 2")));

    // Every font is embedded: the "emb" column, fifth from the end of each row.
    const QStringList rows = runTool(QStringLiteral("pdffonts"), {path}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // pdffonts prints two heading rows, so more than five rows means at least four fonts.
    QVERIFY2(rows.size() > 2 + 3, qPrintable(rows.join(QLatin1Char('\n'))));
    for (const QString &row : rows.mid(2)) {
        const QStringList cells = row.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        // Counted from the end because a font type such as "CID TrueType" contains a space and
        // shifts the columns before it. A row ending in "yes yes yes 12 0" has emb, sub, uni and
        // the two numbers of the object ID there.
        QVERIFY2(cells.size() >= 6 && cells.at(cells.size() - 5) == QLatin1String("yes"), qPrintable(row));
    }
}

// The target's folder does not exist. The renderer has to fail with a message naming the path, and
// may not create the folder on its own.
void RenderersTest::pdfToUnwritablePath()
{
    Report report;
    const ReportDocument doc = report.generate({"DejaVu Sans"});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/report.pdf"));
    const QString failed = whyNot(report.pdf.render(doc, path));
    QVERIFY2(failed.contains(path), qPrintable(failed));
    QVERIFY(!QFile::exists(path));
    QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

void RenderersTest::htmlPageFileName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("page");
    QTest::addColumn<QString>("name");
    QTest::newRow("first page is the chosen file") << "/x/report.html" << 1 << "/x/report.html";
    QTest::newRow("later page") << "/x/report.html" << 2 << "/x/report.html_files/page2.html";
    QTest::newRow("two dots") << "/x/a.b.htm" << 12 << "/x/a.b.htm_files/page12.html";
    QTest::newRow("no extension") << "/x/report" << 3 << "/x/report_files/page3.html";
}

void RenderersTest::htmlPageFileName()
{
    QFETCH(QString, path);
    QFETCH(int, page);
    QFETCH(QString, name);
    QCOMPARE(TRvRenderHTML::pageFileName(path, page), name);
}

void RenderersTest::htmlPagesAndLinks()
{
    Report report;
    QStringList names;
    // Fourteen blocks fill three pages, the fewest that give a middle page with a neighbour on
    // both sides.
    for (int i = 0; i < 14; ++i)
        names.append(QStringLiteral("DejaVu Sans"));
    const ReportDocument doc = report.generate(names);
    QCOMPARE(doc.pages.size(), 3);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("my report.html"));
    QCOMPARE(whyNot(report.html.render(doc, path)), QString());
    QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{"my report.html", "my report.html_files"}));
    const QDir folder(dir.filePath(QStringLiteral("my report.html_files")));
    // The bold and italic DejaVu lines share the one DejaVu file. Liberation Sans is there for the
    // headers, which ask for Arial.
    QCOMPARE(folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name),
             (QStringList{"DejaVuSans.woff2", "LiberationSans-Regular.woff2", "page2.html", "page3.html"}));

    const QString first = readAll(path);
    const QString second = readAll(folder.filePath(QStringLiteral("page2.html")));
    const QString third = readAll(folder.filePath(QStringLiteral("page3.html")));
    // Page 2 links to the first/previous and the next/last page by file name.
    QVERIFY(second.contains(QStringLiteral("<a href=\"../my%20report.html\">First</a>")));
    // Page 1 lies outside the folder, so links to it climb with "../", and the space in its name
    // is percent-encoded. For page 2 of 3, First equals Previous and Next equals Last.
    QVERIFY(second.contains(QStringLiteral("<a href=\"../my%20report.html\">Previous</a>")));
    QVERIFY(second.contains(QStringLiteral("<a href=\"page3.html\">Next</a>")));
    QVERIFY(second.contains(QStringLiteral("<a href=\"page3.html\">Last</a>")));
    QVERIFY(first.contains(QStringLiteral("<a href=\"my%20report.html_files/page3.html\">Last</a>")));
    QVERIFY(!first.contains(QStringLiteral(">Previous</a>")));
    QVERIFY(!third.contains(QStringLiteral(">Next</a>")));
    QVERIFY(third.contains(QStringLiteral("Page 3</div>")));
    QVERIFY(first.contains(QStringLiteral("<title>System Fonts Report - Page 1 of 3</title>")));

    // Placed in inches, in the page's font: samples from the face's own file and no generic
    // family (nothing else may stand in), the frame and headers with one.
    QVERIFY(first.contains(QStringLiteral("width: 11.0000in; height: 8.5000in;")));
    QVERIFY(first.contains(QStringLiteral("left: 0.5000in;")));
    const QRegularExpression dejaVu(QStringLiteral("@font-face \\{ font-family: '([^']+)'; src: "
                                                   "url\\('my%20report.html_files/DejaVuSans.woff2'\\) format\\('woff2'\\); \\}"));
    // The web font's name is the renderer's choice, so it is taken from the rule and then expected
    // first in the style of the sample lines.
    const QString dejaVuName = dejaVu.match(first).captured(1);
    QVERIFY2(!dejaVuName.isEmpty(), qPrintable(first));
    QVERIFY(first.contains(QStringLiteral("font-family: '%1', 'DejaVu Sans'; font-size: 12pt;").arg(dejaVuName)));
    QVERIFY(QRegularExpression(QStringLiteral("font-family: '[^']+', 'Arial', 'Liberation Sans', sans-serif; font-size: 10pt;"))
                .match(first).hasMatch());
    // Later pages reach the same fonts beside them.
    QVERIFY(second.contains(QStringLiteral("url('DejaVuSans.woff2') format('woff2')")));
}

void RenderersTest::htmlEscapesNamesAndText()
{
    Report report;
    report.window.settings.text = QStringLiteral("<script>alert(1)</script> & \"x\"");
    const QString odd = QStringLiteral("<b>&'\\");
    const ReportDocument doc = report.generate({odd});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.html"));
    QVERIFY(report.html.render(doc, path));
    const QString html = readAll(path);
    QVERIFY(!html.contains(QStringLiteral("<script")));
    QVERIFY(!html.contains(QStringLiteral("<b>")));
    QVERIFY(html.contains(QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;x&quot;</div>")));
    // In running text the apostrophe and the backslash need no escaping, so they stay as they are.
    QVERIFY(html.contains(QStringLiteral(">-- &lt;b&gt;&amp;'\\ --</div>")));
    // In the style attribute the name is a CSS string whose quote and backslash are escaped.
    QVERIFY2(html.contains(QStringLiteral(", '&lt;b&gt;&amp;\\'\\\\'")), qPrintable(html));
}

// Control characters an HTML parser refuses never reach the page raw: in the sample text, a
// font's name and the title they show as "\xHH"; in a CSS string as its own escape.
void RenderersTest::htmlShowsForbiddenControlsVisibly()
{
    Report report;
    report.window.settings.text = QString::fromUtf16(u"a\u0001b\u007fc\u0085d\u009fe");
    const QString odd = QString::fromUtf16(u"Odd\u001bName");
    ReportDocument doc = report.generate({odd});
    doc.title = QString::fromUtf16(u"Title\u0002");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("r.html"));
    QVERIFY(report.html.render(doc, path));
    const QString html = readAll(path);
    for (const QChar c : html) {
        const char16_t code = c.unicode();
        QVERIFY2(!((code < 0x20 && code != u'\n' && code != u'\t' && code != u'\r') || (code >= 0x7f && code <= 0x9f)),
                 qPrintable(QString::number(code, 16)));
    }
    QVERIFY(html.contains(QStringLiteral("a\\x01b\\x7fc\\x85d\\x9fe</div>")));
    QVERIFY(html.contains(QStringLiteral(">-- Odd\\x1bName --")));
    QVERIFY(html.contains(QStringLiteral("<title>Title\\x02 - Page 1")));
    QVERIFY2(html.contains(QStringLiteral("'Odd\\1b Name'")), qPrintable(html));
}

void RenderersTest::htmlStyledLinesUseTheirFaces()
{
    // Liberation Sans has real bold and italic faces in the tests' fonts, Liberation Serif has
    // only its regular face: the browser gets each style's own file, and is asked to make bold
    // or italic only where every other output makes it too.
    Report report;
    FaceInfo sans;
    sans.qtFamily = QStringLiteral("Liberation Sans");
    sans.trueType = true;
    sans.descent = 0.212;
    // Report knows Liberation Sans only as what Arial is drawn with, so the name itself has to be
    // added before generate() looks it up.
    report.faces.faces.insert(QStringLiteral("Liberation Sans"), sans);
    const ReportDocument doc = report.generate({"Liberation Sans", "Liberation Serif"});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("styles.html"));
    QCOMPARE(whyNot(report.html.render(doc, path)), QString());
    const QString html = readAll(path);

    QHash<QString, QString> webFile;   // @font-face name -> file
    const QRegularExpression rule(QStringLiteral("@font-face \\{ font-family: '([^']+)'; src: url\\('([^']+)'\\)"));
    for (auto it = rule.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        // completeBaseName drops the folder and ".woff2", leaving for example
        // "LiberationSans-Bold".
        webFile.insert(m.captured(1), QFileInfo(m.captured(2)).completeBaseName());
    }
    struct Line { QString file; bool bold; bool italic; };
    QList<Line> lines;   // the sample lines, in page order
    const QString sample = report.window.settings.text.toHtmlEscaped();
    // Relies on each line of text being a div on a line of its own in the page.
    for (const QString &div : html.split(QLatin1Char('\n'))) {
        // The text on the page is escaped, so the sample is escaped too before comparing. Font
        // names and headers end differently and are passed over.
        if (!div.endsWith(QLatin1String(">") + sample + QLatin1String("</div>")))
            continue;
        // The first family in the style is the web font's name, which leads to its file through
        // webFile.
        const QRegularExpressionMatch family = QRegularExpression(QStringLiteral("font-family: '([^']+)'")).match(div);
        lines.append({webFile.value(family.captured(1)), div.contains(QLatin1String("font-weight: bold")),
                      div.contains(QLatin1String("font-style: italic"))});
    }
    QCOMPARE(lines.size(), 8);
    // Each font has four sample lines: regular, bold, bold italic, italic. Where a styled file
    // exists both flags stay false, since asking the browser for bold over a bold file could
    // thicken it again. Serif repeats its regular file and sets the flags instead.
    const QList<std::tuple<QString, bool, bool>> expected{
        {"LiberationSans-Regular", false, false}, {"LiberationSans-Bold", false, false},
        {"LiberationSans-BoldItalic", false, false}, {"LiberationSans-Italic", false, false},
        {"LiberationSerif-Regular", false, false}, {"LiberationSerif-Regular", true, false},
        {"LiberationSerif-Regular", true, true}, {"LiberationSerif-Regular", false, true}};
    for (int i = 0; i < 8; ++i) {
        QCOMPARE(lines.at(i).file, std::get<0>(expected.at(i)));
        QCOMPARE(lines.at(i).bold, std::get<1>(expected.at(i)));
        QCOMPARE(lines.at(i).italic, std::get<2>(expected.at(i)));
    }
}

void RenderersTest::htmlToUnwritablePath()
{
    Report report;
    const ReportDocument doc = report.generate({"DejaVu Sans"});
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("missing/report.html"));
    const QString failed = whyNot(report.html.render(doc, path));
    QVERIFY2(failed.contains(path), qPrintable(failed));
    QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot).isEmpty());
}

void RenderersTest::htmlFacesTravelWithTheReport_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("index");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("family");   // of the web font; empty: drawn as outlines
    const QString latin = QStringLiteral("Hamburgefonstiv 0123");
    QTest::newRow("TrueType") << "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf" << 0 << latin << "DejaVu Sans";
    QTest::newRow("CFF") << "/usr/share/fonts/opentype/urw-base35/NimbusRoman-Regular.otf" << 0 << latin
                         << "Nimbus Roman";
    // Both collection rows use the same file and text, so the family read back from the web font
    // is what tells whether the index was respected.
    QTest::newRow("collection, first face") << "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" << 0
                                            << "Mono 中文字体" << "WenQuanYi Micro Hei";
    QTest::newRow("collection, second face") << "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc" << 1
                                             << "Mono 中文字体" << "WenQuanYi Micro Hei Mono";
    QTest::newRow("Type 1 (.t1)") << "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1" << 0 << latin << "";
    QTest::newRow("Type 1 (.pfb)") << "/usr/share/fonts/X11/Type1/C059-Roman.pfb" << 0 << latin << "";
}

void RenderersTest::htmlFacesTravelWithTheReport()
{
    // Each face reaches the browser from the report's own folder, never from where it is
    // installed: an OpenType face (each face of a collection its own) as a WOFF2 subset holding
    // the drawn characters; a Type 1 face, which browsers refuse, as outlines on the page with
    // the text over them to select.
    QFETCH(QString, file);
    QFETCH(int, index);
    QFETCH(QString, text);
    QFETCH(QString, family);
    if (!QFile::exists(file))
        QSKIP("the font package of this row is not installed");
    Report report;
    // Built by hand so that drawFace is exactly the row's file and index, without a lookup by
    // name.
    ReportDocument doc;
    doc.title = QStringLiteral("Faces");
    DrawnText line;
    line.text = text;
    // Differs from the family of every row, so the family decoded below can only have come from
    // the font file.
    line.face = line.family = QStringLiteral("Sample Face");
    line.drawFace = StyledFace{file, index, false, false};
    line.size = 24;
    line.x = 0.5;
    line.baseline = 1.5;
    // The same line on two pages shows that the first page and a page inside the folder each reach
    // the font by their own relative address.
    doc.pages = {ReportPage{{line}}, ReportPage{{line}}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("faces.html"));
    QCOMPARE(whyNot(report.html.render(doc, path)), QString());
    const QString folder = TRvRenderHTML::filesFolder(path);

    for (int page = 1; page <= 2; ++page) {
        const QString pagePath = TRvRenderHTML::pageFileName(path, page);
        const QString html = readAll(pagePath);
        // A file address would tie the report to the machine it was made on.
        QVERIFY(!html.contains(QStringLiteral("file:")));
        QStringList urls;
        const QRegularExpression rule(QStringLiteral("@font-face \\{[^}]*src: url\\('([^']+)'\\) format\\('woff2'\\)"));
        for (auto it = rule.globalMatch(html); it.hasNext();)
            urls.append(it.next().captured(1));
        if (family.isEmpty()) {
            QCOMPARE(urls, QStringList());
            // Every glyph drawn from the page's outlines; the text itself kept, to select.
            QVERIFY2(QRegularExpression(QStringLiteral("<svg class=\"o\" style=\"left: 0.5000in; top: [0-9.]+in; "
                                                       "width: [0-9.]+pt; height: [0-9.]+pt;\""))
                         .match(html).hasMatch(),
                     qPrintable(html));
            // Glyphs are drawn by reference to a path with an id, which lets repeated letters
            // share one outline.
            QVERIFY(html.contains(QStringLiteral("<use href=\"#g")));
            QVERIFY(html.contains(QStringLiteral(">%1</text></svg>").arg(text.toHtmlEscaped())));
            // The path data may hold only absolute move, line, curve and close commands, and has
            // to end closed.
            QVERIFY(QRegularExpression(QStringLiteral("<path id=\"g[0-9-]+\" d=\"M[-0-9 .LCMZ]+Z\"/>")).match(html).hasMatch());
            continue;
        }
        QCOMPARE(urls.size(), 1);
        // The address is relative to the page that holds it and percent-encoded, so it is decoded
        // and resolved from that page's folder. canonicalFilePath is empty when no such file
        // exists.
        const QString fontPath = QFileInfo(QFileInfo(pagePath).dir(), QUrl::fromPercentEncoding(urls.first().toUtf8()))
                                     .canonicalFilePath();
        QVERIFY2(!fontPath.isEmpty(), qPrintable(urls.first()));
        // Both sides are canonical, because the temporary folder may itself be reached through a
        // symbolic link.
        QCOMPARE(QFileInfo(fontPath).dir().canonicalPath(), QFileInfo(folder).canonicalFilePath());
        QFile font(fontPath);
        QVERIFY(font.open(QIODevice::ReadOnly));
        const DecodedFont decoded = decodeWoff2(font.readAll());
        QCOMPARE(decoded.family, family);
        // Compared as whole code points, since a UTF-16 unit can be half of a character.
        for (const uint c : text.toUcs4())
            QVERIFY2(decoded.characters.contains(c), qPrintable(QString::number(c, 16)));
        // What browsers run every web font through takes it.
        const QString sanitizer = QStandardPaths::findExecutable(QStringLiteral("ots-sanitize"));
        // An optional check, left out where the tool is not installed. waitForFinished also
        // returns false if the program could not start.
        if (!sanitizer.isEmpty()) {
            QProcess ots;
            ots.start(sanitizer, {fontPath, QStringLiteral("/dev/null")});
            QVERIFY(ots.waitForFinished(-1));
            QVERIFY2(ots.exitCode() == 0, ots.readAllStandardError().constData());
        }
        QVERIFY(html.contains(QStringLiteral("font-family: 'typeshelf-face-1', 'Sample Face';")));
    }
}

void RenderersTest::htmlReportsNeverShareFiles()
{
    // Page 2 of "week1.html" once was "week12.html", another report's first page.
    Report report;
    QStringList names;
    // Alternates a Type 1 face with a TrueType one, so the pages hold both outlines and web fonts.
    for (int i = 0; i < 14; ++i)
        names.append(i % 2 ? QStringLiteral("DejaVu Sans") : QStringLiteral("Nimbus Sans"));
    const ReportDocument doc = report.generate(names);
    QVERIFY(doc.pages.size() >= 3);
    QTemporaryDir dir;
    const QString week12 = dir.filePath(QStringLiteral("week12.html"));
    const QString week1 = dir.filePath(QStringLiteral("week1.html"));
    QCOMPARE(whyNot(report.html.render(doc, week12)), QString());
    // A snapshot of the first report's bytes, to be compared after the second one is written into
    // the same folder.
    const QMap<QString, QByteArray> before = filesUnder(dir.path());
    QVERIFY(before.contains(QStringLiteral("week12.html_files/page2.html")));

    QCOMPARE(whyNot(report.html.render(doc, week1)), QString());
    const QMap<QString, QByteArray> after = filesUnder(dir.path());
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));
    for (int page = 1; page <= doc.pages.size(); ++page)
        QVERIFY(after.contains(QDir(dir.path()).relativeFilePath(TRvRenderHTML::pageFileName(week1, page))));
    // Both reports come from one document and so have equally many files. Exactly twice the count
    // means that none is shared and none is left over.
    QCOMPARE(after.size(), 2 * before.size());
    QVERIFY(after.value(QStringLiteral("week1.html")).contains("href=\"week1.html_files/page2.html\""));

    // A file of the folder's name is not the report's: refused, and nothing is written.
    const QString other = dir.filePath(QStringLiteral("week2.html"));
    QFile blocker(TRvRenderHTML::filesFolder(other));
    // An ordinary file now occupies the path where the report's folder would have to be created.
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    const QString failed = whyNot(report.html.render(doc, other));
    QVERIFY2(failed.contains(QStringLiteral("week2.html_files")), qPrintable(failed));
    QVERIFY(!QFile::exists(other));
    // The one extra file is the blocker itself.
    QCOMPARE(filesUnder(dir.path()).size(), after.size() + 1);
}

void RenderersTest::htmlRightToLeftLinesReadFromTheRight()
{
    // Without its direction a browser puts an Arabic sentence's closing full stop at its start;
    // lines of left-to-right text keep today's markup.
    Report report;
    ReportDocument doc;
    doc.title = QStringLiteral("Directions");
    DrawnText arabic;
    arabic.text = QStringLiteral("\u0646\u0635 \u062D\u0643\u064A\u0645.");
    arabic.face = arabic.family = QStringLiteral("Sample Face");
    arabic.size = 12;
    arabic.x = 0.5;
    arabic.baseline = 1.5;
    DrawnText latin = arabic;
    // Starts with a digit and a full stop, which have no strong direction. The first letter is
    // Latin, so the line counts as left-to-right although Arabic follows.
    latin.text = QStringLiteral("1. Latin first, \u0646\u0635 after");
    latin.baseline = 2;
    doc.pages = {ReportPage{{arabic, latin}}};
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("directions.html"));
    QCOMPARE(whyNot(report.html.render(doc, path)), QString());
    const QString html = readAll(path);
    // Finds the text, goes back to the nearest "<div" before it and returns the markup from there
    // up to the text. A missing text gives an empty string, which fails both startsWith checks.
    const auto lineOf = [&html](const QString &text) {
        const int end = html.indexOf(text.toHtmlEscaped() + QStringLiteral("</div>"));
        return end < 0 ? QString() : html.mid(html.lastIndexOf(QStringLiteral("<div"), end), end - html.lastIndexOf(QStringLiteral("<div"), end));
    };
    QVERIFY2(lineOf(arabic.text).startsWith(QStringLiteral("<div dir=\"rtl\" style=")), qPrintable(html));
    QVERIFY2(lineOf(latin.text).startsWith(QStringLiteral("<div style=")), qPrintable(html));
}

void RenderersTest::imageShowsTheDrawnTexts()
{
    Report report;
    const ReportDocument doc = report.generate({"DejaVu Sans"});
    const double dpi = 60;
    const QImage image = renderPageImage(doc, 0, dpi);
    // 11 x 60 is 660 and 8.5 x 60 is 510.
    QCOMPARE(image.size(), QSize(660, 510));
    // Counts pixels darker than middle grey in a box given in inches. The right and bottom edges
    // are excluded: at 60 dpi, 4.0 to 7.0 covers columns 240 to 419. The box has to lie within the
    // image.
    auto darkPixels = [&](double left, double top, double right, double bottom) {
        int dark = 0;
        for (int y = int(top * dpi); y < int(bottom * dpi); ++y)
            for (int x = int(left * dpi); x < int(right * dpi); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    ++dark;
        return dark;
    };
    const QList<DrawnText> &texts = doc.pages[0].texts;
    // These positions rely on the order of recording: the title comes first and the page number
    // last, with the first sample line at index 2.
    const double titleY = texts.first().baseline;
    const double footerY = texts.last().baseline;
    QVERIFY(darkPixels(4.0, titleY - 0.15, 7.0, titleY + 0.02) > 50);          // the title, centred
    QVERIFY(darkPixels(0.5, titleY - 0.15, 3.9, titleY + 0.05) == 0);          // nothing left of it
    QVERIFY(darkPixels(5.0, footerY - 0.12, 6.0, footerY + 0.02) > 20);        // "Page 1"
    QVERIFY(darkPixels(0.5, texts[2].baseline - 0.15, 2.0, texts[2].baseline) > 50);   // first sample line
    // One font's block ends well above this area, so any dark pixel here is stray drawing.
    QVERIFY(darkPixels(6.0, 3.0, 10.5, 7.5) == 0);
}

// An empty document is also what generate() returns on failure, so refusing it keeps a failed
// report from becoming a file. Both renderers go through the base class and can share the path, as
// neither may write to it.
void RenderersTest::documentWithoutPagesIsRefused()
{
    Report report;
    QTemporaryDir dir;
    for (TRvRenderer *renderer : std::initializer_list<TRvRenderer *>{&report.pdf, &report.html}) {
        const QString path = dir.filePath(QStringLiteral("empty"));
        const QString failed = whyNot(renderer->render(ReportDocument(), path));
        QVERIFY2(failed.contains(path), qPrintable(failed));
        QVERIFY(!QFile::exists(path));
    }
}

// Drawing text into a QImage needs a QGuiApplication, which the guiless main would not create.
QTEST_MAIN(RenderersTest)
#include "tst_renderers.moc"
