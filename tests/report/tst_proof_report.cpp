// `typeshelf-cli report --layout proof` on a face of each kind: its pages' text, as poppler and
// mupdf extract it, holds the details, the waterfall at every size, each feature's tag and name,
// the instances of a variable face, and every character's code point under its block's name.
#include <QtTest>

#include <hb-ot.h>
#include <hb.h>
#include <unicode/uchar.h>

#include <woff2/decode.h>

#include <set>

namespace {

QString runText(const QString &program, const QStringList &args)
{
    QProcess process;
    process.start(program, args);
    if (!process.waitForFinished(120000))
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// What HarfBuzz, not the program, says of the face: its characters and its feature tags.
struct FaceFacts
{
    std::set<char32_t> characters;
    QStringList features;
    unsigned glyphs = 0, unitsPerEm = 0;
};

FaceFacts faceFacts(const QString &file, unsigned index)
{
    FaceFacts facts;
    hb_blob_t *blob = hb_blob_create_from_file(file.toLocal8Bit().constData());
    hb_face_t *face = hb_face_create(blob, index);
    hb_set_t *codes = hb_set_create();
    hb_face_collect_unicodes(face, codes);
    for (hb_codepoint_t code = HB_SET_VALUE_INVALID; hb_set_next(codes, &code);)
        facts.characters.insert(char32_t(code));
    hb_set_destroy(codes);
    for (const hb_tag_t table : {HB_OT_TAG_GSUB, HB_OT_TAG_GPOS}) {
        hb_tag_t tags[256];
        unsigned count = 256;
        hb_ot_layout_table_get_feature_tags(face, table, 0, &count, tags);
        for (unsigned i = 0; i < count; ++i) {
            char text[5] = {};
            hb_tag_to_string(tags[i], text);
            if (!facts.features.contains(QLatin1String(text)))
                facts.features << QLatin1String(text);
        }
    }
    facts.glyphs = hb_face_get_glyph_count(face);
    facts.unitsPerEm = hb_face_get_upem(face);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return facts;
}

QString blockName(char32_t code)
{
    QString name = QString::fromLatin1(
        u_getPropertyValueName(UCHAR_BLOCK, u_getIntPropertyValue(UChar32(code), UCHAR_BLOCK), U_LONG_PROPERTY_NAME));
    return name.replace(QLatin1Char('_'), QLatin1Char(' '));
}

// The code points the characters pages show, each with the name of the block heading it
// stands under (the last heading above it in the text).
QHash<char32_t, QString> codesUnderHeadings(const QString &text)
{
    static const QRegularExpression heading(QStringLiteral("^(.+)  U\\+([0-9A-F]{4,6})\u2013U\\+([0-9A-F]{4,6})  \\(\\d+\\)$"));
    static const QRegularExpression code(QStringLiteral("^[0-9A-F]{4,6}$"));
    QHash<char32_t, QString> found;
    QString block;
    uint first = 0, last = 0;
    bool characters = false;
    for (const QString &rawLine : text.split(QLatin1Char('\n'))) {
        const QString line = rawLine.trimmed();
        if (line == QLatin1String("Characters"))
            characters = true;
        if (line == QLatin1String("Glyphs reached through features"))
            characters = false;
        if (!characters)
            continue;
        // poppler's layout keeps a heading on a line of its own, a row's code points on one.
        if (const QRegularExpressionMatch m = heading.match(line); m.hasMatch()) {
            block = m.captured(1);
            first = m.captured(2).toUInt(nullptr, 16);
            last = m.captured(3).toUInt(nullptr, 16);
            continue;
        }
        for (const QString &word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
            if (!code.match(word).hasMatch())
                continue;
            const uint value = word.toUInt(nullptr, 16);
            // A code point stands only under the heading of its own block's range.
            if (value >= first && value <= last && !found.contains(char32_t(value)))
                found.insert(char32_t(value), block);
        }
    }
    return found;
}

} // namespace

class ProofReportTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void proofPages_data();
    void proofPages();
    void htmlKeepsFeatures();

private:
    QTemporaryDir m_dir;
};

void ProofReportTest::initTestCase()
{
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("mutool")).isEmpty())
        QSKIP("pdftotext (poppler-utils) and mutool (mupdf-tools) are needed");
    QVERIFY(m_dir.isValid());
}

void ProofReportTest::proofPages_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("index");
    QTest::addColumn<QStringList>("expected");   // lines or parts of lines the text holds

    QTest::newRow("Latin") << "DejaVu Serif" << "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf" << 0
                           << QStringList{"Format: TrueType", "Version: Version 2.37", "liga  Standard Ligatures",
                                          "kern  Kerning", "Covers", "en English", "Licence URL: http"};
    QTest::newRow("CJK") << "Noto Sans CJK JP" << "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc" << 0
                         << QStringList{"Format: OpenType (CFF)", "vert  Vertical Writing", "ja Japanese",
                                        "Glyphs reached through features"};
    QTest::newRow("variable") << "Typeshelf Proof" << QStringLiteral(TYPESHELF_TEST_DATA "/TypeshelfProof-VF.ttf") << 0
                              << QStringList{"Format: TrueType, variable", "ss01  Barred O", "kern  Kerning",
                                             "wght Weight: 100 to 900, default 400", "Light", "Bold",
                                             "Embedding: editable", "Designer: Typeshelf tests",
                                             "Licence URL: https://example.org/licence", "ss01 O.barred",
                                             "Covers no language"};
    QTest::newRow("symbol") << "OpenSymbol" << "/usr/share/fonts/truetype/libreoffice/opens___.ttf" << 0
                            << QStringList{"Format: TrueType", "Covers no language"};
}

void ProofReportTest::proofPages()
{
    QFETCH(QString, name);
    QFETCH(QString, file);
    QFETCH(int, index);
    QFETCH(QStringList, expected);
    if (!QFileInfo::exists(file))
        QSKIP(qPrintable(file + QStringLiteral(" is not installed")));

    // One name, exactly: --match would take the CJK collection's other faces too.
    const QString names = m_dir.filePath(name + QStringLiteral(".txt"));
    {
        QFile list(names);
        QVERIFY(list.open(QIODevice::WriteOnly));
        list.write(name.toUtf8() + '\n');
    }
    const QString pdf = m_dir.filePath(name + QStringLiteral(".pdf"));
    QProcess cli;
    cli.start(QStringLiteral(TYPESHELF_CLI), {"report", "--layout", "proof", "--pdf", pdf, "--names-from", names,
                                              "--text", "Typeshelf proofs HOT TOO"});
    QVERIFY(cli.waitForFinished(240000));
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());

    const FaceFacts facts = faceFacts(file, unsigned(index));
    QVERIFY(!facts.characters.empty());
    const QStringList texts{runText(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}),
                            runText(QStringLiteral("mutool"), {"draw", "-F", "txt", "-o", "-", pdf})};
    for (const QString &text : texts) {
        QVERIFY(text.contains(name));
        for (const QString &part : expected)
            QVERIFY2(text.contains(part), qPrintable(part));
        QVERIFY(text.contains(QStringLiteral("Units per em: %1").arg(facts.unitsPerEm)));
        QVERIFY(text.contains(QStringLiteral("Glyphs: %1").arg(facts.glyphs)));
        QVERIFY(text.contains(QStringLiteral("Embedding: ")));
        QVERIFY(text.contains(QStringLiteral("Metrics: ascender ")));
        // The waterfall: every size, each with its line.
        for (const int size : {8, 9, 10, 11, 12, 14, 18, 24, 36, 48, 72})
            QVERIFY2(text.contains(QStringLiteral("%1 pt").arg(size)), qPrintable(QString::number(size)));
        // Every feature the face has, by its tag.
        for (const QString &tag : facts.features)
            QVERIFY2(text.contains(QRegularExpression(QStringLiteral("(^|\\n)\\s*") + QRegularExpression::escape(tag)
                                                      + QStringLiteral("(  |\\s*\\n)"))),
                     qPrintable(tag));
        // Every character's code point, under its own block's heading.
        const QHash<char32_t, QString> shown = codesUnderHeadings(text);
        int missing = 0;
        for (const char32_t code : facts.characters) {
            const auto it = shown.constFind(code);
            if (it == shown.constEnd() || it.value() != blockName(code)) {
                if (++missing <= 5)
                    qWarning("U+%04X not under \"%s\"", uint(code), qPrintable(blockName(code)));
            }
        }
        QCOMPARE(missing, 0);
    }
    // The sample is drawn at each size in the face: poppler gives it back as typed (the
    // waterfall's 72-point line holds at least its first word).
    QVERIFY(texts.first().count(QStringLiteral("Typeshelf")) >= 11 || name == QLatin1String("OpenSymbol")
            || name == QLatin1String("Typeshelf Proof"));
    // The outline: the font, then its sections under it.
    const QString outline = runText(QStringLiteral("mutool"), {"show", pdf, "outline"});
    QVERIFY2(outline.contains(QLatin1Char('"') + name + QLatin1Char('"')), qPrintable(outline));
    for (const char *section : {"Details", "Waterfall", "Features", "Coverage", "Characters"})
        QVERIFY2(outline.contains(QStringLiteral("|\t\t\"%1\"").arg(QLatin1String(section))), qPrintable(outline));
}

// The HTML proof sets each feature sample's features, and its web font keeps the features they
// turn on (a subset keeps only the browsers' default ones otherwise), the glyphs they reach too.
void ProofReportTest::htmlKeepsFeatures()
{
    const QString html = m_dir.filePath(QStringLiteral("proof.html"));
    QProcess cli;
    cli.start(QStringLiteral(TYPESHELF_CLI), {"report", "--layout", "proof", "--html", html, "--match", "Typeshelf Proof",
                                              "--text", "HOT TOO"});
    QVERIFY(cli.waitForFinished(120000));
    QVERIFY2(cli.exitCode() == 0, cli.readAllStandardError().constData());
    QString pages;
    for (const QFileInfo &page : QDir(html + QStringLiteral("_files")).entryInfoList({"*.html"}) + QFileInfoList{QFileInfo(html)}) {
        QFile file(page.filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        pages += QString::fromUtf8(file.readAll());
    }
    QVERIFY(pages.contains(QStringLiteral("font-feature-settings: &quot;ss01&quot; 1;")));
    QVERIFY(pages.contains(QStringLiteral("font-feature-settings: &quot;ss01&quot; 0;")));
    QFile woff(html + QStringLiteral("_files/TypeshelfProof-VF.woff2"));
    QVERIFY(woff.open(QIODevice::ReadOnly));
    const QByteArray compressed = woff.readAll();
    const auto *data = reinterpret_cast<const uint8_t *>(compressed.constData());
    QByteArray font(qsizetype(woff2::ComputeWOFF2FinalSize(data, size_t(compressed.size()))), '\0');
    QVERIFY(woff2::ConvertWOFF2ToTTF(reinterpret_cast<uint8_t *>(font.data()), size_t(font.size()), data,
                                     size_t(compressed.size())));
    hb_blob_t *blob = hb_blob_create(font.constData(), unsigned(font.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t *face = hb_face_create(blob, 0);
    hb_font_t *hbFont = hb_font_create(face);
    // "O" shaped with ss01 on and off: the subset still turns it into another glyph.
    const auto shapedO = [&](const char *feature) {
        hb_buffer_t *buffer = hb_buffer_create();
        hb_buffer_add_utf8(buffer, "O", -1, 0, -1);
        hb_buffer_guess_segment_properties(buffer);
        hb_feature_t f;
        hb_feature_from_string(feature, -1, &f);
        hb_shape(hbFont, buffer, &f, 1);
        const hb_codepoint_t glyph = hb_buffer_get_length(buffer) == 1 ? hb_buffer_get_glyph_infos(buffer, nullptr)[0].codepoint : 0;
        hb_buffer_destroy(buffer);
        return glyph;
    };
    const hb_codepoint_t plain = shapedO("ss01=0"), barred = shapedO("ss01=1");
    hb_font_destroy(hbFont);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    QVERIFY(plain != 0 && barred != 0);
    QVERIFY(barred != plain);
}

QTEST_GUILESS_MAIN(ProofReportTest)
#include "tst_proof_report.moc"
