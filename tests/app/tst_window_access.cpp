// Keyboard and screen readers, narrow windows: the tab order follows the screen, menus have one
// access key per item, Enter in the sample text sets it, every control has a name, a block's
// accessible text holds its header with its notes; the find row's buttons keep their text in
// the narrowest window and the splitter can be caught beside its three pixels.
#include "ColorBox.h"
#include "FakePrintServer.h"
#include "Fakes.h"
#include "FontSheetView.h"
#include "MainFM.h"
#include "WindowWait.h"
#include "ModalWatcher.h"
#include "SpinEdit.h"
#include "Splitter.h"

#include <QAccessible>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *item = QAccessible::queryAccessibleInterface(widget);
    return item ? item->text(QAccessible::Name) : QString();
}

// The letters marked with "&" in a menu's items, lower case.
QStringList accessKeys(const QMenu *menu)
{
    QStringList keys;
    for (const QAction *action : menu->actions()) {
        const QString text = action->text();
        for (qsizetype i = 0; i + 1 < text.size(); ++i) {
            if (text.at(i) == QLatin1Char('&') && text.at(i + 1) != QLatin1Char('&')) {
                keys << text.at(i + 1).toLower();
                break;
            }
        }
    }
    return keys;
}

QMenu *visibleMenu()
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

} // namespace

class WindowAccessTest : public QObject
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
        fonts->families = {QStringLiteral("Noto Serif"), QStringLiteral("DejaVu Sans")};
        fonts->faces[QStringLiteral("DejaVu Sans")].trueType = true;
        printers = std::make_unique<FakePrinterSource>();
        printers->names = {QStringLiteral("Office")};
    }

    // Every control says what it is, and a font's block its header with the notes and its lines.
    void everyControlNamedAndBlocksRead()
    {
        auto w = shownWindow();
        w->FindEdit->setText(QStringLiteral("x"));   // its clear button shows
        w->FindEdit->clear();
        QStringList unnamed;
        for (QWidget *control : w->findChildren<QWidget *>()) {
            const bool isControl = qobject_cast<QAbstractButton *>(control) || qobject_cast<QComboBox *>(control)
                || qobject_cast<QLineEdit *>(control) || qobject_cast<QProgressBar *>(control)
                || qobject_cast<TSpinEdit *>(control) || qobject_cast<FontSheetView *>(control)
                || qobject_cast<TSplitter *>(control);
            if (isControl && accessibleName(control).trimmed().isEmpty())
                unnamed << control->metaObject()->className() + QStringLiteral(" ") + control->objectName();
        }
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral(", "))));
        QCOMPARE(accessibleName(w->SizeSpinEdit->upButton()), QStringLiteral("Larger font size"));

        QTRY_VERIFY(!w->isBuilding() && w->FontsRichEdit->fontBlockCount() == 3);
        QAccessibleInterface *sheet = QAccessible::queryAccessibleInterface(w->FontsRichEdit);
        QVERIFY(sheet);
        const int dejavu = int(QStringList{w->FontsRichEdit->fontBlockName(0), w->FontsRichEdit->fontBlockName(1),
                                           w->FontsRichEdit->fontBlockName(2)}
                                   .indexOf(QStringLiteral("DejaVu Sans")));
        QVERIFY(dejavu >= 0);
        QAccessibleInterface *block = sheet->child(dejavu);
        QVERIFY(block);
        QCOMPARE(block->text(QAccessible::Name), QStringLiteral("DejaVu Sans"));
        QVERIFY2(block->text(QAccessible::Description)
                     .startsWith(QStringLiteral("-- DejaVu Sans -- (TrueType)\n") + w->EditText->text()),
                 qPrintable(block->text(QAccessible::Description)));
        QVERIFY(block->state().checkable && !block->state().checked);
        w->FontsRichEdit->toggleMark(dejavu);
        QVERIFY(block->state().checked);
    }

    // Tab goes as the eye reads: the top row, the settings column, the find row, the sheet,
    // the sample row.
    void tabOrderFollowsTheScreen()
    {
        auto w = shownWindow();
        QList<QWidget *> expected;
        expected << w->ScreenFontsRB << w->SizeSpinEdit << w->SetSizeBtn << w->ComboBoxStyles << w->FontColorComboBox
                 << w->BackgroundColorComboBox << w->RefreshBitBtn << w->PrinTButton << w->MissingComboBox
                 << w->ScriptLineButton << w->AbouTButton << w->CloseBitBtn << w->MarkedButton << w->FamiliesButton
                 << w->FacetButton << w->FindEdit << w->FontsRichEdit << w->EditText << w->ButtonSetText
                 << w->ButtonDefault;
        expected.removeIf([](QWidget *control) { return !control->isEnabled(); });
        QList<QWidget *> seen;
        QWidget *at = w->ScreenFontsRB;
        for (int step = 0; step < 200; ++step) {
            if ((at->focusPolicy() & Qt::TabFocus) && at->isVisible() && at->isEnabled()) {
                for (QWidget *control : std::as_const(expected)) {
                    if ((control == at || control->isAncestorOf(at)) && !seen.contains(control))
                        seen << control;
                }
            }
            at = at->nextInFocusChain();
            if (at == w->ScreenFontsRB)
                break;
        }
        QStringList names, wanted;
        for (QWidget *control : std::as_const(seen))
            names << control->objectName();
        for (QWidget *control : std::as_const(expected))
            wanted << control->objectName();
        QCOMPARE(names, wanted);
    }

    // Each item of a menu has a key of its own.
    void accessKeysUniqueInMenus()
    {
        auto w = shownWindow();
        w->showWindowMenu(w->mapToGlobal(QPoint(10, 10)));
        QMenu *menu = visibleMenu();
        QVERIFY(menu);
        QStringList keys = accessKeys(menu);
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        menu->close();
        QTRY_VERIFY(!visibleMenu());
        w->showFontMenu(0, w->mapToGlobal(QPoint(300, 100)));
        menu = visibleMenu();
        QVERIFY(menu);
        keys = accessKeys(menu);
        QVERIFY(keys.size() >= 5);
        QCOMPARE(QSet<QString>(keys.begin(), keys.end()).size(), keys.size());
        menu->close();
    }

    // Enter in the sample text does what "Set Text" does: a blank text is refused with the
    // message, another one shown.
    void enterSetsTheText()
    {
        auto w = shownWindow();
        ModalWatcher watcher;
        w->EditText->setFocus();
        w->EditText->setText(QStringLiteral("   "));
        QTest::keyClick(w->EditText, Qt::Key_Return);
        QTRY_COMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen.first().text, QStringLiteral("Please enter a text to display."));
        w->EditText->setText(QStringLiteral("Hamburg"));
        QTest::keyClick(w->EditText, Qt::Key_Return);
        QTRY_VERIFY(!w->isBuilding() && w->FontsRichEdit->fontBlockSample(0).startsWith(QStringLiteral("Hamburg")));
        QCOMPARE(watcher.seen.size(), 1);
    }

    // Down to the narrowest window the find row's buttons show their whole text: the field
    // gives way, to a row of its own under them at last; nothing overlaps or leaves the sheet's
    // width, and the sheet starts below them.
    void narrowWindowsKeepTheButtons()
    {
        auto w = shownWindow();
        for (const int width : {w->minimumWidth(), 450, 520, 734, 1000}) {
            w->resize(width, 512);
            QCOMPARE(w->width(), width);
            const QRect sheet = w->FontsRichEdit->geometry();
            const QRect find = w->FindEdit->geometry();
            const QString at = QStringLiteral(" at %1").arg(width);
            int left = sheet.left();
            for (QToolButton *button : {w->MarkedButton, w->FamiliesButton, w->FacetButton}) {
                const QRect place = button->geometry();
                QVERIFY2(place.left() >= left && !place.intersects(find), qPrintable(button->objectName() + at));
                QVERIFY2(place.width() >= button->fontMetrics().horizontalAdvance(button->text()) + 4,
                         qPrintable(button->objectName() + at));
                QCOMPARE(place.top(), w->PanelTop->geometry().bottom() + 1 + 4);
                QVERIFY(place.bottom() < sheet.top());
                left = place.right() + 1;
            }
            QVERIFY2(left <= sheet.right() + 1, qPrintable(at));
            QVERIFY2(find.width() >= 100 && find.left() >= sheet.left() && find.right() <= sheet.right(), qPrintable(at));
            QVERIFY(find.bottom() < sheet.top());
            if (width >= 734)
                QVERIFY(find.width() >= 150 && find.top() == w->MarkedButton->y());
        }
    }

    // The splitter shows a grip and is caught a few pixels beside it.
    void splitterCaughtBesideIt()
    {
        auto w = shownWindow();
        const QImage bar = w->Splitter1->grab().toImage();
        QSet<QRgb> colours;
        for (int y = 0; y < bar.height(); ++y)
            for (int x = 0; x < bar.width(); ++x)
                colours.insert(bar.pixel(x, y));
        QVERIFY(colours.size() > 1);

        for (const int offset : {-TSplitter::CatchPixels, w->Splitter1->width() + TSplitter::CatchPixels - 1}) {
            const int before = w->PanelLeft->width();
            const QPoint at(w->Splitter1->x() + offset, w->Splitter1->y() + 100);
            QWidget *target = w->childAt(at);
            QVERIFY(target);
            QCOMPARE(target->cursor().shape(), Qt::SplitHCursor);
            const QPoint local = target->mapFrom(w.get(), at);
            QTest::mousePress(target, Qt::LeftButton, {}, local);
            QTest::mouseMove(target, local + QPoint(30, 0));
            QTest::mouseRelease(target, Qt::LeftButton, {}, local + QPoint(30, 0));
            QCOMPARE(w->PanelLeft->width(), before + 30);
        }
    }
};

QTEST_MAIN(WindowAccessTest)
#include "tst_window_access.moc"
