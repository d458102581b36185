// The paper of a print queue, from the private print server.
#include "BaseReport.h"

#include <QtTest>

#include <cups/cups.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

// Asks printerPaperSize for the paper of a known queue, of names that have none, and of a server
// that stays silent. The last test points libcups at a socket of its own for one call and then
// puts the earlier server back.
class PrinterPaperTest : public QObject
{
    Q_OBJECT

private slots:
    void queuePaper();
    void unknownQueue();
    void silentServerGivesUp();
};

void PrinterPaperTest::queuePaper()
{
    // The sample PostScript driver's default size is US Letter.
    const std::optional<QSizeF> paper = printerPaperSize(QStringLiteral("Typeshelf_Office"));
    QVERIFY(paper);
    // The size is in inches and upright, 8.5 wide by 11 high. The margin of 0.01 absorbs rounding.
    QVERIFY2(qAbs(paper->width() - 8.5) < 0.01 && qAbs(paper->height() - 11.0) < 0.01,
             qPrintable(QStringLiteral("%1 x %2").arg(paper->width()).arg(paper->height())));
}

void PrinterPaperTest::unknownQueue()
{
    QVERIFY(!printerPaperSize(QStringLiteral("No_Such_Queue")));
    QVERIFY(!printerPaperSize(QString()));
}

void PrinterPaperTest::silentServerGivesUp()
{
    // A server that accepts connections and never answers must not hold the report.
    QTemporaryDir dir;
    const QByteArray socketPath = QFile::encodeName(dir.filePath(QStringLiteral("silent.sock")));
    const int silent = socket(AF_UNIX, SOCK_STREAM, 0);
    QVERIFY(silent >= 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    qstrncpy(address.sun_path, socketPath.constData(), sizeof address.sun_path);
    QVERIFY(bind(silent, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
    // No accept() follows: the kernel completes connections into the backlog by itself, so a
    // client connects and then waits for a reply.
    QVERIFY(listen(silent, 4) == 0);
    // Copied, because cupsServer() returns libcups' own buffer, which cupsSetServer() overwrites.
    const QByteArray previous = cupsServer();
    cupsSetServer(socketPath.constData());
    QElapsedTimer timer;
    timer.start();
    const std::optional<QSizeF> paper = printerPaperSize(QStringLiteral("Typeshelf_Office"));
    const qint64 waited = timer.elapsed();
    // Restored before the checks below, since a failing QVERIFY returns from the test at once.
    cupsSetServer(previous.constData());
    close(silent);
    QVERIFY(!paper);
    QVERIFY2(waited < 20000, qPrintable(QString::number(waited)));
}

QTEST_GUILESS_MAIN(PrinterPaperTest)
#include "tst_printer_paper.moc"
