#pragma once

// The facet queries every view of the list answers alike (the fonts of the facet configuration,
// tests/data/fonts-facets.conf.in, as the screen list names them): one table for the font
// library, the command line, the report and the window.
#include <QStringList>
#include <QTest>

inline QStringList allFacetFonts()
{
    return {"Default", "DejaVu Sans", "DejaVu Sans Mono", "Liberation Serif", "Nimbus Sans",
            "OpenSymbol", "Typeshelf Small Caps", "Typeshelf Weights"};
}

inline void addFacetQueryRows()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("names");
    const QStringList latinGreek{"Default", "DejaVu Sans", "DejaVu Sans Mono", "Liberation Serif", "Nimbus Sans"};
    QTest::newRow("none: every font") << "" << allFacetFonts();
    QTest::newRow("serif") << "kind:serif" << QStringList{"Liberation Serif"};
    QTest::newRow("sans") << "kind:sans" << QStringList{"Default", "DejaVu Sans", "DejaVu Sans Mono"};
    QTest::newRow("mono") << "kind:mono" << QStringList{"DejaVu Sans Mono"};
    QTest::newRow("display") << "kind:display" << QStringList{"Typeshelf Small Caps"};
    // A face of no language that says nothing of its design is a symbol face.
    QTest::newRow("symbol") << "kind:symbol" << QStringList{"OpenSymbol", "Typeshelf Weights"};
    QTest::newRow("unclassified Type 1") << "kind:unclassified" << QStringList{"Nimbus Sans"};
    QTest::newRow("any of two kinds") << "kind:serif,display" << QStringList{"Liberation Serif", "Typeshelf Small Caps"};
    QTest::newRow("Type 1") << "format:type1" << QStringList{"Nimbus Sans"};
    QTest::newRow("variable") << "format:variable" << QStringList{"Typeshelf Weights"};
    QTest::newRow("axis") << "axis:wght" << QStringList{"Typeshelf Weights"};
    QTest::newRow("small caps") << "feature:smcp" << QStringList{"Typeshelf Small Caps"};
    QTest::newRow("feature tags keep their case") << "feature:SMCP" << QStringList{};
    QTest::newRow("both languages") << "lang:pl,el" << latinGreek;
    QTest::newRow("language no face covers") << "lang:th" << QStringList{};
    QTest::newRow("languages and kind") << "LANG:PL,el kind:mono" << QStringList{"DejaVu Sans Mono"};
    QTest::newRow("script by name, not a kind") << "script:greek -kind:sans" << QStringList{"Liberation Serif", "Nimbus Sans"};
    QTest::newRow("not TrueType") << "-format:truetype" << QStringList{"Nimbus Sans"};
    QTest::newRow("every word holds") << "feature:smcp format:variable" << QStringList{};
}
