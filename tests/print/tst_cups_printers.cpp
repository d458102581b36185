// The print client's printer source against the private print server
// (tests/support/private-cupsd.sh), and against servers that are down or never answer.
#include "AdminTools.h"
#include "Catalogue.h"
#include "CupsClient.h"
#include "CupsPrinterSource.h"
#include "Failure.h"
#include "FontSample.h"
#include "FontconfigFontSource.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cups/cups.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// Runs CupsClient and CupsPrinterSource against a real CUPS server reached through this socket,
// using the lpstat and lpadmin tools as an independent view of its queues and as the means to add
// and remove one. Tests that need a printer look its position up by name in printerNames, then
// select it by that position or hand the position to reloadPrinterFonts, which fills a
// FontNameList. The last two tests point libcups at a dead and at a silent socket. The server
// setting of libcups outlives each test, so whoever changes it has to put it back.
const QString kSocket = QStringLiteral(TYPESHELF_CUPS_DIR "/cups.sock");

// The printer names as the server's own tools list them.
QStringList lpstatNames()
{
    // A run that does not finish within ten seconds gives an empty list, which initTestCase then
    // reports as the server not running.
    QProcess lpstat;
    lpstat.start("lpstat", {"-h", kSocket, "-e"});
    if (!lpstat.waitForFinished(10000))
        return {};
    // The output ends in a newline, which would otherwise add an empty name at the end.
    return QString::fromUtf8(lpstat.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

bool lpadmin(const QStringList &args)
{
    return runAdminTool("lpadmin", kSocket, args);
}

// Points libcups at another server for the rest of one test.
class ServerOverride
{
public:
    explicit ServerOverride(const QString &server) { cupsSetServer(server.toUtf8().constData()); }
    // Goes back to the private server, not to whatever was set before, so overrides are not meant
    // to be nested.
    ~ServerOverride() { cupsSetServer(kSocket.toUtf8().constData()); }
};

} // namespace

class TestCupsPrinters : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before the other tests and skips them all if it fails, so each of them
    // can count on the private server and on Typeshelf_Office being there.
    void initTestCase()
    {
        cupsSetServer(kSocket.toUtf8().constData());
        QVERIFY2(lpstatNames().contains("Typeshelf_Office"), "the private print server is not running");
    }

    void namesInTheServersOrder()
    {
        CupsClient cups;
        CupsPrinterSource printers(cups);
        const Result<QStringList> listed = printers.printerNames();
        QVERIFY(listed);
        const QStringList names = *listed;
        QCOMPARE(names, lpstatNames());
        QVERIFY(names.indexOf("Typeshelf_Office") < names.indexOf("Typeshelf_Proof"));
        QCOMPARE(cups.defaultPrinter(), QString("Typeshelf_Office"));
    }

    void residentAndScalableFonts()
    {
        CupsClient cups;
        CupsPrinterSource printers(cups);
        FontconfigFontSource fonts;
        const int proof = int(printers.printerNames()->indexOf("Typeshelf_Proof"));
        QVERIFY(proof >= 0);
        FontNameList list;
        QVERIFY(reloadPrinterFonts(list, printers, fonts, proof));
        // The 35 resident fonts of the queue's PPD ...
        const QStringList resident{
            "AvantGarde-Book", "AvantGarde-BookOblique", "AvantGarde-Demi", "AvantGarde-DemiOblique",
            "Bookman-Demi", "Bookman-DemiItalic", "Bookman-Light", "Bookman-LightItalic",
            "Courier", "Courier-Bold", "Courier-BoldOblique", "Courier-Oblique",
            "Helvetica", "Helvetica-Bold", "Helvetica-BoldOblique", "Helvetica-Narrow",
            "Helvetica-Narrow-Bold", "Helvetica-Narrow-BoldOblique", "Helvetica-Narrow-Oblique",
            "Helvetica-Oblique", "NewCenturySchlbk-Bold", "NewCenturySchlbk-BoldItalic",
            "NewCenturySchlbk-Italic", "NewCenturySchlbk-Roman", "Palatino-Bold",
            "Palatino-BoldItalic", "Palatino-Italic", "Palatino-Roman", "Symbol", "Times-Bold",
            "Times-BoldItalic", "Times-Italic", "Times-Roman", "ZapfChancery-MediumItalic",
            "ZapfDingbats"};
        for (const QString &font : resident)
            QVERIFY2(list.names().contains(font), qPrintable(font));
        // ... and the system's scalable families (the tests' font configuration), each once.
        const QStringList scalable{"D050000L", "DejaVu Sans", "Liberation Sans", "Liberation Serif",
                                   "Nimbus Roman", "Nimbus Sans", "Noto Sans Thai UI", "OpenSymbol",
                                   "Standard Symbols PS"};
        for (const QString &font : scalable)
            QVERIFY2(list.names().contains(font), qPrintable(font));
        QCOMPARE(list.count(), resident.size() + scalable.size() + 1);   // + DejaVu Sans Mono
    }

    // The PostScript queue's resident fonts are drawn in the installed faces standing for them,
    // with those faces' mark; one with no stand-in says it is drawn in the fallback face.
    void residentFontsInTheirStandIns()
    {
        CupsClient cups;
        CupsPrinterSource printers(cups);
        FontconfigFontSource fonts;
        const int proof = int(printers.printerNames()->indexOf("Typeshelf_Proof"));
        QVERIFY(proof >= 0);
        FontNameList list;
        QVERIFY(reloadPrinterFonts(list, printers, fonts, proof));
        const QList<std::pair<QString, QString>> expected{
            {"Times-Roman", "NimbusRoman-Regular.otf"},
            {"Helvetica-Bold", "LiberationSans-Bold.ttf"},
            {"Symbol", "StandardSymbolsPS.t1"},
            {"ZapfDingbats", "D050000L.otf"},
            {"ZapfChancery-MediumItalic", "DejaVuSans.ttf"},
        };
        for (const auto &[name, file] : expected) {
            QVERIFY2(list.names().contains(name), qPrintable(name));
            QCOMPARE(QFileInfo(fonts.faceInfo(name).file).fileName(), file);
        }
        QCOMPARE(fontHeaderText("Times-Roman", fonts.probe("Times-Roman")), QString("-- Times-Roman --"));
        QCOMPARE(fontHeaderText("Helvetica-Bold", fonts.probe("Helvetica-Bold")),
                 QString("-- Helvetica-Bold -- (TrueType)"));
        QCOMPARE(fontHeaderText("ZapfChancery-MediumItalic", fonts.probe("ZapfChancery-MediumItalic")),
                 QString("-- ZapfChancery-MediumItalic -- (TrueType)  [not installed: drawn in DejaVu Sans]"));
    }

    void positionOutsideTheList_data()
    {
        QTest::addColumn<int>("index");
        QTest::newRow("negative") << -1;
        QTest::newRow("past the end") << 1000;
    }

    void positionOutsideTheList()
    {
        QFETCH(int, index);
        CupsClient cups;
        CupsPrinterSource printers(cups);
        QVERIFY(printers.printerNames());
        const Outcome selected = printers.selectPrinter(index);
        QVERIFY(!selected);
        QCOMPARE(selected.failure().message(), QString("Printer selected is not valid"));
    }

    void printerRemovedSinceListed()
    {
        QVERIFY(lpadmin({"-p", "Typeshelf_Gone", "-E", "-v", "file:///dev/null"}));
        CupsClient cups;
        CupsPrinterSource printers(cups);
        FontconfigFontSource fonts;
        const int gone = int(printers.printerNames()->indexOf("Typeshelf_Gone"));
        QVERIFY(gone >= 0);
        // A queue without a PPD has no resident fonts, yet still offers the system's
        // scalable families.
        FontNameList withoutPpd;
        QVERIFY(reloadPrinterFonts(withoutPpd, printers, fonts, gone));
        QVERIFY(printers.printerFonts()->isEmpty());
        QVERIFY(withoutPpd.names().contains("DejaVu Sans"));

        QVERIFY(lpadmin({"-x", "Typeshelf_Gone"}));
        // Selected before it went: reading its fonts fails; selecting it again fails too.
        QCOMPARE(printers.printerFonts().failure().message(), QString("Printer selected is not valid"));
        FontNameList list;
        list.add("Earlier");
        const Outcome reloaded = reloadPrinterFonts(list, printers, fonts, gone);
        QVERIFY(!reloaded);
        QCOMPARE(reloaded.failure().message(), QString("Printer selected is not valid"));
        QCOMPARE(list.names(), QStringList{"Earlier"});
    }

    void serverDown()
    {
        QTemporaryDir dir;
        const ServerOverride dead(dir.filePath("nobody-listens.sock"));
        CupsClient cups;
        CupsPrinterSource printers(cups);
        QElapsedTimer timer;
        timer.start();
        const Result<QStringList> listed = printers.printerNames();
        QVERIFY(!listed);
        QCOMPARE(listed.failure().message(), QString("The print server cannot be reached"));
        QVERIFY(cups.defaultPrinter().isEmpty());
        QVERIFY(!printers.selectPrinter(0));
        QVERIFY(timer.elapsed() < 2000);
    }

    // A server that takes the connection and never says a word: every call returns within
    // the bound, as if no print system were there.
    void serverNeverAnswers()
    {
        QTemporaryDir dir;
        const QByteArray path = QFile::encodeName(dir.filePath("silent.sock"));
        const int listener = socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(listener >= 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
        QCOMPARE(bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
        QCOMPARE(listen(listener, 16), 0);   // the kernel accepts; nobody reads or writes

        CupsClient earlier;
        CupsPrinterSource selected(earlier);
        QVERIFY(selected.selectPrinter(int(selected.printerNames()->indexOf("Typeshelf_Office"))));
        {
            const ServerOverride silent(QString::fromLocal8Bit(path));
            CupsClient cups;
            CupsPrinterSource printers(cups);
            const qint64 bound = CupsClient::kDefaultTimeoutMs + 2000;
            QElapsedTimer timer;
            timer.start();
            const Result<QStringList> listed = printers.printerNames();
            QVERIFY(!listed);
            QCOMPARE(listed.failure().message(), QString("The print server does not answer"));
            QVERIFY2(timer.elapsed() < bound, qPrintable(QString::number(timer.elapsed())));
            timer.restart();
            QVERIFY(cups.defaultPrinter().isEmpty());
            QVERIFY2(timer.elapsed() < bound, qPrintable(QString::number(timer.elapsed())));
            // The printer was selected while the server still answered.
            timer.restart();
            const Result<QStringList> fonts = selected.printerFonts();
            QVERIFY(!fonts);
            QCOMPARE(fonts.failure().message(), QString("The print server does not answer"));
            QVERIFY2(timer.elapsed() < bound, qPrintable(QString::number(timer.elapsed())));
        }
        close(listener);
    }
};

QTEST_GUILESS_MAIN(TestCupsPrinters)
#include "tst_cups_printers.moc"
