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

// The families view of the same configuration: the faces each choice keeps, as "Family: Style"
// in the order the blocks show them (a family's block holds its faces chosen, in its order).
inline QStringList allFamilyFaces()
{
    return {"DejaVu Sans: Book", "DejaVu Sans: Bold", "DejaVu Sans Mono: Book", "Liberation Serif: Regular",
            "Nimbus Sans: Regular", "OpenSymbol: Regular", "Typeshelf Small Caps: Regular",
            "Typeshelf Weights: Thin", "Typeshelf Weights: Regular", "Typeshelf Weights: Black"};
}

inline void addFamilyRows()
{
    QTest::addColumn<QString>("match");
    QTest::addColumn<QString>("where");
    QTest::addColumn<QStringList>("faces");
    QTest::newRow("every face") << "" << "" << allFamilyFaces();
    // A variable font's faces are its named instances, not the whole font once more.
    QTest::newRow("family name keeps every face") << "weights" << "" << QStringList{
        "Typeshelf Weights: Thin", "Typeshelf Weights: Regular", "Typeshelf Weights: Black"};
    QTest::newRow("words match the style") << "sans bold" << "" << QStringList{"DejaVu Sans: Bold"};
    QTest::newRow("facets keep faces") << "" << "weight:bold,black" << QStringList{
        "DejaVu Sans: Bold", "Typeshelf Weights: Black"};
    QTest::newRow("words and facets together") << "dejavu" << "weight:bold" << QStringList{"DejaVu Sans: Bold"};
    QTest::newRow("facet of one family") << "" << "kind:mono" << QStringList{"DejaVu Sans Mono: Book"};
    QTest::newRow("nothing chosen") << "bold" << "kind:serif" << QStringList{};
}

// The families of a list of "Family: Style" faces, each once, in order.
inline QStringList familiesOf(const QStringList &faces)
{
    QStringList families;
    for (const QString &face : faces) {
        const QString family = face.left(face.indexOf(QLatin1String(": ")));
        if (!families.contains(family))
            families.append(family);
    }
    return families;
}
