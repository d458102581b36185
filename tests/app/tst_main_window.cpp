#include "BaseReport.h"
#include "ColorBox.h"
#include "FakePrintServer.h"
#include "Fakes.h"
#include "FontNameList.h"
#include "FontSample.h"
#include "FontSheetView.h"
#include "MainFM.h"
#include "ModalWatcher.h"
#include "WindowWait.h"
#include "Renderers.h"
#include "ReportDocument.h"
#include "ReportSystem.h"
#include "SpinEdit.h"
#include "Splitter.h"
#include "TypeshelfApplication.h"

#include <QClipboard>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRubberBand>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTest>
#include <QToolButton>
#include <QWindow>

#include <memory>

namespace {

// A header is told by its leading "-- ", so a sample text that starts the same way would be
// counted too. What follows the name, such as "(TrueType)", is kept.
QStringList headers(const FontSheetView *sheet)
{
    QStringList result;
    for (const SheetRun &run : sheet->runs()) {
        if (run.text.startsWith(QStringLiteral("-- ")))
            result << run.text;
    }
    return result;
}

// Compares the whole run, blanks included. With the first style choice a font has four sample
// lines, so the four screen fonts give 16 runs.
QList<SheetRun> samples(const FontSheetView *sheet, const QString &text)
{
    QList<SheetRun> result;
    for (const SheetRun &run : sheet->runs()) {
        if (run.text == text)
            result << run;
    }
    return result;
}

// The user picking an item: the selection, then the pick's own signal.
void pick(QComboBox *box, int index)
{
    // A change made by code does not emit activated(), which Qt keeps for the user's own choice.
    // The signal is therefore emitted by hand, after the selection, so that its receivers find the
    // new item.
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// An object whose handler of a user event raises what the test asks for.
class Raiser : public QObject
{
public:
    // May be empty; the event is then just counted. That is how a test shows that the event loop
    // still delivers after a throw.
    std::function<void()> raise;
    int handled = 0;

protected:
    bool event(QEvent *event) override
    {
        if (event->type() != QEvent::User)
            return QObject::event(event);
        // Counted before the hook runs, so an event whose handling throws is counted as well.
        ++handled;
        if (raise)
            raise();
        return true;
    }
};

void pick(QComboBox *box, const QString &text)
{
    // The text must match an item exactly. For an unknown one findText() gives -1, which would
    // clear the selection and still emit the signal.
    pick(box, box->findText(text));
}


} // namespace

class MainWindowTest : public QObject
{
    Q_OBJECT

private:
    // The window takes these three by reference. Each test holds its window in a local variable,
    // which is destroyed before the next init() replaces them.
    std::unique_ptr<FakeFontSource> fonts;
    std::unique_ptr<FakePrinterSource> printers;
    std::unique_ptr<FakePrintServer> printServer;

    // The sheet view measures faces itself; here it asks Qt, so the fake's probe count and
    // hook see only the window's probes (one per font per build).
    std::unique_ptr<TFontsPrinterForm> makeWindow()
    {
        auto window = std::make_unique<TFontsPrinterForm>(*fonts, *printers, *printServer);
        window->FontsRichEdit->setFontSource(nullptr);
        // Drops whatever the constructor asked for, so the counts in the tests start with the
        // first build.
        fonts->probeCount = 0;
        return window;
    }

    std::unique_ptr<TFontsPrinterForm> shownWindow()
    {
        auto window = makeWindow();
        window->show();
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("window not activated");
        if (!QTest::qWaitFor([&] { return window->FontsShown; }, 20000) || !settled(*window))
            qWarning("the first sheet was not built");
        return window;
    }

    void toPrinterMode(TFontsPrinterForm &w) { QTest::mouseClick(w.PrinterFontsRB, Qt::LeftButton); }

    // The design's geometries are for a settings column of 176 pixels; the column is wider
    // where the desktop's font needs it for the colour names, and these follow its width.
    static constexpr int Fixed = 0, Widens = 1, Centred = 2, Moves = 3, Shrinks = 4;
    // Turns a designed rectangle into the one expected at the real column width. For a column of
    // 200, 24 more than designed, Widens makes 149 into 173, Centred puts a button of 100 at (200
    // - 100) / 2 = 50, Moves takes x from 176 to 200, and Shrinks moves the left edge by 24 while
    // the right edge stays.
    static QRect inColumn(QRect design, int follows, int column)
    {
        const int grown = column - 176;
        switch (follows) {
        case Widens: design.setWidth(design.width() + grown); break;
        case Centred: design.moveLeft((column - design.width()) / 2); break;
        case Moves: design.translate(grown, 0); break;
        case Shrinks: design.setLeft(design.left() + grown); break;
        default: break;
        }
        return design;
    }

private slots:
    void init();
    void cleanup();

    void defaults();
    void controlGeometry_data();
    void controlGeometry();
    void resizedGeometry_data();
    void resizedGeometry();
    void minimumSize();
    void splitterDrag_data();
    void splitterDrag();
    void sheetKeepsItsWidth();
    void realFrame();
    void colourNamesReadable_data();
    void colourNamesReadable();
    void tabOrder();

    void firstActivationBuildsScreenSheet();
    void screenListReadOnceAfterFirstPaint();
    void picksDuringFirstBuildDoNothing();
    void modeButtonsAndPrinterPicks();
    void sizeCorrectedWhenButtonTakesFocus();
    void sizeAsTypedWithAccessKey();
    void sizeFieldKeys();
    void setTextBlankShowsMessage();
    void setTextKeepsBlanks();
    void defaultTextWithoutRebuild();
    void colours();
    void noPrinters();

    void failuresReachTheErrorBox_data();
    void failuresReachTheErrorBox();
    void failedPrinterSelectKeepsList();
    void failedFontReadEmptiesList();
    void failedBuildRestoresStatus();
    void rebuildDuringBuildWaitsAndCoalesces();
    void reactivationDuringFirstBuild();
    void closeDuringBuildLetsItFinish();
    void printCommand();
    void missingGlyphsChoice();
    void reportReadsTheWindow();
    void windowMenu();
    void windowMenuCommands();
    void windowMenuAboutLeavesWindowLive_data();
    void windowMenuAboutLeavesWindowLive();
};

void MainWindowTest::init()
{
    fonts = std::make_unique<FakeFontSource>();
    // Out of order and in mixed case, so the expected list Alpha, beta, Default, Gamma proves a
    // sort that ignores case. "Default" is not among these families: the window's list has it in
    // addition.
    fonts->families = {QStringLiteral("Gamma"), QStringLiteral("Alpha"), QStringLiteral("beta")};
    FaceInfo trueType;
    trueType.trueType = true;
    // Alpha alone has face data, so its header is the one that must carry "(TrueType)".
    fonts->faces.insert(QStringLiteral("Alpha"), trueType);
    printers = std::make_unique<FakePrinterSource>();
    printers->names = {QStringLiteral("Office"), QStringLiteral("Lab"), QStringLiteral("Empty")};
    // Unsorted, and with one name twice in different case: the window must show Courier, Helvetica
    // and Times. The printer "Empty" gets no entry at all, which gives the tests a printer without
    // fonts.
    printers->fonts.insert(QStringLiteral("Office"),
                           {QStringLiteral("Times"), QStringLiteral("Courier"), QStringLiteral("Helvetica"), QStringLiteral("courier")});
    printers->fonts.insert(QStringLiteral("Lab"), {QStringLiteral("Symbol")});
    printServer = std::make_unique<FakePrintServer>();
    printServer->names = printers->names;
    // Differs on purpose from Office, the first printer in the window's box, so a test can tell
    // whether a name came from the window or from the print server.
    printServer->defaultName = QStringLiteral("Lab");
}

void MainWindowTest::cleanup()
{
    // The busy cursor belongs to the application and not to a window, so one left behind would
    // reach into the tests that follow.
    QVERIFY2(!QApplication::overrideCursor(), "the busy cursor outlived the operation");
}

void MainWindowTest::defaults()
{
    auto w = makeWindow();
    QCOMPARE(w->windowTitle(), QStringLiteral("Typeshelf v" TYPESHELF_PROJECT_VERSION_SHORT));
    QCOMPARE(w->size(), QSize(734, 512));
    QCOMPARE(w->font().family(), QStringLiteral("MS Sans Serif"));
    QCOMPARE(w->font().pixelSize(), 13);
    QCOMPARE(w->palette().color(QPalette::Window), w->palette().color(QPalette::Button));

    QVERIFY(w->ScreenFontsRB->isChecked());
    QVERIFY(!w->PrinterFontsRB->isChecked());
    QVERIFY(w->PrinterComboBox->isHidden());
    QCOMPARE(w->PrinterComboBox->count(), 3);
    QCOMPARE(w->PrinterComboBox->currentIndex(), 0);
    QCOMPARE(w->SizeSpinEdit->text(), QStringLiteral("12"));
    QCOMPARE(w->SizeSpinEdit->MinValue(), 6);
    QCOMPARE(w->SizeSpinEdit->MaxValue(), 72);
    QCOMPARE(w->ComboBoxStyles->count(), 5);
    QCOMPARE(w->ComboBoxStyles->itemText(3), QStringLiteral("Bold Italic"));
    QCOMPARE(w->ComboBoxStyles->currentIndex(), 0);
    QCOMPARE(w->FontColorComboBox->count(), 50);
    QCOMPARE(w->FontColorComboBox->currentText(), QStringLiteral("Black"));
    QVERIFY(!w->FontColorComboBox->itemIcon(0).isNull());
    QCOMPARE(w->BackgroundColorComboBox->currentText(), QStringLiteral("Window Background"));
    QCOMPARE(w->EditText->text(),
             QStringLiteral("Aa Bb Cc Dd Ee Ff Gg Hh Ii Jj Kk Ll Mm Nn Oo Pp Qq Rr Ss Tt Uu Vv Ww Xx Yy Zz  1234567890"));
    QCOMPARE(w->PanelFontCount->text(), QStringLiteral("0 Fonts"));
    QCOMPARE(w->ProgressBar->minimum(), 0);
    QCOMPARE(w->ProgressBar->maximum(), 100);
    QCOMPARE(w->ProgressBar->value(), 0);
    QVERIFY(!w->FontsShown);
    // The screen list waits for the window to be drawn.
    QCOMPARE(w->ScreenFontList->count(), 0);
    QCOMPARE(fonts->listReads, 0);
    QCOMPARE(w->PrinterFontList->count(), 0);
    QCOMPARE(w->PrinTButton->text(), QStringLiteral("&Print Fonts"));
    QCOMPARE(w->SetSizeBtn->text(), QStringLiteral("Set &font size"));
    QCOMPARE(w->Label3->text(), QStringLiteral("Background color"));
    // Creation builds nothing: the sheet waits for the first activation.
    QCOMPARE(w->FontsRichEdit->characterCount(), 0);
}

void MainWindowTest::controlGeometry_data()
{
    // The names are object names and the rectangles are relative to each control's parent. The
    // last column tells inColumn() how a rectangle follows the settings column when that is wider
    // than 176.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("follows");
    QTest::newRow("PanelTop") << "PanelTop" << QRect(0, 0, 734, 41) << Fixed;
    QTest::newRow("ScreenFontsRB") << "ScreenFontsRB" << QRect(17, 10, 120, 21) << Fixed;
    QTest::newRow("PrinterFontsRB") << "PrinterFontsRB" << QRect(143, 10, 105, 21) << Fixed;
    QTest::newRow("PrinterComboBox") << "PrinterComboBox" << QRect(250, 8, 476, 24) << Fixed;
    // The height is what the strips leave of the window: 512 - 41 - 32 - 22 = 417.
    QTest::newRow("PanelLeft") << "PanelLeft" << QRect(0, 41, 176, 417) << Widens;
    QTest::newRow("Bevel1") << "Bevel1" << QRect(6, 0, 166, 205) << Widens;
    QTest::newRow("SizeSpinEdit") << "SizeSpinEdit" << QRect(15, 13, 48, 26) << Fixed;
    QTest::newRow("SetSizeBtn") << "SetSizeBtn" << QRect(74, 12, 88, 28) << Fixed;
    QTest::newRow("ComboBoxStyles") << "ComboBoxStyles" << QRect(13, 73, 149, 24) << Fixed;
    QTest::newRow("FontColorComboBox") << "FontColorComboBox" << QRect(13, 121, 149, 22) << Widens;
    QTest::newRow("BackgroundColorComboBox") << "BackgroundColorComboBox" << QRect(13, 169, 149, 22) << Widens;
    QTest::newRow("Bevel2") << "Bevel2" << QRect(6, 211, 166, 200) << Widens;
    QTest::newRow("RefreshBitBtn") << "RefreshBitBtn" << QRect(38, 224, 100, 30) << Centred;
    QTest::newRow("PrinTButton") << "PrinTButton" << QRect(38, 260, 100, 30) << Centred;
    QTest::newRow("AbouTButton") << "AbouTButton" << QRect(38, 328, 100, 30) << Centred;
    QTest::newRow("CloseBitBtn") << "CloseBitBtn" << QRect(38, 364, 100, 30) << Centred;
    QTest::newRow("Splitter1") << "Splitter1" << QRect(176, 41, 3, 417) << Moves;
    // The find row takes 32 pixels of the area beside the column: 41 + 32 = 73 for the top, 417 -
    // 32 = 385 for the height.
    QTest::newRow("FontsRichEdit") << "FontsRichEdit" << QRect(179, 73, 555, 385) << Shrinks;   // below the find row
    QTest::newRow("Panel2") << "Panel2" << QRect(0, 458, 734, 32) << Fixed;
    QTest::newRow("EditText") << "EditText" << QRect(6, 5, 558, 24) << Fixed;
    QTest::newRow("ButtonSetText") << "ButtonSetText" << QRect(570, 5, 75, 24) << Fixed;
    QTest::newRow("ButtonDefault") << "ButtonDefault" << QRect(651, 5, 75, 24) << Fixed;
    QTest::newRow("Panel1") << "Panel1" << QRect(0, 490, 734, 22) << Fixed;
    QTest::newRow("ProgressBar") << "ProgressBar" << QRect(2, 2, 600, 18) << Fixed;
    QTest::newRow("PanelFontCount") << "PanelFontCount" << QRect(602, 2, 130, 18) << Fixed;
}

void MainWindowTest::controlGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(int, follows);
    // As created: the offscreen platform's thin frame would otherwise let the minimum height
    // (540 with the frame) grow the client area.
    auto w = makeWindow();
    auto *control = w->findChild<QWidget *>(name);
    QVERIFY(control);
    // The expected rectangle is worked out from the column's actual width, so the row holds with a
    // wider desktop font too.
    QCOMPARE(control->geometry(), inColumn(geometry, follows, w->PanelLeft->width()));
}

void MainWindowTest::resizedGeometry_data()
{
    // The window 166 pixels wider and 128 higher than designed.
    QTest::addColumn<QString>("name");
    // The growth shows up as 734 + 166 = 900 and 512 + 128 = 640. What fills the middle takes the
    // 128 pixels in height, what stands below moves down by them, and what is fixed at the top
    // stays.
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<int>("follows");
    QTest::newRow("PanelTop full width") << "PanelTop" << QRect(0, 0, 900, 41) << Fixed;
    QTest::newRow("PrinterComboBox widens") << "PrinterComboBox" << QRect(250, 8, 642, 24) << Fixed;
    QTest::newRow("PanelLeft grows down") << "PanelLeft" << QRect(0, 41, 176, 545) << Widens;
    QTest::newRow("Bevel1 keeps height") << "Bevel1" << QRect(6, 0, 166, 205) << Widens;
    // Of the two frames in the column this one takes the whole extra height: 200 + 128 = 328.
    QTest::newRow("Bevel2 grows") << "Bevel2" << QRect(6, 211, 166, 328) << Widens;
    QTest::newRow("RefreshBitBtn stays at the top") << "RefreshBitBtn" << QRect(38, 224, 100, 30) << Centred;
    QTest::newRow("AbouTButton follows the bottom") << "AbouTButton" << QRect(38, 456, 100, 30) << Centred;
    QTest::newRow("CloseBitBtn follows the bottom") << "CloseBitBtn" << QRect(38, 492, 100, 30) << Centred;
    QTest::newRow("Splitter1") << "Splitter1" << QRect(176, 41, 3, 545) << Moves;
    QTest::newRow("FontsRichEdit fills") << "FontsRichEdit" << QRect(179, 73, 721, 513) << Shrinks;
    QTest::newRow("Panel2 above the status") << "Panel2" << QRect(0, 586, 900, 32) << Fixed;
    QTest::newRow("EditText widens") << "EditText" << QRect(6, 5, 724, 24) << Fixed;
    QTest::newRow("ButtonSetText right") << "ButtonSetText" << QRect(736, 5, 75, 24) << Fixed;
    QTest::newRow("ButtonDefault right") << "ButtonDefault" << QRect(817, 5, 75, 24) << Fixed;
    QTest::newRow("Panel1 at the bottom") << "Panel1" << QRect(0, 618, 900, 22) << Fixed;
    QTest::newRow("ProgressBar widens") << "ProgressBar" << QRect(2, 2, 766, 18) << Fixed;
    QTest::newRow("PanelFontCount right") << "PanelFontCount" << QRect(768, 2, 130, 18) << Fixed;
}

void MainWindowTest::resizedGeometry()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(int, follows);
    auto w = shownWindow();
    w->resize(900, 640);
    // Taken after the resize, since the column's width at the new window size is the one that
    // counts.
    geometry = inColumn(geometry, follows, w->PanelLeft->width());
    QCOMPARE(w->findChild<QWidget *>(name)->geometry(), geometry);
    // And back: nothing drifts.
    w->resize(734, 512);
    // Going there a second time would show positions that are worked out from the previous ones
    // and gather an error with each change of size.
    w->resize(900, 640);
    QCOMPARE(w->findChild<QWidget *>(name)->geometry(), geometry);
}

void MainWindowTest::minimumSize()
{
    auto w = shownWindow();
    // The limits hold for the whole window, frame included.
    QCOMPARE(w->minimumSize().grownBy(w->frameExtents()), QSize(400, 540));
    // Qt holds a request below the minimum at the minimum. That minimum is for the area inside the
    // frame: with a frame of 2 pixels on each side it would be 396 by 536.
    w->resize(100, 100);
    QCOMPARE(w->size(), w->minimumSize());
    QVERIFY(w->FontsRichEdit->width() > 0);
}

void MainWindowTest::splitterDrag_data()
{
    QTest::addColumn<int>("dx");
    QTest::addColumn<int>("width");
    QTest::newRow("wider") << 124 << -1;   // where it was dragged to
    QTest::newRow("narrower stops at 175") << -1000 << 175;
    // The splitter is 3 pixels wide and the sheet keeps 175, so the column can reach 734 - 3 - 175
    // = 556.
    QTest::newRow("wide stops where 175 remain") << 1000 << 734 - 3 - 175;
}

void MainWindowTest::splitterDrag()
{
    QFETCH(int, dx);
    QFETCH(int, width);
    auto w = shownWindow();
    const int before = w->PanelLeft->width();
    if (width < 0)
        width = before + dx;
    const QPoint start(1, 100);
    QTest::mousePress(w->Splitter1, Qt::LeftButton, {}, start);
    QTest::mouseMove(w->Splitter1, start + QPoint(dx, 0));
    // While dragging only the line moves.
    QCOMPARE(w->PanelLeft->width(), before);
    auto *line = w->findChild<QRubberBand *>();
    QVERIFY(line && line->isVisible());
    QCOMPARE(line->x(), width);
    QTest::mouseRelease(w->Splitter1, Qt::LeftButton, {}, start + QPoint(dx, 0));
    QVERIFY(!line->isVisible());
    QCOMPARE(w->PanelLeft->width(), width);
    QCOMPARE(w->Splitter1->x(), width);
    // Below the find field's row; a sheet too narrow for the field beside the row's buttons
    // has the field in a second row.
    const int rows = w->FindEdit->y() > w->FacetButton->y() ? 2 : 1;
    QCOMPARE(rows, 734 - width - 3 > 300 ? 1 : 2);
    const int findRows = 32 + (rows - 1) * 28;
    QCOMPARE(w->FontsRichEdit->geometry(),
             QRect(width + 3, 41 + findRows, 734 - width - 3, w->PanelLeft->height() - findRows));
    // The column's anchored controls follow its width.
    QCOMPARE(w->Bevel1->width(), 166 + width - 176);
    QCOMPARE(w->FontColorComboBox->width(), 149 + width - 176);
    QCOMPARE(w->SetSizeBtn->x(), 74);
    QCOMPARE(w->RefreshBitBtn->x() + 50, width / 2);
}

void MainWindowTest::sheetKeepsItsWidth()
{
    // Widened, the column dragged far right, then the window shrunk: the sheet keeps its 175
    // pixels and the splitter stays inside the window, at every width down to the least.
    auto w = shownWindow();
    // Wide enough for the drag below to leave a column of 1400 - 3 - 175 = 1222, which the
    // shrinking window then has to squeeze.
    w->resize(1400, 512);
    const QPoint start(1, 100);
    QTest::mousePress(w->Splitter1, Qt::LeftButton, {}, start);
    QTest::mouseMove(w->Splitter1, start + QPoint(2000, 0));
    QTest::mouseRelease(w->Splitter1, Qt::LeftButton, {}, start + QPoint(2000, 0));
    QCOMPARE(w->FontsRichEdit->width(), 175);
    // Runs on to 50 below the minimum, where the window no longer follows the request. The checks
    // therefore use the window's own width and not the loop's.
    for (int width = 1300; width >= w->minimumWidth() - 50; width -= 37) {
        w->resize(width, 512);
        QVERIFY2(w->FontsRichEdit->width() >= 175, qPrintable(QString::number(w->width())));
        QVERIFY(w->Splitter1->geometry().right() < w->width());
        // right() is the last pixel inside the rectangle, hence the 1.
        QCOMPARE(w->FontsRichEdit->geometry().right(), w->width() - 1);
    }
    // Grown again, the column takes back the width it was dragged to.
    w->resize(1400, 512);
    // Holds only if the width of 1222 was remembered while the column was squeezed; a column left
    // narrow would give the sheet more than 175.
    QCOMPARE(w->FontsRichEdit->width(), 175);
}

void MainWindowTest::realFrame()
{
    auto w = shownWindow();
    const QMargins frame = w->windowHandle()->frameMargins();
    // Without a frame there is nothing to compare, so the test is skipped and not failed.
    if (frame.isNull())
        QSKIP("this platform reports no window frame");
    // The frame may become known to the window some time after it is shown, so the comparison is
    // repeated until it holds or the time is up.
    QTRY_COMPARE(w->frameExtents(), frame);
    // The least whole window and the centring are those of the frame the platform reports.
    QCOMPARE(w->minimumSize().grownBy(frame), QSize(400, 540));
    const QRect whole = w->frameGeometry();
    QCOMPARE(whole.size(), w->size().grownBy(frame));
    const QPoint centre = w->screen()->availableGeometry().center();
    // The halves are rounded to whole pixels, and centring may be done before the last such
    // rounding, so two pixels of difference are allowed.
    QVERIFY2((whole.center() - centre).manhattanLength() <= 2, "not centred with its real frame");
}

void MainWindowTest::colourNamesReadable_data()
{
    // 0 leaves the window's font as it is. Any other value is set on the window after it has been
    // shown, so the column has to adapt to a change of font.
    QTest::addColumn<int>("pixelSize");
    QTest::newRow("as designed") << 0;
    QTest::newRow("a large desktop font") << 19;
}

void MainWindowTest::colourNamesReadable()
{
    QFETCH(int, pixelSize);
    auto w = shownWindow();
    if (pixelSize) {
        QFont larger = w->font();
        larger.setPixelSize(pixelSize);
        w->setFont(larger);
    }
    // The two boxes are cast to their common base because a braced list in a loop needs one
    // element type.
    for (QComboBox *box : {static_cast<QComboBox *>(w->FontColorComboBox),
                           static_cast<QComboBox *>(w->BackgroundColorComboBox)}) {
        // The box's text field holds the swatch, its gap and every colour name whole.
        QStyleOptionComboBox option;
        // Filled by hand as for a framed box that cannot be edited, because the box's own way of
        // filling it is protected. The style then tells how much room it leaves for the text.
        option.initFrom(box);
        option.editable = false;
        option.frame = true;
        option.iconSize = box->iconSize();
        const int field = box->style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                       QStyle::SC_ComboBoxEditField, box).width();
        for (int i = 0; i < box->count(); ++i) {
            // The 4 is the gap between swatch and name. Each colour name is measured, since the
            // widest one depends on the font.
            const int needed = box->iconSize().width() + 4 + box->fontMetrics().horizontalAdvance(box->itemText(i));
            QVERIFY2(needed <= field, qPrintable(box->objectName() + ": " + box->itemText(i)));
        }
    }
    // The sheet keeps its share all the same.
    QVERIFY(w->FontsRichEdit->width() >= 175);
}

void MainWindowTest::tabOrder()
{
    auto w = makeWindow();
    const QStringList expected = {"ScreenFontsRB", "PrinterFontsRB", "PrinterComboBox", "SizeSpinEdit",
                                  "SetSizeBtn", "ComboBoxStyles", "FontColorComboBox", "BackgroundColorComboBox",
                                  "RefreshBitBtn", "PrinTButton", "AbouTButton", "CloseBitBtn", "FindEdit", "FontsRichEdit",
                                  "EditText", "ButtonSetText", "ButtonDefault"};
    QStringList chain;
    QWidget *start = w->ScreenFontsRB;
    QWidget *at = start;
    do {
        QString name = at->objectName();
        // The focus goes to a child of the size field, which does not bear the field's name, so
        // such a child is counted as the field. Children that take no focus, such as a button, are
        // passed over.
        if (at->parentWidget() == w->SizeSpinEdit && at->focusPolicy() != Qt::NoFocus)
            name = QStringLiteral("SizeSpinEdit");
        // Drops labels, panels and other names that are not expected, and joins neighbours with
        // the same name, as the size field and its editor would otherwise give two entries.
        if (expected.contains(name) && (chain.isEmpty() || chain.last() != name))
            chain << name;
        // The focus chain is a ring, so the walk ends when it is back at its first widget.
        at = at->nextInFocusChain();
    } while (at != start);
    QCOMPARE(chain, expected);
}

void MainWindowTest::firstActivationBuildsScreenSheet()
{
    auto w = shownWindow();
    const QPoint screenCentre = w->screen()->availableGeometry().center();
    // Four pixels allow for rounding and for a frame that is not the one used in centring.
    QVERIFY2((w->frameGeometry().center() - screenCentre).manhattanLength() <= 4, "not centred on the screen");
    QVERIFY(w->FontsShown);
    QCOMPARE(w->PanelFontCount->text(), QStringLiteral("4 Fonts"));
    QCOMPARE(headers(w->FontsRichEdit),
             (QStringList{"-- Alpha -- (TrueType)", "-- beta --", "-- Default --", "-- Gamma --"}));
    QCOMPARE(fonts->probeCount, 4);
    QCOMPARE(w->ProgressBar->value(), 0);
    // Later activations build nothing.
    QEvent activate(QEvent::WindowActivate);
    // Sent directly, so it has been handled in full when the call returns, and the unchanged count
    // on the next line means that no build was started.
    QApplication::sendEvent(w.get(), &activate);
    QCOMPARE(fonts->probeCount, 4);
}

void MainWindowTest::screenListReadOnceAfterFirstPaint()
{
    auto w = makeWindow();
    // Paints of the window, counted as the list is read.
    int paints = 0;
    int paintsWhenRead = -1;
    class PaintCounter : public QObject
    {
    public:
        explicit PaintCounter(int &count) : m_count(count) {}
    protected:
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint)
                ++m_count;
            return false;
        }
    private:
        int &m_count;
    } paintCounter(paints);
    w->installEventFilter(&paintCounter);
    fonts->onList = [&] { paintsWhenRead = paints; };

    w->show();
    QTRY_VERIFY(w->screenFontsRead());
    QVERIFY2(paintsWhenRead > 0, "the screen list was read before the window was drawn");
    QCOMPARE(w->ScreenFontList->names(), (QStringList{"Alpha", "beta", "Default", "Gamma"}));
    // The first build and a refresh use the list read then.
    QTRY_VERIFY(w->FontsShown);
    w->RefreshBitBtn->click();
    QVERIFY(settled(*w));
    QCOMPARE(w->PanelFontCount->text(), QStringLiteral("4 Fonts"));
    QCOMPARE(fonts->listReads, 1);
}

void MainWindowTest::picksDuringFirstBuildDoNothing()
{
    auto w = makeWindow();
    w->sheetBuilder().setThreadCount(1);   // the fonts after beta wait for it
    const QColor background = w->FontsRichEdit->backgroundColor();
    ProbeGate gate;
    gate.arm(*fonts, QStringLiteral("beta"));
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QVERIFY(gate.waitReached());
    pick(w->ComboBoxStyles, 2);
    pick(w->FontColorComboBox, QStringLiteral("Red"));
    pick(w->BackgroundColorComboBox, QStringLiteral("Yellow"));
    gate.release();
    QVERIFY(QTest::qWaitFor([&] { return w->FontsShown; }) && settled(*w));
    // No rebuild and no recolouring; the running build took the new style and colour for
    // the fonts still to come.
    QCOMPARE(fonts->probeCount, 4);
    QCOMPARE(w->FontsRichEdit->backgroundColor(), background);
    const QString text = w->EditText->text();
    const QList<SheetRun> lines = samples(w->FontsRichEdit, text);
    // Alpha and beta (whose block was being made) with all four styles, then bold only.
    QCOMPARE(lines.size(), 4 + 4 + 1 + 1);
    QVERIFY(!lines.first().attributes.bold);
    QCOMPARE(lines.last().attributes.color, (SheetColor{false, qRgb(255, 0, 0)}));
    QVERIFY(lines.last().attributes.bold && !lines.last().attributes.italic);

    // After the first build the same picks act at once.
    pick(w->BackgroundColorComboBox, QStringLiteral("Yellow"));
    QCOMPARE(w->FontsRichEdit->backgroundColor(), QColor(255, 255, 0));
    QCOMPARE(fonts->probeCount, 4);
    pick(w->ComboBoxStyles, 4);
    QVERIFY(settled(*w));
    QCOMPARE(fonts->probeCount, 8);
    QVERIFY(samples(w->FontsRichEdit, text).first().attributes.italic);
}

void MainWindowTest::modeButtonsAndPrinterPicks()
{
    auto w = shownWindow();
    // The mode already on: nothing.
    QTest::mouseClick(w->ScreenFontsRB, Qt::LeftButton);
    QVERIFY(settled(*w));
    QCOMPARE(fonts->probeCount, 4);

    bool busyWhileReading = false;
    printers->onReadFonts = [&] {
        busyWhileReading = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
    };
    toPrinterMode(*w);
    QVERIFY(settled(*w));
    QVERIFY(busyWhileReading);
    QVERIFY(w->PrinterComboBox->isVisible());
    QCOMPARE(printers->selected, 0);
    QCOMPARE(printers->fontReads, 1);
    QCOMPARE(w->PrinterFontList->names(), (QStringList{"Courier", "Helvetica", "Times"}));
    QCOMPARE(w->PanelFontCount->text(), QStringLiteral("3 Fonts"));
    QCOMPARE(headers(w->FontsRichEdit).first(), QStringLiteral("-- Courier --"));
    QTest::mouseClick(w->PrinterFontsRB, Qt::LeftButton);
    QVERIFY(settled(*w));
    QCOMPARE(printers->fontReads, 1);

    pick(w->PrinterComboBox, 1);
    QVERIFY(settled(*w));
    QCOMPARE(printers->selected, 1);
    QCOMPARE(w->PrinterFontList->names(), QStringList{"Symbol"});
    QCOMPARE(w->PanelFontCount->text(), QStringLiteral("1 Fonts"));
    QCOMPARE(w->sampleSettings().printerName, QStringLiteral("Lab"));

    // Every rebuild in printer mode reads the printer again.
    QTest::mouseClick(w->RefreshBitBtn, Qt::LeftButton);
    QVERIFY(settled(*w));
    QCOMPARE(printers->fontReads, 3);
    QTest::mouseClick(w->SetSizeBtn, Qt::LeftButton);
    QVERIFY(settled(*w));
    QCOMPARE(printers->fontReads, 4);

    // Back to the screen: the screen list as read at creation; the printer list stays.
    const int probes = fonts->probeCount;
    QTest::mouseClick(w->ScreenFontsRB, Qt::LeftButton);
    QVERIFY(settled(*w));
    QVERIFY(w->PrinterComboBox->isHidden());
    QCOMPARE(fonts->probeCount, probes + 4);
    QCOMPARE(w->PanelFontCount->text(), QStringLiteral("4 Fonts"));
    QCOMPARE(w->PrinterFontList->names(), QStringList{"Symbol"});
    QCOMPARE(printers->fontReads, 4);
    QTest::mouseClick(w->RefreshBitBtn, Qt::LeftButton);
    QVERIFY(settled(*w));
    QCOMPARE(printers->fontReads, 4);
    QCOMPARE(fonts->probeCount, probes + 8);
}

void MainWindowTest::sizeCorrectedWhenButtonTakesFocus()
{
    auto w = shownWindow();
    w->SizeSpinEdit->setText(QStringLiteral("100"));
    w->SizeSpinEdit->setFocus();
    QTRY_VERIFY(w->SizeSpinEdit->editor()->hasFocus());
    QTest::mouseClick(w->SetSizeBtn, Qt::LeftButton);
    QVERIFY(settled(*w));
    QCOMPARE(w->SizeSpinEdit->text(), QStringLiteral("72"));
    const QList<SheetRun> lines = samples(w->FontsRichEdit, w->EditText->text());
    QVERIFY(!lines.isEmpty());
    QCOMPARE(lines.first().attributes.size, 72);
}

void MainWindowTest::sizeAsTypedWithAccessKey()
{
    auto w = shownWindow();
    w->SizeSpinEdit->setText(QStringLiteral("100"));
    w->SizeSpinEdit->setFocus();
    QTRY_VERIFY(w->SizeSpinEdit->editor()->hasFocus());
    QTest::keyClick(w->SizeSpinEdit->editor(), Qt::Key_F, Qt::AltModifier);
    QTRY_COMPARE(fonts->probeCount, 8);
    QVERIFY(settled(*w));
    QVERIFY(w->SizeSpinEdit->editor()->hasFocus());
    QCOMPARE(w->SizeSpinEdit->text(), QStringLiteral("100"));
    const QList<SheetRun> lines = samples(w->FontsRichEdit, w->EditText->text());
    QCOMPARE(lines.first().attributes.size, 100);
    QCOMPARE(w->sampleSettings().size, 100);
}

void MainWindowTest::sizeFieldKeys()
{
    auto w = shownWindow();
    QLineEdit *field = w->SizeSpinEdit->editor();
    w->SizeSpinEdit->setFocus();
    QTRY_VERIFY(field->hasFocus());

    // Letters read as 6; Up then gives 7.
    w->SizeSpinEdit->setText(QStringLiteral("abc"));
    w->SetSizeBtnClick();
    QVERIFY(settled(*w));
    QCOMPARE(samples(w->FontsRichEdit, w->EditText->text()).first().attributes.size, 6);
    QTest::keyClick(field, Qt::Key_Up);
    QCOMPARE(field->text(), QStringLiteral("7"));
    QTest::keyClick(field, Qt::Key_Down);
    QTest::keyClick(field, Qt::Key_Down);
    QCOMPARE(field->text(), QStringLiteral("6"));

    // Typing keeps digits and signs; letters and Enter are refused.
    QSignalSpy returns(field, &QLineEdit::returnPressed);
    field->clear();
    QTest::keyClicks(field, QStringLiteral("1a2+ "));
    QTest::keyClick(field, Qt::Key_Return);
    QCOMPARE(field->text(), QStringLiteral("12+"));
    QCOMPARE(returns.count(), 0);
    QTest::keyClick(field, Qt::Key_Backspace);
    QCOMPARE(field->text(), QStringLiteral("12"));

    // Pasting takes any text.
    QGuiApplication::clipboard()->setText(QStringLiteral("xyz"));
    field->selectAll();
    QTest::keyClick(field, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(field->text(), QStringLiteral("xyz"));

    // Leaving the field corrects a number outside the range, nothing else.
    field->setText(QStringLiteral("5"));
    QTest::keyClick(field, Qt::Key_Tab);
    QVERIFY(!field->hasFocus());
    QCOMPARE(field->text(), QStringLiteral("6"));
    w->SizeSpinEdit->setFocus();
    QTRY_VERIFY(field->hasFocus());
    field->setText(QStringLiteral("x"));
    QTest::keyClick(field, Qt::Key_Tab);
    QCOMPARE(field->text(), QStringLiteral("x"));

    // The arrow buttons step and repeat while held.
    field->setText(QStringLiteral("71"));
    QTest::mouseClick(w->SizeSpinEdit->upButton(), Qt::LeftButton);
    QTest::mouseClick(w->SizeSpinEdit->upButton(), Qt::LeftButton);
    QCOMPARE(field->text(), QStringLiteral("72"));
    QTest::mouseClick(w->SizeSpinEdit->downButton(), Qt::LeftButton);
    QCOMPARE(field->text(), QStringLiteral("71"));
    QVERIFY(w->SizeSpinEdit->upButton()->autoRepeat());
    QCOMPARE(w->SizeSpinEdit->upButton()->autoRepeatDelay(), 400);
    QCOMPARE(w->SizeSpinEdit->downButton()->autoRepeatInterval(), 100);
}

void MainWindowTest::setTextBlankShowsMessage()
{
    auto w = shownWindow();
    const QStringList before = headers(w->FontsRichEdit);
    w->EditText->setText(QStringLiteral(" \t "));
    ModalWatcher watcher;
    QTest::mouseClick(w->ButtonSetText, Qt::LeftButton);
    QVERIFY(settled(*w));
    QCOMPARE(watcher.seen.size(), 1);
    const ModalSeen &box = watcher.seen.first();
    QCOMPARE(box.title, QStringLiteral("Information"));
    QCOMPARE(box.text, QStringLiteral("Please enter a text to display."));
    QCOMPARE(box.icon, QMessageBox::Information);
    QCOMPARE(box.buttons, QStringList{"OK"});
    QVERIFY(box.okIsDefault);
    QVERIFY(box.okIsEscape);
    const QPoint screenCentre = QGuiApplication::primaryScreen()->geometry().center();
    QVERIFY2((box.geometry.center() - screenCentre).manhattanLength() <= 4, "not centred on the screen");
    QTRY_COMPARE(w->focusWidget(), w->EditText);
    QCOMPARE(fonts->probeCount, 4);
    QCOMPARE(headers(w->FontsRichEdit), before);
}

void MainWindowTest::setTextKeepsBlanks()
{
    auto w = shownWindow();
    w->EditText->setText(QStringLiteral("  x  "));
    QTest::mouseClick(w->ButtonSetText, Qt::LeftButton);
    QVERIFY(settled(*w));
    QCOMPARE(fonts->probeCount, 8);
    QCOMPARE(samples(w->FontsRichEdit, QStringLiteral("  x  ")).size(), 16);
    QCOMPARE(w->EditText->text(), QStringLiteral("  x  "));
}

void MainWindowTest::defaultTextWithoutRebuild()
{
    auto w = shownWindow();
    const QString original = w->EditText->text();
    w->EditText->setText(QStringLiteral("edited"));
    QTest::mouseClick(w->ButtonDefault, Qt::LeftButton);
    QCOMPARE(w->EditText->text(), original);
    QCOMPARE(fonts->probeCount, 4);
    // Reading the default text on the next rebuild, not before.
    w->EditText->setText(QStringLiteral("edited"));
    QTest::mouseClick(w->RefreshBitBtn, Qt::LeftButton);
    QVERIFY(settled(*w));
    QTest::mouseClick(w->ButtonDefault, Qt::LeftButton);
    QCOMPARE(samples(w->FontsRichEdit, QStringLiteral("edited")).size(), 16);
}

void MainWindowTest::colours()
{
    auto w = shownWindow();
    const QString text = w->EditText->text();
    QCOMPARE(samples(w->FontsRichEdit, text).first().attributes.color, (SheetColor{false, qRgb(0, 0, 0)}));

    pick(w->FontColorComboBox, QStringLiteral("Window Text"));
    QVERIFY(settled(*w));
    QCOMPARE(samples(w->FontsRichEdit, text).first().attributes.color, (SheetColor{true, 0}));
    pick(w->FontColorComboBox, QStringLiteral("Button Face"));
    QVERIFY(settled(*w));
    QCOMPARE(samples(w->FontsRichEdit, text).first().attributes.color,
             (SheetColor{false, QApplication::palette().color(QPalette::Active, QPalette::Button).rgb()}));
    // The header takes the chosen colour too.
    const QList<SheetRun> runs = w->FontsRichEdit->runs();
    QCOMPARE(runs.first().attributes.face, QStringLiteral("Arial"));
    QCOMPARE(runs.first().attributes.color, samples(w->FontsRichEdit, text).first().attributes.color);

    // The background changes alone; a rebuild leaves it.
    const int probes = fonts->probeCount;
    pick(w->BackgroundColorComboBox, QStringLiteral("Navy"));
    QCOMPARE(w->FontsRichEdit->backgroundColor(), QColor(0, 0, 128));
    QCOMPARE(fonts->probeCount, probes);
    QTest::mouseClick(w->RefreshBitBtn, Qt::LeftButton);
    QVERIFY(settled(*w));
    QCOMPARE(w->FontsRichEdit->backgroundColor(), QColor(0, 0, 128));
    pick(w->BackgroundColorComboBox, QStringLiteral("Window Background"));
    QCOMPARE(w->FontsRichEdit->backgroundColor(), QApplication::palette().color(QPalette::Active, QPalette::Base));
}

void MainWindowTest::noPrinters()
{
    printers->names.clear();
    ModalWatcher watcher;
    bool windowShownFirst = false;
    watcher.beforeClose = [&](QWidget *) {
        for (QWidget *top : QApplication::topLevelWidgets())
            windowShownFirst |= top->objectName() == QStringLiteral("FontsPrinterForm") && top->isVisible();
    };
    auto w = makeWindow();
    QCOMPARE(watcher.seen.size(), 1);
    QVERIFY(!windowShownFirst);
    QCOMPARE(watcher.seen.first().text, QStringLiteral("No printers were found on this system."));
    QCOMPARE(watcher.seen.first().title, QStringLiteral("Information"));
    QCOMPARE(watcher.seen.first().icon, QMessageBox::Information);
    QVERIFY(!w->PrinterFontsRB->isEnabled());
    QVERIFY(!w->PrinterComboBox->isEnabled());
    QVERIFY(!w->PrinTButton->isEnabled());
    QCOMPARE(w->PrinterComboBox->count(), 0);

    // Reached anyway, the printer reload does nothing at all.
    w->LoadPrinterFonts();
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(printers->fontReads, 0);
    QCOMPARE(w->FontsRichEdit->characterCount(), 0);

    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QVERIFY(QTest::qWaitFor([&] { return w->FontsShown; }) && settled(*w));
    QCOMPARE(w->PanelFontCount->text(), QStringLiteral("4 Fonts"));
}

void MainWindowTest::failuresReachTheErrorBox_data()
{
    // 0 throws the program's own Failure, 1 a standard exception, and any other value an int.
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("failure") << 0 << "The font file /tmp/x.ttf is damaged" << "The font file /tmp/x.ttf is damaged.";
    QTest::newRow("failure ending in a full stop") << 0 << "Printer removed." << "Printer removed.";
    QTest::newRow("markup stays text") << 0 << "<b>Office</b> & co" << "<b>Office</b> & co.";
    // The letters outside ASCII go through a standard exception as UTF-8 and must come back whole.
    // The full stop is added here even after the question mark.
    QTest::newRow("standard exception") << 1 << QString::fromUtf8("Drucker »Büro« fehlt?") << QString::fromUtf8("Drucker »Büro« fehlt?.");
    QTest::newRow("anything else") << 2 << "" << "An unexpected error occurred.";
}

void MainWindowTest::failuresReachTheErrorBox()
{
    QFETCH(int, kind);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    Raiser raiser;
    raiser.raise = [&] {
        switch (kind) {
        case 0: throw Failure(message);
        case 1: throw std::runtime_error(message.toStdString());
        default: throw 42;
        }
    };
    ModalWatcher watcher;
    // Posted, so the application's event loop delivers it and the throw leaves the handler in the
    // midst of event delivery, where the application has to catch it.
    QCoreApplication::postEvent(&raiser, new QEvent(QEvent::User));
    QTRY_COMPARE(watcher.seen.size(), 1);
    QCOMPARE(watcher.seen.first().title, QStringLiteral("Typeshelf"));
    QCOMPARE(watcher.seen.first().text, shown);
    // As plain text, the "<b>" of the markup row is shown to the user as it stands.
    QCOMPARE(watcher.seen.first().textFormat, Qt::PlainText);
    QCOMPARE(watcher.seen.first().icon, QMessageBox::Critical);
    QCOMPARE(watcher.seen.first().buttons, QStringList{"OK"});
    // The event loop goes on.
    raiser.raise = nullptr;
    QCoreApplication::postEvent(&raiser, new QEvent(QEvent::User));
    // The thrown event was the first one counted, so 2 means that this later event was delivered
    // too.
    QTRY_COMPARE(raiser.handled, 2);
    QCOMPARE(watcher.seen.size(), 1);
}

void MainWindowTest::failedPrinterSelectKeepsList()
{
    auto w = shownWindow();
    toPrinterMode(*w);
    QVERIFY(settled(*w));
    const QStringList shown = headers(w->FontsRichEdit);
    printers->gone << QStringLiteral("Office");
    ModalWatcher watcher;
    QTest::mouseClick(w->RefreshBitBtn, Qt::LeftButton);
    QVERIFY(settled(*w));
    QCOMPARE(watcher.seen.size(), 1);
    QCOMPARE(watcher.seen.first().title, QStringLiteral("Typeshelf"));
    QCOMPARE(watcher.seen.first().text, QStringLiteral("Printer selected is not valid."));
    QCOMPARE(watcher.seen.first().icon, QMessageBox::Critical);
    QCOMPARE(watcher.seen.first().buttons, QStringList{"OK"});
    QCOMPARE(w->PrinterFontList->names(), (QStringList{"Courier", "Helvetica", "Times"}));
    QCOMPARE(headers(w->FontsRichEdit), shown);
    QVERIFY(!QApplication::overrideCursor());
    // The window goes on working.
    printers->gone.clear();
    QTest::mouseClick(w->RefreshBitBtn, Qt::LeftButton);
    QVERIFY(settled(*w));
    QCOMPARE(watcher.seen.size(), 1);
    QCOMPARE(printers->fontReads, 2);
}

void MainWindowTest::failedFontReadEmptiesList()
{
    auto w = shownWindow();
    toPrinterMode(*w);
    QVERIFY(settled(*w));
    const QStringList shown = headers(w->FontsRichEdit);
    printers->fontsFault = QStringLiteral("The printer \"Office\" did not answer");
    ModalWatcher watcher;
    QTest::mouseClick(w->RefreshBitBtn, Qt::LeftButton);
    QVERIFY(settled(*w));
    QCOMPARE(watcher.seen.size(), 1);
    QCOMPARE(watcher.seen.first().text, QStringLiteral("The printer \"Office\" did not answer."));
    QCOMPARE(w->PrinterFontList->count(), 0);
    QCOMPARE(headers(w->FontsRichEdit), shown);
    QVERIFY(!QApplication::overrideCursor());
    // Printing from an empty printer list does nothing. The click runs the command to its end,
    // so any box it opened would already have been seen (and closed) by the watcher.
    QTest::mouseClick(w->PrinTButton, Qt::LeftButton);
    QCOMPARE(watcher.seen.size(), 1);
    QVERIFY(!QApplication::activeModalWidget());
}

void MainWindowTest::failedBuildRestoresStatus()
{
    auto w = shownWindow();
    fonts->onProbe = [](const QString &name) {
        if (name == QStringLiteral("Default"))
            throw Failure(QStringLiteral("Cannot open the font file of Default!"));
    };
    ModalWatcher watcher;
    QTest::mouseClick(w->RefreshBitBtn, Qt::LeftButton);
    QVERIFY(settled(*w));
    QCOMPARE(watcher.seen.size(), 1);
    QCOMPARE(watcher.seen.first().text, QStringLiteral("Cannot open the font file of Default!"));
    QCOMPARE(w->PanelFontCount->text(), QStringLiteral("4 Fonts"));
    QCOMPARE(w->ProgressBar->value(), 0);
    QVERIFY(!QApplication::overrideCursor());
    QCOMPARE(headers(w->FontsRichEdit), (QStringList{"-- Alpha -- (TrueType)", "-- beta --"}));
    QVERIFY(!w->isBuilding());
    // The next build runs normally.
    fonts->onProbe = nullptr;
    QTest::mouseClick(w->RefreshBitBtn, Qt::LeftButton);
    QVERIFY(settled(*w));
    QCOMPARE(headers(w->FontsRichEdit).size(), 4);
}

void MainWindowTest::rebuildDuringBuildWaitsAndCoalesces()
{
    auto w = shownWindow();
    toPrinterMode(*w);
    QVERIFY(settled(*w));
    const int reads = printers->fontReads;
    ProbeGate gate;
    gate.arm(*fonts, QStringLiteral("Helvetica"));
    QTest::mouseClick(w->RefreshBitBtn, Qt::LeftButton);
    QVERIFY(gate.waitReached());
    // Another printer whose list is shorter, then two more rebuilds, all mid-build: the list is
    // reloaded at once, since the build reads its own copy of the names.
    pick(w->PrinterComboBox, 1);
    QCOMPARE(w->PrinterFontList->names(), QStringList{"Symbol"});
    QTest::mouseClick(w->RefreshBitBtn, Qt::LeftButton);
    w->SetSizeBtnClick();
    QVERIFY(w->isBuilding());
    gate.release();
    QVERIFY(settled(*w));
    QCOMPARE(printers->fontReads, reads + 4);
    QCOMPARE(printers->selected, 1);
    QCOMPARE(headers(w->FontsRichEdit), QStringList{"-- Symbol --"});
    QCOMPARE(w->PanelFontCount->text(), QStringLiteral("1 Fonts"));
    QCOMPARE(w->ProgressBar->value(), 0);
    QVERIFY(!QApplication::overrideCursor());

    // A mode change asked for mid-build: the sheet ends in the mode current then.
    gate.arm(*fonts, QStringLiteral("Symbol"));
    QTest::mouseClick(w->RefreshBitBtn, Qt::LeftButton);
    QVERIFY(gate.waitReached());
    QTest::mouseClick(w->ScreenFontsRB, Qt::LeftButton);
    gate.release();
    QVERIFY(settled(*w));
    QCOMPARE(w->PanelFontCount->text(), QStringLiteral("4 Fonts"));
    QCOMPARE(headers(w->FontsRichEdit).size(), 4);
    QVERIFY(w->PrinterComboBox->isHidden());
}

void MainWindowTest::reactivationDuringFirstBuild()
{
    auto w = makeWindow();
    w->sheetBuilder().setThreadCount(1);
    ProbeGate gate;
    gate.arm(*fonts, QStringLiteral("beta"));
    w->show();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    QVERIFY(gate.waitReached());
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(w.get(), &activate);
    QVERIFY(!w->FontsShown);
    gate.release();
    QVERIFY(QTest::qWaitFor([&] { return w->FontsShown; }) && settled(*w));
    // The first build alone: a re-activation while it runs changes nothing.
    QCOMPARE(w->buildNumber(), quint64(1));
    QCOMPARE(fonts->probeCount, 4);
    QCOMPARE(headers(w->FontsRichEdit).size(), 4);
}

void MainWindowTest::closeDuringBuildLetsItFinish()
{
    auto w = makeWindow();
    ProbeGate gate;
    gate.arm(*fonts, QStringLiteral("beta"));
    w->show();
    QVERIFY(gate.waitReached());
    QTest::mouseClick(w->CloseBitBtn, Qt::LeftButton);
    gate.release();
    QTRY_VERIFY(w->FontsShown);
    QVERIFY(!w->isVisible());
    QCOMPARE(fonts->probeCount, 4);
    QCOMPARE(w->PanelFontCount->text(), QStringLiteral("4 Fonts"));
}

void MainWindowTest::printCommand()
{
    auto w = shownWindow();
    ModalWatcher watcher;
    // Printer mode with an empty printer list: nothing opens.
    toPrinterMode(*w);
    QVERIFY(settled(*w));
    pick(w->PrinterComboBox, 2);
    QVERIFY(settled(*w));
    QCOMPARE(w->PrinterFontList->count(), 0);
    QCOMPARE(w->PanelFontCount->text(), QStringLiteral("0 Fonts"));
    QTest::mouseClick(w->PrinTButton, Qt::LeftButton);
    QCOMPARE(watcher.seen.size(), 0);
    QVERIFY(!QApplication::activeModalWidget());
    // With fonts, the report system runs: its set-up dialog comes first.
    pick(w->PrinterComboBox, 0);
    QVERIFY(settled(*w));
    QTest::mouseClick(w->PrinTButton, Qt::LeftButton);
    QTRY_COMPARE(watcher.seen.size(), 1);
    QCOMPARE(watcher.seen.first().title, QStringLiteral("Report Setup"));
    // The report system's printer came from the print server the window was given.
    QCOMPARE(w->RptSys->session().currentPrinter(), QStringLiteral("Lab"));
    // The report reads the window: the chosen printer's name and a copy of its list.
    QVERIFY(w->printerMode());
    QCOMPARE(w->fontNames(), (QStringList{"Courier", "Helvetica", "Times"}));
}

void MainWindowTest::reportReadsTheWindow()
{
    auto w = shownWindow();
    // Created with the window: the report system, its two formats in order, the callbacks.
    QCOMPARE(w->RptSys->parent(), w.get());
    QCOMPARE(w->RptSys->renderers().size(), 2);
    QCOMPARE(w->RptSys->renderers().at(0)->DisplayName(), QStringLiteral("Web Page (HTML)"));
    QCOMPARE(w->RptSys->renderers().at(1)->DisplayName(), QStringLiteral("Adobe Acrobat (PDF)"));
    QCOMPARE(w->RptSys->TitleSetup, QStringLiteral("Report Setup"));

    toPrinterMode(*w);
    QVERIFY(settled(*w));
    pick(w->ComboBoxStyles, 1);
    QVERIFY(settled(*w));
    w->SizeSpinEdit->setText(QStringLiteral("20"));
    w->EditText->setText(QStringLiteral("Hi"));
    GenerationMonitor monitor;
    const Result<ReportDocument> document =
        generateReport(*w->RptSys, reportPaper(*w->RptSys, std::nullopt), monitor);
    QVERIFY(document);
    QStringList texts;
    double sampleSize = 0;
    for (const ReportPage &page : document->pages) {
        for (const DrawnText &drawn : page.texts) {
            texts << drawn.text;
            if (drawn.text == QStringLiteral("Hi"))
                sampleSize = drawn.size;
        }
    }
    QVERIFY2(texts.contains(QStringLiteral("Supported Printer Fonts for: Office")), qPrintable(texts.join(u'|')));
    QCOMPARE(texts.count(QStringLiteral("Hi")), 3);   // one Regular line per printer font
    QCOMPARE(sampleSize, 20.0);
    QVERIFY(texts.contains(QStringLiteral("Page 1")));
}

void MainWindowTest::windowMenu()
{
    auto w = shownWindow();
    const QList<WindowMenuItem> &items = w->SystemMenu.items;
    QCOMPARE(items.size(), 6);
    QCOMPARE(items.at(0).id, unsigned(SC_RESTORE));
    QCOMPARE(items.at(3).id, unsigned(SC_CLOSE));
    QCOMPARE(items.at(4), (WindowMenuItem{true, QStringLiteral("-"), 0}));
    QCOMPARE(items.at(5), (WindowMenuItem{false, QStringLiteral("&About..."), 1}));

    QTest::keyClick(w.get(), Qt::Key_Space, Qt::AltModifier);
    QTRY_VERIFY(w->findChild<QMenu *>() && w->findChild<QMenu *>()->isVisible());
    w->findChild<QMenu *>()->close();
    QTRY_VERIFY(!w->findChild<QMenu *>());

    // Offered on the top strip, the settings column (also over its labels) and the status line;
    // over a font's block the sheet offers that font's menu, which leads to the window menu.
    {
        QWidget *sheet = w->FontsRichEdit->viewport();
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(30, 2), sheet->mapToGlobal(QPoint(30, 2)));
        QApplication::sendEvent(sheet, &request);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = w->findChild<QMenu *>()) && menu->isVisible());
        QStringList texts;
        for (QAction *action : menu->actions())
            texts << (action->isSeparator() && action->text().isEmpty() ? QStringLiteral("-") : action->text());
        QCOMPARE(texts.first(), w->FontsRichEdit->fontBlockName(0));   // the section naming the font
        QVERIFY(texts.contains(QStringLiteral("Copy &Name")));
        QCOMPARE(texts.last(), QStringLiteral("&Window Menu"));
        menu->close();
        QTRY_VERIFY(!w->findChild<QMenu *>());
    }
    for (QWidget *surface : {static_cast<QWidget *>(w->PanelTop), static_cast<QWidget *>(w->Label1),
                             static_cast<QWidget *>(w->PanelFontCount)}) {
        QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), surface->mapToGlobal(QPoint(2, 2)));
        QApplication::sendEvent(surface, &request);
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = w->findChild<QMenu *>()) && menu->isVisible());
        QStringList texts;
        for (QAction *action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("-") : action->text());
        QCOMPARE(texts, (QStringList{"&Restore", "Mi&nimize", "Ma&ximize", "&Close", "-", "&About..."}));
        QVERIFY(!menu->actions().at(0)->isEnabled());   // nothing to restore
        menu->close();
        QTRY_VERIFY(!w->findChild<QMenu *>());
    }
}

// "About..." from the window menu, by its action and by a click in the menu: the modal About
// window opens once the menu has closed, and the window lives on after it.
void MainWindowTest::windowMenuAboutLeavesWindowLive_data()
{
    QTest::addColumn<bool>("click");
    QTest::newRow("action") << false;
    QTest::newRow("click") << true;
}

void MainWindowTest::windowMenuAboutLeavesWindowLive()
{
    QFETCH(bool, click);
    auto w = shownWindow();
    ModalWatcher watcher;
    for (const bool byKey : {false, true}) {
        const int seen = int(watcher.seen.size());
        if (byKey) {
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w.get()));
            QTest::keyClick(w.get(), Qt::Key_Space, Qt::AltModifier);
        } else {
            QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), w->PanelTop->mapToGlobal(QPoint(2, 2)));
            QApplication::sendEvent(w->PanelTop, &request);
        }
        QMenu *menu = nullptr;
        QTRY_VERIFY((menu = w->findChild<QMenu *>()) && menu->isVisible());
        QAction *about = menu->actions().last();
        QCOMPARE(about->text(), QStringLiteral("&About..."));
        QPointer<QMenu> open = menu;
        if (click) {
            QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(about).center());
        } else {
            about->trigger();
            menu->close();
        }
        QTRY_COMPARE(int(watcher.seen.size()), seen + 1);
        QCOMPARE(watcher.seen.last().className, QStringLiteral("TAboutForm"));
        QTRY_VERIFY(!open);   // the menu is gone
        QVERIFY(w->isVisible());
        QCOMPARE(headers(w->FontsRichEdit).size(), 4);
    }
}

void MainWindowTest::windowMenuCommands()
{
    auto w = shownWindow();
    QSignalSpy clicks(w->AbouTButton, &QPushButton::clicked);
    ModalWatcher watcher;
    w->SystemCommand(1);
    QCOMPARE(clicks.count(), 1);
    // The whole value counts: 1 with other bits set is a standard command, not About.
    w->SystemCommand(0xF001);
    w->SystemCommand(0x11);
    QCOMPARE(clicks.count(), 1);
    QVERIFY(w->isVisible());
    // Choosing the item from the menu.
    QContextMenuEvent request(QContextMenuEvent::Mouse, QPoint(2, 2), w->PanelTop->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(w->PanelTop, &request);
    QMenu *menu = nullptr;
    QTRY_VERIFY((menu = w->findChild<QMenu *>()));
    QPointer<QMenu> open = menu;
    menu->actions().last()->trigger();
    QTRY_COMPARE(clicks.count(), 2);   // once the menu has closed
    if (open)
        open->close();
    // F1 from anywhere in the window, the sheet included.
    w->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->FontsRichEdit->setFocus();
    QTest::keyClick(w->FontsRichEdit, Qt::Key_F1);
    QCOMPARE(clicks.count(), 3);

    w->SystemCommand(SC_MAXIMIZE);
    QTRY_VERIFY(w->isMaximized());
    w->SystemCommand(SC_RESTORE);
    QTRY_VERIFY(!w->isMaximized());
    w->SystemCommand(SC_CLOSE | 3);
    QTRY_VERIFY(!w->isVisible());
}

int main(int argc, char *argv[])
{
    // The usual test macro would make a plain QApplication. The tests on failures need this class,
    // which turns a throw in an event handler into a box.
    TypeshelfApplication app(argc, argv);
    // Closing a window in a test must not end the event loops of the tests after it.
    QApplication::setQuitOnLastWindowClosed(false);
    MainWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_main_window.moc"

// The choice for fonts lacking the text's characters rebuilds the sheet; "Hide fonts" narrows
// the count, and a text no font can draw leaves nothing to print.
void MainWindowTest::missingGlyphsChoice()
{
    const CharacterSet latin = CharacterSet::fromCodes(codePoints(defaultSampleText()));
    fonts->coverages.insert(QStringLiteral("Default"), {true, latin, {"en"}});
    fonts->coverages.insert(QStringLiteral("Alpha"), {true, latin, {"en"}});
    fonts->coverages.insert(QStringLiteral("beta"), {true, CharacterSet::fromCodes(codePoints("abc")), {"en"}});
    fonts->coverages.insert(QStringLiteral("Gamma"), {true, CharacterSet::fromCodes({U'★'}), {}});
    auto w = shownWindow();
    QCOMPARE(w->MissingComboBox->currentText(), QStringLiteral("Own script"));
    QCOMPARE(w->Label4->text(), QStringLiteral("&Missing:"));
    QCOMPARE(w->PanelFontCount->text(), QStringLiteral("4 Fonts"));
    QCOMPARE(headers(w->FontsRichEdit),
             (QStringList{"-- Alpha -- (TrueType)", "-- beta --  [Latin sample]",
                          "-- Default --", "-- Gamma --  [the font's own characters]"}));

    pick(w->MissingComboBox, 2);
    QVERIFY(settled(*w));
    QCOMPARE(w->PanelFontCount->text(), QStringLiteral("2 shown, 2 of 4 Fonts draw the text"));
    QCOMPARE(headers(w->FontsRichEdit), (QStringList{"-- Alpha -- (TrueType)", "-- Default --"}));

    w->EditText->setText(QStringLiteral("☃"));
    QTest::mouseClick(w->ButtonSetText, Qt::LeftButton);
    QVERIFY(settled(*w));
    QCOMPARE(w->PanelFontCount->text(), QStringLiteral("0 shown, 0 of 4 Fonts draw the text"));
    QVERIFY(headers(w->FontsRichEdit).isEmpty());
    QCOMPARE(w->FontsRichEdit->emptyText(), QStringLiteral("No font can draw the whole sample text."));
    ModalWatcher watcher;
    QTest::mouseClick(w->PrinTButton, Qt::LeftButton);
    QTRY_COMPARE(watcher.seen.size(), 1);
    QCOMPARE(watcher.seen.first().title, QStringLiteral("Information"));
    QCOMPARE(watcher.seen.first().text, noFontDrawsTextMessage() + QLatin1Char('.'));

    pick(w->MissingComboBox, 1);
    QVERIFY(settled(*w));
    QCOMPARE(w->PanelFontCount->text(), QStringLiteral("4 Fonts"));
    QCOMPARE(samples(w->FontsRichEdit, QStringLiteral("☃")).size(), 4 * 4);
}
