// Facet values in words: the names the chooser lists and the report's title says.
#include "FacetNames.h"

#include <QLocale>
#include <QTest>

class FacetNamesTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void queryInWords_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("words");
        QTest::newRow("languages and a kind") << "lang:pl,cs kind:serif" << "Polish, Czech; serif";
        QTest::newRow("script code and name") << "script:Hans,cyrillic" << "Simplified Han, Cyrillic";
        QTest::newRow("features") << "feature:smcp,ss03,cv12" << "Small Capitals, Stylistic Set 3, Character Variant 12";
        QTest::newRow("unregistered feature") << "feature:zzzz" << "zzzz";
        QTest::newRow("negated") << "kind:mono -lang:pl" << "monospaced; not Polish";
        QTest::newRow("axis and format") << "axis:wght format:cff" << "Weight axis; OpenType (CFF)";
        QTest::newRow("none") << "" << "";
        QTest::newRow("unreadable") << "lang:" << "";
    }
    void queryInWords()
    {
        QFETCH(QString, query);
        QFETCH(QString, words);
        QCOMPARE(facetQueryInWords(query), words);
    }
};

QTEST_GUILESS_MAIN(FacetNamesTest)
#include "tst_facet_names.moc"
