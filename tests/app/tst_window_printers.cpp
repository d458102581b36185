// The main window as the program starts it: fontconfig fonts and the private print server.
#include "CupsClient.h"
#include "CupsPrintServer.h"
#include "CupsPrinterSource.h"
#include "FontNameList.h"
#include "FontSheetView.h"
#include "FontconfigFontSource.h"
#include "MainFM.h"
#include "ModalWatcher.h"
#include "TypeshelfApplication.h"

#include <QComboBox>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <cups/cups.h>

namespace {

const QString kSocket = QStringLiteral(TYPESHELF_CUPS_DIR "/cups.sock");
const QString kGone = QStringLiteral("Typeshelf_WindowGone");

bool lpadmin(const QStringList &args)
{
    QProcess process;
    process.start(QStringLiteral("lpadmin"), QStringList{QStringLiteral("-h"), kSocket} + args);
    return process.waitForFinished(10000) && process.exitStatus() == QProcess::NormalExit
        && process.exitCode() == 0;
}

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
        cupsSetServer(kSocket.toUtf8().constData());
    }

    void cleanupTestCase()
    {
        lpadmin({QStringLiteral("-x"), kGone});
    }

    void printerRemovedWhileListed()
    {
        QVERIFY(lpadmin({QStringLiteral("-p"), kGone, QStringLiteral("-E"), QStringLiteral("-v"), QStringLiteral("file:///dev/null")}));
        FontconfigFontSource fonts;
        CupsClient cups;
        CupsPrinterSource printers(cups);
        CupsPrintServer server(cups);
        TFontsPrinterForm w(fonts, printers, server, fonts);
        const int office = w.PrinterComboBox->findText(QStringLiteral("Typeshelf_Office"));
        const int gone = w.PrinterComboBox->findText(kGone);
        QVERIFY(office >= 0 && gone >= 0);
        w.show();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        QCOMPARE(w.PanelFontCount->text(), QStringLiteral("%1 Fonts").arg(w.ScreenFontList->count()));

        // The first printer of the server's list, with the resident fonts of its PPD.
        QTest::mouseClick(w.PrinterFontsRB, Qt::LeftButton);
        QCOMPARE(w.PrinterComboBox->currentIndex(), 0);
        QVERIFY(w.PrinterFontList->names().contains(QStringLiteral("Helvetica")));
        QCOMPARE(w.PanelFontCount->text(), QStringLiteral("%1 Fonts").arg(w.PrinterFontList->count()));

        pick(w.PrinterComboBox, gone);
        const QStringList listed = w.PrinterFontList->names();
        QVERIFY(lpadmin({QStringLiteral("-x"), kGone}));
        ModalWatcher watcher;
        QTest::mouseClick(w.RefreshBitBtn, Qt::LeftButton);
        QCOMPARE(watcher.seen.size(), 1);
        QCOMPARE(watcher.seen.first().title, QStringLiteral("Typeshelf"));
        QCOMPARE(watcher.seen.first().text, QStringLiteral("Printer selected is not valid."));
        QCOMPARE(w.PrinterFontList->names(), listed);
        QVERIFY(!QApplication::overrideCursor());

        // Another printer still works.
        pick(w.PrinterComboBox, office);
        QVERIFY(w.PrinterFontList->names().contains(QStringLiteral("Courier")));
        QCOMPARE(watcher.seen.size(), 1);
    }
};

int main(int argc, char *argv[])
{
    TypeshelfApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    WindowPrintersTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_window_printers.moc"
