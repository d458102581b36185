// The find field: where it sits, its keys, the sheet and count it narrows, and "Print Fonts"
// with a find text that matches nothing.
#include "FakePrintServer.h"
#include "Fakes.h"
#include "FontSheetView.h"
#include "MainFM.h"
#include "ModalWatcher.h"
#include "WindowWait.h"

#include <QComboBox>
#include <QLabel>
#include <QProgressBar>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <memory>

namespace {

QStringList headers(const FontSheetView *sheet)
{
    QStringList out;
    for (const SheetRun &run : sheet->runs()) {
        if (run.text.startsWith(QLatin1String("-- ")))
            out << run.text;
    }
    return out;
}

} // namespace

class WindowFindTest : public QObject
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
        fonts->families = {QStringLiteral("Noto Sans Mono"), QStringLiteral("Noto Serif"),
                           QStringLiteral("Café Script"), QStringLiteral("DejaVu Sans")};
        printers = std::make_unique<FakePrinterSource>();
        printers->names = {QStringLiteral("Office")};
        printers->fonts.insert(QStringLiteral("Office"), {QStringLiteral("Times"), QStringLiteral("Courier")});
    }

    // The field has a row of its own above the sheet, at its right end: it covers no part of
    // the sheet, also after a resize or a drag of the column.
    void placedAboveTheSheet()
    {
        auto w = shownWindow();
        for (const QSize size : {QSize(734, 512), QSize(1000, 700), QSize(w->minimumWidth(), 512)}) {
            w->resize(size);
            const QRect sheet = w->FontsRichEdit->geometry();
            const QRect find = w->FindEdit->geometry();
            QVERIFY(!find.intersects(sheet));
            QCOMPARE(find.bottom() + 1 + 4, sheet.top());
            // In a narrow window the field has a row of its own under the row's buttons.
            QVERIFY(find.top() >= w->PanelTop->geometry().bottom() + 1 + 4);
            QCOMPARE(find.right() + 4, sheet.right());
            QVERIFY(find.left() >= sheet.left());
            // Narrower, the field gives way to the buttons beside it.
            QVERIFY(find.width() >= 150 || size.width() < 734);
            QCOMPARE(sheet.bottom(), w->Panel2->geometry().top() - 1);
        }
        QVERIFY(w->FindEdit->isClearButtonEnabled());
    }

    void typingNarrowsTheSheet_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("count");
        QTest::newRow("several words") << "noto mono" << QStringList{"-- Noto Sans Mono --"} << "1 of 5 Fonts";
        QTest::newRow("accents and case") << "CAFE" << QStringList{"-- Café Script --"} << "1 of 5 Fonts";
        QTest::newRow("no match") << "zzz" << QStringList{} << "0 of 5 Fonts";
        QTest::newRow("markup as text") << "<b>" << QStringList{} << "0 of 5 Fonts";
        QTest::newRow("hyphen for a space") << "dejavu-sans" << QStringList{"-- DejaVu Sans --"} << "1 of 5 Fonts";
        QTest::newRow("underscore for a space") << "noto_serif" << QStringList{"-- Noto Serif --"} << "1 of 5 Fonts";
    }

    void typingNarrowsTheSheet()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, shown);
        QFETCH(QString, count);
        auto w = shownWindow();
        QCOMPARE(w->PanelFontCount->text(), QStringLiteral("5 Fonts"));
        const int probes = fonts->probeCount;

        QTest::keyClick(w.get(), Qt::Key_F, Qt::ControlModifier);
        QTRY_VERIFY(w->FindEdit->hasFocus());
        QTest::keyClicks(w->FindEdit, typed);
        QVERIFY(settled(*w));
        QTRY_COMPARE(w->PanelFontCount->text(), count);
        QCOMPARE(headers(w->FontsRichEdit), shown);
        // An empty sheet says so in its own area.
        QCOMPARE(w->FontsRichEdit->emptyText(),
                 shown.isEmpty() ? QStringLiteral("No font matches \"%1\"").arg(typed) : QString());
        // The list is not read again: only the shown fonts were probed, once per keystroke.
        QVERIFY(fonts->probeCount - probes <= int(typed.size()) * 5);

        QTest::keyClick(w->FindEdit, Qt::Key_Escape);
        QCOMPARE(w->FindEdit->text(), QString());
        QTRY_COMPARE(w->PanelFontCount->text(), QStringLiteral("5 Fonts"));
        QCOMPARE(headers(w->FontsRichEdit).size(), 5);
        QCOMPARE(w->FontsRichEdit->emptyText(), QString());
    }

    // In printer mode the printer's fonts are narrowed without asking the printer again.
    void printerFontsNarrowedWithoutReading()
    {
        auto w = shownWindow();
        QTest::mouseClick(w->PrinterFontsRB, Qt::LeftButton);
        QVERIFY(settled(*w));
        QTRY_COMPARE(w->PanelFontCount->text(), QStringLiteral("2 Fonts"));
        const int reads = printers->fontReads;
        w->FindEdit->setText(QStringLiteral("tim"));
        QVERIFY(settled(*w));
        QTRY_COMPARE(w->PanelFontCount->text(), QStringLiteral("1 of 2 Fonts"));
        QCOMPARE(headers(w->FontsRichEdit), QStringList{"-- Times --"});
        QCOMPARE(printers->fontReads, reads);
        QCOMPARE(w->fontNames(), QStringList{"Times"});
    }

    // With "Hide fonts" the count tells how many fonts draw the text and how many are shown,
    // read whole in the status line.
    void hideFontsCountsTheFontsDrawingTheText()
    {
        fonts->coverages.insert(QStringLiteral("Noto Serif"), {true, CharacterSet::fromCodes({U'Ω'}), {}});
        fonts->coverages.insert(QStringLiteral("DejaVu Sans"), {true, CharacterSet::fromCodes({U'Ω'}), {}});
        fonts->coverages.insert(QStringLiteral("Noto Sans Mono"), {true, CharacterSet::fromCodes({U'A'}), {}});
        fonts->coverages.insert(QStringLiteral("Café Script"), {true, CharacterSet::fromCodes({U'A'}), {}});
        auto w = shownWindow();
        w->EditText->setText(QStringLiteral("Ω"));
        w->MissingComboBox->setCurrentIndex(2);
        w->FindEdit->setText(QStringLiteral("noto"));
        QVERIFY(settled(*w));
        w->RefreshFontSheet();
        // "Default", a face the fake source cannot tell, shows the text too.
        QTRY_COMPARE(w->PanelFontCount->text(), QStringLiteral("1 shown, 3 of 5 Fonts draw the text"));
        QCOMPARE(headers(w->FontsRichEdit), QStringList{"-- Noto Serif --"});
        QVERIFY(w->PanelFontCount->width() >= w->PanelFontCount->fontMetrics().horizontalAdvance(w->PanelFontCount->text()));
        QVERIFY(w->ProgressBar->geometry().right() < w->PanelFontCount->geometry().left());
    }

    // "Print Fonts" prints what the sheet shows; with nothing shown it says so and prints nothing.
    void printWithNothingMatching()
    {
        auto w = shownWindow();
        w->FindEdit->setText(QStringLiteral("no such font"));
        QVERIFY(settled(*w));
        QTRY_COMPARE(w->PanelFontCount->text(), QStringLiteral("0 of 5 Fonts"));
        QVERIFY(w->fontNames().isEmpty());
        QCOMPARE(w->sampleSettings().filter, QStringLiteral("no such font"));
        ModalWatcher watcher;
        w->PrinTButton->click();
        QTRY_COMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen.first().title, QStringLiteral("Information"));
        QVERIFY(watcher.seen.first().text.contains(QLatin1String("nothing to print")));
    }
};

QTEST_MAIN(WindowFindTest)
#include "tst_window_find.moc"
