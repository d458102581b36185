// The fontconfig/FreeType font source on the tests' own font configuration
// (tests/data/fonts.conf.in lists what it holds).
#include "Catalogue.h"
#include "FontconfigFontSource.h"

#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QTest>

// Runs the real font source against a fixed set of configured fonts and checks what it answers:
// family lists, the file behind a name, styled faces and line metrics. Expected file names show
// which face a name resolved to, whether by family, alias, PostScript name or fallback. Later
// slots hand the resulting qtFamily to Qt and check that Qt knows it and measures it alike. Most
// slots share one source whose caches fill as they run, so a check that depends on an unused
// source makes its own.
class TestFontconfigSource : public QObject
{
    Q_OBJECT

private:
    FontconfigFontSource m_fonts;

private slots:
    void displayFamiliesAreTheConfiguredOnes()
    {
        QStringList families = m_fonts.displayFamilies();
        // The enumeration order is not part of the promise. This sort goes by character code,
        // which puts "DEJAVU SANS MONO" before "DejaVu Sans".
        families.sort();
        QCOMPARE(families, (QStringList{"D050000L", "DEJAVU SANS MONO", "DejaVu Sans",
                                        "DejaVu Sans Mono", "Liberation Sans", "Liberation Serif",
                                        "Nimbus Roman", "Nimbus Sans", "Noto Sans Thai UI",
                                        "OpenSymbol", "Standard Symbols PS"}));
    }

    void screenListHoldsDefaultAndEachFamilyOnce()
    {
        FontNameList list;
        fillScreenFontList(list, m_fonts);
        QStringList names = list.names();
        // One spelling of the family listed in two letter cases; which one follows the
        // enumeration order, so only its presence is checked.
        const int mono = names.indexOf(QRegularExpression("^dejavu sans mono$",
                                                          QRegularExpression::CaseInsensitiveOption));
        QVERIFY(mono >= 0);
        // Either spelling is overwritten with one fixed form, so the whole list can be compared in
        // one go. Its place does not depend on letter case.
        names[mono] = "DejaVu Sans Mono";
        QCOMPARE(names, (QStringList{"D050000L", "Default", "DejaVu Sans", "DejaVu Sans Mono",
                                     "Liberation Sans", "Liberation Serif", "Nimbus Roman",
                                     "Nimbus Sans", "Noto Sans Thai UI", "OpenSymbol", "Standard Symbols PS"}));
    }

    void probe_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("trueType");
        QTest::addColumn<int>("charSet");
        QTest::addColumn<QString>("file");

        // Expected character sets are plain numbers: the rows for text faces have 0, those for
        // symbol or custom-encoded faces 2.
        QTest::newRow("TrueType text face") << "DejaVu Sans" << true << 0 << "DejaVuSans.ttf";
        QTest::newRow("letter case ignored") << "dEJAVU sANS" << true << 0 << "DejaVuSans.ttf";
        QTest::newRow("regular face of a family preferred")
            << "Liberation Sans" << true << 0 << "LiberationSans-Regular.ttf";
        QTest::newRow("CFF text face") << "Nimbus Roman" << false << 0 << "NimbusRoman-Regular.otf";
        QTest::newRow("Type 1 text face") << "Nimbus Sans" << false << 0 << "NimbusSans-Regular.t1";
        QTest::newRow("symbol cmap") << "OpenSymbol" << true << 2 << "opens___.ttf";
        QTest::newRow("CFF with Adobe custom encoding") << "D050000L" << false << 2 << "D050000L.otf";
        QTest::newRow("Type 1 with Adobe custom encoding")
            << "Standard Symbols PS" << false << 2 << "StandardSymbolsPS.t1";
        QTest::newRow("Default is the sans-serif face") << "Default" << true << 0 << "DejaVuSans.ttf";
        QTest::newRow("Default in any case") << "dEfAuLt" << true << 0 << "DejaVuSans.ttf";
        // No family of this name is configured, so the answer comes from the substitute an alias
        // names, not from the general fallback.
        QTest::newRow("substitute by alias") << "Arial" << true << 0 << "LiberationSans-Regular.ttf";
        QTest::newRow("unknown name measured through the fallback")
            << "No Such Font Here" << true << 0 << "DejaVuSans.ttf";
        // The name is exactly 31 characters long: 9, a space, 10, a space and 10.
        QTest::newRow("face name of 31 characters")
            << "Typeshelf Thirty-One Characters" << true << 2 << "opens___.ttf";
        // Cut after 31 characters, this becomes the name in the row above and finds the same file.
        QTest::newRow("only the first 31 characters count")
            << "Typeshelf Thirty-One Characters, and more" << true << 2 << "opens___.ttf";
        // At 37 characters this one would be cut to the name above as well. The whole name has to
        // be looked up first, or the symbol font would be returned instead of the serif face.
        QTest::newRow("a known family longer than 31 characters is itself")
            << "Typeshelf Thirty-One Characters Serif" << true << 0 << "LiberationSerif-Regular.ttf";
        // One character short is a different name, not a prefix match, so it ends at the fallback.
        QTest::newRow("30 characters are not that name")
            << "Typeshelf Thirty-One Character" << true << 0 << "DejaVuSans.ttf";
        // An empty name is no error; it resolves to the same file as an unknown one.
        QTest::newRow("empty name") << "" << true << 0 << "DejaVuSans.ttf";
        QTest::newRow("markup in a name is just text")
            << "<b>Bold</b> & \"x\"" << true << 0 << "DejaVuSans.ttf";
    }

    void probe()
    {
        QFETCH(QString, name);
        QFETCH(bool, trueType);
        QFETCH(int, charSet);
        QFETCH(QString, file);
        const FaceInfo face = m_fonts.faceInfo(name);
        // Only the file name is compared, since the directory depends on where the fonts are
        // installed.
        QCOMPARE(QFileInfo(face.file).fileName(), file);
        QCOMPARE(face.trueType, trueType);
        QCOMPARE(int(face.charSet), charSet);
        // probe() is the shorter answer to the same question and must agree with faceInfo().
        const ProbeResult probe = m_fonts.probe(name);
        QCOMPARE(probe.trueType, trueType);
        QCOMPARE(int(probe.charSet), charSet);
        // A repeated probe (now from the caches) gives the same.
        const FaceInfo again = m_fonts.faceInfo(name);
        QCOMPARE(again.file, face.file);
        QCOMPARE(again.charSet, face.charSet);
    }

    // The views draw with qtFamily; a family Qt does not know costs it a slow fallback.
    void styledFace_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<QString>("file");
        QTest::addColumn<bool>("syntheticBold");
        QTest::addColumn<bool>("syntheticItalic");

        QTest::newRow("regular") << "Liberation Sans" << false << false
                                 << "LiberationSans-Regular.ttf" << false << false;
        QTest::newRow("real bold") << "Liberation Sans" << true << false
                                   << "LiberationSans-Bold.ttf" << false << false;
        QTest::newRow("real bold italic") << "Liberation Sans" << true << true
                                          << "LiberationSans-BoldItalic.ttf" << false << false;
        QTest::newRow("real italic") << "Liberation Sans" << false << true
                                     << "LiberationSans-Italic.ttf" << false << false;
        // The two styles are settled separately: a real bold file is used, and only the missing
        // italic is made by slanting.
        QTest::newRow("bold face, no italic one") << "DejaVu Sans" << true << true
                                                  << "DejaVuSans-Bold.ttf" << false << true;
        QTest::newRow("no italic face: slanted") << "DejaVu Sans" << false << true
                                                 << "DejaVuSans.ttf" << false << true;
        // With no bold file to turn to, the regular face is kept and marked for emboldening.
        QTest::newRow("one face only: emboldened") << "Nimbus Sans" << true << false
                                                   << "NimbusSans-Regular.t1" << true << false;
        QTest::newRow("substitute's own bold") << "Arial" << true << false
                                               << "LiberationSans-Bold.ttf" << false << false;
        QTest::newRow("unknown name: fallback's bold") << "No Such Font Here" << true << false
                                                       << "DejaVuSans-Bold.ttf" << false << false;
        QTest::newRow("Default slanted") << "Default" << false << true
                                         << "DejaVuSans.ttf" << false << true;
        // The named face is bold already; emboldening it again would make it too heavy.
        QTest::newRow("bold face by its PostScript name: not bolder")
            << "LiberationSans-Bold" << true << false << "LiberationSans-Bold.ttf" << false << false;
        QTest::newRow("bold face by its PostScript name: its italic")
            << "LiberationSans-Bold" << true << true << "LiberationSans-BoldItalic.ttf" << false << false;
        // The italic of the named face counts as asked for, so adding bold leads to the bold
        // italic file and not to the upright bold.
        QTest::newRow("italic face by its PostScript name: its bold")
            << "LiberationSans-Italic" << true << false << "LiberationSans-BoldItalic.ttf" << false << false;
        QTest::newRow("bold face without an italic one: slanted only")
            << "DejaVuSans-Bold" << true << true << "DejaVuSans-Bold.ttf" << false << true;
        // A name that stands for one particular face has no siblings to switch to, so its bold is
        // made from that same file.
        QTest::newRow("further name of a face keeps that face")
            << "Typeshelf Thirty-One Characters Serif" << true << false
            << "LiberationSerif-Regular.ttf" << true << false;
    }

    void styledFace()
    {
        QFETCH(QString, name);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(QString, file);
        QFETCH(bool, syntheticBold);
        QFETCH(bool, syntheticItalic);
        // The braces fill the style in the order bold, italic; swapping them would still compile.
        const StyledFace face = m_fonts.styledFace(name, {bold, italic});
        QCOMPARE(QFileInfo(face.file).fileName(), file);
        QCOMPARE(face.syntheticBold, syntheticBold);
        QCOMPARE(face.syntheticItalic, syntheticItalic);
        QCOMPARE(m_fonts.styledFace(name, {bold, italic}), face);   // cached answer is the same
    }

    void qtKnowsEveryFamilyHandedOut()
    {
        const QStringList known = QFontDatabase::families();
        QStringList names = m_fonts.displayFamilies();
        // None of these is in the list of display families: they reach a face by the default
        // entry, an alias, the fallback and the 31-character name. The family handed out for them
        // must be known to Qt too.
        names << "Default" << "Arial" << "No Such Font Here" << "Typeshelf Thirty-One Characters";
        for (const QString &name : names) {
            const QString family = m_fonts.faceInfo(name).qtFamily;
            // Letter case is ignored because the configuration lists one family in two spellings,
            // and Qt may keep either.
            QVERIFY2(known.contains(family, Qt::CaseInsensitive),
                     qPrintable(name + " -> " + family));
        }
    }

    // The window's controls ask for their family before any list is read: the answer is the
    // family the full resolution draws with.
    void familyForControlsWithoutTheIndex_data()
    {
        QTest::addColumn<QString>("name");
        // Mixes names that are configured, substituted and unknown, since the quick answer could
        // differ from the full one in any of these cases.
        for (const char *name : {"MS Sans Serif", "Sans Serif", "Default", "Arial", "DejaVu Sans", "No Such Font Here"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void familyForControlsWithoutTheIndex()
    {
        QFETCH(QString, name);
        // Must be a new source: the shared one may have read its fonts in an earlier slot, and the
        // quick path would then go untested.
        FontconfigFontSource fresh;
        const QString quick = fresh.qtFamilyFor(name);
        // A second source, so the full resolution cannot reuse anything the quick answer left
        // behind.
        FontconfigFontSource full;
        QCOMPARE(quick, full.faceInfo(name).qtFamily);
        QVERIFY2(QFontDatabase::families().contains(quick, Qt::CaseInsensitive), qPrintable(quick));
        // faceInfo() has done the full resolution in this source, so the same question now takes
        // the other path and must end at the same family.
        QCOMPARE(full.qtFamilyFor(name), quick);   // and from the index once it is there
    }

    void metricsAreQtsOwn_data()
    {
        QTest::addColumn<QString>("name");
        // The rows cover the different places a font file can keep its line metrics, as Qt chooses
        // between them by format and flags.
        QTest::newRow("TrueType, Windows metrics") << "DejaVu Sans";
        QTest::newRow("TrueType with a line gap") << "Liberation Sans";
        QTest::newRow("TrueType, typographic metrics") << "OpenSymbol";
        QTest::newRow("CFF, Windows metrics beside a line gap") << "Nimbus Roman";
        QTest::newRow("Type 1") << "Nimbus Sans";
        QTest::newRow("Default") << "Default";
    }

    void metricsAreQtsOwn()
    {
        QFETCH(QString, name);
        const FaceInfo face = m_fonts.faceInfo(name);
        QFont font(face.qtFamily);
        // Large, so Qt's rounding to whole pixels stays below the tolerance.
        font.setPixelSize(1000);
        const QFontMetricsF metrics(font);
        // Makes sure Qt really opened the family asked for; otherwise the comparisons below would
        // measure a fallback font.
        QCOMPARE(QFontInfo(font).family().toCaseFolded(), face.qtFamily.toCaseFolded());
        const double tolerance = 0.0015;
        // Qt answers in pixels and the source in fractions of the em, so dividing by the pixel
        // size brings both to one scale: 928 pixels would be 0.928.
        QVERIFY2(qAbs(metrics.ascent() / 1000 - face.ascent) < tolerance,
                 qPrintable(QString::number(metrics.ascent()) + " vs " + QString::number(face.ascent)));
        QVERIFY2(qAbs(metrics.descent() / 1000 - face.descent) < tolerance,
                 qPrintable(QString::number(metrics.descent()) + " vs " + QString::number(face.descent)));
        // What Qt calls leading is the extra space between lines, which the source reports as
        // lineGap.
        QVERIFY2(qAbs(metrics.leading() / 1000 - face.lineGap) < tolerance,
                 qPrintable(QString::number(metrics.leading()) + " vs " + QString::number(face.lineGap)));
    }
};

// Qt's font database and metrics need a GUI application object, so the variant without one, which
// is enough for tests that draw on no Qt fonts, will not do here.
QTEST_MAIN(TestFontconfigSource)
#include "tst_fontconfig_source.moc"
