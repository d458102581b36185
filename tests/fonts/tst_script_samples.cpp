// Own-script samples over real faces: the text each face's block shows (a sentence of its
// language), that HarfBuzz shapes it as the script needs, that every glyph is the face's own, and
// that a face which draws the text adds a line in its own script only when asked for.
#include "Defaults.h"
#include "FontBlock.h"
#include "FontconfigFontSource.h"
#include "TextShaper.h"

#include <QtTest>

#include <hb.h>

namespace {

const QString Arabic = QStringLiteral("نص حكيم له سر قاطع وذو شأن عظيم مكتوب على ثوب أخضر ومغلف بجلد أزرق.");
const QString Thai = QStringLiteral("เป็นมนุษย์สุดประเสริฐเลิศคุณค่า - กว่าบรรดาฝูงสัตว์เดรัจฉาน - จงฝ่าฟันพัฒนาวิชาการ");
const QString Hindi = QStringLiteral("नहीं नजर किसी की बुरी नहीं किसी का मुँह काला जो करे सो उपर वाला");
const QString Japanese = QStringLiteral("いろはにほへと ちりぬるを 色は匂へど 散りぬるを");
const QString Korean = QStringLiteral("다람쥐 헌 쳇바퀴에 타고파");
const QString SimplifiedChinese = QStringLiteral("我能吞下玻璃而不伤身体。");
const QString TraditionalChinese = QStringLiteral("我能吞下玻璃而不傷身體。");

// What shaping must have done to a line.
enum class Shaping
{
    None,        // nothing asked (Latin, CJK, pictographs)
    Joined,      // Arabic: most letters drawn in a joining form, not their isolated glyph
    Marks,       // Thai: every vowel and tone mark kept, over its base, without a dotted circle
    Reordered,   // Devanagari: glyphs not in the characters' order (a vowel sign before its consonant)
};

// The glyph the face's character map gives a character, as if it stood alone.
quint32 nominalGlyph(hb_font_t *font, char32_t code)
{
    hb_codepoint_t glyph = 0;
    hb_font_get_nominal_glyph(font, code, &glyph);
    return glyph;
}

// The glyphs HarfBuzz shapes the text into with the face alone (it also reads colour bitmap faces,
// which the outputs draw through their own painters).
QList<quint32> shapedGlyphs(const QString &file, int index, const QString &text)
{
    hb_blob_t *blob = hb_blob_create_from_file_or_fail(QFile::encodeName(file).constData());
    if (!blob)
        return {};
    hb_face_t *face = hb_face_create(blob, uint(index));
    hb_font_t *font = hb_font_create(face);
    hb_buffer_t *buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t *>(text.utf16()), int(text.size()), 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    unsigned count = 0;
    const hb_glyph_info_t *infos = hb_buffer_get_glyph_infos(buffer, &count);
    QList<quint32> glyphs;
    for (unsigned i = 0; i < count; ++i)
        glyphs.append(infos[i].codepoint);
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return glyphs;
}

} // namespace

Q_DECLARE_METATYPE(Shaping)

class TestScriptSamples : public QObject
{
    Q_OBJECT

    FontconfigFontSource m_fonts;
    FaceLibrary m_faces;

private slots:
    void ownScriptSamples_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("file");      // the face file every line is drawn from
        QTest::addColumn<bool>("scriptLine");
        QTest::addColumn<QString>("note");      // what the header adds
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Shaping>("shaping");   // of the block's last line

        const QString latin = defaultSampleText();
        for (const bool on : {false, true}) {
            const QString suffix = on ? QStringLiteral(", script line asked for") : QString();
            const auto row = [&](const char *name) -> QTestData & { return QTest::newRow(qPrintable(QLatin1String(name) + suffix)); };
            // Faces without Latin show their own script whatever the choice.
            row("Arabic face") << "Noto Sans Arabic UI" << "NotoSansArabicUI-Regular.ttf" << on
                               << "  [Arabic sample]" << QStringList{Arabic} << Shaping::Joined;
            row("Thai face") << "Noto Sans Thai UI" << "NotoSansThaiUI-Regular.ttf" << on
                             << "  [Thai sample]" << QStringList{Thai} << Shaping::Marks;
            // fontconfig lists no language of it (it lacks four rare Thai signs), yet it draws
            // the whole Thai sentence.
            row("Thai face fontconfig gives no language") << "Noto Looped Thai UI" << "NotoLoopedThaiUI-Regular.ttf"
                << on << "  [Thai sample]" << QStringList{Thai} << Shaping::Marks;
            row("Devanagari face") << "Noto Sans Devanagari UI" << "NotoSansDevanagariUI-Regular.ttf" << on
                                   << "  [Devanagari sample]" << QStringList{Hindi} << Shaping::Reordered;
            // An emoji face: its pictographs, from the watch on, not the keycap bases.
            row("emoji face") << "Noto Color Emoji" << "NotoColorEmoji.ttf" << on
                              << "  [the font's own characters]" << QStringList{} << Shaping::None;
            // Faces that draw the text: a second line only when asked for.
            row("Devanagari face with Latin") << "Lohit Devanagari" << "Lohit-Devanagari.ttf" << on
                << (on ? "  [and a Devanagari line]" : "")
                << (on ? QStringList{latin, Hindi} : QStringList{latin}) << (on ? Shaping::Reordered : Shaping::None);
            // The faces of one collection cover the same languages; each names its own in its
            // name table (Hong Kong's has no sentence of its own: another Traditional one).
            const struct
            {
                const char *tag, *font, *script;
                QString line;
            } cjk[] = {
                {"CJK face with Latin", "Noto Sans CJK JP", "Japanese", Japanese},
                {"Korean CJK face", "Noto Sans CJK KR", "Korean", Korean},
                {"Simplified Chinese CJK face", "Noto Sans CJK SC", "Simplified Han", SimplifiedChinese},
                {"Traditional Chinese CJK face", "Noto Sans CJK TC", "Traditional Han", TraditionalChinese},
                {"Hong Kong CJK face", "Noto Sans CJK HK", "Traditional Han", TraditionalChinese},
            };
            for (const auto &face : cjk) {
                row(face.tag) << face.font << "NotoSansCJK-Regular.ttc" << on
                              << (on ? QStringLiteral("  [and a %1 line]").arg(QLatin1String(face.script)) : QString())
                              << (on ? QStringList{latin, face.line} : QStringList{latin}) << Shaping::None;
            }
            // Latin with Arabic, Greek and Cyrillic besides: its own script is the text's.
            row("Latin face of many scripts") << "DejaVu Sans" << "DejaVuSans.ttf" << on << ""
                                              << QStringList{latin} << Shaping::None;
        }
        // The face's own script is the text's: nothing to add.
        QTest::newRow("Devanagari text in a Devanagari face") << "Lohit Devanagari" << "Lohit-Devanagari.ttf" << true
            << "" << QStringList{QStringLiteral("हिन्दी abc")} << Shaping::Reordered;
    }

    void ownScriptSamples()
    {
        QFETCH(QString, font);
        QFETCH(QString, file);
        QFETCH(bool, scriptLine);
        QFETCH(QString, note);
        QFETCH(QStringList, lines);
        QFETCH(Shaping, shaping);

        SampleSettings settings;
        settings.styleChoice = 1;   // Regular: one line of the text
        settings.scriptLine = scriptLine;
        if (QTest::currentDataTag() == QLatin1String("Devanagari text in a Devanagari face"))
            settings.text = lines.first();
        const std::optional<FontBlock> block = fontBlock(font, settings, m_fonts);
        QVERIFY(block);
        QCOMPARE(block->probe.fallback, QString());   // the font itself, no stand-in
        QCOMPARE(block->sample.headerNote(), note);
        QVERIFY2(block->header.text.endsWith(note), qPrintable(block->header.text));

        QStringList texts;
        for (const BlockText &line : block->lines)
            texts.append(line.text);
        if (lines.isEmpty()) {
            // The emoji face: a full line of pictographs starting with the watch (U+231A).
            QCOMPARE(texts.size(), 1);
            QVERIFY2(texts.first().startsWith(QStringLiteral("⌚⌛")), qPrintable(texts.first()));
        } else {
            QCOMPARE(texts, lines);
        }
        QCOMPARE(block->lines.last().scriptLine, lines.size() == 2);

        for (const BlockText &line : block->lines) {
            // Every line drawn from the font's own face file, every glyph a real one of it.
            QCOMPARE(QFileInfo(line.drawFace.file).fileName(), file);
            const QList<quint32> glyphs = shapedGlyphs(line.drawFace.file, line.drawFace.index, line.text);
            QVERIFY(!glyphs.isEmpty());
            QVERIFY2(!glyphs.contains(0u), qPrintable(line.text));
        }
        if (shaping == Shaping::None)
            return;

        const BlockText &last = block->lines.last();
        const std::shared_ptr<FontFace> face = m_faces.face(last.drawFace.file, last.drawFace.index);
        QVERIFY(face);
        hb_font_t *hbFont = hb_font_create(face->hbFace());
        const auto destroy = qScopeGuard([hbFont] { hb_font_destroy(hbFont); });
        const ShapedLine shaped = face->shape(last.text);
        const QList<char32_t> codes = codePoints(last.text);
        switch (shaping) {
        case Shaping::None:
            break;
        case Shaping::Joined: {
            QVERIFY(shaped.rightToLeft);
            int letters = 0, joined = 0;
            for (const ShapedGlyph &glyph : shaped.glyphs) {
                const char32_t code = last.text.at(glyph.cluster).unicode();
                if (!QChar::isLetter(code))
                    continue;
                ++letters;
                if (glyph.glyph != nominalGlyph(hbFont, code))
                    ++joined;
            }
            QVERIFY2(joined * 2 > letters, qPrintable(QStringLiteral("%1 of %2 letters joined").arg(joined).arg(letters)));
            break;
        }
        case Shaping::Marks: {
            int marks = 0;
            for (char32_t code : codes)
                marks += QChar::category(code) == QChar::Mark_NonSpacing ? 1 : 0;
            QVERIFY(marks > 10);
            int zeroWidth = 0;
            const quint32 dottedCircle = nominalGlyph(hbFont, U'\u25CC');
            for (const ShapedGlyph &glyph : shaped.glyphs) {
                QVERIFY(dottedCircle == 0 || glyph.glyph != dottedCircle);
                zeroWidth += glyph.xAdvance == 0 ? 1 : 0;
            }
            QVERIFY2(zeroWidth >= marks, qPrintable(QStringLiteral("%1 marks, %2 over a base").arg(marks).arg(zeroWidth)));
            break;
        }
        case Shaping::Reordered: {
            QList<quint32> nominal, drawn;
            for (char32_t code : codes) {
                if (!needsNoGlyph(code))
                    nominal.append(nominalGlyph(hbFont, code));
            }
            for (const ShapedGlyph &glyph : shaped.glyphs) {
                if (!needsNoGlyph(last.text.at(glyph.cluster).unicode()))
                    drawn.append(glyph.glyph);
            }
            QVERIFY(drawn != nominal);
            // The vowel sign ि stands before the consonant it follows in the text.
            const qsizetype sign = last.text.indexOf(QChar(u'ि'));
            QVERIFY(sign > 0);
            const quint32 signGlyph = nominalGlyph(hbFont, U'ि');
            const quint32 consonant = nominalGlyph(hbFont, last.text.at(sign - 1).unicode());
            const qsizetype signAt = drawn.indexOf(signGlyph);
            if (signAt >= 0)
                QVERIFY(drawn.indexOf(consonant, signAt) > signAt);
            break;
        }
        }
    }
};

QTEST_GUILESS_MAIN(TestScriptSamples)
#include "tst_script_samples.moc"
