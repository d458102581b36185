// The find field's rule: every typed word somewhere in the name, case and accents ignored.
#include "FontFilter.h"
#include "SampleSettings.h"

#include <QtTest>

// Checks the name filter of the find field, the list positions it yields and the count text. Each
// slot ending in _data fills a table, and Qt Test then calls the slot of the same base name once
// per row, which fetches its columns by the same names and types. Names go in raw for matches()
// but already folded for matchingPositions(). No slot leaves state for another, so they can run in
// any order or alone.
class TestFontFilter : public QObject
{
    Q_OBJECT

private slots:
    void matching_data()
    {
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("shown");
        QTest::newRow("empty shows all") << "" << "DejaVu Sans" << true;
        QTest::newRow("blanks show all") << " \t " << "DejaVu Sans" << true;
        QTest::newRow("case ignored") << "dejavu" << "DejaVu Sans" << true;
        QTest::newRow("capitals typed") << "SANS" << "DejaVu Sans" << true;
        // "java" agrees with "dejavu" for j, a and v, then wants an a where the name has u. The
        // next row drops that last letter and matches.
        QTest::newRow("part of a word") << "java" << "DejaVu Sans" << false;
        QTest::newRow("inside a word") << "jav" << "DejaVu Sans" << true;
        QTest::newRow("words anywhere") << "noto mono" << "Noto Sans Mono" << true;
        QTest::newRow("words in any order") << "mono noto" << "Noto Sans Mono" << true;
        QTest::newRow("every word needed") << "noto serif" << "Noto Sans Mono" << false;
        QTest::newRow("accent in the name") << "cafe" << "Café Script" << true;
        QTest::newRow("accent typed") << "CAFÉ" << "Cafe Script" << true;
        // Typed as e plus a combining accent, named with the single character U+00E9: folding must
        // bring both forms to the same text.
        QTest::newRow("composed and decomposed") << QStringLiteral("Cafe\u0301") << QStringLiteral("Caf\u00e9") << true;
        QTest::newRow("no match") << "zzz" << "DejaVu Sans" << false;
        QTest::newRow("markup is text") << "<b>" << "Font <b> Bold" << true;
        QTest::newRow("markup does not match its content") << "<b>x</b>" << "x" << false;
        // Quotes are ordinary characters, not phrase syntax, so they must occur in the name as
        // typed.
        QTest::newRow("quotes are text") << "\"sans\"" << "DejaVu Sans" << false;
        QTest::newRow("quoted name") << "\"sans\"" << "The \"Sans\" Font" << true;
        QTest::newRow("right-to-left") << QStringLiteral("\u05e4\u05e8\u05e0\u05e7") << QStringLiteral("Noto \u05e4\u05e8\u05e0\u05e7") << true;
        QTest::newRow("hyphen typed for a space") << "dejavu-sans" << "DejaVu Sans" << true;
        QTest::newRow("underscore typed for a space") << "dejavu_sans" << "DejaVu Sans" << true;
        QTest::newRow("space typed for a hyphen") << "noto sans" << "Noto-Sans-Mono" << true;
        QTest::newRow("space typed for an underscore") << "sans mono" << "Noto_Sans_Mono" << true;
        QTest::newRow("hyphen typed for an underscore") << "sans-mono" << "noto_sans_mono" << true;
        // U+2010 is a hyphen and U+2013 an en dash; both have to act as the space between two
        // words.
        QTest::newRow("other dashes too") << QStringLiteral("dejavu\u2010sans") << QStringLiteral("DejaVu\u2013Sans") << true;
        // The dash splits the text into two needed words: "dejavu" is found, "serif" is not, so
        // the name is left out.
        QTest::newRow("hyphenated, every word needed") << "dejavu-serif" << "DejaVu Sans" << false;
        QTest::newRow("right-to-left no match") << QStringLiteral("\u05e9") << "Noto Sans" << false;
    }

    void matching()
    {
        QFETCH(QString, find);
        QFETCH(QString, name);
        QFETCH(bool, shown);
        const FontFilter filter(find);
        QCOMPARE(filter.matches(name), shown);
        // Blank text such as " \t " leaves the filter inactive, just as empty text does.
        QCOMPARE(filter.isActive(), !find.trimmed().isEmpty());
    }

    void positions()
    {
        const QStringList names{"Arial", "Noto Sans", "Noto Sans Mono", "Noto Serif"};
        QStringList folded;
        // The folded list keeps the order of the names, so a position found in it is valid for the
        // unfolded list too.
        for (const QString &n : names)
            folded << FontFilter::fold(n);
        // The inner parentheses keep the macro from splitting its arguments at the commas between
        // the braces.
        QCOMPARE(matchingPositions(folded, FontFilter(QStringLiteral("noto"))), (QList<int>{1, 2, 3}));
        QCOMPARE(matchingPositions(folded, FontFilter(QStringLiteral("sans mono"))), (QList<int>{2}));
        QCOMPARE(matchingPositions(folded, FontFilter(QStringLiteral("x"))), QList<int>{});
        // A default-built filter narrows nothing and gives back all four positions.
        QCOMPARE(matchingPositions(folded, FontFilter()), (QList<int>{0, 1, 2, 3}));
    }

    void countText_data()
    {
        QTest::addColumn<int>("shown");
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("narrowed");
        QTest::addColumn<QString>("text");
        QTest::newRow("all") << 12 << 12 << false << "12 Fonts";
        QTest::newRow("narrowed") << 3 << 12 << true << "3 of 12 Fonts";
        QTest::newRow("nothing matches") << 0 << 12 << true << "0 of 12 Fonts";
        // The flag picks the wording, not a comparison of the numbers: 12 of 12 still reads "of"
        // while a filter is on.
        QTest::newRow("everything matches") << 12 << 12 << true << "12 of 12 Fonts";
    }

    void countText()
    {
        QFETCH(int, shown);
        QFETCH(int, total);
        QFETCH(bool, narrowed);
        QFETCH(QString, text);
        QCOMPARE(fontCountText(shown, total, narrowed), text);
    }
};

QTEST_GUILESS_MAIN(TestFontFilter)
#include "tst_font_filter.moc"
