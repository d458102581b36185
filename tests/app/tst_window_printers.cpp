// The main window as the program starts it: fontconfig fonts and the private print server.
#include "AdminTools.h"
#include "BaseReport.h"
#include "CupsClient.h"
#include "CupsPrintServer.h"
#include "CupsPrinterSource.h"
#include "FontNameList.h"
#include "FontSheetView.h"
#include "FontconfigFontSource.h"
#include "MainFM.h"
#include "ModalWatcher.h"
#include "WindowWait.h"
#include "ReportSystem.h"
#include "TypeshelfApplication.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cups/cups.h>

namespace {

// The same socket serves lpadmin's -h option and cupsSetServer(), so the printers made here are
// the ones the window lists.
const QString kSocket = QStringLiteral(TYPESHELF_CUPS_DIR "/cups.sock");
const QString kGone = QStringLiteral("Typeshelf_WindowGone");

bool lpadmin(const QStringList &args)
{
    return runAdminTool(QStringLiteral("lpadmin"), kSocket, args);
}

// The header of a font: the line "-- NAME --..." of a sheet's or page's texts.
QString headerOf(const QStringList &lines, const QString &name)
{
    // The closing " --" is part of the match, so a search for "Helvetica" does not stop at "--
    // Helvetica-Bold --".
    const QString start = QStringLiteral("-- %1 --").arg(name);
    for (const QString &line : lines)
        if (line.startsWith(start))
            return line;
    return QString();
}

// Qt emits activated() for a choice by the user, not for setCurrentIndex(), so the signal is sent
// by hand to act like a real pick.
void pick(QComboBox *box, int index)
{
    box->setCurrentIndex(index);
    emit box->activated(index);
}

} // namespace

class WindowPrintersTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // This has to run before a test creates its CupsClient, so that the connection goes to the
        // private server and not to the system's.
        cupsSetServer(kSocket.toUtf8().constData());
    }

    void cleanupTestCase()
    {
        // Removes the printer if a test stopped before doing so. The result is ignored, as
        // normally the printer is already gone and lpadmin fails.
        lpadmin({QStringLiteral("-x"), kGone});
    }

    void printerRemovedWhileListed()
    {
        QVERIFY(lpadmin({QStringLiteral("-p"), kGone, QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("file:///dev/null")}));
        FontconfigFontSource fonts;
        CupsClient cups;
        CupsPrinterSource printers(cups);
        CupsPrintServer server(cups);
        TFontsPrinterForm w(fonts, printers, server);
        const int office = w.PrinterComboBox->findText(QStringLiteral("Typeshelf_Office"));
        const int gone = w.PrinterComboBox->findText(kGone);
        QVERIFY(office >= 0 && gone >= 0);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(QTest::qWaitFor([&] { return w.FontsShown; }) && settled(w));
        QCOMPARE(w.PanelFontCount->text(), QStringLiteral("%1 Fonts").arg(w.ScreenFontList->count()));

        // The first printer of the server's list, with the resident fonts of its PPD.
        QTest::mouseClick(w.PrinterFontsRB, Qt::LeftButton);
        QVERIFY(settled(w));
        QCOMPARE(w.PrinterComboBox->currentIndex(), 0);
        QVERIFY(w.PrinterFontList->names().contains(QStringLiteral("Helvetica")));
        QCOMPARE(w.PanelFontCount->text(), QStringLiteral("%1 Fonts").arg(w.PrinterFontList->count()));

        pick(w.PrinterComboBox, gone);
        QVERIFY(settled(w));
        const QStringList listed = w.PrinterFontList->names();
        QVERIFY(lpadmin({QStringLiteral("-x"), kGone}));
        ModalWatcher watcher;
        QTest::mouseClick(w.RefreshBitBtn, Qt::LeftButton);
        QVERIFY(settled(w));
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen.first().title, QStringLiteral("Typeshelf"));
        QCOMPARE(watcher.seen.first().text, QStringLiteral("Printer selected is not valid."));
        QCOMPARE(w.PrinterFontList->names(), listed);
        QVERIFY(!QApplication::overrideCursor());

        // Another printer still works.
        pick(w.PrinterComboBox, office);
        QVERIFY(settled(w));
        QVERIFY(w.PrinterFontList->names().contains(QStringLiteral("Courier")));
        QCOMPARE(watcher.seen.size(), 1);
    }

    // A resident font that nothing installed stands for (the tests' fonts have no AvantGarde,
    // Bookman or Zapf Chancery) is drawn in the fallback face, and its header says so on the
    // sheet and in the window's report; a font that is installed under another name has no note.
    void residentFontNotInstalled()
    {
        FontconfigFontSource fonts;
        CupsClient cups;
        CupsPrinterSource printers(cups);
        CupsPrintServer server(cups);
        TFontsPrinterForm w(fonts, printers, server);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QVERIFY(QTest::qWaitFor([&] { return w.FontsShown; }) && settled(w));
        QTest::mouseClick(w.PrinterFontsRB, Qt::LeftButton);
        QVERIFY(settled(w));
        QVERIFY(w.PrinterFontList->names().contains(QStringLiteral("AvantGarde-Book")));

        const QStringList sheet = w.FontsRichEdit->plainText().split(QLatin1Char('\n'));
        GenerationMonitor monitor;
        const Result<ReportDocument> report =
            generateReport(*w.RptSys, reportPaper(*w.RptSys, std::nullopt), monitor);
        QVERIFY(report);
        QStringList pages;
        for (const ReportPage &page : report->pages)
            for (const DrawnText &text : page.texts)
                pages.append(text.text);

        const QString fallback = fonts.faceInfo(QStringLiteral("AvantGarde-Book")).qtFamily;
        QVERIFY(!fallback.isEmpty());
        const QString note = QStringLiteral("  [not installed: drawn in %1]").arg(fallback);
        for (const char *name : {"AvantGarde-Book", "Bookman-Light", "ZapfChancery-MediumItalic"}) {
            QVERIFY2(headerOf(sheet, QString::fromLatin1(name)).endsWith(note), name);
            QCOMPARE(headerOf(pages, QString::fromLatin1(name)), headerOf(sheet, QString::fromLatin1(name)));
        }
        for (const char *name : {"Helvetica", "Times-Roman"}) {
            QVERIFY2(!headerOf(sheet, QString::fromLatin1(name)).isEmpty(), name);
            QVERIFY2(!headerOf(sheet, QString::fromLatin1(name)).contains(QLatin1String("[not installed")), name);
        }
    }
};

// QTEST_MAIN would create a plain QApplication; this test needs TypeshelfApplication. Each test
// closes its window, which by default would ask the application to quit, so that is turned off.
int main(int argc, char *argv[])
{
    TypeshelfApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    WindowPrintersTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_printers.moc"
