// Every kind of face a user may have, each shown as itself: on the sheet (the block's lines drawn
// from the face's own file, every glyph a real one), in the PDF (pdftotext and mutool give each
// line back, from the face's own embedded font) and in the HTML (the line in a web font made of
// the face's own glyphs). The faces: tests/data/fonts-faces.conf.in.
#include "FontBlock.h"
#include "FontconfigFontSource.h"
#include "TextShaper.h"
#include "WebFontFile.h"

#include <QtTest>

#include <fontconfig/fontconfig.h>
#include <hb.h>

namespace {

const QString kMixedText = QStringLiteral(
    "Crème brûlée & Œuvre 日本語 한국어 Ελληνικά Русский العربية עברית हिन्दी ไทย ffi fl 😀");

QString run(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

QString unescapeHtml(QString text)
{
    return text.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"))
        .replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&#39;"), QLatin1String("'"))
        .replace(QLatin1String("&amp;"), QLatin1String("&"));
}

// The letters alone, as text extraction gives them back: blanks, direction marks and the
// punctuation a right-to-left line's extraction moves to its other end left aside.
QString squeezed(QString text)
{
    text.remove(QRegularExpression(QStringLiteral("[\\s\\p{P}\\x{200e}\\x{200f}\\x{202a}-\\x{202e}\\x{2066}-\\x{2069}]")));
    return text;
}

// The fonts of the fixture, one block each.
const QStringList kFaces{"Typeshelf Woff", "Typeshelf Woff2", "Typeshelf Bitmap", "Noto Sans CJK JP", "Noto Naskh Arabic UI",
                         "Typeshelf Versions", "Typeshelf Namesake", "Typeshelf Graphite"};

// The advances HarfBuzz gives the text's glyphs in a face, in font units; glyph 0 as -1.
QList<int> advances(hb_face_t *face, const QString &text)
{
    hb_font_t *font = hb_font_create(face);
    hb_buffer_t *buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t *>(text.utf16()), int(text.size()), 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t *infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    QList<int> out;
    for (unsigned i = 0; i < count; ++i)
        out.append(infos[i].codepoint == 0 ? -1 : positions[i].x_advance);
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    return out;
}

} // namespace

class EveryFaceTest : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    FontconfigFontSource m_fonts;
    QString m_pdfText, m_mutoolText, m_pdfFonts, m_pdfImages, m_html;

    SampleSettings settings() const
    {
        SampleSettings s;
        s.styleChoice = 1;   // Regular: one line each
        s.text = kMixedText;
        return s;
    }

private slots:
    void initTestCase();
    void shownAsItself_data();
    void shownAsItself();
    void lineStartsInsideThePage_data();
    void lineStartsInsideThePage();
    void namesResolveAsFontconfig_data();
    void namesResolveAsFontconfig();
};

void EveryFaceTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("mutool")).isEmpty())
        QSKIP("pdftotext (poppler-utils) and mutool (mupdf-tools) are needed");
    const QString names = m_dir.filePath(QStringLiteral("names.txt"));
    QFile list(names);
    QVERIFY(list.open(QIODevice::WriteOnly));
    list.write(kFaces.join(QLatin1Char('\n')).toUtf8());
    list.close();
    const QString pdf = m_dir.filePath(QStringLiteral("faces.pdf"));
    const QString html = m_dir.filePath(QStringLiteral("faces.html"));
    QProcess cli;
    cli.start(QStringLiteral(TYPESHELF_CLI), {"report", "--names-from", names, "--style", "regular", "--text", kMixedText,
                                               "--pdf", pdf, "--html", html});
    QVERIFY(cli.waitForFinished(120000));
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
    m_pdfText = run(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
    m_mutoolText = run(QStringLiteral("mutool"), {"draw", "-q", "-F", "txt", "-o", "-", pdf});
    m_pdfFonts = run(QStringLiteral("pdffonts"), {pdf});
    m_pdfImages = run(QStringLiteral("pdfimages"), {"-list", pdf});
    QFile page(html);
    QVERIFY(page.open(QIODevice::ReadOnly));
    m_html = QString::fromUtf8(page.readAll());
}

void EveryFaceTest::shownAsItself_data()
{
    QTest::addColumn<QString>("font");
    QTest::addColumn<QString>("file");   // the end of the face file's path
    QTest::addColumn<QString>("note");   // what the header adds: the mixed text is no face's whole
    QTest::newRow("WOFF") << "Typeshelf Woff" << "/TypeshelfWoff.woff" << "  [Latin sample]";
    QTest::newRow("WOFF2") << "Typeshelf Woff2" << "/TypeshelfWoff2.woff2" << "  [Latin sample]";
    // Bitmaps only: pictures of the strike nearest to 12 points on a screen (16 px) everywhere.
    QTest::newRow("OpenType bitmap face") << "Typeshelf Bitmap" << "/TypeshelfBitmap.otb"
                                          << "  [Latin sample]  [bitmap face, drawn at 16 px]";
    // Faces of another script that also carry Latin (and Russian): their own script's sentence.
    QTest::newRow("CJK face") << "Noto Sans CJK JP" << "/NotoSansCJK-Regular.ttc" << "  [Japanese sample]";
    QTest::newRow("Arabic face") << "Noto Naskh Arabic UI" << "/NotoNaskhArabicUI-Regular.ttf" << "  [Arabic sample]";
    // Two versions of one family: the newer, as fontconfig gives it; the namesake design that
    // also claims the family's name is drawn under its own name alone.
    QTest::newRow("two versions of one family") << "Typeshelf Versions" << "/versions/2/TypeshelfVersions.ttf"
                                               << "  [the font's own characters]";
    QTest::newRow("namesake") << "Typeshelf Namesake" << "/TypeshelfNamesake.ttf" << "  [the font's own characters]";
    // Shaped by Graphite rules, which few browsers follow: the HTML line is its outlines.
    QTest::newRow("Graphite face") << "Typeshelf Graphite" << "/TypeshelfGraphite.ttf" << "  [the font's own characters]";
}

void EveryFaceTest::shownAsItself()
{
    QFETCH(QString, font);
    QFETCH(QString, file);
    QFETCH(QString, note);

    // The sheet: the block's sample drawn from the face's own file, every glyph its own.
    const std::optional<FontBlock> block = fontBlock(font, settings(), m_fonts);
    QVERIFY(block);
    QVERIFY2(!block->header.text.contains(QLatin1String("cannot be drawn")), qPrintable(block->header.text));
    QCOMPARE(block->lines.size(), 1);
    const BlockText &line = block->lines.first();
    QVERIFY2(block->header.text.endsWith(note), qPrintable(block->header.text));
    QVERIFY2(line.drawFace.file.endsWith(file), qPrintable(line.drawFace.file));
    FaceLibrary faces;
    const std::shared_ptr<FontFace> face = faces.face(line.drawFace.file, line.drawFace.index);
    QVERIFY(face);
    const QList<int> own = advances(face->hbFace(), line.text);
    QVERIFY(!own.isEmpty());
    QVERIFY2(!own.contains(-1), qPrintable(line.text));

    // The PDF: header and line given back by both extractors, the line in the face's own font.
    for (const QString *text : {&m_pdfText, &m_mutoolText}) {
        const QString all = squeezed(*text);
        const qsizetype header = all.indexOf(squeezed(block->header.text));
        QVERIFY2(header >= 0, qPrintable(block->header.text + QLatin1String("\n") + *text));
        QVERIFY2(all.indexOf(squeezed(line.text), header) > header, qPrintable(line.text + QLatin1String("\n") + *text));
    }
    const QString escaped = line.text.toHtmlEscaped();
    const bool graphite = QTest::currentDataTag() == QLatin1String("Graphite face");
    if (face->isBitmapOnly() || graphite) {
        // The PDF draws a bitmap face's strike as pictures (pdfimages lists them at 8 x 16
        // pixels), the text kept over them; the HTML line is those pictures, or a Graphite face's
        // outlines, each defined on the page once, the text over them.
        if (graphite)
            QVERIFY2(m_pdfFonts.contains(QLatin1Char('+') + QString::fromLatin1(face->postScriptName())), qPrintable(m_pdfFonts));
        else
            QVERIFY2(m_pdfImages.contains(QRegularExpression(QStringLiteral("image +8 +16 "))), qPrintable(m_pdfImages));
        const QRegularExpression svg(QStringLiteral("<svg class=\"o\"[^\n]*>") + QRegularExpression::escape(escaped)
                                     + QStringLiteral("</text></svg>"));
        const QString drawn = svg.match(m_html).captured(0);
        QVERIFY2(!drawn.isEmpty(), qPrintable(escaped));
        int pictures = 0;
        for (auto it = QRegularExpression(QStringLiteral("<use href=\"#([bg][0-9-]+)\"")).globalMatch(drawn); it.hasNext(); ++pictures)
            QVERIFY(m_html.contains(QString::fromLatin1(graphite ? "<path id=\"%1\"" : "<image id=\"%1\"").arg(it.next().captured(1))));
        QVERIFY(pictures >= line.text.size() / 2);
        return;
    }
    QVERIFY2(m_pdfFonts.contains(QLatin1Char('+') + QString::fromLatin1(face->postScriptName())), qPrintable(m_pdfFonts));

    // The HTML: the line in a web font whose glyphs are the face's (the same advances).
    const QRegularExpression div(QStringLiteral("font-family: '([^']+)'[^>]*>") + QRegularExpression::escape(escaped)
                                 + QStringLiteral("</div>"));
    const QRegularExpressionMatch lineDiv = div.match(m_html);
    QVERIFY2(lineDiv.hasMatch(), qPrintable(escaped));
    const QRegularExpression rule(QStringLiteral("@font-face \\{ font-family: '") + lineDiv.captured(1)
                                  + QStringLiteral("'; src: url\\('([^']+)'\\)"));
    const QRegularExpressionMatch webFont = rule.match(m_html);
    QVERIFY(webFont.hasMatch());
    QFile woff2(m_dir.filePath(QUrl::fromPercentEncoding(webFont.captured(1).toUtf8())));
    QVERIFY2(woff2.open(QIODevice::ReadOnly), qPrintable(woff2.fileName()));
    const Result<QByteArray> sfnt = decodeWebFont(woff2.readAll());
    QVERIFY(sfnt);
    hb_blob_t *blob = hb_blob_create(sfnt->constData(), unsigned(sfnt->size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t *web = hb_face_create(blob, 0);
    hb_blob_destroy(blob);
    const QList<int> drawn = advances(web, line.text);
    hb_face_destroy(web);
    QCOMPARE(drawn, own);
}

// A line's box starts inside the page on paper and in the HTML: a right-to-left line starts at
// the right margin, and one wider than the band at the left margin (not before the paper's left
// edge), as a long left-to-right line does.
void EveryFaceTest::lineStartsInsideThePage_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("left");   // inches, where the line box starts
    const QString word = QStringLiteral("العربية");
    QTest::newRow("right-to-left, narrower than the band") << word << -1.0;
    QTest::newRow("right-to-left, wider than the band") << QStringList(40, word).join(QLatin1Char(' ')) << 0.5;
    QTest::newRow("left-to-right, wider than the band") << QString(300, QLatin1Char('x')) << 0.5;
}

void EveryFaceTest::lineStartsInsideThePage()
{
    QFETCH(QString, text);
    QFETCH(double, left);
    const QString pdf = m_dir.filePath(QStringLiteral("wide.pdf")), html = m_dir.filePath(QStringLiteral("wide.html"));
    QProcess cli;
    cli.start(QStringLiteral(TYPESHELF_CLI), {"report", "--match", "naskh", "--style", "regular", "--missing", "text",
                                               "--text", text, "--pdf", pdf, "--html", html});
    QVERIFY(cli.waitForFinished(120000));
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
    QFile page(html);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString escaped = text.toHtmlEscaped();
    const QRegularExpressionMatch div = QRegularExpression(QStringLiteral("left: (-?[0-9.]+)in;[^>]*>")
                                                           + QRegularExpression::escape(escaped)).match(QString::fromUtf8(page.readAll()));
    QVERIFY(div.hasMatch());
    const double x = div.captured(1).toDouble();
    if (left < 0)
        QVERIFY2(x > 5 && x < 10.5, qPrintable(div.captured(1)));   // ends at the right margin
    else
        QCOMPARE(x, left);
    // pdftotext's boxes of the line's words, in points: none before the paper's left edge.
    const QString boxes = run(QStringLiteral("pdftotext"), {"-bbox", pdf, QStringLiteral("-")});
    double leftmost = 1e9;
    for (auto it = QRegularExpression(QStringLiteral("<word xMin=\"(-?[0-9.]+)\" yMin=\"([0-9.]+)\"")).globalMatch(boxes); it.hasNext();) {
        const QRegularExpressionMatch word = it.next();
        if (word.captured(2).toDouble() > 70 && word.captured(2).toDouble() < 100)   // the sample line's band
            leftmost = std::min(leftmost, word.captured(1).toDouble());
    }
    QVERIFY2(leftmost >= (left < 0 ? 360 : 35.9), qPrintable(QString::number(leftmost)));
}

// Every family name the configuration lists is drawn from the face fc-match gives for it: the
// newer of two versions of one family, never the namesake design that claims the name too.
void EveryFaceTest::namesResolveAsFontconfig_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");   // what fontconfig matches
    QTest::addColumn<int>("index");
    FcConfig *config = FcInitLoadConfigAndFonts();
    FcPattern *all = FcPatternCreate();
    FcObjectSet *objects = FcObjectSetBuild(FC_FAMILY, nullptr);
    FcFontSet *listed = FcFontList(config, all, objects);
    QSet<QString> names;
    for (int i = 0; listed && i < listed->nfont; ++i) {
        FcChar8 *family = nullptr;
        for (int k = 0; FcPatternGetString(listed->fonts[i], FC_FAMILY, k, &family) == FcResultMatch; ++k)
            names.insert(QString::fromUtf8(reinterpret_cast<const char *>(family)));
    }
    QStringList sorted(names.cbegin(), names.cend());
    sorted.sort();
    QVERIFY(sorted.contains(QStringLiteral("Typeshelf Versions")));
    for (const QString &name : sorted) {
        FcPattern *pattern = FcPatternCreate();
        const QByteArray utf8 = name.toUtf8();
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8 *>(utf8.constData()));
        FcConfigSubstitute(config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern *font = FcFontMatch(config, pattern, &result);
        FcChar8 *file = nullptr;
        int index = 0;
        QVERIFY(font && FcPatternGetString(font, FC_FILE, 0, &file) == FcResultMatch);
        FcPatternGetInteger(font, FC_INDEX, 0, &index);
        QTest::newRow(qPrintable(name)) << name << QString::fromUtf8(reinterpret_cast<const char *>(file)) << index;
        FcPatternDestroy(font);
        FcPatternDestroy(pattern);
    }
    FcFontSetDestroy(listed);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(all);
    FcConfigDestroy(config);
}

void EveryFaceTest::namesResolveAsFontconfig()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(int, index);
    const FaceLocation face = m_fonts.faceLocation(name);
    QCOMPARE(face.file, file);
    QCOMPARE(face.index, index);
}

QTEST_GUILESS_MAIN(EveryFaceTest)
#include "tst_every_face.moc"
