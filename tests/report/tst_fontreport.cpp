// The page frame and the font blocks, generated through the real canvas with a fake window.
#include "BaseReport.h"
#include "FakePrintServer.h"
#include "Fakes.h"
#include "Failure.h"
#include "FontReport.h"
#include "FontSample.h"
#include "ReportFakes.h"
#include "Renderers.h"
#include "ReportSystem.h"
#include "StyleChoice.h"
#include "TextShaper.h"

#include <QtTest>

namespace {

// Descent 0.2 em for every face, so positions are exact; a face named "Tall..." is the tests'
// tall font, whose H, I, O and T reach 1.46 em above the baseline and 0.66 em below it.
class Faces : public FakeFontSource
{
public:
    // Takes the base fake's answer and overrides parts of it, so whatever the base sets for a name
    // still holds except the descent, the Qt family and, for the tall font, the file.
    FaceInfo faceInfo(const QString &name) override
    {
        FaceInfo face = FakeFontSource::faceInfo(name);
        // In inches this is 0.2 * size / 72, so a 12-point line has its baseline 0.0333 in above
        // its bottom. The expected positions below are built on this figure.
        face.descent = 0.2;
        if (name.startsWith(QLatin1String("Tall")))
            face.file = QStringLiteral(TYPESHELF_TEST_DATA "/TypeshelfTall.ttf");
        // The same family for each name, so a made-up face such as "F" does not depend on which
        // fonts the machine has.
        face.qtFamily = QStringLiteral("DejaVu Sans");
        return face;
    }
};

// Passes page starts on to the base first, so event counting and cancelling work as in the plain
// fake, then records the status text.
class LoggingMonitor : public FakeMonitor
{
public:
    // Borrowed, not owned: the list must outlive the generation. Null leaves logging off.
    QStringList *log = nullptr;
    void pageStarted(int page, const QString &status) override
    {
        FakeMonitor::pageStarted(page, status);
        if (log)
            log->append(status);
    }
};

// A complete report set-up for one generation. The member order matters: the system refers to the
// server and the faces, and the renderers refer to the system, so reverse destruction takes the
// renderers away while the system they are registered with still exists.
struct Run
{
    FakePrintServer server;
    Faces faces;
    TRvSystem system{server, faces};
    TRvRenderHTML html{system, nullptr};
    TRvRenderPDF pdf{system, nullptr};
    FakeReportWindow window;
    LoggingMonitor monitor;
    // Read when generate() is called, so a test can change it after construction. As it stands it
    // is 11 by 8.5 in with 0.5 in margins, which gives the 8.0 in bottom limit used below.
    PaperGeometry paper;
    // Optional hook that sees the canvas as the body left it at the end of a page.
    std::function<void(TBaseReport &)> beforeFooter;

    // The handlers capture this, so a Run must stay where it was built: a copy's handlers would
    // still use the first object's window and hook.
    Run()
    {
        setUpReportSystem(system, html, pdf);
        system.OnPrintHeader = [this](TBaseReport &c) { printPageHeader(c, window); };
        system.OnPrint = [this](TBaseReport &c) { printFontBlocks(c, window); };
        system.OnPrintFooter = [this](TBaseReport &c) {
            // An empty std::function throws when called, hence the test. The hook has to come
            // before the footer, which changes the font and moves the line, so the position and
            // line height left by the body would be lost.
            if (beforeFooter)
                beforeFooter(c);
            printPageFooter(c);
        };
    }
    // Failures and cancelling come back in the Result, so callers must test it before they read
    // the document.
    Result<ReportDocument> generate() { return generateReport(system, paper, monitor); }
};

// Keeps the drawing order, which the tests rely on: the title is first and the page number last.
QStringList textsOf(const ReportPage &page)
{
    QStringList texts;
    for (const DrawnText &text : page.texts)
        texts.append(text.text);
    return texts;
}

// Absolute tolerance in inches, for sums that reach the same position through a different order of
// additions.
bool near(double a, double b) { return qAbs(a - b) < 1e-9; }

} // namespace

class FontReportTest : public QObject
{
    Q_OBJECT

private slots:
    void settings();
    void callbackOrder();
    void noFontsGivesOnePageWithFrame();
    void titleNamesChosenPrinter();
    void blockShape_data();
    void blockShape();
    void pageBreakThreshold_data();
    void pageBreakThreshold();
    void lastFontNeverBreaks_data();
    void lastFontNeverBreaks();
    void sizeIsUsedAsRead_data();
    void sizeIsUsedAsRead();
    void emptySampleKeepsSpacing();
    void listChangedDuringWalk();
    void settingsChangedDuringWalkApplyToLaterLines();
    void cancelStopsWithNothingOutput_data();
    void cancelStopsWithNothingOutput();
    void failureInHandlerPassesOn();
    void missingGlyphs_data();
    void missingGlyphs();
    void rightToLeftSampleStartsAtItsReadingStart_data();
    void rightToLeftSampleStartsAtItsReadingStart();
    void ownCharactersNeverRunOffThePaper_data();
    void ownCharactersNeverRunOffThePaper();
    void hideWithNothingDrawableIsRefused();
};

void FontReportTest::settings()
{
    FakePrintServer server;
    Faces faces;
    TRvSystem system(server, faces);
    // On the heap, unlike the PDF renderer, so that it can be destroyed while the system is still
    // alive.
    auto *html = new TRvRenderHTML(system, nullptr);
    TRvRenderPDF pdf(system, nullptr);
    setUpReportSystem(system, *html, pdf);
    QCOMPARE(system.TitleSetup, QStringLiteral("Report Setup"));
    QCOMPARE(system.TitleStatus, QStringLiteral("Report Status"));
    QCOMPARE(system.TitlePreview, QStringLiteral("Report Preview"));
    QVERIFY(!(system.SystemSetups & (ssAllowCollate | ssAllowDuplex | ssAllowPreviewSetup)));
    QCOMPARE(system.SystemSetups, ssAllowSetup | ssAllowCopies | ssAllowDestPreview | ssAllowDestPrinter
                                      | ssAllowDestFile | ssAllowPrinterSetup);
    QCOMPARE(system.SystemFiler.StatusFormat, QStringLiteral("Generating page %p"));
    QCOMPARE(system.SystemFiler.AccuracyMethod, amAppearance);
    QCOMPARE(system.SystemPreview.FormState, wsMaximized);
    QCOMPARE(system.SystemPreview.ZoomFactor, 90.0);
    QCOMPARE(system.SystemPreview.ShadowDepth, 10);
    QCOMPARE(system.SystemPreview.MarginPercent, 2.5);
    QCOMPARE(system.SystemPrinter.MarginLeft, 0.5);
    QCOMPARE(system.SystemPrinter.MarginBottom, 0.5);
    QCOMPARE(system.SystemPrinter.Orientation, poLandScape);
    QCOMPARE(system.SystemPrinter.Title, QStringLiteral("System Fonts Report"));
    QCOMPARE(system.SystemPrinter.StatusFormat, QStringLiteral("Printing page %p"));
    QCOMPARE(system.SystemPrinter.Copies, 1);
    QCOMPARE(pdf.FontEncoding, feWinAnsiEncoding);

    // Renderers register themselves on construction, and the list keeps that order: HTML first,
    // then PDF.
    QCOMPARE(system.renderers().size(), 2);
    QCOMPARE(system.renderers()[0]->DisplayName(), QStringLiteral("Web Page (HTML)"));
    QCOMPARE(system.renderers()[0]->FileExtension, QStringLiteral("*.html;*.htm"));
    QCOMPARE(system.renderers()[1]->DisplayName(), QStringLiteral("Adobe Acrobat (PDF)"));
    QCOMPARE(system.renderers()[1]->FileExtension, QStringLiteral("*.pdf"));
    delete html;   // a destroyed renderer is no longer offered
    QCOMPARE(system.renderers().size(), 1);

    // Letter landscape when no printer paper is known; a known A4 is turned landscape.
    const PaperGeometry none = reportPaper(system, std::nullopt);
    QCOMPARE(none.width, 11.0);
    QCOMPARE(none.height, 8.5);
    // The size goes in upright, 8.27 by 11.69, and must come out with the sides swapped. The
    // bottom limit is then taken from the new height: 8.27 - 0.5 = 7.77 in.
    const PaperGeometry a4 = reportPaper(system, QSizeF(8.27, 11.69));
    QCOMPARE(a4.width, 11.69);
    QCOMPARE(a4.height, 8.27);
    QCOMPARE(a4.bottomLimit(), 8.27 - 0.5);
}

// Replaces the three handlers with ones that only log, so the list shows the order in which the
// generator itself calls them.
void FontReportTest::callbackOrder()
{
    Run run;
    QStringList log;
    run.monitor.log = &log;
    run.system.OnPrintHeader = [&](TBaseReport &c) { log << QStringLiteral("header %1").arg(c.PageNumber()); };
    run.system.OnPrintFooter = [&](TBaseReport &c) { log << QStringLiteral("footer %1").arg(c.PageNumber()); };
    run.system.OnPrint = [&](TBaseReport &c) {
        log << QStringLiteral("body");
        // A break closes the page and opens the next before it returns: footer 1, the status for
        // page 2 and header 2 are logged inside this call. After the second break the body is on
        // page 3, so "body end" falls between header 3 and footer 3.
        c.BreakPage();
        c.BreakPage();
        log << QStringLiteral("body end");
    };
    const auto doc = run.generate();
    QVERIFY(doc);
    // The body draws nothing, so this also shows that a page without any text is kept.
    QCOMPARE(doc->pages.size(), 3);
    QCOMPARE(log, (QStringList{"Generating page 1", "header 1", "body", "footer 1", "Generating page 2", "header 2",
                               "footer 2", "Generating page 3", "header 3", "body end", "footer 3"}));
}

void FontReportTest::noFontsGivesOnePageWithFrame()
{
    Run run;
    const auto doc = run.generate();
    QVERIFY(doc);
    QCOMPARE(doc->title, QStringLiteral("System Fonts Report"));
    QCOMPARE(doc->pages.size(), 1);
    const QList<DrawnText> &texts = doc->pages[0].texts;
    QCOMPARE(textsOf(doc->pages[0]), (QStringList{"Supported Screen Fonts", "Page 1"}));

    const DrawnText &title = texts[0];
    QVERIFY(title.centred);
    // For centred text x is the middle of the line, not its left edge: half of the 11 in width.
    QCOMPARE(title.x, 5.5);
    QCOMPARE(title.face, QStringLiteral("Arial"));
    QCOMPARE(title.role, TextRole::Frame);
    QCOMPARE(title.size, 12.0);
    // The line is 12 / 60 = 0.2 in high, so its bottom is at 0.7 in and its baseline at 0.7 -
    // 0.0333 = 0.6667 in.
    QVERIFY(near(title.baseline, 0.5 + 0.2 - 0.2 * 12 / 72));   // a 12-point line whose top is the margin

    // The number stands on the first 10-point line that no longer fits above 8.0 in: the footer
    // refits to 10 points below the header's two blank lines and advances 42 lines.
    const DrawnText &footer = texts[1];
    QVERIFY(footer.centred);
    QCOMPARE(footer.x, 5.5);
    QCOMPARE(footer.face, QStringLiteral("Arial"));
    QCOMPARE(footer.role, TextRole::Frame);
    QCOMPARE(footer.size, 10.0);
    QVERIFY(!footer.bold && !footer.italic);
    // Two blank lines move the baseline from 0.6667 to 1.0667 in. Adding the descent gives the
    // line's bottom, 1.1 in, and taking off the 0.2 in line height gives its top, 0.9 in. The
    // smaller footer font is fitted from this top.
    const double footerTop = 0.5 + 0.2 - 0.2 * 12 / 72 + 0.4 + 0.2 * 12 / 72 - 0.2;
    // A 10-point line is 1/6 in high with a descent of 0.0278 in, so the first footer baseline is
    // 1.0389 in. 42 lines further, 7.0 in, it stands at 8.0389 in.
    const double expected = footerTop + 1.0 / 6 - 0.2 * 10 / 72 + 42.0 / 6;
    QVERIFY2(near(footer.baseline, expected), qPrintable(QString::number(footer.baseline, 'f', 9)));
    QVERIFY(footer.baseline + footer.descent > 8.0);   // inside the bottom margin
    // One line higher the bottom would be at 7.9 in and still fit, so the footer did not go down
    // further than it had to.
    QVERIFY(footer.baseline + footer.descent - 1.0 / 6 <= 8.0 + 1e-9);
}

// Seven fonts are enough to reach a second page, so the title is checked on a page opened by a
// break as well. The angle brackets in the printer's name must arrive in the drawn text unescaped.
void FontReportTest::titleNamesChosenPrinter()
{
    Run run;
    run.window.settings.printerMode = true;
    run.window.settings.printerName = QStringLiteral("Office <Laser>");
    run.window.names = QStringList{"A", "B", "C", "D", "E", "F", "G"};
    const auto doc = run.generate();
    QVERIFY(doc);
    QCOMPARE(doc->pages.size(), 2);
    for (const ReportPage &page : doc->pages)
        QCOMPARE(page.texts.first().text, QStringLiteral("Supported Printer Fonts for: Office <Laser>"));
    QCOMPARE(doc->pages[1].texts.last().text, QStringLiteral("Page 2"));
}

void FontReportTest::blockShape_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<QList<StyleSet>>("lines");
    // Each pair is bold, italic. "All" prints regular, bold, bold italic, italic in that order,
    // while the choices 1 to 4 pick single lines in the same order.
    QTest::newRow("All") << 0 << QList<StyleSet>{{false, false}, {true, false}, {true, true}, {false, true}};
    QTest::newRow("Regular") << 1 << QList<StyleSet>{{false, false}};
    QTest::newRow("Bold") << 2 << QList<StyleSet>{{true, false}};
    QTest::newRow("Bold Italic") << 3 << QList<StyleSet>{{true, true}};
    QTest::newRow("Italic") << 4 << QList<StyleSet>{{false, true}};
    // A choice outside the known ones leaves the font's header in place but gives it no sample
    // lines.
    QTest::newRow("no selection") << -1 << QList<StyleSet>{};
}

void FontReportTest::blockShape()
{
    QFETCH(int, style);
    QFETCH(QList<StyleSet>, lines);
    Run run;
    run.window.settings.styleChoice = style;
    run.window.names = QStringList{"Arial", "Courier"};
    run.window.markTrueType(QStringLiteral("Arial"));
    const auto doc = run.generate();
    QVERIFY(doc);
    QCOMPARE(doc->pages.size(), 1);
    const QList<DrawnText> &texts = doc->pages[0].texts;
    // Title and page number, and for each of the two fonts a header and its lines: with "All" that
    // is 2 + 2 * (1 + 4) = 12.
    QCOMPARE(texts.size(), 2 + 2 * (1 + lines.size()));

    // Starts past the title. The index then walks header and lines in drawing order, so a missing
    // or extra line shifts the comparisons after it.
    int at = 1;
    for (const QString &name : run.window.names) {
        const DrawnText &header = texts[at++];
        QCOMPARE(header.text, name == QLatin1String("Arial") ? QStringLiteral("-- Arial -- (TrueType)")
                                                             : QStringLiteral("-- Courier --"));
        QCOMPARE(header.face, QStringLiteral("Arial"));
        QCOMPARE(header.role, TextRole::Frame);
        QCOMPARE(header.size, 10.0);
        QCOMPARE(header.x, 0.5);
        QVERIFY(!header.bold && !header.italic && !header.centred);
        // Baselines grow downwards, so each sample must lie strictly below the line before it,
        // beginning with the header.
        double previous = header.baseline;
        for (const StyleSet &variant : lines) {
            const DrawnText &sample = texts[at++];
            QCOMPARE(sample.text, QStringLiteral("Aa Bb Cc"));
            QCOMPARE(sample.face, name);
            QCOMPARE(sample.role, TextRole::Sample);   // also the samples of a font named Arial
            QCOMPARE(sample.size, 12.0);
            QCOMPARE(sample.colour, QColor(Qt::black));
            QCOMPARE(sample.bold, variant.bold);
            QCOMPARE(sample.italic, variant.italic);
            QCOMPARE(sample.x, 0.5);
            QVERIFY(sample.baseline > previous);
            previous = sample.baseline;
        }
    }
}

// Generation is run once with a single font to learn where the line stands after a block; the
// paper is then cut so that exactly N (break) or N + 1 (no break) lines of the sample size remain.
void FontReportTest::pageBreakThreshold_data()
{
    QTest::addColumn<int>("style");
    QTest::addColumn<int>("size");
    // The block is followed by a break when this many lines or fewer remain: 5 for "All", 2 for a
    // single style, 4 when the choice matches no style.
    QTest::addColumn<int>("threshold");
    QTest::addColumn<QString>("face");
    // Height of one line in ems. The usual 1.2 em is size / 60 in, so 12 points give 0.2 in.
    QTest::addColumn<double>("lineEms");
    QTest::newRow("All, 12 pt") << 0 << 12 << 5 << "F" << 1.2;
    QTest::newRow("All, 30 pt") << 0 << 30 << 5 << "F" << 1.2;
    QTest::newRow("Regular") << 1 << 12 << 2 << "F" << 1.2;
    QTest::newRow("Bold") << 2 << 9 << 2 << "F" << 1.2;
    QTest::newRow("Bold Italic") << 3 << 12 << 2 << "F" << 1.2;
    QTest::newRow("Italic") << 4 << 20 << 2 << "F" << 1.2;
    QTest::newRow("no selection") << 7 << 12 << 4 << "F" << 1.2;
    // Counted in the lines grown to hold the glyphs: 1.46 em above and 0.66 em below, and with
    // "All" the synthetic bold's stroke of 1/30 em around them.
    QTest::newRow("All, glyphs taller than the line") << 0 << 20 << 5 << "Tall" << 2.12 + 1.0 / 30;
    QTest::newRow("Regular, glyphs taller than the line") << 1 << 12 << 2 << "Tall" << 2.12;
}

void FontReportTest::pageBreakThreshold()
{
    QFETCH(int, style);
    QFETCH(int, size);
    QFETCH(int, threshold);
    QFETCH(QString, face);
    QFETCH(double, lineEms);

    // Baseline, line height and descent where the single block ended, taken from the probe run and
    // used to cut the paper for the real ones.
    double y = 0, h = 0, d = 0;
    {
        Run probe;
        // Far more height than one block needs, so the bottom of the paper has no influence on
        // what is measured.
        probe.paper.height = 100;
        probe.window.settings.styleChoice = style;
        probe.window.settings.size = size;
        probe.window.names = QStringList{face};
        probe.window.settings.text = QStringLiteral("HIT OH");
        probe.beforeFooter = [&](TBaseReport &c) { y = c.y(), h = c.lineHeight(), d = c.lineDescent(); };
        QVERIFY(probe.generate());
        // Checks the premise before the paper is cut: with a wrong line height the cut would test
        // another number of lines.
        QVERIFY(qAbs(h - lineEms * size / 72.0) < 1e-12);
    }
    for (int remaining : {threshold, threshold + 1}) {
        Run run;
        // Bottom limit half a line below the bottom of the remaining-th line.
        run.paper.height = y + d + (remaining - 0.5) * h + run.paper.marginBottom;
        run.window.settings.styleChoice = style;
        run.window.settings.size = size;
        // A second font is needed because no break follows the last one. Its name keeps the "Tall"
        // prefix, so both blocks use the same file.
        run.window.names = QStringList{face, face + QLatin1Char('2')};
        run.window.settings.text = QStringLiteral("HIT OH");
        int remainingSeen = -1;
        // Taken on page 1 alone, since the footer of a second page would overwrite the count with
        // its own.
        run.beforeFooter = [&](TBaseReport &c) {
            if (c.PageNumber() == 1)
                remainingSeen = c.RemainingLines();
        };
        const auto doc = run.generate();
        QVERIFY(doc);
        // The break comes at the threshold itself and not one line above it, which fixes the
        // comparison as "at most".
        QCOMPARE(doc->pages.size(), remaining <= threshold ? 2 : 1);
        if (doc->pages.size() == 2)   // the first footer ran at the break, right after block one
            QCOMPARE(remainingSeen, remaining);
    }
}

void FontReportTest::lastFontNeverBreaks_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("shown");   // the fonts the "hide" choice keeps, in order
    QTest::newRow("every font shown") << QStringList{"F", "G", "H"} << QStringList{"F", "G", "H"};
    // The last block shown is known before it is printed, however many hidden fonts follow it.
    QTest::newRow("hidden fonts after the last shown")
        << QStringList{"F", "G", "Symbols", "Stars"} << QStringList{"F", "G"};
    QTest::newRow("hidden fonts between") << QStringList{"Symbols", "F", "Stars", "G"} << QStringList{"F", "G"};
}

void FontReportTest::lastFontNeverBreaks()
{
    QFETCH(QStringList, names);
    QFETCH(QStringList, shown);
    Run run;
    run.paper.height = 2.0;   // not even one block fits
    run.window.settings.missing = MissingGlyphs::Hide;
    for (const QString &symbols : {QStringLiteral("Symbols"), QStringLiteral("Stars")})
        run.window.coverages.insert(symbols, {true, CharacterSet::fromCodes({U'★'}), {}});
    run.window.names = names;
    const auto doc = run.generate();
    QVERIFY(doc);
    // Each block is drawn whole on a page of its own, and no empty page follows the last.
    QCOMPARE(doc->pages.size(), shown.size());
    for (int i = 0; i < shown.size(); ++i) {
        const QStringList texts = textsOf(doc->pages[i]);
        QCOMPARE(texts.size(), 1 + 1 + 4 + 1);
        QVERIFY2(texts.at(1).contains(QStringLiteral(" %1 ").arg(shown.at(i))), qPrintable(texts.at(1)));
        QCOMPARE(texts.last(), QStringLiteral("Page %1").arg(i + 1));
        // Lines past the paper's edge: the footer draws on the current line without moving down.
        QVERIFY(doc->pages[i].texts.last().baseline > 2.0);
    }
}

void FontReportTest::sizeIsUsedAsRead_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("face");
    QTest::addColumn<double>("printed");
    QTest::newRow("above 72") << 100 << "F" << 100.0;
    QTest::newRow("below 6") << 3 << "F" << 3.0;
    // With a size that is not positive the sample font is never selected, so the lines stay in the
    // font of the header above them, and neither the face nor the size is the user's.
    QTest::newRow("0 leaves Arial 10") << 0 << "Arial" << 10.0;
    QTest::newRow("negative leaves Arial 10") << -5 << "Arial" << 10.0;
}

void FontReportTest::sizeIsUsedAsRead()
{
    QFETCH(int, size);
    QFETCH(QString, face);
    QFETCH(double, printed);
    Run run;
    run.window.settings.size = size;
    run.window.names = QStringList{"F"};
    const auto doc = run.generate();
    QVERIFY(doc);
    const QList<DrawnText> &texts = doc->pages[0].texts;
    // Title, header, four samples and page number, which puts the samples at indexes 2 to 5.
    QCOMPARE(texts.size(), 7);
    for (int i = 2; i < 6; ++i) {
        QCOMPARE(texts[i].face, face);
        QCOMPARE(texts[i].size, printed);
    }
    // Bold and italic are applied apart from the face and size, so they must show even in the rows
    // where the header's font stays in force.
    QVERIFY(texts[3].bold && texts[4].bold && texts[4].italic && texts[5].italic);
}

// Generates the same seven fonts with a sample text and without one. The headers and page numbers
// are drawn in both, so their baselines show whether the undrawn lines still took their height.
void FontReportTest::emptySampleKeepsSpacing()
{
    QList<double> headerLines[2];
    for (int pass = 0; pass < 2; ++pass) {
        Run run;
        run.window.settings.text = pass == 0 ? QStringLiteral("sample") : QString();
        run.window.names = QStringList{"F", "G", "H", "I", "J", "K", "L"};
        const auto doc = run.generate();
        QVERIFY(doc);
        for (const ReportPage &page : doc->pages)
            for (const DrawnText &text : page.texts)
                if (text.text.startsWith(QLatin1String("-- ")) || text.text.startsWith(QLatin1String("Page ")))
                    headerLines[pass].append(text.baseline);
        // Five blocks fill the first page and the sixth starts the next. The empty lines leave no
        // text entry behind at all, not even an empty one.
        if (pass == 1)
            QCOMPARE(doc->pages[0].texts.size(), 1 + 5 + 1);   // title, five headers, page number
    }
    // Compared over all pages in sequence, so a break after a different font would show as well as
    // a shifted line.
    QCOMPARE(headerLines[1], headerLines[0]);
}

void FontReportTest::listChangedDuringWalk()
{
    Run run;
    run.window.names = QStringList{"A", "B", "C", "D"};
    // A new printer chosen while the report generates: the list shrinks under the walk.
    run.monitor.onEvents = [&] {
        // The third event is the header of A, after the page start and the title, so the change
        // falls inside the first block.
        if (run.monitor.events == 3)
            run.window.names = QStringList{"Z"};
    };
    const auto doc = run.generate();
    QVERIFY(doc);
    QStringList headers;
    for (const ReportPage &page : doc->pages)
        for (const QString &text : textsOf(page))
            if (text.startsWith(QLatin1String("-- ")))
                headers.append(text);
    // The walk goes over the names as they were when it began: the shorter list neither cuts it
    // off nor brings Z in.
    QCOMPARE(headers, (QStringList{"-- A --", "-- B --", "-- C --", "-- D --"}));
}

void FontReportTest::settingsChangedDuringWalkApplyToLaterLines()
{
    Run run;
    run.window.names = QStringList{"A", "B"};
    run.monitor.onEvents = [&] {
        if (run.monitor.events == 4) {   // page start, title, header, first sample line
            run.window.settings.text = QStringLiteral("changed");
            run.window.settings.size = 20;
        }
    };
    const auto doc = run.generate();
    QVERIFY(doc);
    const QStringList texts = textsOf(doc->pages[0]);
    // The sample text is read again for each line, so the change shows from the second sample of
    // the first block.
    QCOMPARE(texts.mid(2, 4), (QStringList{"Aa Bb Cc", "changed", "changed", "changed"}));
    QCOMPARE(doc->pages[0].texts[3].size, 12.0);   // the block's font was chosen before the change
    // Index 7 is the first sample of B, after the title, five lines for A and B's header. The size
    // is read once per block, so 20 takes effect here.
    QCOMPARE(doc->pages[0].texts[7].size, 20.0);
}

void FontReportTest::cancelStopsWithNothingOutput_data()
{
    QTest::addColumn<int>("cancelAfter");
    QTest::newRow("at the first page start") << 1;
    QTest::newRow("after the title") << 2;
    QTest::newRow("in the middle of a block") << 5;
    QTest::newRow("at the last page number") << -2;   // counted from the end
}

void FontReportTest::cancelStopsWithNothingOutput()
{
    QFETCH(int, cancelAfter);
    // How many events a full run has depends on the layout, so it is counted first and the cases
    // given from the end are worked out from it.
    int total = 0;
    {
        Run full;
        full.window.names = QStringList{"A", "B", "C", "D", "E", "F", "G"};
        QVERIFY(full.generate());
        total = full.monitor.events;
    }
    Run run;
    run.window.names = QStringList{"A", "B", "C", "D", "E", "F", "G"};
    // A negative value counts back from the end: -1 would be the last event, and -2 gives total -
    // 1, the one before it.
    run.monitor.cancelAfterEvents = cancelAfter > 0 ? cancelAfter : total + cancelAfter + 1;
    const auto doc = run.generate();
    QVERIFY(doc.cancelled());
    // Nothing was drawn once "Cancel" was seen.
    QCOMPARE(run.monitor.events, run.monitor.cancelAfterEvents);
}

void FontReportTest::failureInHandlerPassesOn()
{
    Run run;
    run.window.names = QStringList{"A"};
    // The window is used inside the print handlers, so this throws in the middle of generation.
    // The exception must not leave generate() but come back as a failed result with its message
    // unchanged.
    run.window.onProbe = [](const QString &) { throw Failure(QStringLiteral("probe failed")); };
    const auto doc = run.generate();
    QVERIFY(!doc);
    QCOMPARE(doc.failure().message(), QStringLiteral("probe failed"));
}

QTEST_MAIN(FontReportTest)
#include "tst_fontreport.moc"

Q_DECLARE_METATYPE(MissingGlyphs)

void FontReportTest::missingGlyphs_data()
{
    // A test data column needs a registered metatype, which is why the enum is declared as one
    // before this function.
    QTest::addColumn<MissingGlyphs>("missing");
    QTest::addColumn<QStringList>("blocks");   // header and sample line per font printed

    // Latin has all the letters and prints the text. Lacking has no S, so a space takes its place
    // and the header names the character. Greek has none of the text but lists a language, so a
    // sample in its script replaces it. Symbols lists none and shows its own characters by
    // ascending code: U+2605 before U+2606.
    QTest::newRow("own script") << MissingGlyphs::OwnScript
        << QStringList{"-- Latin --", "Sample", "-- Lacking --  [lacks S U+0053]", " ample",
                       "-- Greek --  [Greek sample]", "Αα Ββ", "-- Symbols --  [the font's own characters]", "★☆"};
    QTest::newRow("text anyway") << MissingGlyphs::Text
        << QStringList{"-- Latin --", "Sample", "-- Lacking --", "Sample", "-- Greek --", "Sample",
                       "-- Symbols --", "Sample"};
    // One missing letter is enough to hide a font, so Lacking goes as well as Greek and Symbols.
    QTest::newRow("hide") << MissingGlyphs::Hide << QStringList{"-- Latin --", "Sample"};
}

// The report's blocks follow the same choice as the sheet, line for line.
void FontReportTest::missingGlyphs()
{
    QFETCH(MissingGlyphs, missing);
    QFETCH(QStringList, blocks);
    Run run;
    // One style gives each font exactly two entries, its header and one sample.
    run.window.settings.styleChoice = 1;
    run.window.settings.text = QStringLiteral("Sample");
    run.window.settings.missing = missing;
    run.window.names = QStringList{"Latin", "Lacking", "Greek", "Symbols"};
    run.window.coverages.insert("Latin", {true, CharacterSet::fromCodes(codePoints("Sample")), {"en"}});
    run.window.coverages.insert("Lacking", {true, CharacterSet::fromCodes(codePoints("ample")), {}});
    run.window.coverages.insert("Greek", {true, CharacterSet::fromCodes(codePoints("Αα Ββ")), {"el"}});
    run.window.coverages.insert("Symbols", {true, CharacterSet::fromCodes({U'☆', U'★'}), {}});
    const auto doc = run.generate();
    QVERIFY(doc);
    // A second page would bring its own title and page number; with one page, removing the first
    // and last text leaves just the blocks.
    QCOMPARE(doc->pages.size(), 1);
    QStringList texts = textsOf(doc->pages[0]);
    texts.removeFirst();   // title
    texts.removeLast();    // page number
    QCOMPARE(texts, blocks);
}

void FontReportTest::rightToLeftSampleStartsAtItsReadingStart_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("whole");   // the sentence fits the band
    QTest::newRow("fits") << 12 << true;
    QTest::newRow("wider than the band") << 72 << false;
}

// An Arabic sample ends at the right margin, where it is read from, and never runs past the
// left margin: too wide, it loses words at its end.
void FontReportTest::rightToLeftSampleStartsAtItsReadingStart()
{
    QFETCH(int, size);
    QFETCH(bool, whole);
    const QString arabic = QStringLiteral("نص حكيم له سر قاطع وذو شأن عظيم مكتوب على ثوب أخضر ومغلف بجلد أزرق.");
    Run run;
    run.window.settings.styleChoice = 1;
    run.window.settings.size = size;
    run.window.names = QStringList{"DejaVu Sans"};
    // The face covers exactly the characters of the sentence and names Arabic as its language, so
    // the default Latin text cannot be drawn and the Arabic sample stands in for it.
    run.window.coverages.insert("DejaVu Sans", {true, CharacterSet::fromCodes(codePoints(arabic)), {"ar"}});
    const auto doc = run.generate();
    QVERIFY(doc);
    const DrawnText &sample = doc->pages[0].texts.at(2);   // title, header, sample
    QCOMPARE(whole, sample.text == arabic);
    // Strings hold Arabic in reading order, so a prefix means that the words were dropped from the
    // end of the sentence.
    QVERIFY(arabic.startsWith(sample.text));
    // An empty text is a prefix too, so the check above needs this one to mean anything.
    QVERIFY(sample.text.size() > 2);
    FaceLibrary faces;
    const StyledFace drawn = faceToDraw(sample);
    const std::shared_ptr<FontFace> face = faces.face(drawn.file, drawn.index);
    QVERIFY(face);
    // Shaped widths are in ems, so size / 72 turns them into inches.
    const double width = face->shape(sample.text).width * sample.size / 72.0;
    // x is the left edge here as well, so x plus the width must meet the right margin, 11 - 0.5 =
    // 10.5 in.
    QVERIFY2(qAbs(sample.x + width - 10.5) < 0.01, qPrintable(QString::number(sample.x + width)));
    QVERIFY(sample.x >= 0.5);
}

void FontReportTest::ownCharactersNeverRunOffThePaper_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<bool>("whole");   // the list fits the band
    QTest::newRow("fits") << 12 << true;
    QTest::newRow("wider than the band") << 72 << false;
}

// A face's own characters are a list the report makes, not the user's text: too wide, it keeps
// as many whole characters from its start as the band holds, and no more.
void FontReportTest::ownCharactersNeverRunOffThePaper()
{
    QFETCH(int, size);
    QFETCH(bool, whole);
    const QString letters = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz");
    Run run;
    run.window.settings.styleChoice = 1;
    run.window.settings.size = size;
    // Two characters the coverage below does not hold. With no language listed either, the report
    // falls back to the face's own letters.
    run.window.settings.text = QStringLiteral("\u4E2D\u6587");
    run.window.names = QStringList{"DejaVu Sans"};
    run.window.coverages.insert("DejaVu Sans", {true, CharacterSet::fromCodes(codePoints(letters)), {}});
    const auto doc = run.generate();
    QVERIFY(doc);
    const DrawnText &sample = doc->pages[0].texts.at(2);   // title, header, sample
    // Capitals come before small letters in code order, so the report's list and this string
    // agree. The length check keeps an empty text from passing as a prefix.
    QVERIFY2(sample.text.size() > 2 && letters.startsWith(sample.text), qPrintable(sample.text));
    QCOMPARE(whole, sample.text == letters);
    FaceLibrary faces;
    const StyledFace drawn = faceToDraw(sample);
    const std::shared_ptr<FontFace> face = faces.face(drawn.file, drawn.index);
    QVERIFY(face);
    const auto inches = [&](const QString &text) { return face->shape(text).width * sample.size / 72.0; };
    QCOMPARE(sample.x, 0.5);
    QVERIFY2(sample.x + inches(sample.text) <= 10.5 + 0.01, qPrintable(QString::number(inches(sample.text))));
    // Tried with the next letter added: at 72 points that must pass the right margin, so a list
    // cut too early fails here.
    if (!whole)   // the most that fits: one more character would not
        QVERIFY(sample.x + inches(letters.left(sample.text.size() + 1)) > 10.5);
}

// Nothing to print is a failure with its reason, not an empty report.
void FontReportTest::hideWithNothingDrawableIsRefused()
{
    Run run;
    run.window.settings.missing = MissingGlyphs::Hide;
    run.window.names = QStringList{"Latin", "Symbols"};
    // The default sample "Aa Bb Cc" needs capitals that this face lacks, and Symbols has no
    // letters at all, so both fonts are hidden.
    run.window.coverages.insert("Latin", {true, CharacterSet::fromCodes(codePoints("abc")), {"en"}});
    run.window.coverages.insert("Symbols", {true, CharacterSet::fromCodes({U'★'}), {}});
    const auto doc = run.generate();
    QVERIFY2(!doc, "a report of no font was generated");
    // The kind lets callers tell this case from other failures without comparing the message.
    QCOMPARE(doc.failure().kind(), FailureKind::NothingToPrint);
    QCOMPARE(doc.failure().message(), noFontDrawsTextMessage());
}
