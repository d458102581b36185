// The listing source against the full fontconfig source, on the tests' font configurations:
// the same names, and for every name the same face and the same fontconfig pattern.
#include "Catalogue.h"
#include "FontconfigFontSource.h"
#include "FontconfigListingSource.h"

#include <QTest>

#include <fontconfig/fontconfig.h>

class TestListingSource : public QObject
{
    Q_OBJECT

private slots:
    void cleanup()
    {
        FcConfigSetCurrent(nullptr);
    }

    void agreesWithTheFullSource_data()
    {
        QTest::addColumn<QString>("configuration");
        // Families of one face each, two spellings of one family; a variable font beside its
        // named instances; families of many weights and widths, whose faces compete.
        QTest::newRow("tests' fonts") << QStringLiteral(TYPESHELF_TEST_FONTCONFIG);
        QTest::newRow("facet fonts") << QStringLiteral(TYPESHELF_FACETS_FONTCONFIG);
        QTest::newRow("URW faces") << QStringLiteral(TYPESHELF_URW_FONTCONFIG);
    }

    void agreesWithTheFullSource()
    {
        QFETCH(QString, configuration);
        FcConfig *config = FcConfigCreate();
        QVERIFY(FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8 *>(qPrintable(configuration)), FcTrue));
        QVERIFY(FcConfigBuildFonts(config));
        QVERIFY(FcConfigSetCurrent(config));
        FcConfigDestroy(config);   // the current configuration keeps its own reference

        FontconfigListingSource listing;
        FontconfigFontSource full;
        QStringList listed = listing.displayFamilies();
        QStringList expected = full.displayFamilies();
        QVERIFY(!expected.isEmpty());
        listed.sort();
        expected.sort();
        QCOMPARE(listed, expected);

        QStringList names = expected;
        for (const QString &name : expected)
            names << name.toUpper() << name.toLower();
        names << "Default" << "default" << "Typeshelf No Such Font" << "Sans Serif";
        for (const QString &name : std::as_const(names)) {
            const FaceLocation face = listing.faceLocation(name);
            const FaceLocation fullFace = full.faceLocation(name);
            QVERIFY2(face.file == fullFace.file && face.index == fullFace.index,
                     qPrintable(QStringLiteral("%1: %2 %3, not %4 %5")
                                    .arg(name, face.file).arg(face.index).arg(fullFace.file).arg(fullFace.index)));
            const FaceCoverage coverage = listing.coverage(name);
            const FaceCoverage fullCoverage = full.coverage(name);
            QVERIFY2(coverage.pattern == fullCoverage.pattern, qPrintable(name));
            QCOMPARE(coverage.known, fullCoverage.known);
            QCOMPARE(coverage.characters.count(), fullCoverage.characters.count());
            QCOMPARE(coverage.languageSet, fullCoverage.languageSet);
        }

        // The screen list: the same, unless names that collate alike met in another order.
        FontNameList quick, fromFull;
        const int passed = fillScreenFontList(quick, listing);
        QCOMPARE(fillScreenFontList(fromFull, full), passed);
        if (passed == 0)
            QCOMPARE(quick.names(), fromFull.names());
    }
};

QTEST_GUILESS_MAIN(TestListingSource)
#include "tst_listing_source.moc"
