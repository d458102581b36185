// Printing through a private CUPS server: the job reaches the queue with its name and copies,
// a removed queue or a silent server gives a clear error within seconds, and nothing is left
// half-sent.
#include "BaseReport.h"
#include "CupsClient.h"
#include "CupsPrintServer.h"
#include "Failure.h"
#include "Fakes.h"
#include "FontReport.h"
#include "ReportOutput.h"
#include "ReportSession.h"
#include "ReportSystem.h"
#include "PrivateCups.h"
#include "Renderers.h"

#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

const QString office = QStringLiteral("Typeshelf_Office");
const QString proof = QStringLiteral("Typeshelf_Proof");

ReportDocument twoPages()
{
    ReportDocument document;
    document.title = QStringLiteral("System Fonts Report");
    for (int page = 1; page <= 2; ++page) {
        DrawnText text;
        text.text = QStringLiteral("Page %1").arg(page);
        text.face = text.family = QStringLiteral("DejaVu Sans");
        text.x = 5.5;
        text.baseline = 8.2;
        text.centred = true;
        document.pages.append(ReportPage{{text}});
    }
    return document;
}

// A report system as the main window sets it up, talking to the real (private) server.
struct System
{
    CupsClient cups;
    CupsPrintServer server{cups};
    FakeFontSource faces;
    TRvSystem sys{server, faces};
    TRvRenderHTML html{sys, nullptr};
    TRvRenderPDF pdf{sys, nullptr};
    System() { setUpReportSystem(sys, html, pdf); }
};

} // namespace

class TestCupsPrint : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void printersAndPapers();
    void currentPrinterIsServerDefault();
    void jobCarriesTitleAndCopies_data();
    void jobCarriesTitleAndCopies();
    void removedQueueFails();
    void queueStateNamed_data();
    void queueStateNamed();
    void silentServerFailsWithinSeconds_data();
    void silentServerFailsWithinSeconds();
};

void TestCupsPrint::initTestCase()
{
    if (socketPath().isEmpty())
        QSKIP("no private print server (CUPS_SERVER unset)");
}

void TestCupsPrint::printersAndPapers()
{
    CupsClient cups;
    CupsPrintServer server(cups);
    QCOMPARE(server.printerNames(), (QStringList{office, proof}));
    QCOMPARE(server.defaultPrinterName(), office);
    const std::optional<PaperSize> standard = server.defaultPaper(office);
    QVERIFY(standard);
    QCOMPARE(standard->name, QStringLiteral("na_letter_8.5x11in"));
    QCOMPARE(standard->inches, QSizeF(8.5, 11));
    // Named as the queue's PPD names them for a person, not by its keywords ("Letter").
    QCOMPARE(standard->displayName, QStringLiteral("US Letter"));
    QStringList names, shown;
    for (const PaperSize &paper : server.papers(office)) {
        names.append(paper.name);
        shown.append(paper.displayName);
    }
    QVERIFY2(names.contains(QStringLiteral("iso_a4_210x297mm")), qPrintable(names.join(' ')));
    QCOMPARE(shown, (QStringList{QStringLiteral("US Letter"), QStringLiteral("A4")}));
    QVERIFY(!server.defaultPaper(QStringLiteral("Typeshelf_Nowhere")));
    QVERIFY(!server.defaultPaper(QString()));
}

void TestCupsPrint::currentPrinterIsServerDefault()
{
    System s;
    ReportSession &session = s.sys.session();
    QCOMPARE(session.currentPrinter(), office);
    QCOMPARE(session.paperInches(), std::optional<QSizeF>(QSizeF(8.5, 11)));
}

void TestCupsPrint::jobCarriesTitleAndCopies_data()
{
    QTest::addColumn<QString>("printer");
    QTest::addColumn<int>("copies");
    QTest::newRow("default printer, one copy") << office << 1;
    QTest::newRow("printer chosen in set-up, three copies") << proof << 3;
}

void TestCupsPrint::jobCarriesTitleAndCopies()
{
    QFETCH(QString, printer);
    QFETCH(int, copies);
    // A stopped queue keeps its jobs, so their attributes can be read back.
    QVERIFY(admin(QStringLiteral("cupsdisable"), {printer}));
    System s;
    if (printer != office)
        s.sys.session().choosePrinter(printer, QString());
    s.sys.SystemPrinter.Copies = copies;
    const Outcome printed = printReport(s.sys, twoPages());
    const QList<QueuedJob> jobs = queuedJobs(printer);
    admin(QStringLiteral("cancel"), {QStringLiteral("-a"), printer});
    QVERIFY(admin(QStringLiteral("cupsenable"), {printer}));
    QVERIFY(printed);
    QCOMPARE(jobs.size(), 1);
    QCOMPARE(jobs[0].name, QStringLiteral("System Fonts Report"));
    QCOMPARE(jobs[0].copies, copies);
}

void TestCupsPrint::removedQueueFails()
{
    const QString gone = QStringLiteral("Typeshelf_Gone");
    QVERIFY(admin(QStringLiteral("lpadmin"), {QStringLiteral("-p"), gone, QStringLiteral("-E"),
                                             QStringLiteral("-v"), QStringLiteral("file:///dev/null")}));
    System s;
    s.sys.session().choosePrinter(gone, QString());
    QVERIFY(admin(QStringLiteral("lpadmin"), {QStringLiteral("-x"), gone}));
    const Outcome printed = printReport(s.sys, twoPages());
    QVERIFY(!printed);
    QCOMPARE(printed.failure().kind(), FailureKind::CannotPrint);
    QCOMPARE(printed.failure().message(), QStringLiteral("Cannot print: the printer Typeshelf_Gone no longer exists"));
}

void TestCupsPrint::queueStateNamed_data()
{
    // The command that puts the queue in the state, the one that takes it back, and what the
    // job meets: a paused queue takes it with a note, a rejecting one refuses it.
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("undo");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("text");
    QTest::newRow("paused") << "cupsdisable" << "cupsenable" << true
                            << "The printer Typeshelf_Proof is paused: the job waits until the printer is resumed";
    QTest::newRow("rejecting") << "cupsreject" << "cupsaccept" << false
                               << "Cannot print to Typeshelf_Proof: the printer is rejecting jobs";
}

void TestCupsPrint::queueStateNamed()
{
    QFETCH(QString, command);
    QFETCH(QString, undo);
    QFETCH(bool, taken);
    QFETCH(QString, text);
    QTemporaryDir work;
    const QString pdf = work.filePath(QStringLiteral("job.pdf"));
    System s;
    QVERIFY(s.pdf.render(twoPages(), pdf));
    QVERIFY(admin(command, {proof}));
    const Result<QString> sent = s.cups.printPdf(proof, pdf, PrintJob{QStringLiteral("System Fonts Report"), 1, {}});
    const QList<QueuedJob> jobs = queuedJobs(proof);
    admin(QStringLiteral("cancel"), {QStringLiteral("-a"), proof});
    QVERIFY(admin(undo, {proof}));
    QCOMPARE(bool(sent), taken);
    QCOMPARE(taken ? *sent : sent.failure().message(), text);
    QCOMPARE(jobs.size(), taken ? 1 : 0);
}

void TestCupsPrint::silentServerFailsWithinSeconds_data()
{
    // Bytes of the file sent: a small one is taken whole by the socket and the wait is for
    // the answer; a large one stops mid-send when the socket's buffer is full.
    QTest::addColumn<int>("padding");
    QTest::newRow("silent before the answer") << 0;
    QTest::newRow("silent while the document is sent") << 8 * 1024 * 1024;
}

void TestCupsPrint::silentServerFailsWithinSeconds()
{
    QFETCH(int, padding);
    // A server that takes connections and never answers: a socket listened on, never accepted.
    QTemporaryDir dir(QStringLiteral("/tmp/typeshelf-silent-XXXXXX"));
    const QByteArray path = dir.filePath(QStringLiteral("silent.sock")).toLocal8Bit();
    const int listener = ::socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(listener >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, path.constData(), sizeof address.sun_path);
    QVERIFY(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
    QVERIFY(::listen(listener, 8) == 0);

    QTemporaryDir work;
    const QString pdf = work.filePath(QStringLiteral("job.pdf"));
    System s;
    QVERIFY(s.pdf.render(twoPages(), pdf));
    if (padding > 0) {
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::Append));
        QVERIFY(file.write(QByteArray(padding, ' ')) == padding);
    }

    // Every kind of question, each on a client that has not yet met the silence, ends within
    // its timeout (one second here) ...
    QElapsedTimer timer;
    const auto fresh = [&](int timeoutMs) { return std::make_unique<CupsClient>(QString::fromLocal8Bit(path), timeoutMs); };
    timer.start();
    QVERIFY(!fresh(1000)->printerNames());
    QVERIFY(fresh(1000)->defaultPrinter().isEmpty());
    QVERIFY(!fresh(1000)->defaultPaper(office));
    QVERIFY(fresh(1000)->papers(office).isEmpty());
    QVERIFY(!fresh(1000)->residentFonts(office));
    QVERIFY2(timer.elapsed() < 5 * 3000, qPrintable(QString::number(timer.elapsed())));

    // ... and the job, at the program's own timeout, well under ten seconds.
    const qint64 bound = CupsClient::kDefaultTimeoutMs + 2000;
    const auto cups = fresh(CupsClient::kDefaultTimeoutMs);
    timer.restart();
    const Result<QString> sent = cups->printPdf(office, pdf, PrintJob{QStringLiteral("System Fonts Report"), 1, {}});
    const qint64 waited = timer.elapsed();
    QVERIFY(!sent);
    QCOMPARE(sent.failure().message(), QStringLiteral("Cannot print to Typeshelf_Office: the print server does not answer"));
    QVERIFY2(waited < bound, qPrintable(QString::number(waited)));
    // Once silent, the server is not waited for again at once.
    timer.restart();
    QVERIFY(!cups->printerNames());
    QVERIFY(!cups->printPdf(office, pdf, PrintJob{}));
    QVERIFY2(timer.elapsed() < 1000, qPrintable(QString::number(timer.elapsed())));
    ::close(listener);
}

QTEST_MAIN(TestCupsPrint)
#include "tst_cupsprint.moc"
