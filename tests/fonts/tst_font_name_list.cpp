// The name list's ordering and duplicate rule, and the screen and printer list filling,
// on fakes: no fonts, no printers, no display.
#include "Catalogue.h"
#include "Failure.h"
#include "Fakes.h"
#include "FontNameList.h"

#include <QLocale>
#include <QTest>

class TestFontNameList : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The list follows the user's locale; tests fix one so results do not depend on
        // LC_ALL (CTest runs them under C.UTF-8, where collation is by character code).
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    }

    void ordering_data()
    {
        QTest::addColumn<QStringList>("added");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("case variants are one name, the first spelling stays")
            << QStringList{"arial", "Arial", "ARIAL"} << QStringList{"arial"};
        QTest::newRow("a small first letter sorts among its capitals")
            << QStringList{"Courier", "bookman", "Arial", "Times", "Book Antiqua"}
            << QStringList{"Arial", "Book Antiqua", "bookman", "Courier", "Times"};
        // Letters are compared first and accents only break ties: "Éclair" follows "Eclair" but
        // comes before "Ecole", because l sorts before o.
        QTest::newRow("accented letters sort with their base letter, not after z")
            << QStringList{"Zapf", "Éclair", "Ecole", "Eclair"}
            << QStringList{"Eclair", "Éclair", "Ecole", "Zapf"};
        QTest::newRow("an accent is a difference, not a duplicate")
            << QStringList{"Éclair", "eclair"} << QStringList{"eclair", "Éclair"};
        // "Font 10" comes before "Font 2" because the character 1 sorts before 2; the digits are
        // not read as a number.
        QTest::newRow("digits compare as text")
            << QStringList{"Font 2", "Font 10", "Font 1"}
            << QStringList{"Font 1", "Font 10", "Font 2"};
        QTest::newRow("non-Latin scripts after Latin")
            << QStringList{"ノート", "Noto Sans", "Ελληνικά", "Arial", "Кириллица"}
            << QStringList{"Arial", "Noto Sans", "Ελληνικά", "Кириллица", "ノート"};
        // Four spellings become two entries: "αλφα" is dropped as a case variant of "ΑΛΦΑ", and
        // "Άλφα" as one of "άλφα". The accent keeps the two pairs apart.
        QTest::newRow("Greek letters ignore case too")
            << QStringList{"ΑΛΦΑ", "άλφα", "Άλφα", "αλφα"} << QStringList{"ΑΛΦΑ", "άλφα"};
        QTest::newRow("empty") << QStringList{} << QStringList{};
    }

    void ordering()
    {
        QFETCH(QStringList, added);
        QFETCH(QStringList, expected);
        FontNameList list;
        for (const QString &name : added)
            list.add(name);
        QCOMPARE(list.names(), expected);
        QCOMPARE(list.count(), expected.size());
        // Added all at once, by collation keys: the same list, the equal names counted.
        FontNameList bulk;
        QCOMPARE(bulk.addAll(added), int(added.size() - expected.size()));
        QCOMPARE(bulk.names(), expected);
    }

    // Names added to a filled list: the present spelling stays, the new ones fall in place.
    void addAllKeepsThePresentSpelling()
    {
        FontNameList list;
        list.add("Courier");
        list.add("arial");
        QCOMPARE(list.addAll({"Times", "ARIAL", "Book", "times"}), 2);
        QCOMPARE(list.names(), (QStringList{"arial", "Book", "Courier", "Times"}));
    }

    // Under LC_ALL=C (and C.UTF-8, as CTest runs it) the list still sorts as people read,
    // by the language-neutral collation: accented names beside their base letters.
    void cLocaleSortsByTheRootCollation()
    {
        const QByteArray before = qgetenv("LC_ALL");
        qputenv("LC_ALL", "C");
        QLocale::setDefault(QLocale::c());
        FontNameList list;
        const QStringList names{"zeta", "Zapf", "Émile", "éclair", "ångström", "ZETA", "Eclair"};
        for (const QString &name : names)
            list.add(name);
        FontNameList bulk;
        bulk.addAll(names);
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        qputenv("LC_ALL", before);
        QCOMPARE(list.names(), (QStringList{"ångström", "Eclair", "éclair", "Émile", "Zapf", "zeta"}));
        QCOMPARE(bulk.names(), list.names());   // the root collation's keys order alike
        // A copy keeps the order rule.
        FontNameList copy = list;
        QVERIFY(!copy.add("ECLAIR"));
        QVERIFY(copy.add("Ångström B"));
        QCOMPARE(copy.names().at(1), QString("Ångström B"));
    }

    void addReportsWhetherInserted()
    {
        FontNameList list;
        QVERIFY(list.add("Arial"));
        QVERIFY(!list.add("ARIAL"));
        QVERIFY(list.add("Arial Black"));
        list.clear();
        QCOMPARE(list.count(), 0);
        // Clearing also forgets which spelling came first, so "ARIAL" is now new and is stored as
        // typed.
        QVERIFY(list.add("ARIAL"));
        QCOMPARE(list.at(0), QString("ARIAL"));
    }

    void screenList_data()
    {
        QTest::addColumn<QStringList>("families");
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("Default joins the families")
            << QStringList{"Times", "Arial"} << QStringList{"Arial", "Default", "Times"};
        QTest::newRow("a family listed once per character set is one entry")
            << QStringList{"Arial", "Arial", "Arial", "Times"}
            << QStringList{"Arial", "Default", "Times"};
        // "beta" and "BETA" are not neighbours in the enumeration, so both reach the sort;
        // the stable sort keeps the one enumerated first.
        QTest::newRow("the spelling met first in the sorted list stays")
            << QStringList{"beta", "Alpha", "BETA"} << QStringList{"Alpha", "beta", "Default"};
        // The built-in entry's spelling wins over the family's "DEFAULT", and the two count as one
        // name.
        QTest::newRow("a family called Default is the entry Default")
            << QStringList{"DEFAULT", "Zed"} << QStringList{"Default", "Zed"};
        QTest::newRow("no families") << QStringList{} << QStringList{"Default"};
    }

    void screenList()
    {
        QFETCH(QStringList, families);
        QFETCH(QStringList, expected);
        FakeFontSource fonts;
        fonts.families = families;
        FontNameList list;
        fillScreenFontList(list, fonts);
        QCOMPARE(list.names(), expected);
        // Filling the list needs names only; probing a font here would make opening the list cost
        // a probe per family.
        QCOMPARE(fonts.probeCount, 0);
    }

    void printerListIsSortedWithoutDuplicates()
    {
        FakePrinterSource printers;
        printers.names = {"Office", "Proof"};
        printers.fonts["Proof"] = {"Times", "Courier", "times", "Arial", "Courier"};
        // The system's scalable families join the resident fonts; a resident spelling stays.
        FakeFontSource fonts;
        fonts.scalable = {"DejaVu Sans", "TIMES"};
        FontNameList list;
        list.add("left over");
        QVERIFY(reloadPrinterFonts(list, printers, fonts, 1));
        QCOMPARE(list.names(), (QStringList{"Arial", "Courier", "DejaVu Sans", "Times"}));
        QCOMPARE(printers.selected, 1);

        // Every reload reads the printer again.
        printers.fonts["Proof"] = {"Zapf"};
        QVERIFY(reloadPrinterFonts(list, printers, fonts, 1));
        QCOMPARE(list.names(), (QStringList{"DejaVu Sans", "TIMES", "Zapf"}));
        QCOMPARE(printers.fontReads, 2);
    }

    void failedSelectionKeepsTheList()
    {
        FakePrinterSource printers;
        printers.names = {"Office", "Gone"};
        printers.gone = {"Gone"};
        FontNameList list;
        list.add("Earlier");
        FakeFontSource fonts;
        for (int index : {1, 2, -1}) {
            const Outcome reloaded = reloadPrinterFonts(list, printers, fonts, index);
            QVERIFY(!reloaded);
            QCOMPARE(reloaded.failure().message(), QString("Printer selected is not valid"));
            QCOMPARE(list.names(), QStringList{"Earlier"});
        }
        QCOMPARE(printers.fontReads, 0);
    }

    void failedReadLeavesTheListEmpty()
    {
        FakePrinterSource printers;
        printers.names = {"Office"};
        printers.fontsFault = "Printer went away";
        FontNameList list;
        list.add("Earlier");
        FakeFontSource fonts;
        fonts.scalable = {"DejaVu Sans"};
        const Outcome reloaded = reloadPrinterFonts(list, printers, fonts, 0);
        QVERIFY(!reloaded);
        QCOMPARE(reloaded.failure().message(), QString("Printer went away"));
        QCOMPARE(list.count(), 0);
    }
};

QTEST_GUILESS_MAIN(TestFontNameList)
#include "tst_font_name_list.moc"
