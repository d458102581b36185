// The sheet build: blocks, settings read at the moment of use, and the closing steps.
#include "Failure.h"
#include "Fakes.h"
#include "FontNameList.h"
#include "FontconfigFontSource.h"
#include "FontSample.h"
#include "FontSheetView.h"
#include "SampleSheet.h"

#include <QAccessible>
#include <QScrollBar>
#include <QSemaphore>
#include <QtTest>

#include <atomic>
#include <functional>

namespace {

// The window as the build sees it: settings in the shared value, writes recorded.
class FakeHost : public SheetHost
{
public:
    FontSheetView *sheet = nullptr;
    std::shared_ptr<SharedSettings> shared = std::make_shared<SharedSettings>();
    int size = 12;
    SheetColor color{false, qRgb(0, 0, 0)};
    int style = 0;
    QString text = QStringLiteral("Sample");
    MissingGlyphs missing = MissingGlyphs::OwnScript;
    QString find;

    int progressMaximum = -1;
    int progressPosition = -1;
    QStringList countTexts;
    QList<bool> cursorChanges;
    QList<int> stepsSeen;                    // the progress position at each step
    bool sheetSuspendedDuringBuild = true;
    QList<quint64> built;
    std::exception_ptr failure;

    // The controls' values into the shared settings, as the window's handlers put them.
    void publish()
    {
        SampleSettings settings;
        settings.size = size;
        settings.color = color;
        settings.styleChoice = style;
        settings.text = text;
        settings.missing = missing;
        settings.filter = find;
        shared->set(settings);
    }
    void setProgressMaximum(int maximum) override { progressMaximum = maximum; }
    void setProgressPosition(int position) override { progressPosition = position; }
    void stepProgress() override
    {
        ++progressPosition;
        stepsSeen.append(progressPosition);
        if (sheet && !sheet->isRepaintSuspended())
            sheetSuspendedDuringBuild = false;
    }
    void setCountText(const QString &t) override { countTexts.append(t); }
    void setBusyCursor(bool busy) override { cursorChanges.append(busy); }
    void sheetBuilt(quint64 build, std::exception_ptr f) override
    {
        built.append(build);
        failure = f;
    }
};

// The fonts as the build sees them: the fake's faces, each probe counted (the sheet view asks
// the fake itself for its metrics).
class BuildFonts : public FontSource
{
public:
    FakeFontSource *fonts = nullptr;
    std::atomic<int> probes = 0;   // counted on the producer's threads
    // Runs before a probe, on the producer's thread, without holding the fake's turn.
    std::function<void(const QString &)> beforeProbe;

    QStringList displayFamilies() override { return fonts->displayFamilies(); }
    FaceInfo faceInfo(const QString &name) override
    {
        if (beforeProbe)
            beforeProbe(name);
        ++probes;
        return fonts->faceInfo(name);
    }
    StyledFace styledFace(const QString &name, StyleSet style) override { return fonts->styledFace(name, style); }
    FaceCoverage coverage(const QString &name) override { return fonts->coverage(name); }
};

// The order given here is not the order on the sheet: the list sorts by name. "Latin", "Lacking",
// "Thai", "Symbols" come out as Lacking, Latin, Symbols, Thai, and the expected values in the
// tests follow that.
FontNameList namesOf(const QStringList &names)
{
    FontNameList list;
    for (const QString &n : names)
        list.add(n);
    return list;
}

// The font names of the sheet's header lines ("-- NAME -- ..."), in order.
QStringList headerNames(const QList<SheetRun> &runs)
{
    QStringList names;
    for (const SheetRun &run : runs) {
        // In "-- Alpha -- (TrueType)" the name starts at 3 and the next " --" is at 8, so 5
        // characters are taken: "Alpha". A sample text that starts with "-- " would be taken for a
        // header, so tests using this must not have one.
        if (run.text.startsWith(QLatin1String("-- ")))
            names << run.text.mid(3, run.text.indexOf(QLatin1String(" --"), 3) - 3);
    }
    return names;
}

// Builds the attributes a run is expected to have. It starts from the view's defaults, so a field
// not set here is expected to be left alone by the build.
SheetAttributes attrs(const QString &face, int size, SheetColor color, StyleSet style, quint8 charSet,
                      TextRole role = TextRole::Sample)
{
    SheetAttributes a = FontSheetView::defaultAttributes();
    a.face = face;
    a.role = role;
    a.size = size;
    // The view's default font has a fixed pixel height; text from the build is sized by its size
    // field instead, so the pixel height has to be zero for the comparison to hold.
    a.pixelSize = 0;
    a.color = color;
    a.bold = style.bold;
    a.italic = style.italic;
    a.charSet = charSet;
    return a;
}

// The fields are bold, then italic.
const StyleSet Regular{false, false};
const StyleSet Bold{true, false};
const StyleSet BoldItalic{true, true};
const StyleSet Italic{false, true};

} // namespace

// These let the types be columns of a test's data table. The macro specialises a Qt template, so
// it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(SheetColor)
Q_DECLARE_METATYPE(QList<StyleSet>)
Q_DECLARE_METATYPE(MissingGlyphs)

class TestSampleSheet : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeFontSource> fontsHeld;
    FakeFontSource &fonts() { return *fontsHeld; }
    BuildFonts buildFonts;
    FakeHost host;
    std::unique_ptr<FontSheetView> sheet;
    std::unique_ptr<SheetBuilder> builder;

    // A build with the settings as the host holds them, to its end.
    void build(const FontNameList &list)
    {
        host.publish();
        builder->start(list);
        QVERIFY(QTest::qWaitFor([&] { return !builder->isBuilding(); }, 20000));
    }

private slots:
    void init()
    {
        builder.reset();
        fontsHeld = std::make_unique<FakeFontSource>();
        buildFonts.probes = 0;
        buildFonts.beforeProbe = nullptr;
        buildFonts.fonts = fontsHeld.get();
        host = FakeHost();
        sheet = std::make_unique<FontSheetView>();
        sheet->resize(400, 300);
        sheet->setFontSource(fontsHeld.get());
        host.sheet = sheet.get();
        builder = std::make_unique<SheetBuilder>(*sheet, buildFonts, host, host.shared);
    }

    void cleanup()
    {
        builder.reset();   // its workers end before the fonts go
    }

    // The rows vary one setting at a time around style choice 1 or 0. Out-of-range sizes are
    // expected in the runs exactly as given: limiting them is left to the drawing, which block
    // checks through the line and content heights.
    void block_data()
    {
        QTest::addColumn<int>("styleChoice");
        QTest::addColumn<QString>("sample");
        QTest::addColumn<bool>("trueType");
        QTest::addColumn<int>("size");
        QTest::addColumn<SheetColor>("color");
        QTest::addColumn<QString>("header");
        QTest::addColumn<QList<StyleSet>>("variants");

        const SheetColor black{false, qRgb(0, 0, 0)};
        const SheetColor red{false, qRgb(255, 0, 0)};
        const SheetColor automatic{true, 0};
        const QString tt = QStringLiteral("-- Alpha -- (TrueType)");
        const QString plain = QStringLiteral("-- Alpha --");
        // This is both the order of the sample lines under choice 0 and the order of the choices:
        // the variant at index i is the one picked by choice i + 1.
        const QList<StyleSet> all{Regular, Bold, BoldItalic, Italic};

        QTest::newRow("all") << 0 << "Sample" << true << 12 << black << tt << all;
        QTest::newRow("regular") << 1 << "Sample" << true << 12 << black << tt << QList<StyleSet>{Regular};
        QTest::newRow("bold") << 2 << "Sample" << true << 12 << black << tt << QList<StyleSet>{Bold};
        QTest::newRow("bold italic") << 3 << "Sample" << true << 12 << black << tt << QList<StyleSet>{BoldItalic};
        QTest::newRow("italic") << 4 << "Sample" << true << 12 << black << tt << QList<StyleSet>{Italic};
        // Without variants the block is still there: a header line, a blank line and the empty
        // line after it, 3 lines in all.
        QTest::newRow("no item selected") << -1 << "Sample" << true << 12 << black << tt << QList<StyleSet>{};
        QTest::newRow("index past the items") << 5 << "Sample" << true << 12 << black << tt << QList<StyleSet>{};
        // Each variant is still expected to add a run with empty text and a line ending, so the
        // sheet has as many lines as with a visible sample.
        QTest::newRow("empty sample") << 0 << "" << true << 12 << black << tt << all;
        QTest::newRow("spaces kept") << 1 << "  two  spaces " << true << 12 << black << tt << QList<StyleSet>{Regular};
        // The header's suffix depends on the face's trueType flag alone; without it the header
        // ends after the second pair of dashes.
        QTest::newRow("not TrueType") << 1 << "Sample" << false << 12 << black << plain << QList<StyleSet>{Regular};
        QTest::newRow("72 points") << 1 << "Sample" << true << 72 << red << tt << QList<StyleSet>{Regular};
        QTest::newRow("size 0") << 1 << "Sample" << true << 0 << black << tt << QList<StyleSet>{Regular};
        QTest::newRow("negative size") << 1 << "Sample" << true << -8 << black << tt << QList<StyleSet>{Regular};
        QTest::newRow("huge size") << 1 << "Sample" << true << 1000000 << black << tt << QList<StyleSet>{Regular};
        QTest::newRow("window text colour") << 1 << "Sample" << true << 12 << automatic << tt << QList<StyleSet>{Regular};
    }

    void block()
    {
        QFETCH(int, styleChoice);
        QFETCH(QString, sample);
        QFETCH(bool, trueType);
        QFETCH(int, size);
        QFETCH(SheetColor, color);
        QFETCH(QString, header);
        QFETCH(QList<StyleSet>, variants);

        FaceInfo face;
        face.trueType = trueType;
        face.charSet = 2;
        fonts().faces.insert(QStringLiteral("Alpha"), face);
        host.style = styleChoice;
        host.text = sample;
        host.size = size;
        host.color = color;

        build(namesOf({QStringLiteral("Alpha")}));

        const SheetAttributes before = FontSheetView::defaultAttributes();
        QList<SheetRun> expected;
        SheetAttributes headerAttrs = attrs(QStringLiteral("Arial"), size, color, Regular, before.charSet, TextRole::Frame);
        expected.append({header, headerAttrs});
        const SheetAttributes font = attrs(QStringLiteral("Alpha"), size, color, Regular, 2);
        expected.append({QStringLiteral("\r\n"), font});
        SheetAttributes last = font;
        for (const StyleSet &v : variants) {
            last = attrs(QStringLiteral("Alpha"), size, color, v, 2);
            expected.append({sample, last});
            expected.append({QStringLiteral("\r\n"), last});
        }
        expected.append({QStringLiteral("\r\n"), last});
        QCOMPARE(sheet->runs(), expected);

        // Lines: the header ends in the font itself; an empty sample still makes a line.
        QCOMPARE(sheet->lineCount(), 1 + int(variants.size()) + 1 + 1);
        QCOMPARE(sheet->line(0).ending, font);
        for (int i = 0; i < variants.size(); ++i) {
            const SheetLine line = sheet->line(1 + i);
            QVERIFY(line.ended);
            QCOMPARE(line.ending.bold, variants.at(i).bold);
            QCOMPARE(line.ending.italic, variants.at(i).italic);
        }
        QString text = header + QLatin1Char('\n');
        for (qsizetype i = 0; i < variants.size(); ++i)
            text += sample + QLatin1Char('\n');
        QCOMPARE(sheet->plainText(), text + QLatin1Char('\n'));
        QCOMPARE(buildFonts.probes.load(), 1);
        QVERIFY(sheet->lineHeight(1) > 0);
        QVERIFY(sheet->contentHeight() < 100000);
    }

    // Fonts lacking the text's characters: their own script, the text anyway, or left out.
    void missingGlyphs_data()
    {
        QTest::addColumn<MissingGlyphs>("missing");
        QTest::addColumn<QStringList>("blocks");   // header and line per font shown
        QTest::addColumn<QString>("count");

        // The Thai letters from the first to the last of this range, both included. The test
        // function builds the same set for its fake font; the two must stay equal, because the
        // expected line is worked out from this one.
        QList<char32_t> thai;
        for (char32_t c = U'ก'; c <= U'ฮ'; ++c)
            thai.append(c);
        // The expected line comes from the same function the build relies on, so the comparison
        // alone would not notice a change in it. The check that follows pins down how the line
        // starts.
        const QString thaiLine = ownScriptLine(QStringLiteral("th"), CharacterSet::fromCodes(thai));
        QVERIFY(thaiLine.startsWith(QStringLiteral("กขฃ")));   // no space in the face: none between
        // A font lacking only part of the text shows the rest, with a space for what is missing:
        // "Sample" without S becomes " ample". A font with none of it shows a sample of its
        // language, or its own characters when it names no language. Those come in code order, ★
        // before ☆, although the fake lists them the other way round.
        QTest::newRow("own script") << MissingGlyphs::OwnScript
            << QStringList{"-- Lacking --  [lacks S U+0053]", " ample", "-- Latin --", "Sample",
                           "-- Symbols --  [the font's own characters]", "★☆",
                           "-- Thai --  [Thai sample]", thaiLine}
            << "4 Fonts";
        // The text is written whatever the font covers, and the headers then carry no note about
        // what is lacking.
        QTest::newRow("text anyway") << MissingGlyphs::Text
            << QStringList{"-- Lacking --", "Sample", "-- Latin --", "Sample", "-- Symbols --", "Sample",
                           "-- Thai --", "Sample"}
            << "4 Fonts";
        // Only Latin covers the whole text. The count changes its form too, telling the fonts
        // shown apart from those that can draw the text.
        QTest::newRow("hide") << MissingGlyphs::Hide << QStringList{"-- Latin --", "Sample"}
                              << "1 shown, 1 of 4 Fonts draw the text";
    }

    void missingGlyphs()
    {
        QFETCH(MissingGlyphs, missing);
        QFETCH(QStringList, blocks);
        QFETCH(QString, count);

        QList<char32_t> thai;
        for (char32_t c = U'ก'; c <= U'ฮ'; ++c)
            thai.append(c);
        fonts().coverages.insert(QStringLiteral("Latin"), {true, CharacterSet::fromCodes(codePoints("Sample")), {"en"}});
        fonts().coverages.insert(QStringLiteral("Lacking"), {true, CharacterSet::fromCodes(codePoints("ample")), {}});
        fonts().coverages.insert(QStringLiteral("Thai"), {true, CharacterSet::fromCodes(thai), {"th"}});
        fonts().coverages.insert(QStringLiteral("Symbols"), {true, CharacterSet::fromCodes({U'☆', U'★'}), {}});
        host.style = 1;
        host.missing = missing;
        build(namesOf({"Latin", "Lacking", "Thai", "Symbols"}));

        QString text;
        for (qsizetype i = 0; i < blocks.size(); i += 2)
            text += blocks.at(i) + QLatin1Char('\n') + blocks.at(i + 1) + QStringLiteral("\n\n");
        QCOMPARE(sheet->plainText(), text);
        QCOMPARE(host.countTexts.last(), count);
    }

    // With "hide" the count tells how many fonts of the whole list draw the text, and how many
    // of them the find text leaves; a sheet left empty says why.
    void hideCountsFontsDrawingTheText_data()
    {
        // The "of 4" part counts over the whole list whatever the find text is. That is why the
        // rows with "thai" and "zzz" still say 2 of 4 although they show nothing.
        QTest::addColumn<QString>("find");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QString>("emptyText");
        QTest::newRow("no find text") << "" << "Sample" << QStringList{"Latin", "Latin Two"}
                                      << "2 shown, 2 of 4 Fonts draw the text" << "";
        QTest::newRow("find text") << "two" << "Sample" << QStringList{"Latin Two"}
                                   << "1 shown, 2 of 4 Fonts draw the text" << "";
        // Thai matches the find text but cannot draw "Sample". The reason given must differ from
        // the next row's, where no name matches in the first place.
        QTest::newRow("found fonts all hidden") << "thai" << "Sample" << QStringList{}
            << "0 shown, 2 of 4 Fonts draw the text" << "No font that matches \"thai\" can draw the whole sample text.";
        QTest::newRow("nothing found") << "zzz" << "Sample" << QStringList{}
                                       << "0 shown, 2 of 4 Fonts draw the text" << "No font matches \"zzz\"";
        // Without a find text the message names none; it blames the sample text alone, which no
        // fake font here covers.
        QTest::newRow("no font draws the text") << "" << "Ω" << QStringList{}
                                                << "0 shown, 0 of 4 Fonts draw the text"
                                                << "No font can draw the whole sample text.";
    }

    void hideCountsFontsDrawingTheText()
    {
        QFETCH(QString, find);
        QFETCH(QString, text);
        QFETCH(QStringList, shown);
        QFETCH(QString, count);
        QFETCH(QString, emptyText);
        QList<char32_t> thai;
        for (char32_t c = U'ก'; c <= U'ฮ'; ++c)
            thai.append(c);
        fonts().coverages.insert(QStringLiteral("Latin"), {true, CharacterSet::fromCodes(codePoints("Sample")), {"en"}});
        fonts().coverages.insert(QStringLiteral("Latin Two"), {true, CharacterSet::fromCodes(codePoints("Sample")), {"en"}});
        fonts().coverages.insert(QStringLiteral("Lacking"), {true, CharacterSet::fromCodes(codePoints("ample")), {}});
        fonts().coverages.insert(QStringLiteral("Thai"), {true, CharacterSet::fromCodes(thai), {"th"}});
        host.style = 1;
        host.missing = MissingGlyphs::Hide;
        host.text = text;
        host.find = find;
        build(namesOf({"Latin", "Latin Two", "Lacking", "Thai"}));
        QCOMPARE(headerNames(sheet->runs()), shown);
        QCOMPARE(host.countTexts.last(), count);
        QCOMPARE(sheet->emptyText(), emptyText);
    }

    // The header keeps the character set in force before it: the previous font's.
    void headerKeepsCharacterSet()
    {
        FaceInfo symbol;
        symbol.charSet = 2;
        fonts().faces.insert(QStringLiteral("Alpha"), symbol);
        host.style = 1;
        build(namesOf({QStringLiteral("Alpha"), QStringLiteral("Beta")}));
        const QList<SheetRun> runs = sheet->runs();
        QCOMPARE(runs.size(), 2 * 5);
        QCOMPARE(runs.at(5).text, QStringLiteral("-- Beta --"));
        QCOMPARE(runs.at(5).attributes.face, QStringLiteral("Arial"));
        QCOMPARE(runs.at(5).attributes.role, TextRole::Frame);
        QCOMPARE(runs.at(5).attributes.charSet, quint8(2));
        QCOMPARE(runs.at(6).attributes.charSet, quint8(0));
    }

    // A name is text, never markup.
    void markupInNameStaysText()
    {
        // Holds tags, an entity and an unclosed element. Any step that read it as rich text would
        // change or drop some of these characters.
        const QString name = QStringLiteral("<b>Bold</b> &amp; <i>Co");
        build(namesOf({name}));
        QCOMPARE(sheet->runs().at(0).text, QStringLiteral("-- %1 --").arg(name));
        QCOMPARE(sheet->runs().at(1).attributes.face, name);
        QVERIFY(sheet->plainText().startsWith(QStringLiteral("-- %1 --\n").arg(name)));
    }

    void countAndProgress_data()
    {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<QString>("count");
        QTest::newRow("empty list") << QStringList{} << "0 Fonts";
        QTest::newRow("one font") << QStringList{"Alpha"} << "1 Fonts";
        QTest::newRow("three fonts") << QStringList{"Alpha", "Beta", "Gamma"} << "3 Fonts";
    }

    void countAndProgress()
    {
        QFETCH(QStringList, names);
        QFETCH(QString, count);
        build(namesOf(names));

        QCOMPARE(host.countTexts, (QStringList{QStringLiteral("0 Fonts"), count}));
        QCOMPARE(host.progressMaximum, int(names.size()));
        QCOMPARE(host.progressPosition, 0);
        QList<int> stepped;
        for (int i = 1; i <= names.size(); ++i)
            stepped.append(i);
        QCOMPARE(host.stepsSeen, stepped);
        QCOMPARE(host.cursorChanges, (QList<bool>{true, false}));
        QCOMPARE(buildFonts.probes.load(), int(names.size()));
        QVERIFY(host.sheetSuspendedDuringBuild);
        QVERIFY(!sheet->isRepaintSuspended());
        if (names.isEmpty())
            QCOMPARE(sheet->plainText(), QString());
    }

    void failureRunsClosingSteps_data()
    {
        QTest::addColumn<int>("failingProbe");
        QTest::addColumn<QString>("count");
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("first font") << 0 << "4 Fonts" << QStringList{};
        QTest::newRow("third font") << 2 << "4 Fonts" << QStringList{"Alpha", "Beta"};
        QTest::newRow("last font") << 3 << "4 Fonts" << QStringList{"Alpha", "Beta", "Delta"};
    }

    void failureRunsClosingSteps()
    {
        QFETCH(int, failingProbe);
        QFETCH(QString, count);
        QFETCH(QStringList, kept);
        const QStringList names{"Alpha", "Beta", "Delta", "Gamma"};   // in list order
        host.style = 1;
        // On the producer's threads; the fonts after it may be made too, but are never shown.
        const QString failing = names.at(failingProbe);
        fonts().onProbe = [failing](const QString &name) {
            if (name == failing)
                throw Failure(QStringLiteral("Cannot read the font"));
        };
        sheet->addText(QStringLiteral("old content"));
        sheet->selectAll();

        build(namesOf(names));
        QVERIFY(host.failure);
        QCOMPARE(host.built.size(), 1);
        QVERIFY_THROWS_EXCEPTION(Failure, std::rethrow_exception(host.failure));
        QCOMPARE(host.countTexts.last(), count);
        QCOMPARE(host.progressPosition, 0);
        QCOMPARE(host.cursorChanges.last(), false);
        QVERIFY(!sheet->isRepaintSuspended());
        QCOMPARE(sheet->caretPosition(), 0);
        QVERIFY(!sheet->hasSelection());
        QCOMPARE(sheet->verticalScrollBar()->value(), 0);
        const QString text = sheet->plainText();
        for (const QString &name : names) {
            const bool present = text.contains(QStringLiteral("-- %1 --").arg(name));
            QCOMPARE(present, kept.contains(name));
        }
    }

    // The find text narrows the sheet to the names holding every word; the count then tells
    // how many of the list are shown, and the progress bar counts the shown fonts only.
    void findTextNarrows_data()
    {
        // The expected names are in the sheet's sorted order, not in the order the test adds them,
        // so "Café Script" comes first.
        QTest::addColumn<QString>("find");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("count");
        QTest::newRow("no find text") << "" << QStringList{"Café Script", "Noto Sans", "Noto Sans Mono", "Noto Serif"} << "4 Fonts";
        // Both words must occur, but they need not be next to each other: "Sans" stands between
        // them here.
        QTest::newRow("several words") << "noto mono" << QStringList{"Noto Sans Mono"} << "1 of 4 Fonts";
        // A hyphen separates words just as a space does, so this looks for "sans" and "mono".
        QTest::newRow("hyphen for a space") << "sans-mono" << QStringList{"Noto Sans Mono"} << "1 of 4 Fonts";
        QTest::newRow("case and accents") << "CAFE" << QStringList{"Café Script"} << "1 of 4 Fonts";
        QTest::newRow("one word, several fonts") << "noto" << QStringList{"Noto Sans", "Noto Sans Mono", "Noto Serif"} << "3 of 4 Fonts";
        QTest::newRow("nothing matches") << "zzz" << QStringList{} << "0 of 4 Fonts";
    }

    void findTextNarrows()
    {
        QFETCH(QString, find);
        QFETCH(QStringList, shown);
        QFETCH(QString, count);
        host.style = 1;
        host.find = find;
        build(namesOf({"Noto Sans Mono", "Noto Sans", "Café Script", "Noto Serif"}));
        QCOMPARE(headerNames(sheet->runs()), shown);
        QCOMPARE(host.countTexts.last(), count);
        QCOMPARE(host.progressMaximum, int(shown.size()));
        QCOMPARE(buildFonts.probes.load(), int(shown.size()));
        if (shown.isEmpty())
            QCOMPARE(sheet->plainText(), QString());
        // The empty sheet says why; a sheet with fonts says nothing over them.
        QCOMPARE(sheet->emptyText(), shown.isEmpty() ? QStringLiteral("No font matches \"%1\"").arg(find) : QString());
    }

    // A build started while one runs replaces it: the older build's blocks never reach the
    // sheet and its closing steps do not run; the newer one ends as any build does.
    void newerBuildReplacesRunningOne()
    {
        host.style = 1;
        builder->setThreadCount(1);
        QSemaphore release;
        std::atomic<bool> waiting = false;
        buildFonts.beforeProbe = [&](const QString &name) {
            if (name == QStringLiteral("Beta")) {
                waiting = true;
                release.acquire();   // the first build stays in its second font
            }
        };
        host.publish();
        const quint64 first = builder->start(namesOf({"Alpha", "Beta", "Gamma", "Delta"}));
        QVERIFY(QTest::qWaitFor([&] { return waiting.load(); }, 10000));
        const quint64 second = builder->start(namesOf({"Omega", "Psi"}));
        QVERIFY(second > first);
        release.release();
        QVERIFY(QTest::qWaitFor([&] { return !builder->isBuilding(); }, 10000));
        QTest::qWait(50);   // anything the first build still sends arrives now
        QCOMPARE(headerNames(sheet->runs()), (QStringList{"Omega", "Psi"}));
        QCOMPARE(host.built, QList<quint64>{second});
        QCOMPARE(host.countTexts.last(), QStringLiteral("2 Fonts"));
        QCOMPARE(host.progressPosition, 0);
        QCOMPARE(host.cursorChanges.last(), false);
        QVERIFY(!sheet->isRepaintSuspended());
    }

    // The same blocks in the same order whatever the number of workers, also from the fonts
    // fontconfig lists (the tests' own configuration), which the workers read side by side.
    void sameBlocksWhateverTheWorkers_data()
    {
        QTest::addColumn<bool>("fontconfig");
        QTest::newRow("fake fonts") << false;
        QTest::newRow("fontconfig") << true;
    }

    void sameBlocksWhateverTheWorkers()
    {
        QFETCH(bool, fontconfig);
        FontconfigFontSource system;
        FontSource &source = fontconfig ? static_cast<FontSource &>(system) : buildFonts;
        QStringList names;
        if (fontconfig) {
            names = system.displayFamilies();
            names.sort();
            QVERIFY(names.size() >= 5);
            names += names;   // each font twice: the second made from what the first cached
        } else {
            for (int i = 0; i < 300; ++i)
                names.append(QStringLiteral("Font %1").arg(i, 3, 10, QLatin1Char('0')));
        }
        host.style = 0;
        host.publish();
        QList<SheetRun> runs;
        for (const int workers : {1, 8}) {
            FontSheetView view;
            view.resize(400, 300);
            view.setFontSource(&source);
            host.sheet = &view;
            SheetBuilder own(view, source, host, host.shared);
            own.setThreadCount(workers);
            own.start(namesOf(names));
            QVERIFY(QTest::qWaitFor([&] { return !own.isBuilding(); }, 60000));
            QVERIFY(view.fontBlockCount() > 0);
            if (workers == 1)
                runs = view.runs();
            else
                QCOMPARE(view.runs(), runs);
        }
        host.sheet = sheet.get();
    }

    // Settings changed while fonts are made apply to fonts still to come.
    void settingsChangedDuringBuild()
    {
        host.style = 1;
        builder->setThreadCount(1);
        const std::shared_ptr<SharedSettings> shared = host.shared;
        fonts().onProbe = [shared](const QString &name) {
            // As the window's handlers do, from the controls, while Beta is being made.
            if (name != QStringLiteral("Beta"))
                return;
            SampleSettings changed = shared->get();
            changed.size = 30;
            changed.color = {true, 0};
            changed.text = QStringLiteral("changed");
            changed.styleChoice = 0;
            shared->set(changed);
        };
        build(namesOf({"Alpha", "Beta", "Gamma"}));
        QList<int> headerSizes;
        QList<bool> headerAutomatic;
        QList<int> sampleLines;
        const QList<SheetRun> runs = sheet->runs();
        int samples = 0;
        for (const SheetRun &run : runs) {
            if (run.text.startsWith(QLatin1String("-- "))) {
                headerSizes.append(run.attributes.size);
                headerAutomatic.append(run.attributes.color.automatic);
                if (!headerSizes.isEmpty() && headerSizes.size() > 1)
                    sampleLines.append(samples);
                samples = 0;
            } else if (run.text == QLatin1String("Sample") || run.text == QLatin1String("changed")) {
                ++samples;
            }
        }
        sampleLines.append(samples);
        QCOMPARE(headerSizes, (QList<int>{12, 12, 30}));
        QCOMPARE(headerAutomatic, (QList<bool>{false, false, true}));
        QCOMPARE(sampleLines, (QList<int>{1, 1, 4}));
        QVERIFY(sheet->plainText().contains(QLatin1String("-- Beta --\nSample\n\n-- Gamma --\nchanged\n")));
    }

    // Font by font with the keyboard; each block read through the accessibility interface as a
    // screen reader reads it, the focused one announced, shown and framed.
    void keyboardAndScreenReaderFontByFont()
    {
        QStringList names;
        for (int i = 0; i < 12; ++i)
            names.append(QStringLiteral("Font %1").arg(i, 2, 10, QLatin1Char('0')));
        host.style = 0;   // four lines a font: the sheet is several screens long
        host.text = QStringLiteral("Quick");
        sheet->show();
        build(namesOf(names));
        sheet->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(sheet.get()));
        sheet->setFocus();
        QTRY_VERIFY(sheet->hasFocus());

        QSignalSpy announced(sheet.get(), &FontSheetView::fontBlockFocused);
        const auto announcements = [&announced] {
            QList<int> blocks;
            for (const QList<QVariant> &arguments : std::as_const(announced))
                blocks.append(arguments.at(0).toInt());
            return blocks;
        };

        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(sheet.get());
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->childCount(), names.size());
        const QString sample = QStringLiteral("Quick\nQuick\nQuick\nQuick");

        // The caret starts before the first header: that block is the focused one.
        QCOMPARE(list->focusChild()->text(QAccessible::Name), names.first());
        for (int i = 1; i < names.size() + 2; ++i) {
            QTest::keyClick(sheet.get(), Qt::Key_Down, Qt::ControlModifier);
            const int expected = std::min(i, int(names.size()) - 1);
            QAccessibleInterface *focused = list->focusChild();
            QVERIFY(focused);
            QCOMPARE(focused->text(QAccessible::Name), names.at(expected));
            // The header with its notes, then the sample lines.
            QCOMPARE(focused->text(QAccessible::Description), sheet->fontBlockHeader(expected) + QLatin1Char('\n') + sample);
            QVERIFY(sheet->fontBlockHeader(expected).startsWith(QStringLiteral("-- ") + names.at(expected)));
            QVERIFY(focused->state().focused);
            QVERIFY(!focused->state().offscreen);
            QCOMPARE(list->indexOfChild(focused), expected);
            QVERIFY(sheet->viewport()->rect().contains(sheet->fontBlockRect(expected)));
            QCOMPARE(sheet->document().lineText(sheet->document().lineOfPosition(sheet->caretPosition())),
                     QStringLiteral("-- %1 --").arg(names.at(expected)));
        }
        // Each move announced once; none past the last font.
        QList<int> forward;
        for (int i = 1; i < names.size(); ++i)
            forward.append(i);
        QCOMPARE(announcements(), forward);

        // Up from inside a block returns to its header first, then to the font before.
        QTest::keyClick(sheet.get(), Qt::Key_Down);
        QTest::keyClick(sheet.get(), Qt::Key_Right);
        QTest::keyClick(sheet.get(), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(list->focusChild()->text(QAccessible::Name), names.last());
        QTest::keyClick(sheet.get(), Qt::Key_Up, Qt::ControlModifier);
        QCOMPARE(list->focusChild()->text(QAccessible::Name), names.at(names.size() - 2));
        QCOMPARE(announcements().last(), int(names.size()) - 2);

        // The focused block is framed; without focus the frame is gone.
        const QRect frame = sheet->fontBlockRect(sheet->currentFontBlock());
        QImage focusedImage(sheet->viewport()->size(), QImage::Format_RGB32);
        sheet->viewport()->render(&focusedImage);
        sheet->clearFocus();
        QTRY_VERIFY(!sheet->hasFocus());
        QVERIFY(!list->focusChild());
        QImage plainImage(sheet->viewport()->size(), QImage::Format_RGB32);
        sheet->viewport()->render(&plainImage);
        const int x = frame.center().x();
        QVERIFY(focusedImage.pixel(x, frame.top()) != plainImage.pixel(x, frame.top()));
        QVERIFY(focusedImage.pixel(x, frame.bottom()) != plainImage.pixel(x, frame.bottom()));
    }

    // The blocks are the fonts shown, in order: the find text and "hide" leave the others out,
    // and a new build replaces the items.
    void blocksAreTheFontsShown_data()
    {
        QTest::addColumn<QString>("find");
        // The fonts whose coverage holds the whole sample text; the others are given letters that
        // do not occur in it.
        QTest::addColumn<QStringList>("covering");
        QTest::addColumn<QStringList>("expected");
        const QStringList all{QStringLiteral("Alpha Sans"), QStringLiteral("Beta Serif"), QStringLiteral("Gamma Sans")};
        QTest::newRow("all") << QString() << all << all;
        QTest::newRow("find") << QStringLiteral("sans") << all
                              << QStringList{QStringLiteral("Alpha Sans"), QStringLiteral("Gamma Sans")};
        QTest::newRow("hidden lacking") << QString() << QStringList{QStringLiteral("Beta Serif")}
                                        << QStringList{QStringLiteral("Beta Serif")};
        QTest::newRow("none") << QStringLiteral("mono") << all << QStringList{};
    }

    void blocksAreTheFontsShown()
    {
        QFETCH(QString, find);
        QFETCH(QStringList, covering);
        QFETCH(QStringList, expected);
        const QStringList all{QStringLiteral("Alpha Sans"), QStringLiteral("Beta Serif"), QStringLiteral("Gamma Sans")};
        const FaceCoverage full{true, CharacterSet::fromCodes(codePoints("Sample")), {"en"}};
        const FaceCoverage none{true, CharacterSet::fromCodes(codePoints("xyz")), {}};
        for (const QString &name : all)
            fonts().coverages.insert(name, covering.contains(name) ? full : none);
        host.text = QStringLiteral("Sample");
        host.style = 1;
        host.missing = MissingGlyphs::Text;
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(sheet.get());
        build(namesOf(all));
        QCOMPARE(list->childCount(), all.size());

        host.find = find;
        host.missing = MissingGlyphs::Hide;
        build(namesOf(all));

        QStringList read;
        for (int i = 0; i < list->childCount(); ++i) {
            QCOMPARE(list->child(i)->role(), QAccessible::ListItem);
            read.append(list->child(i)->text(QAccessible::Name));
            QCOMPARE(list->child(i)->text(QAccessible::Description),
                     QStringLiteral("-- %1 --\nSample").arg(list->child(i)->text(QAccessible::Name)));
        }
        QCOMPARE(read, expected);
    }

    // After a build the view shows the first header: caret before it, nothing selected.
    void endsAtTop()
    {
        QStringList names;
        for (int i = 0; i < 200; ++i)
            names.append(QStringLiteral("Font %1").arg(i, 3, 10, QLatin1Char('0')));
        sheet->show();
        build(namesOf(names));
        // Moves the view away from everything the second build must restore. The background colour
        // is changed as well, but that has to survive the build.
        sheet->verticalScrollBar()->setValue(sheet->verticalScrollBar()->maximum());
        sheet->select(5, 40);
        sheet->setBackgroundColor(Qt::yellow);

        build(namesOf(names));

        // Makes sure that the sheet is taller than the view; otherwise the scroll position would
        // be 0 without the build doing anything.
        QVERIFY(sheet->verticalScrollBar()->maximum() > 0);
        QCOMPARE(sheet->verticalScrollBar()->value(), 0);
        QCOMPARE(sheet->horizontalScrollBar()->value(), 0);
        QCOMPARE(sheet->caretPosition(), 0);
        QVERIFY(!sheet->hasSelection());
        QCOMPARE(sheet->firstVisibleLine(), 0);
        QCOMPARE(sheet->backgroundColor(), QColor(Qt::yellow));
    }
};

// Creates the QApplication that the widgets and their events need and runs the tests. The moc
// output is included because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestSampleSheet)
#include "tst_samplesheet.moc"
