#pragma once

#include <QByteArray>
#include <QDeadlineTimer>
#include <QString>

#include <cups/http.h>
#include <cups/ipp.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

// A connection to the CUPS server bounded in time and in bytes, so that no server (silent,
// garbled, dripping, flooding or closing) can hold the program or fill its memory.
//
// Two bounds: each single wait for the server gives up after waitMs, and the whole exchange,
// connecting included, ends at a deadline exchangeMs after the connection was begun, however
// many requests it carries and however fast the server talks. The deadline is checked at
// every read of an answer, and a watchdog shuts the socket at the deadline for the reads that
// libcups makes on its own (the HTTP header lines). One answer may hold at most a fixed
// number of bytes. A connection that met a fault is not used again.
//
// Only the print library (CupsClient) makes these.
class CupsConnection
{
public:
    // An IPP answer larger than this is cut off: the names and papers of even a large server
    // take a few hundred kilobytes.
    static constexpr qint64 kAnswerLimit = 4 * 1024 * 1024;
    // A PPD larger than this is not read (the largest vendor PPDs are a few megabytes).
    static constexpr qint64 kFileLimit = 32 * 1024 * 1024;

    enum class Fault { None, Unreachable, Silent, TooLong, Garbled, Closed, Refused };
    using Response = std::unique_ptr<ipp_t, void (*)(ipp_t *)>;

    // An empty server means the one CUPS_SERVER, the client configuration or the default names.
    CupsConnection(int waitMs, int exchangeMs, const QString &server = {});
    ~CupsConnection();
    CupsConnection(const CupsConnection &) = delete;
    CupsConnection &operator=(const CupsConnection &) = delete;

    explicit operator bool() const { return m_http != nullptr && m_fault == Fault::None; }
    http_t *http() const { return m_http; }

    // Sends a request (taking it over) and reads its answer; null on a fault.
    Response ask(ipp_t *request, const char *resource = "/");
    // Reads the answer to a request whose data has been written (a job); null on a fault.
    // sent: what libcups' last send returned (an error ends it here).
    Response answer(http_status_t sent = HTTP_STATUS_CONTINUE);
    // The body of a GET, at most kFileLimit bytes; nothing on a fault or an HTTP failure
    // (HTTP status in lastStatus()).
    std::optional<QByteArray> get(const QByteArray &resource);

    Fault fault() const { return m_fault; }
    http_status_t lastStatus() const { return m_status; }
    // Whether the server let the deadline or a wait pass unanswered.
    bool timedOut() const { return m_fault == Fault::Silent; }
    // The fault as the user reads it, after "the print server": "does not answer", ...
    QString faultText() const;
    // Notes a fault met outside these calls (a write or read given up), from libcups' error.
    void noteIoFault();

private:
    static int keepWaiting(http_t *, void *connection);
    static ssize_t readAnswer(void *connection, ipp_uchar_t *buffer, size_t bytes);
    bool expired() const { return m_expired.load() || m_deadline.hasExpired(); }
    void fail(Fault fault);
    // The fault libcups' last error names.
    Fault ioFault() const;
    // The HTTP status of the answer's header; a fault when it never comes whole.
    http_status_t readHeader();
    void watch();

    QDeadlineTimer m_deadline;
    int m_waitMs;
    QDeadlineTimer m_waitEnds;
    http_t *m_http = nullptr;
    Fault m_fault = Fault::None;
    http_status_t m_status = HTTP_STATUS_NONE;
    qint64 m_answerBytes = 0;
    qint64 m_limitHit = 0;

    std::atomic<bool> m_expired{false};
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_closing = false;
    std::thread m_watchdog;
};
