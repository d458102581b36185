// Print servers that misbehave (silent, garbled, dripping, flooding, closing) hold no command
// and no window start longer than the bound of one exchange, and each is named for what it
// did, never taken for a print system without printers.
#include "CupsClient.h"
#include "CupsPrintServer.h"
#include "CupsPrinterSource.h"
#include "Fakes.h"
#include "HostilePrintServer.h"
#include "MainFM.h"
#include "ModalWatcher.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

using Kind = HostilePrintServer::Kind;

// Every command and the window's start end within this against any server.
constexpr qint64 kBoundMs = 10000;

struct Run
{
    int status = -1;
    QString err;
    qint64 ms = 0;
};

Run runCli(const QString &socket, const QStringList &args)
{
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), socket);
    cli.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    cli.start(QStringLiteral(TYPESHELF_CLI), args);
    Run run;
    if (!cli.waitForFinished(60000)) {
        cli.kill();
        cli.waitForFinished();
    } else {
        run.status = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    }
    run.ms = timer.elapsed();
    run.err = QString::fromUtf8(cli.readAllStandardError());
    return run;
}

} // namespace

class TestHostilePrintServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void client_data();
    void client();
    void commands_data();
    void commands();
    void windowStart_data();
    void windowStart();

private:
    void kinds();
};

void TestHostilePrintServer::initTestCase()
{
    // The fonts of the command's report come from the tests' own configuration, the rest
    // from the server under test.
    qunsetenv("CUPS_SERVER");
}

void TestHostilePrintServer::kinds()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("fault");
    // A fault the client may name instead: a slow client (a sanitizer build) meets the
    // deadline before a flood has sent its 4 MB.
    QTest::addColumn<QString>("orFault");
    QTest::newRow("silent") << int(Kind::Silent) << "does not answer" << "";
    QTest::newRow("garbage") << int(Kind::Garbage) << "sends an answer that cannot be read" << "";
    QTest::newRow("dripping") << int(Kind::Dripping) << "does not answer" << "";
    QTest::newRow("flooding") << int(Kind::Flooding) << "sends an answer of more than 4 MB" << "does not answer";
    QTest::newRow("closing") << int(Kind::Closing) << "closes the connection" << "";
}

void TestHostilePrintServer::client_data()
{
    kinds();
}

// Each question and the job end within one exchange's bound with the fault met; the job
// leaves nothing to send again.
void TestHostilePrintServer::client()
{
    QFETCH(int, kind);
    QFETCH(QString, fault);
    QFETCH(QString, orFault);
    HostilePrintServer server{Kind(kind)};
    const QString expected = QStringLiteral("The print server ") + fault;
    const QString orExpected = QStringLiteral("The print server ") + orFault;
    const auto named = [&](const QString &message) {
        return message == expected || (!orFault.isEmpty() && message == orExpected);
    };
    // The bound every command keeps, not the exchange's own deadline: a loaded machine (or a
    // sanitizer build) must not make a sound cut-off look like a hang.
    const qint64 bound = kBoundMs;
    QElapsedTimer timer;

    timer.start();
    const Result<QStringList> names = CupsClient(server.socketPath()).printerNames();
    QVERIFY2(timer.elapsed() < bound, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!names);
    QVERIFY2(named(names.failure().message()), qPrintable(names.failure().message()));

    timer.restart();
    const Result<QStringList> fonts = CupsClient(server.socketPath()).residentFonts(QStringLiteral("Office"));
    QVERIFY2(timer.elapsed() < bound, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!fonts);
    QVERIFY2(named(fonts.failure().message()), qPrintable(fonts.failure().message()));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("job.pdf"));
    QFile file(pdf);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("%PDF-1.4\n% a job for a server that will not take it\n");
    file.close();
    timer.restart();
    const Result<QString> sent = CupsClient(server.socketPath()).printPdf(QStringLiteral("Office"), pdf, PrintJob{});
    QVERIFY2(timer.elapsed() < 2 * bound, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(!sent);
    QCOMPARE(sent.failure().kind(), FailureKind::CannotPrint);
    QVERIFY2(sent.failure().message().startsWith(QStringLiteral("Cannot print to Office: the print server ")),
             qPrintable(sent.failure().message()));
}

void TestHostilePrintServer::commands_data()
{
    kinds();
}

void TestHostilePrintServer::commands()
{
    QFETCH(int, kind);
    QFETCH(QString, fault);
    QFETCH(QString, orFault);
    HostilePrintServer server{Kind(kind)};
    const QString expected = QStringLiteral("The print server ") + fault;
    const QString orExpected = QStringLiteral("The print server ") + orFault;
    for (const QStringList &args : {QStringList{QStringLiteral("printers")}, QStringList{QStringLiteral("print")}}) {
        const Run run = runCli(server.socketPath(), args);
        const QString what = args.join(' ') + QStringLiteral(": ") + run.err + QStringLiteral(" after ")
            + QString::number(run.ms) + QStringLiteral(" ms");
        QVERIFY2(run.ms < kBoundMs, qPrintable(what));
        QVERIFY2(run.status == 1, qPrintable(what));
        QVERIFY2(run.err.contains(expected) || (!orFault.isEmpty() && run.err.contains(orExpected)), qPrintable(what));
    }
}

void TestHostilePrintServer::windowStart_data()
{
    kinds();
}

// The window's start asks once, within the bound, and names the fault in its box.
void TestHostilePrintServer::windowStart()
{
    QFETCH(int, kind);
    QFETCH(QString, fault);
    QFETCH(QString, orFault);
    HostilePrintServer server{Kind(kind)};
    FakeFontSource fonts;
    CupsClient cups(server.socketPath());
    CupsPrinterSource printers(cups);
    CupsPrintServer printServer(cups);
    ModalWatcher watcher;
    QElapsedTimer timer;
    timer.start();
    TFontsPrinterForm window(fonts, printers, printServer);
    const qint64 waited = timer.elapsed();
    QVERIFY2(waited < kBoundMs, qPrintable(QString::number(waited)));
    QCOMPARE(watcher.seen.size(), 1);
    QCOMPARE(watcher.seen.first().title, QStringLiteral("Information"));
    const QString text = watcher.seen.first().text;
    QVERIFY2(text == QStringLiteral("The print server %1.").arg(fault)
                 || (!orFault.isEmpty() && text == QStringLiteral("The print server %1.").arg(orFault)),
             qPrintable(text));
    QVERIFY(!window.PrinterFontsRB->isEnabled());
    QVERIFY(!window.PrinTButton->isEnabled());
}

QTEST_MAIN(TestHostilePrintServer)
#include "tst_hostile_print_server.moc"
