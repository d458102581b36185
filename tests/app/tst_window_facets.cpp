// The window's facet choices over the tests' facet configuration: the sheet, the count and the
// report they narrow, the menu that sets them, and the list saved from the window.
#include "BaseReport.h"
#include "FacetCases.h"
#include "FacetChooser.h"
#include "FacetNames.h"
#include "FakePrintServer.h"
#include "Fakes.h"
#include "FontSheetView.h"
#include "FontconfigFontSource.h"
#include "MainFM.h"
#include "ModalWatcher.h"
#include "WindowWait.h"
#include "ReportDocument.h"
#include "ReportSystem.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QScrollBar>
#include <QSet>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// The names whose headers the sheet shows, in order.
QStringList sheetNames(const FontSheetView *sheet)
{
    QStringList out;
    for (const SheetRun &run : sheet->runs()) {
        // The first " --" at or after position 3 ends the name, so anything a header carries
        // behind it is dropped. In "-- DejaVu Sans --" it lies at 14, and 14 - 3 gives the 11
        // characters of the name.
        if (run.text.startsWith(QLatin1String("-- ")))
            out << run.text.mid(3, run.text.indexOf(QLatin1String(" --"), 3) - 3);
    }
    return out;
}

// The faces the sheet's family blocks show, as "Family: Style": each line its label in the
// frame face, then its sample drawn from the face's own file on the label's left-to-right
// line, each face once.
QStringList sheetFaces(const FontSheetView *sheet)
{
    QStringList out;
    QString family, label;
    QSet<QString> files;
    for (const SheetRun &run : sheet->runs()) {
        if (run.text.startsWith(QLatin1String("-- "))) {
            family = run.text.mid(3, run.text.indexOf(QLatin1String(" --"), 3) - 3);
        } else if (run.attributes.role == TextRole::Frame && run.text.endsWith(QLatin1String(": "))) {
            label = run.text;
            if (run.attributes.face != frameFace() || !run.attributes.drawFace.file.isEmpty()
                || run.attributes.bold || run.attributes.italic)
                out << QStringLiteral("(a label not in the frame face)");
        } else if (!label.isEmpty() && run.text != QLatin1String("\r\n")) {
            out << family + QStringLiteral(": ") + label.chopped(2);
            if (run.attributes.role != TextRole::Sample || run.attributes.drawFace.file.isEmpty()
                || !run.attributes.leftToRightLine)
                out << QStringLiteral("(a sample not in its own face)");
            files.insert(QString::number(run.attributes.drawFace.index) + run.attributes.drawFace.file);
            label.clear();
        }
    }
    if (files.size() != out.size())
        out << QStringLiteral("(a face drawn twice)");
    return out;
}

// The same of a report's pages: a label in the frame face, then on its baseline, after it, the
// sample in the face's own file.
QStringList printedFaces(const ReportDocument &document)
{
    QStringList out;
    QString family;
    QSet<QString> files;
    for (const ReportPage &page : document.pages) {
        for (qsizetype i = 0; i < page.texts.size(); ++i) {
            const DrawnText &drawn = page.texts.at(i);
            if (drawn.text.startsWith(QLatin1String("-- "))) {
                family = drawn.text.mid(3, drawn.text.indexOf(QLatin1String(" --"), 3) - 3);
            } else if (!family.isEmpty() && drawn.role == TextRole::Frame && drawn.text.endsWith(QLatin1String(": "))) {
                out << family + QStringLiteral(": ") + drawn.text.chopped(2);
                if (drawn.face != frameFace() || drawn.bold || drawn.italic)
                    out << QStringLiteral("(a label not in the frame face)");
                const DrawnText *sample = i + 1 < page.texts.size() ? &page.texts.at(i + 1) : nullptr;
                if (!sample || sample->role != TextRole::Sample || sample->baseline != drawn.baseline
                    || !(sample->x > drawn.x) || sample->drawFace.file.isEmpty() || !sample->leftToRightLine)
                    out << QStringLiteral("(no sample in its own face after the label)");
                else
                    files.insert(QString::number(sample->drawFace.index) + sample->drawFace.file);
            }
        }
    }
    if (files.size() != out.size())
        out << QStringLiteral("(a face printed twice)");
    return out;
}

} // namespace

class WindowFacetsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FontconfigFontSource> fonts;
    // The window works on this object and on the font source, so both must outlive it. Each test
    // holds its window in a local, which is gone before init() replaces them.
    std::unique_ptr<FakePrinterSource> printers;
    FakePrintServer printServer;

    // The facets can become ready later than the first sheet, so both are awaited; a test that
    // went on earlier could find no facets to choose. Timeouts give a warning only, as QVERIFY
    // returns without a value and cannot stand in a function that returns a pointer.
    std::unique_ptr<TFontsPrinterForm> shownWindow()
    {
        auto w = std::make_unique<TFontsPrinterForm>(*fonts, *printers, printServer);
        w->show();
        if (!QTest::qWaitForWindowActive(w.get()))
            qWarning("window not activated");
        if (!QTest::qWaitFor([&] { return w->FontsShown && w->facetsReady(); }))
            qWarning("the facets were not read");
        return w;
    }

private slots:
    // Qt Test calls this before each test function and again before each data row, so no row sees
    // sources used by an earlier one.
    void init()
    {
        fonts = std::make_unique<FontconfigFontSource>();
        printers = std::make_unique<FakePrinterSource>();
        printers->names = {QStringLiteral("Office")};   // none would stop the window at its message box
    }

    void facetsNarrowSheetCountAndReport_data() { addFacetQueryRows(); }
    void facetsNarrowSheetCountAndReport()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, names);
        auto w = shownWindow();
        QVERIFY(w->FacetButton->isEnabled());
        w->setFacetQuery(query);
        QTRY_VERIFY(!w->isBuilding());
        QCOMPARE(sheetNames(w->FontsRichEdit), names);
        QCOMPARE(w->fontNames(), names);
        const int all = int(allFacetFonts().size());
        QCOMPARE(w->PanelFontCount->text(), query.isEmpty() ? QStringLiteral("%1 Fonts").arg(all)
                                                           : QStringLiteral("%1 of %2 Fonts").arg(names.size()).arg(all));
        if (names.isEmpty())
            return;
        GenerationMonitor monitor;
        const Result<ReportDocument> document =
            generateReport(*w->RptSys, reportPaper(*w->RptSys, std::nullopt), monitor);
        QVERIFY(document);
        QStringList headers;
        QString title;
        for (const ReportPage &page : document->pages) {
            for (const DrawnText &drawn : page.texts) {
                if (drawn.text.startsWith(QLatin1String("-- ")))
                    headers << drawn.text.mid(3, drawn.text.indexOf(QLatin1String(" --"), 3) - 3);
                else if (drawn.text.startsWith(QLatin1String("Supported")) && title.isEmpty())
                    title = drawn.text;
            }
        }
        QCOMPARE(headers, names);
        QCOMPARE(title, query.isEmpty() ? QStringLiteral("Supported Screen Fonts")
                                        : QStringLiteral("Supported Screen Fonts (%1)")
                                              .arg(facetQueryInWords(query)));
    }

    // The families view narrowed by the find text and the facets: the sheet, the count and the
    // report show the same blocks, a family's lines its faces chosen, each line's style label in
    // the frame face (readable for a face without Latin letters, OpenSymbol) and its sample in
    // the face itself.
    void familiesView_data() { addFamilyRows(); }
    void familiesView()
    {
        QFETCH(QString, match);
        QFETCH(QString, where);
        QFETCH(QStringList, faces);
        auto w = shownWindow();
        QTest::mouseClick(w->FamiliesButton, Qt::LeftButton);
        QVERIFY(w->sampleSettings().families);
        w->FindEdit->setText(match);
        w->setFacetQuery(where);
        QTRY_VERIFY(!w->isBuilding());
        QCOMPARE(sheetFaces(w->FontsRichEdit), faces);
        QCOMPARE(w->fontNames(), familiesOf(faces));
        const int all = int(familiesOf(allFamilyFaces()).size());
        QCOMPARE(w->PanelFontCount->text(), match.isEmpty() && where.isEmpty()
                                                ? QStringLiteral("%1 Fonts").arg(all)
                                                : QStringLiteral("%1 of %2 Fonts").arg(familiesOf(faces).size()).arg(all));
        if (faces.isEmpty())
            return;
        GenerationMonitor monitor;
        const Result<ReportDocument> document =
            generateReport(*w->RptSys, reportPaper(*w->RptSys, std::nullopt), monitor);
        QVERIFY(document);
        QCOMPARE(printedFaces(*document), faces);
    }

    // The families button sits left of the facet choices, serves the screen fonts only, and
    // turned off shows every name again.
    void familiesButton()
    {
        auto w = shownWindow();
        // geometry() is relative to the parent widget, so these comparisons hold only while the
        // two buttons and the sheet share one parent.
        const QRect families = w->FamiliesButton->geometry();
        QCOMPARE(families.top(), w->FacetButton->geometry().top());
        QVERIFY(families.right() < w->FacetButton->geometry().left());
        QVERIFY(families.left() >= w->FontsRichEdit->geometry().left());
        QVERIFY(!w->sampleSettings().families);
        QTest::mouseClick(w->FamiliesButton, Qt::LeftButton);
        QTRY_VERIFY(!w->isBuilding());
        QCOMPARE(sheetNames(w->FontsRichEdit), familiesOf(allFamilyFaces()));
        QTest::mouseClick(w->FamiliesButton, Qt::LeftButton);
        QTRY_VERIFY(!w->isBuilding());
        QCOMPARE(sheetNames(w->FontsRichEdit), allFacetFonts());
        // Families are turned on again before the change to printer fonts, so that the way back
        // can show whether the choice was kept.
        QTest::mouseClick(w->FamiliesButton, Qt::LeftButton);
        QTRY_VERIFY(!w->isBuilding());
        w->PrinterFontsRB->click();
        QTRY_VERIFY(!w->isBuilding());
        QVERIFY(!w->FamiliesButton->isEnabled());
        // The setting reads false while printer fonts are shown, although the button was on. After
        // the return to screen fonts the families appear without another click.
        QVERIFY(!w->sampleSettings().families);
        w->ScreenFontsRB->click();
        QTRY_VERIFY(!w->isBuilding());
        QVERIFY(w->FamiliesButton->isEnabled());
        QCOMPARE(sheetNames(w->FontsRichEdit), familiesOf(allFamilyFaces()));
    }

    // The report's details line under each header appears only when the set-up chose it.
    void reportDetailsLines()
    {
        auto w = shownWindow();
        w->FindEdit->setText(QStringLiteral("dejavu"));
        QTRY_VERIFY(!w->isBuilding());
        // Both passes use the same window and sheet; the flag alone changes, so any difference in
        // the texts comes from it.
        for (const bool chosen : {false, true}) {
            w->RptSys->DetailsLines = chosen;
            GenerationMonitor monitor;
            const Result<ReportDocument> document =
                generateReport(*w->RptSys, reportPaper(*w->RptSys, std::nullopt), monitor);
            QVERIFY(document);
            QStringList details;
            for (const ReportPage &page : document->pages) {
                for (const DrawnText &drawn : page.texts) {
                    if (drawn.text.contains(QStringLiteral(" \u00b7 "))) {
                        QCOMPARE(drawn.size, 8.0);
                        details << drawn.text.left(drawn.text.indexOf(QStringLiteral(" \u00b7 Version")));
                    }
                }
            }
            const QStringList expected{"DejaVuSans.ttf \u00b7 TrueType", "DejaVuSansMono.ttf \u00b7 TrueType"};
            // The find text leaves two fonts, so two lines are expected when chosen, in the order
            // of the sheet, and an empty list otherwise.
            QCOMPARE(details, chosen ? expected : QStringList());
        }
        // The sheet tells them in its tooltip instead.
        QVERIFY(!w->FontsRichEdit->plainText().contains(QStringLiteral(" \u00b7 ")));
    }

    // The tooltip over a block tells its font's details, and over a family's face line that
    // face's; the caret's block tells them too.
    void detailsTooltip()
    {
        auto w = shownWindow();
        QTest::mouseClick(w->FamiliesButton, Qt::LeftButton);
        w->FindEdit->setText(QStringLiteral("dejavu sans"));
        QTRY_VERIFY(!w->isBuilding());
        FontSheetView *sheet = w->FontsRichEdit;
        QCOMPARE(sheet->fontBlockName(0), QStringLiteral("DejaVu Sans"));
        const auto detailsOfLine = [&](int line) {
            // lineTop() counts from the start of the content and detailsAt() takes a point in the
            // viewport, so the scroll offset is subtracted. Half the height aims at the middle of
            // the line: top 40, scrolled by 10, height 20 gives y = 40.
            const int y = sheet->lineTop(line) - sheet->verticalScrollBar()->value() + sheet->lineHeight(line) / 2;
            return sheet->detailsAt(QPoint(20, y));
        };
        // The header, then the Book and the Bold face.
        QVERIFY2(detailsOfLine(0).contains(QStringLiteral("File: /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")),
                 qPrintable(detailsOfLine(0)));
        const QString bold = detailsOfLine(2);
        QVERIFY2(bold.startsWith(QStringLiteral("DejaVu Sans Bold\n")), qPrintable(bold));
        QVERIFY(bold.contains(QStringLiteral("File: /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")));
        for (const char *field : {"Format: TrueType", "Kind: Sans serif", "Version: ", "Licence: ", "Covers: "})
            QVERIFY2(bold.contains(QLatin1String(field)), qPrintable(QLatin1String(field) + QStringLiteral(" in ") + bold));
        // Below the last block: none.
        QVERIFY(sheet->contentHeight() < sheet->viewport()->height() - 4);
        // The point lies 2 pixels above the lower edge. The check before it makes sure that the
        // content ends higher up; with a longer sheet the point would hit a block.
        QVERIFY(sheet->detailsAt(QPoint(20, sheet->viewport()->height() - 2)).isEmpty());
        sheet->moveToFontBlock(0);
        QCOMPARE(sheet->detailsOfCaret(), detailsOfLine(0));
    }

    // Facets and the find text narrow together.
    void facetsWithTheFindText()
    {
        auto w = shownWindow();
        w->setFacetQuery(QStringLiteral("lang:pl"));
        w->FindEdit->setText(QStringLiteral("dejavu"));
        QTRY_VERIFY(!w->isBuilding());
        QCOMPARE(sheetNames(w->FontsRichEdit), (QStringList{"DejaVu Sans", "DejaVu Sans Mono"}));
        QCOMPARE(w->PanelFontCount->text(), QStringLiteral("2 of 8 Fonts"));
        // The find text does not enter the facet setting: the two are kept apart, though they
        // narrow the sheet together.
        QCOMPARE(w->sampleSettings().where, QStringLiteral("lang:pl"));
    }

    // The menu offers what the faces have; its features entry opens the chooser, where the
    // keyboard alone finds and checks a feature by its name, and the choice narrows the sheet.
    void menuChoosesAFacet()
    {
        auto w = shownWindow();
        QTest::mouseClick(w->FacetButton, Qt::LeftButton);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())));
        QAction *features = nullptr;
        QStringList sections;
        for (QAction *section : menu->actions()) {
            sections << section->text();
            if (section->text() == QStringLiteral("&Features..."))
                features = section;
        }
        QVERIFY2(features, qPrintable(sections.join('|')));
        features->trigger();
        menu->close();
        FacetChooser *chooser = nullptr;
        QTRY_VERIFY((chooser = w->findChild<FacetChooser *>()) && chooser->isVisible());
        QTRY_VERIFY(chooser->searchField()->hasFocus());
        QTest::keyClicks(chooser->searchField(), QStringLiteral("small cap"));
        QCOMPARE(chooser->shownValues(), QStringList{"smcp"});
        QTest::keyClick(chooser->searchField(), Qt::Key_Down);
        QTest::keyClick(chooser->list(), Qt::Key_Space);
        QCOMPARE(chooser->chosenValues(), QStringList{"smcp"});
        QTest::keyClick(chooser->list(), Qt::Key_Return);
        // Taken once the chooser has closed.
        QTRY_COMPARE(w->facetQueryText(), QStringLiteral("feature:smcp"));
        QTRY_VERIFY(!w->isBuilding());
        QCOMPARE(sheetNames(w->FontsRichEdit), QStringList{"Typeshelf Small Caps"});
        QCOMPARE(w->FacetButton->text(), QStringLiteral("Facets: Small Capitals"));
        // In the find field's row above the sheet, left of the field, over none of the sheet.
        const QRect button = w->FacetButton->geometry();
        QCOMPARE(button.top(), w->FindEdit->geometry().top());
        QVERIFY(button.right() < w->FindEdit->geometry().left());
        QVERIFY(button.left() >= w->FontsRichEdit->geometry().left());
        QVERIFY(button.bottom() < w->FontsRichEdit->geometry().top());
    }

    // A facet chosen, then "Clear the Facets" or "Save the List Shown...", each by its action and
    // by a click in the menu: the command runs once the menu has closed, never under its click,
    // and the window lives on (the clear shows every font again; the save's dialog is closed).
    void menuCommandsLeaveTheWindowLive_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("click");
        QTest::newRow("clear, action") << "&Clear the Facets" << false;
        QTest::newRow("clear, click") << "&Clear the Facets" << true;
        QTest::newRow("save, action") << "Sa&ve the List Shown..." << false;
        QTest::newRow("save, click") << "Sa&ve the List Shown..." << true;
    }

    void menuCommandsLeaveTheWindowLive()
    {
        QFETCH(QString, command);
        QFETCH(bool, click);
        auto w = shownWindow();
        QVERIFY(settled(*w));
        const QStringList all = sheetNames(w->FontsRichEdit);
        const auto openMenu = [&]() -> QMenu * {
            QTest::mouseClick(w->FacetButton, Qt::LeftButton);
            QMenu *menu = nullptr;
            return QTest::qWaitFor([&] { return (menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())); })
                ? menu
                : nullptr;
        };
        const auto choose = [&](QMenu *menu, QAction *action) {
            if (click)
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
            else
                action->trigger();
        };

        // A facet, the first choice of the first section with a menu of its own.
        QMenu *menu = openMenu();
        QVERIFY(menu);
        QMenu *section = nullptr;
        for (QAction *entry : menu->actions()) {
            if (!section && entry->menu() && entry->isEnabled() && !entry->menu()->isEmpty())
                section = entry->menu();
        }
        QVERIFY(section);
        QAction *facet = section->actions().first();
        section->popup(menu->mapToGlobal(menu->actionGeometry(section->menuAction()).topRight()));
        QTRY_VERIFY(section->isVisible());
        QPointer<QMenu> top = menu;
        choose(section, facet);
        if (top)
            top->close();   // a popup opened by hand is not its submenu: it stays open
        QTRY_VERIFY(!w->facetQueryText().isEmpty());
        const QString chosen = w->facetQueryText();
        QVERIFY(settled(*w));
        QVERIFY(sheetNames(w->FontsRichEdit).size() < all.size());
        QTRY_VERIFY(!QApplication::activePopupWidget());

        // Then the command.
        ModalWatcher watcher;
        menu = openMenu();
        QVERIFY(menu);
        QAction *action = nullptr;
        for (QAction *entry : menu->actions()) {
            if (entry->text() == command)
                action = entry;
        }
        QVERIFY(action && action->isEnabled());
        QPointer<QMenu> open = menu;
        choose(menu, action);
        if (command.startsWith(QLatin1String("&Clear"))) {
            QTRY_COMPARE(w->facetQueryText(), QString());
            QVERIFY(settled(*w));
            QCOMPARE(sheetNames(w->FontsRichEdit), all);
        } else {
            QTRY_COMPARE(watcher.seen.size(), 1);
            QCOMPARE(watcher.seen.first().title, QStringLiteral("Save the List Shown"));
            QCOMPARE(w->facetQueryText(), chosen);
        }
        if (open)
            open->close();
        QTRY_VERIFY(!QApplication::activePopupWidget());
        QVERIFY(w->isVisible());
        QVERIFY(!w->isBuilding());
    }
};

QTEST_MAIN(WindowFacetsTest)
#include "tst_window_facets.moc"
