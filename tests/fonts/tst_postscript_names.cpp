// Printers' resident fonts by PostScript name: the name read as family and style, and the
// installed face that stands for it, or the fallback face, said so in the header.
#include "FontSample.h"
#include "FontconfigFontSource.h"
#include "PostScriptName.h"

#include <QFileInfo>
#include <QtTest>

#include <fontconfig/fontconfig.h>
#include <fontconfig/fcfreetype.h>

// Checks two steps a printer font name goes through: parsePostScriptName splits it into family,
// weight, slant and width, and FontconfigFontSource finds the installed face to draw it in. Each
// _data function fills a table, and Qt Test runs the function of the same name once per row. The
// parse tests use no font source; resolve builds a new one for each row, so nothing carries over
// between rows. It ends by comparing the source's character count with fontconfig's own reading of
// the same file.
class TestPostScriptNames : public QObject
{
    Q_OBJECT

private slots:
    // A value of -1 means the name says nothing on that point. A style part settles weight and
    // slant together, so "Times-Roman" expects regular and roman, while "Courier", with no hyphen,
    // leaves all three at -1.
    void parse_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("weight");
        QTest::addColumn<int>("slant");
        QTest::addColumn<int>("width");

        QTest::newRow("Times-Roman") << "Times-Roman" << "Times" << FC_WEIGHT_REGULAR << FC_SLANT_ROMAN << -1;
        QTest::newRow("Helvetica-BoldOblique") << "Helvetica-BoldOblique" << "Helvetica" << FC_WEIGHT_BOLD << FC_SLANT_OBLIQUE << -1;
        // The family is more than the text before the hyphen: the short form is written out in
        // full, with its words separated by spaces.
        QTest::newRow("NewCenturySchlbk-Italic") << "NewCenturySchlbk-Italic" << "New Century Schoolbook" << FC_WEIGHT_REGULAR << FC_SLANT_ITALIC << -1;
        QTest::newRow("ZapfChancery-MediumItalic") << "ZapfChancery-MediumItalic" << "Zapf Chancery" << FC_WEIGHT_MEDIUM << FC_SLANT_ITALIC << -1;
        // With two hyphens only the last part is the style. "Narrow" stays in the family and also
        // sets the width, the one row where width is not -1.
        QTest::newRow("Helvetica-Narrow-Bold") << "Helvetica-Narrow-Bold" << "Helvetica Narrow" << FC_WEIGHT_BOLD << FC_SLANT_ROMAN << int(FC_WIDTH_CONDENSED);
        QTest::newRow("AvantGarde-Demi") << "AvantGarde-Demi" << "Avant Garde" << FC_WEIGHT_DEMIBOLD << FC_SLANT_ROMAN << -1;
        QTest::newRow("Bookman-LightItalic") << "Bookman-LightItalic" << "Bookman" << FC_WEIGHT_LIGHT << FC_SLANT_ITALIC << -1;
        QTest::newRow("Courier") << "Courier" << "Courier" << -1 << -1 << -1;
        QTest::newRow("ZapfDingbats") << "ZapfDingbats" << "Zapf Dingbats" << -1 << -1 << -1;
    }

    void parse()
    {
        QFETCH(QString, name);
        QFETCH(QString, family);
        QFETCH(int, weight);
        QFETCH(int, slant);
        QFETCH(int, width);
        const std::optional<PostScriptName> parsed = parsePostScriptName(name);
        // A failed QVERIFY leaves the function, so the empty optional is never dereferenced below.
        QVERIFY(parsed);
        QCOMPARE(parsed->family, family);
        QCOMPARE(parsed->weight, weight);
        QCOMPARE(parsed->slant, slant);
        QCOMPARE(parsed->width, width);
    }

    void notPostScriptNames()
    {
        // A space, an empty part between two hyphens and an empty name each make the parse return
        // nothing.
        QVERIFY(!parsePostScriptName(QStringLiteral("DejaVu Sans")));
        QVERIFY(!parsePostScriptName(QStringLiteral("Times--Roman")));
        QVERIFY(!parsePostScriptName(QString()));
    }

    // Against the tests' font configuration and its stand-ins.
    void resolve_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");      // the face drawn
        QTest::addColumn<QString>("family");
        QTest::addColumn<QString>("style");
        QTest::addColumn<QString>("header");

        QTest::newRow("alias") << "Times-Roman" << "NimbusRoman-Regular.otf" << "Nimbus Roman" << ""
                               << "-- Times-Roman --";
        // The style column is filled only here, where the face is not its family's regular one.
        // The "(TrueType)" mark goes with the .ttf rows; the .otf and .t1 rows have none.
        QTest::newRow("alias, bold face") << "Helvetica-Bold" << "LiberationSans-Bold.ttf" << "Liberation Sans"
                                          << "Bold" << "-- Helvetica-Bold -- (TrueType)";
        QTest::newRow("symbol") << "Symbol" << "StandardSymbolsPS.t1" << "Standard Symbols PS" << ""
                                << "-- Symbol --";
        QTest::newRow("dingbats") << "ZapfDingbats" << "D050000L.otf" << "D050000L" << "" << "-- ZapfDingbats --";
        QTest::newRow("installed PostScript name") << "NimbusRoman-Regular" << "NimbusRoman-Regular.otf"
                                                   << "Nimbus Roman" << "" << "-- NimbusRoman-Regular --";
        // This name parses well, as parse_data shows, yet still ends in the fallback face, so the
        // header must name that face.
        QTest::newRow("nothing similar") << "ZapfChancery-MediumItalic" << "DejaVuSans.ttf" << "DejaVu Sans" << ""
            << "-- ZapfChancery-MediumItalic -- (TrueType)  [not installed: drawn in DejaVu Sans]";
        QTest::newRow("unknown family") << "No Such Font" << "DejaVuSans.ttf" << "DejaVu Sans" << ""
            << "-- No Such Font -- (TrueType)  [not installed: drawn in DejaVu Sans]";
        QTest::newRow("installed family") << "Nimbus Sans" << "NimbusSans-Regular.t1" << "Nimbus Sans" << ""
                                          << "-- Nimbus Sans --";
    }

    void resolve()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QFETCH(QString, family);
        QFETCH(QString, style);
        QFETCH(QString, header);
        FontconfigFontSource fonts;
        const FaceInfo face = fonts.faceInfo(name);
        // Only the file name is compared, so the directory the fonts are installed in does not
        // matter.
        QCOMPARE(QFileInfo(face.file).fileName(), file);
        QCOMPARE(face.qtFamily, family);
        QCOMPARE(face.qtStyle, style);
        QCOMPARE(fontHeaderText(name, fonts.probe(name)), header);
        // The coverage is the drawn face's own, as fontconfig reads the file.
        int faces = 0;
        // The face index is passed along because one font file can hold several faces, and the
        // count must come from the one resolved.
        FcPattern *read = FcFreeTypeQuery(reinterpret_cast<const FcChar8 *>(QFile::encodeName(face.file).constData()),
                                          face.index, nullptr, &faces);
        QVERIFY(read);
        FcCharSet *chars = nullptr;
        // The character set returned still belongs to the pattern, so it is counted before the
        // pattern is destroyed.
        QCOMPARE(FcPatternGetCharSet(read, FC_CHARSET, 0, &chars), FcResultMatch);
        QCOMPARE(fonts.coverage(name).characters.count(), int(FcCharSetCount(chars)));
        FcPatternDestroy(read);
    }
};

QTEST_GUILESS_MAIN(TestPostScriptNames)
#include "tst_postscript_names.moc"
