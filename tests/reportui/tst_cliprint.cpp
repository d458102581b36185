// typeshelf-cli print: the screen fonts' report through the same printing path as the window.
#include "PrivateCups.h"

#include <QtTest>

namespace {

// How one run ended. A status of -1 means a timeout or a crash, which no expected exit code (0, 1
// or 2) can match.
struct Result
{
    int status = -1;
    QString out, err;
};

Result runCli(const QStringList &args)
{
    QProcess cli;
    cli.start(QStringLiteral(TYPESHELF_CLI), QStringList{QStringLiteral("print")} + args);
    Result result;
    if (!cli.waitForFinished(120000)) {
        // Reap the killed process before the QProcess goes out of scope; out and err stay empty.
        cli.kill();
        cli.waitForFinished();
        return result;
    }
    result.status = cli.exitStatus() == QProcess::NormalExit ? cli.exitCode() : -1;
    result.out = QString::fromUtf8(cli.readAllStandardOutput());
    result.err = QString::fromUtf8(cli.readAllStandardError());
    return result;
}

} // namespace

class TestCliPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printsOnQueue_data();
    void printsOnQueue();
    void refusals_data();
    void refusals();
};

void TestCliPrint::initTestCase()
{
    // A skip in initTestCase skips the whole class, so nothing is printed on a real server.
    if (socketPath().isEmpty())
        QSKIP("no private print server (CUPS_SERVER unset)");
}

void TestCliPrint::printsOnQueue_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("queue");
    QTest::addColumn<int>("copies");
    QTest::newRow("default printer") << QStringList{} << "Typeshelf_Office" << 1;
    QTest::newRow("named printer, copies")
        << QStringList{"--copies", "2", "--printer", "Typeshelf_Proof"} << "Typeshelf_Proof" << 2;
}

void TestCliPrint::printsOnQueue()
{
    QFETCH(QStringList, args);
    QFETCH(QString, queue);
    QFETCH(int, copies);
    // A stopped queue holds the job, so it can still be read back after the command has exited.
    QVERIFY(admin(QStringLiteral("cupsdisable"), {queue}));
    const Result result = runCli(args);
    const QList<QueuedJob> jobs = queuedJobs(queue);
    // Clean up before checking the results: a failed check returns at once and would leave the job
    // queued and the queue stopped for later tests.
    admin(QStringLiteral("cancel"), {QStringLiteral("-a"), queue});
    QVERIFY(admin(QStringLiteral("cupsenable"), {queue}));
    QVERIFY2(result.status == 0, qPrintable(result.err));
    QVERIFY2(result.out.startsWith(QStringLiteral("Sent ")) && result.out.contains(queue), qPrintable(result.out));
    // Must come before the indexing below, which needs a job in the list.
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs[0].name, QStringLiteral("System Fonts Report"));
    QCOMPARE(jobs[0].copies, copies);
}

// Status 1 is a well-formed command that names an unknown printer; status 2 is a command line that
// cannot be accepted.
void TestCliPrint::refusals_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("message");
    QTest::newRow("unknown printer") << QStringList{"--printer", "Typeshelf_Nowhere"} << 1
                                     << "No printer named 'Typeshelf_Nowhere'";
    QTest::newRow("zero copies") << QStringList{"--copies", "0"} << 2 << "Copies '0'";
    QTest::newRow("copies not a number") << QStringList{"--copies", "two"} << 2 << "Copies 'two'";
    QTest::newRow("option without value") << QStringList{"--printer"} << 2 << "usage: typeshelf-cli print";
}

void TestCliPrint::refusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, message);
    const Result result = runCli(args);
    QCOMPARE(result.status, status);
    QVERIFY2(result.err.contains(message), qPrintable(result.err));
    // Typeshelf_Office is where a job goes without --printer. This counts on printsOnQueue, which
    // runs earlier in declaration order, having cancelled its own job there.
    QVERIFY(queuedJobs(QStringLiteral("Typeshelf_Office")).isEmpty());
}

// The class is declared in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TestCliPrint)
#include "tst_cliprint.moc"
