#pragma once

#include "Failure.h"
#include "PrintServer.h"

#include <QString>
#include <QStringList>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>

class CupsConnection;

// The one client of the print server (CUPS). Every request goes through a connection of our
// own bounded in time and bytes (CupsConnection), never through libcups' shared connection or
// its destination helpers, whose waits last a minute each and whose answers have no size
// limit. A server that never answers, or never stops answering, thus costs at most a few
// seconds per call, and after it has let a call go unanswered it is not asked again for a
// while: one action asks several questions, and each would cost the whole timeout.
//
// The calls may come from more than one thread: each opens its own connection, and the
// only state they share is the quiet period.
class CupsClient
{
public:
    static constexpr int kDefaultTimeoutMs = 3000;

    // server: a host name or a Unix socket path; empty means CUPS's own choice at each call
    // (CUPS_SERVER, the client configuration, the local socket).
    explicit CupsClient(QString server = {}, int timeoutMs = kDefaultTimeoutMs);

    // Queue names in the server's order (instances are not printers of their own); the
    // failure met ("The print server does not answer", ...) when it could not be asked.
    Result<QStringList> printerNames();
    // The server's default queue; empty when it names none or does not answer.
    QString defaultPrinter();
    // The papers a queue offers and its default paper; empty/nothing when unknown.
    QList<PaperSize> papers(const QString &printer);
    std::optional<PaperSize> defaultPaper(const QString &printer);
    // The *Font entries of the queue's PPD (none for a queue without one); "Printer selected
    // is not valid" when the queue is not on the server, the server's fault when it could not
    // be asked.
    Result<QStringList> residentFonts(const QString &printer);
    // Sends a PDF file as one job (a single Print-Job request, so a job cut short never
    // exists on the server). Gives a note for the user when the queue will not print it yet
    // (paused), or the failure naming the printer and the cause.
    Result<QString> printPdf(const QString &printer, const QString &pdfPath, const PrintJob &job);

    // The server asked, for messages: a socket path or a host name.
    QString serverName() const;
    int timeoutMs() const { return m_timeoutMs; }
    // The longest one call's exchange of questions may last: its waits and its reads together.
    int exchangeMs() const { return m_timeoutMs; }

private:
    bool quiet() const;
    // A server that let a call go unanswered or sent an answer without end is not asked
    // again for a while; what it did is told meanwhile.
    void noteSilence(const QString &fault = QStringLiteral("does not answer"));
    QString quietFault() const;
    Failure quietFailure() const;
    // A connection for questions, bounded as a whole by the timeout.
    std::unique_ptr<CupsConnection> ask();
    Failure faultOf(const CupsConnection &http);

    QString m_server;
    int m_timeoutMs;
    std::atomic<qint64> m_quietUntilMs{0};   // QDeadlineTimer::current() milliseconds
    mutable std::mutex m_faultMutex;
    QString m_quietFault;                     // guarded by m_faultMutex
};
