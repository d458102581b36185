// What each font's block shows: coverage from fontconfig's character sets, the three choices
// for fonts lacking the text's characters, own-script lines, and the header text with names
// isolated from the line's direction.
#include "Defaults.h"
#include "FontBlock.h"
#include "FontSample.h"
#include "FontconfigFontSource.h"

#include <QtTest>

// Follows a font's sample from its character coverage to the line and header text shown for it.
// Coverage comes from fontconfig or is built by hand, chooseFontSample() turns it, the text and
// the chosen MissingGlyphs value into a kind and a line, and headerNote() and lineText() give what
// is displayed. Header texts are checked apart from this, with made-up probe results. The two
// enums are declared as meta types because the data tables carry them as column values.
Q_DECLARE_METATYPE(MissingGlyphs)
Q_DECLARE_METATYPE(FontSample::Kind)

namespace {

const QString Dessert = QStringLiteral("Crème brûlée ẽ");
// Pango's sentences of Thai and of Mongolian (in its own letters), cut to whole words.
const QString ThaiSentence = QStringLiteral("เป็นมนุษย์สุดประเสริฐเลิศคุณค่า - กว่าบรรดาฝูงสัตว์เดรัจฉาน - จงฝ่าฟันพัฒนาวิชาการ");
const QString MongolianSentence = QStringLiteral("ᠪᠢ ᠰᠢᠯᠢ ᠢᠳᠡᠶᠦ ᠴᠢᠳᠠᠨᠠ ᠂ ᠨᠠᠳᠤᠷ ᠬᠣᠤᠷᠠᠳᠠᠢ ᠪᠢᠰᠢ");

QList<char32_t> codeRange(char32_t first, char32_t last)
{
    QList<char32_t> codes;
    for (char32_t code = first; code <= last; ++code)
        codes.append(code);
    return codes;
}

} // namespace

class TestFontSamples : public QObject
{
    Q_OBJECT

    FontconfigFontSource m_fonts;

private slots:
    void coverageFromCharacterSets()
    {
        const FaceCoverage thai = m_fonts.coverage(QStringLiteral("Noto Sans Thai UI"));
        QVERIFY(thai.known);
        QCOMPARE(thai.languageTags(), QStringList{"th"});
        QVERIFY(thai.characters.contains(U'ก'));
        QVERIFY(!thai.characters.contains(U'A'));
        const FaceCoverage symbol = m_fonts.coverage(QStringLiteral("OpenSymbol"));
        QVERIFY(symbol.known);
        // Known coverage without a language is a case of its own: there is no script to pick a
        // line from, so the sample falls back on the font's characters.
        QVERIFY(symbol.languageTags().isEmpty());
        QVERIFY(symbol.characters.count() > 100);
        QVERIFY(m_fonts.coverage(QStringLiteral("DejaVu Sans")).characters.containsAll(Dessert));
        QVERIFY(!m_fonts.coverage(QStringLiteral("Liberation Sans")).characters.containsAll(Dessert));
        // Spaces, controls and format characters need no glyph.
        QVERIFY(thai.characters.containsAll(QStringLiteral("ก \t\u200Dข")));
    }

    void samples_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("text");
        QTest::addColumn<MissingGlyphs>("missing");
        QTest::addColumn<FontSample::Kind>("kind");
        QTest::addColumn<QString>("note");

        using K = FontSample::Kind;
        const QString latin = defaultSampleText();
        const auto own = MissingGlyphs::OwnScript;
        const auto text = MissingGlyphs::Text;
        const auto hide = MissingGlyphs::Hide;
        QTest::newRow("covered, own") << "DejaVu Sans" << Dessert << own << K::Text << "";
        QTest::newRow("covered, hide") << "DejaVu Sans" << Dessert << hide << K::Text << "";
        // The note brings its own two leading spaces, so it can follow the header text directly.
        QTest::newRow("one letter lacking, own") << "Liberation Sans" << Dessert << own << K::TextLacking << "  [lacks ẽ U+1EBD]";
        // With Text chosen the sample stays of kind Text and has no note, even though a letter is
        // lacking.
        QTest::newRow("one letter lacking, text") << "Liberation Sans" << Dessert << text << K::Text << "";
        QTest::newRow("one letter lacking, hide") << "Liberation Sans" << Dessert << hide << K::Hidden << "";
        QTest::newRow("no Latin, own") << "Noto Sans Thai UI" << latin << own << K::OwnScript << "  [Thai sample]";
        QTest::newRow("no Latin, text") << "Noto Sans Thai UI" << latin << text << K::Text << "";
        QTest::newRow("no Latin, hide") << "Noto Sans Thai UI" << latin << hide << K::Hidden << "";
        QTest::newRow("Thai text in Thai") << "Noto Sans Thai UI" << "ภาษาไทย" << own << K::Text << "";
        // The font's script decides the replacement, not the script of the text: Thai text in a
        // Latin font gives a Latin line.
        QTest::newRow("Thai text in Latin") << "Liberation Sans" << "ภาษาไทย" << own << K::OwnScript << "  [Latin sample]";
        QTest::newRow("no language, own") << "OpenSymbol" << latin << own << K::OwnCharacters << "  [the font's own characters]";
        QTest::newRow("no language, text") << "OpenSymbol" << latin << text << K::Text << "";
    }

    void samples()
    {
        QFETCH(QString, font);
        QFETCH(QString, text);
        QFETCH(MissingGlyphs, missing);
        QFETCH(FontSample::Kind, kind);
        QFETCH(QString, note);

        const FaceCoverage coverage = m_fonts.coverage(font);
        const FontSample sample = chooseFontSample(coverage, text, missing);
        QCOMPARE(sample.kind, kind);
        QCOMPARE(sample.headerNote(), note);
        const QString line = sample.lineText(text);
        // A hidden sample still returns the full text from lineText(); callers have to look at the
        // kind to know that it is not shown. The checks below concern replaced text, so these rows
        // end here.
        if (kind == FontSample::Kind::Text || kind == FontSample::Kind::Hidden) {
            QCOMPARE(line, text);
            return;
        }
        // Whatever replaces the text is drawn with the font's own glyphs only.
        QVERIFY(!line.trimmed().isEmpty());
        QVERIFY2(coverage.characters.containsAll(line), qPrintable(line));
        // A replacement may not be longer than the default text.
        QVERIFY(line.size() <= defaultSampleText().size());
        // The lacking letter becomes a space, so the line ends in two: the one before the letter
        // and the one in its place. The length stays at 14 characters.
        if (kind == FontSample::Kind::TextLacking)
            QCOMPARE(line, QStringLiteral("Crème brûlée  "));
    }

    // Cased scripts come in pairs, as the default text; English gives the default's letters.
    void ownScriptLines()
    {
        const CharacterSet latin = m_fonts.coverage(QStringLiteral("DejaVu Sans")).characters;
        QString name;
        // The default text holds its letters up to the first double space, and the English line
        // must be exactly that part.
        QCOMPARE(ownScriptLine(QStringLiteral("en"), latin, &name),
                 defaultSampleText().left(defaultSampleText().indexOf(QLatin1String("  "))));
        QCOMPARE(name, QStringLiteral("Latin"));
        const QString greek = ownScriptLine(QStringLiteral("el"), latin, &name);
        QVERIFY2(greek.startsWith(QStringLiteral("Αα")) && greek.contains(QStringLiteral("Ββ Γγ")), qPrintable(greek));
        QCOMPARE(name, QStringLiteral("Greek"));
        // Thai is a known language but this face has no glyphs for it, while "zz" on the next line
        // is no language with a line at all. Both give an empty string.
        QCOMPARE(ownScriptLine(QStringLiteral("th"), latin), QString());
        QCOMPARE(ownScriptLine(QStringLiteral("zz"), latin), QString());
        // A face that covers nothing: no line, and no crash.
        QCOMPARE(ownScriptLine(QStringLiteral("en"), CharacterSet()), QString());
        // Coverage that is known but empty, with no languages, ends in the last resort, the font's
        // own characters, of which there are none.
        const FontSample empty = chooseFontSample({true, CharacterSet(), {}}, defaultSampleText(), MissingGlyphs::OwnScript);
        QCOMPARE(empty.kind, FontSample::Kind::OwnCharacters);
        QCOMPARE(empty.lineText(defaultSampleText()), QString());
    }

    // A face fontconfig gives no language of its script: the sentence of the script's language
    // only when the face is of that script and draws all of the sentence.
    void scriptSentences_data()
    {
        QTest::addColumn<QList<char32_t>>("codes");
        QTest::addColumn<QString>("sentence");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("note");   // what a text the face cannot draw gives instead

        const QList<char32_t> thai = codePoints(ThaiSentence);
        QList<char32_t> lacking = thai;
        lacking.removeAll(U'ฝ');
        const QString thaiSample = QStringLiteral("  [Thai sample]");
        QTest::newRow("the sentence's characters") << thai << ThaiSentence << "Thai" << thaiSample;
        // Without the whole sentence: the Thai letters it has, not its characters in code order.
        QTest::newRow("lacking one of them") << lacking << QString() << QString() << thaiSample;
        // Mongolian is most likely written in Cyrillic: the line is named by the face's letters.
        QTest::newRow("a script besides the language's likely one") << codePoints(MongolianSentence)
                                                                    << MongolianSentence << "Mongolian"
                                                                    << "  [Mongolian sample]";
        // Most of the face is other scripts' letters, or signs (a symbol face that carries a
        // script's letters among them): made for no one script, it shows its own characters.
        const QString own = QStringLiteral("  [the font's own characters]");
        QTest::newRow("Thai the largest of three scripts") << thai + codeRange(U'A', U'Z') + codeRange(0x410, 0x42F)
                                                           << QString() << QString() << own;
        QTest::newRow("more signs than letters") << thai + codeRange(0x2190, 0x21FF) << QString() << QString() << own;
        // English keeps its alphabet, as for a face fontconfig says covers English.
        QTest::newRow("Latin letters") << codeRange(U' ', U'~') << QString() << QString()
                                       << "  [the font's own characters]";
    }

    void scriptSentences()
    {
        QFETCH(QList<char32_t>, codes);
        QFETCH(QString, sentence);
        QFETCH(QString, name);
        QFETCH(QString, note);
        const CharacterSet characters = CharacterSet::fromCodes(codes);
        QString language;
        QCOMPARE(scriptSentence(characters, &language), sentence);
        QCOMPARE(language, name);
        const FontSample sample = chooseFontSample({true, characters, {}}, sentence.isEmpty() ? Dessert : defaultSampleText(),
                                                   MissingGlyphs::OwnScript);
        QCOMPARE(sample.headerNote(), note);
        const QString line = sample.lineText(Dessert);
        QVERIFY(!line.isEmpty());
        QVERIFY2(characters.containsAll(line), qPrintable(line));
        if (!sentence.isEmpty())
            QCOMPARE(line, sentence);
        else if (note == QLatin1String("  [Thai sample]"))
            QVERIFY2(std::all_of(line.cbegin(), line.cend(), [](QChar c) { return c == u' ' || (c >= u'\u0e00' && c <= u'\u0e7f'); }),
                     qPrintable(line));
    }

    // The language a face names itself in, against the languages it covers.
    void languageMatches_data()
    {
        QTest::addColumn<QString>("named");
        QTest::addColumn<QString>("language");
        QTest::addColumn<int>("match");
        QTest::newRow("the same tag") << "zh-tw" << "zh-tw" << 3;
        QTest::newRow("the same language and region") << "ko-kr" << "ko" << 2;
        QTest::newRow("Traditional Chinese of another region") << "zh-hk" << "zh-tw" << 1;
        QTest::newRow("Simplified against Traditional") << "zh-cn" << "zh-tw" << 0;
        QTest::newRow("Japanese against Korean") << "ja" << "ko" << 0;
    }

    void languageMatches()
    {
        QFETCH(QString, named);
        QFETCH(QString, language);
        QFETCH(int, match);
        QCOMPARE(languageMatch(named, language), match);
    }

    // The font's own characters: in code order, as many as the default text is long.
    void ownCharactersInCodeOrder()
    {
        const CharacterSet symbol = m_fonts.coverage(QStringLiteral("OpenSymbol")).characters;
        const FontSample sample = chooseFontSample(m_fonts.coverage(QStringLiteral("OpenSymbol")),
                                                   defaultSampleText(), MissingGlyphs::OwnScript);
        const QList<char32_t> codes = codePoints(sample.line);
        QCOMPARE(codes.size(), defaultSampleText().size());
        QVERIFY2(std::is_sorted(codes.begin(), codes.end()), qPrintable(sample.line + sample.headerNote()));
        QCOMPARE(codes.first(), U'!');
    }

    // An emoji face: its pictographs, not "#", "*", the digits, "©" and "®" it starts with.
    void emojiFaceShowsPictographs_data()
    {
        QTest::addColumn<QList<char32_t>>("codes");
        QTest::addColumn<QString>("line");
        // Ten signs, all with lower codes than the emoji, so plain code order would put them
        // first.
        QList<char32_t> keycaps{U'#', U'*', U'0', U'1', U'2', U'3', U'©', U'®', U'‼', U'™'};
        QList<char32_t> emoji = keycaps;
        for (char32_t c = 0x1F600; c < 0x1F60A; ++c)
            emoji.append(c);
        // Ten emoji, U+1F600 to U+1F609, follow the ten signs. Skipping the first ten entries
        // leaves just the emoji as the expected line.
        QTest::newRow("emoji face") << emoji << QString::fromUcs4(emoji.mid(keycaps.size()).constData(), 10);
        QList<char32_t> few = keycaps;
        few.append(0x1F600);
        // A single emoji does not push the signs out: all eleven characters are expected, in code
        // order.
        QTest::newRow("one emoji among signs") << few << QString::fromUcs4(few.constData(), few.size());
    }

    void emojiFaceShowsPictographs()
    {
        QFETCH(QList<char32_t>, codes);
        QFETCH(QString, line);
        const FontSample sample = chooseFontSample({true, CharacterSet::fromCodes(codes), {}}, defaultSampleText(),
                                                   MissingGlyphs::OwnScript);
        QCOMPARE(sample.kind, FontSample::Kind::OwnCharacters);
        QCOMPARE(sample.line, line);
    }

    // A language chosen among the facets is the sample's language while the text is the
    // default; a text of the user's own stands, and a face that draws none of the languages
    // keeps its default sample.
    void chosenLanguageIsTheSample_data()
    {
        QTest::addColumn<QString>("font");
        QTest::addColumn<QString>("where");
        QTest::addColumn<QString>("text");    // empty: the default
        QTest::addColumn<QString>("line");    // empty: the text as given
        QTest::addColumn<QString>("note");
        const QString greek = QStringLiteral("Θέλει αρετή και τόλμη η ελευθερία. (Ανδρέας Κάλβος)");
        QTest::newRow("Greek") << "DejaVu Sans" << "lang:el" << "" << greek << "  [Greek sample]";
        QTest::newRow("Greek with another facet") << "DejaVu Sans" << "kind:sans lang:el" << "" << greek
                                                  << "  [Greek sample]";
        QTest::newRow("a Latin language") << "DejaVu Sans" << "lang:pl" << ""
                                          << QStringLiteral("Pchnąć w tę łódź jeża lub ośm skrzyń fig.")
                                          << "  [Polish sample]";
        QTest::newRow("the first of two the face draws") << "DejaVu Sans" << "lang:el,ru" << "" << greek
                                                         << "  [Greek sample]";
        QTest::newRow("the user's own text") << "DejaVu Sans" << "lang:el" << "Hamburgefonts" << "" << "";
        QTest::newRow("a language left out") << "DejaVu Sans" << "-lang:el" << "" << "" << "";
        QTest::newRow("a face that does not draw it") << "Noto Sans Thai UI" << "lang:el" << "" << "" << "  [Thai sample]";
    }

    void chosenLanguageIsTheSample()
    {
        QFETCH(QString, font);
        QFETCH(QString, where);
        QFETCH(QString, text);
        QFETCH(QString, line);
        QFETCH(QString, note);
        SampleSettings settings;
        settings.styleChoice = 1;
        settings.where = where;
        if (!text.isEmpty())
            settings.text = text;
        const std::optional<FontBlock> block = fontBlock(font, settings, m_fonts);
        QVERIFY(block);
        QCOMPARE(block->sample.headerNote(), note);
        QCOMPARE(block->lines.size(), 1);
        if (!line.isEmpty())
            QCOMPARE(block->lines.first().text, line);
        else if (note.isEmpty())
            QCOMPARE(block->lines.first().text, settings.text);
    }

    void headers_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("trueType");
        QTest::addColumn<QString>("header");

        // U+2068 opens an isolate that takes its direction from its content, and U+2069 closes it.
        // Between them a name cannot reorder the dashes or the "(TrueType)" around it.
        const QString fsi = QString(QChar(0x2068));
        const QString pdi = QString(QChar(0x2069));
        // A plain left-to-right name gets no isolates, so the usual header has no invisible
        // characters.
        QTest::newRow("TrueType") << "Arial" << true << "-- Arial -- (TrueType)";
        QTest::newRow("not TrueType") << "Courier" << false << "-- Courier --";
        // The override stays in the name, but closing the isolate also ends its effect.
        QTest::newRow("right-to-left override")
            << QStringLiteral("evil\u202Eexe.pdf") << true
            << "-- " + fsi + QStringLiteral("evil\u202Eexe.pdf") + pdi + " -- (TrueType)";
        QTest::newRow("Hebrew name") << QStringLiteral("דוד") << false << "-- " + fsi + QStringLiteral("דוד") + pdi + " --";
        // A closing mark with no opening one would end the wrapper early and let the override
        // after it reach the rest of the line, so it is dropped.
        QTest::newRow("stray pop isolate dropped")
            << QStringLiteral("a\u2069\u202Eb") << true << "-- " + fsi + QStringLiteral("a\u202Eb") + pdi + " -- (TrueType)";
        // The name opens an isolate and never closes it. The first closing mark ends that one, the
        // second the wrapper; with one alone the wrapper would stay open.
        QTest::newRow("open isolate closed")
            << QStringLiteral("a\u2067b") << true << "-- " + fsi + QStringLiteral("a\u2067b") + pdi + pdi + " -- (TrueType)";
    }

    void headers()
    {
        QFETCH(QString, name);
        QFETCH(bool, trueType);
        QFETCH(QString, header);
        QCOMPARE(fontHeaderText(name, ProbeResult{trueType, 0, {}}), header);
    }
};

QTEST_GUILESS_MAIN(TestFontSamples)
#include "tst_font_samples.moc"
