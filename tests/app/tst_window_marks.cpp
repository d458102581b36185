// Marks on the sheet: marked by a header's box, Space and the context menu, shown alone with
// "Marked", counted, kept in a list file and read back, printed alone; the font's context menu.
#include "BaseReport.h"
#include "FakePrintServer.h"
#include "FontChoice.h"
#include "Fakes.h"
#include "FontSheetView.h"
#include "MainFM.h"
#include "WindowWait.h"
#include "ReportDocument.h"
#include "ReportSystem.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

QStringList sheetNames(const FontSheetView *sheet)
{
    QStringList out;
    for (int i = 0; i < sheet->fontBlockCount(); ++i)
        out << sheet->fontBlockName(i);
    return out;
}

int blockOf(const FontSheetView *sheet, const QString &name)
{
    return int(sheetNames(sheet).indexOf(name));
}

// The menu popped up last, once it is on the screen.
QMenu *openMenu()
{
    QMenu *found = nullptr;
    (void)QTest::qWaitFor([&] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (auto *menu = qobject_cast<QMenu *>(w); menu && menu->isVisible())
                found = menu;
        }
        return found != nullptr;
    });
    return found;
}

QAction *actionCalled(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

} // namespace

class WindowMarksTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<FakeFontSource> fonts;
    std::unique_ptr<FakePrinterSource> printers;
    FakePrintServer printServer;

    std::unique_ptr<TFontsPrinterForm> shownWindow() { return shownWindowOn(*fonts, *printers, printServer); }

private slots:
    void init()
    {
        fonts = std::make_unique<FakeFontSource>();
        fonts->families = {QStringLiteral("Gamma Mono"), QStringLiteral("Alpha Sans"), QStringLiteral("Epsilon"),
                           QStringLiteral("Delta Script"), QStringLiteral("Beta Serif")};
        for (const QString &name : std::as_const(fonts->families))
            fonts->faces[name].file = QStringLiteral("/fonts/") + name + QStringLiteral(".ttf");
        printers = std::make_unique<FakePrinterSource>();
        printers->names = {QStringLiteral("Office")};
    }

    void markShowSaveClearOpen_data()
    {
        QTest::addColumn<bool>("families");
        QTest::newRow("names") << false;
        QTest::newRow("families") << true;
    }

    // Three fonts marked three ways, shown alone, saved, cleared and read back from the list:
    // the same three, and the report prints exactly their blocks.
    void markShowSaveClearOpen()
    {
        QFETCH(bool, families);
        auto w = shownWindow();
        FontSheetView *sheet = w->FontsRichEdit;
        if (families) {
            w->FamiliesButton->click();
            QTRY_VERIFY(!w->isBuilding() && sheet->fontBlockCount() == 5);
        }
        QCOMPARE(w->Marks.count(), 0);
        const QStringList all = sheetNames(sheet);
        QCOMPARE(all.size(), families ? 5 : 6);   // the names list holds "Default" too
        QVERIFY(!w->PanelMarkCount->isVisible());

        // A click on a header's box.
        const int gamma = blockOf(sheet, QStringLiteral("Gamma Mono"));
        sheet->moveToFontBlock(gamma);
        QTest::mouseClick(sheet->viewport(), Qt::LeftButton, {}, sheet->markBoxRect(gamma).center());
        QVERIFY(sheet->isMarked(gamma));
        // Space at the caret.
        sheet->setFocus();
        sheet->moveToFontBlock(blockOf(sheet, QStringLiteral("Alpha Sans")));
        QTest::keyClick(sheet, Qt::Key_Space);
        // The context menu's "Mark".
        const int delta = blockOf(sheet, QStringLiteral("Delta Script"));
        w->showFontMenu(delta, sheet->viewport()->mapToGlobal(sheet->fontBlockRect(delta).center()));
        QMenu *menu = openMenu();
        QVERIFY(menu);
        QAction *mark = actionCalled(menu, QStringLiteral("&Mark"));
        QVERIFY(mark);
        menu->close();
        mark->trigger();
        QTRY_COMPARE(w->Marks.count(), 3);
        const QStringList three{QStringLiteral("Alpha Sans"), QStringLiteral("Delta Script"), QStringLiteral("Gamma Mono")};
        QCOMPARE(w->PanelMarkCount->text(), QStringLiteral("3 marked"));
        QVERIFY(w->PanelMarkCount->isVisible());
        QVERIFY(w->ProgressBar->geometry().right() < w->PanelMarkCount->geometry().left());
        QCOMPARE(sheetNames(sheet), all);   // marking alone narrows nothing

        w->MarkedButton->click();
        QTRY_VERIFY(!w->isBuilding() && sheetNames(sheet) == three);
        QCOMPARE(w->fontNames(), three);
        QCOMPARE(w->PanelFontCount->text(), QStringLiteral("3 of %1 Fonts").arg(all.size()));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("three.txt"));
        w->saveNameList(path);
        QCOMPARE(readNameFile(path).value(), three);

        w->ClearMarksClick();
        QTRY_VERIFY(!w->isBuilding() && sheet->fontBlockCount() == 0);
        QVERIFY(!w->PanelMarkCount->isVisible());
        w->MarkedButton->click();   // every font again: none of them marked
        QTRY_VERIFY(!w->isBuilding() && sheet->fontBlockCount() == all.size());
        for (int i = 0; i < all.size(); ++i)
            QVERIFY(!sheet->isMarked(i));

        w->openNameList(path);
        QVERIFY(w->MarkedButton->isChecked());
        QTRY_VERIFY(!w->isBuilding() && sheetNames(sheet) == three);
        for (int i = 0; i < 3; ++i)
            QVERIFY(sheet->isMarked(i));
        QCOMPARE(w->PanelMarkCount->text(), QStringLiteral("3 marked"));

        GenerationMonitor monitor;
        const Result<ReportDocument> document = generateReport(*w->RptSys, reportPaper(*w->RptSys, std::nullopt), monitor);
        QVERIFY(document);
        QStringList printed;
        QString title;
        for (const ReportPage &page : document->pages) {
            for (const DrawnText &drawn : page.texts) {
                if (drawn.text.startsWith(QLatin1String("-- ")))
                    printed << drawn.text.mid(3, drawn.text.indexOf(QLatin1String(" --"), 3) - 3);
                else if (drawn.text.startsWith(QLatin1String("Supported")) && title.isEmpty())
                    title = drawn.text;
            }
        }
        QCOMPARE(printed, three);
        QCOMPARE(title, families ? QStringLiteral("Supported Screen Fonts (families; marked)")
                                 : QStringLiteral("Supported Screen Fonts (marked)"));

        // Unmarked while only the marked are shown: the font leaves the sheet.
        sheet->setFocus();
        sheet->moveToFontBlock(0);
        QTest::keyClick(sheet, Qt::Key_Space);
        QTRY_VERIFY(!w->isBuilding() && sheetNames(sheet) == three.mid(1));
        QCOMPARE(w->PanelMarkCount->text(), QStringLiteral("2 marked"));
    }

    // A list naming fonts the sheet does not have marks those it has, in the file's order.
    void openingAListKeepsKnownNames()
    {
        auto w = shownWindow();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("list.txt"));
        QVERIFY(writeNameFile(path, {QStringLiteral("epsilon"), QStringLiteral("No Such Font"), QStringLiteral("Beta Serif")}));
        w->openNameList(path);
        QCOMPARE(w->Marks.names(), (QStringList{QStringLiteral("Epsilon"), QStringLiteral("Beta Serif")}));
        QTRY_VERIFY(!w->isBuilding()
                    && sheetNames(w->FontsRichEdit) == (QStringList{QStringLiteral("Beta Serif"), QStringLiteral("Epsilon")}));
    }

    // The compare view shows the marked fonts in the order they were marked, one line each
    // labelled with its name, in a block per compare size; back on the sheet the marks are there.
    void compareViewOfTheMarked()
    {
        auto w = shownWindow();
        FontSheetView *sheet = w->FontsRichEdit;
        const QStringList marked{QStringLiteral("Gamma Mono"), QStringLiteral("Alpha Sans"), QStringLiteral("Epsilon")};
        for (const QString &name : marked)
            sheet->toggleMark(blockOf(sheet, name));
        w->MarkedButton->click();
        QTRY_VERIFY(!w->isBuilding() && sheet->fontBlockCount() == 3);
        w->setCompareView(true);
        QTRY_VERIFY(!w->isBuilding() && sheetNames(sheet) == (QStringList{"12 pt", "24 pt", "48 pt"}));
        QCOMPARE(w->PanelFontCount->text(), QStringLiteral("3 Fonts compared"));
        QCOMPARE(sheet->marks(), nullptr);   // a size is no font to mark
        for (int block = 0; block < 3; ++block) {
            QStringList labels;
            for (const QString &line : sheet->fontBlockSample(block).split(QLatin1Char('\n')))
                labels << line.section(QStringLiteral(": "), 0, 0);
            QCOMPARE(labels, marked);
        }
        // Each line's sample in its font at the block's size, its label in the frame face.
        const SheetLine line = sheet->line(sheet->document().lineCount() > 0 ? 1 : 0);
        QCOMPARE(line.pieces.size(), 2);
        QCOMPARE(line.pieces.at(0).attributes.role, TextRole::Frame);
        QCOMPARE(line.pieces.at(1).attributes.face, QStringLiteral("Gamma Mono"));
        QCOMPARE(line.pieces.at(1).attributes.size, 12);
        w->setCompareView(false);
        QTRY_VERIFY(!w->isBuilding() && sheetNames(sheet).size() == 3);
        QVERIFY(sheet->isMarked(0) && sheet->isMarked(1) && sheet->isMarked(2));
    }

    // The font's menu copies its name and file path; off the blocks the window menu stays.
    void fontMenuCopies()
    {
        auto w = shownWindow();
        FontSheetView *sheet = w->FontsRichEdit;
        const int beta = blockOf(sheet, QStringLiteral("Beta Serif"));
        const QPoint at = sheet->viewport()->mapToGlobal(sheet->fontBlockRect(beta).center());
        for (const auto &[caption, copied] : {std::pair{QStringLiteral("Copy &Name"), QStringLiteral("Beta Serif")},
                                              std::pair{QStringLiteral("Copy File &Path"), QStringLiteral("/fonts/Beta Serif.ttf")}}) {
            w->showFontMenu(beta, at);
            QMenu *menu = openMenu();
            QVERIFY(menu);
            QAction *action = actionCalled(menu, caption);
            QVERIFY2(action, qPrintable(caption));
            menu->close();
            action->trigger();
            QTRY_COMPARE(QApplication::clipboard()->text(), copied);
        }
        w->showFontMenu(-1, at);
        QMenu *menu = openMenu();
        QVERIFY(menu);
        QVERIFY(actionCalled(menu, QStringLiteral("&About...")));
        menu->close();
    }
};

QTEST_MAIN(WindowMarksTest)
#include "tst_window_marks.moc"
