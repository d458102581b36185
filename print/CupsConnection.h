#pragma once

#include <QDeadlineTimer>
#include <QString>

#include <cups/http.h>

// A connection to the CUPS server whose waits are bounded, so that a server that accepts and
// never answers cannot hold the program.
//
// WholeExchange: every wait, connecting included, ends at one deadline, the timeout after the
// connection was begun, however many requests a call makes (queries).
// EachWait: each single wait for the server gives up after the timeout (sending a job, whose
// upload may rightly take longer than one timeout in all, but not one wait longer).
// Only the print library (CupsClient) makes these.
class CupsConnection
{
public:
    enum class Bound { WholeExchange, EachWait };

    // An empty server means the one CUPS_SERVER, the client configuration or the default names.
    explicit CupsConnection(int timeoutMs, Bound bound = Bound::WholeExchange, const QString &server = {});
    ~CupsConnection();
    CupsConnection(const CupsConnection &) = delete;
    CupsConnection &operator=(const CupsConnection &) = delete;

    // Null when the server could not be reached.
    http_t *http() const { return m_http; }
    explicit operator bool() const { return m_http != nullptr; }
    // Whether the last wait was given up.
    bool timedOut() const;

private:
    static int keepWaiting(http_t *, void *deadline);
    static int giveUp(http_t *, void *);

    QDeadlineTimer m_deadline;
    http_t *m_http = nullptr;
};
