#pragma once

#include <QDeadlineTimer>
#include <QSizeF>
#include <QString>

#include <cups/http.h>

#include <optional>

// A connection to the CUPS server whose waits are bounded, so that a server that accepts and
// never answers cannot hold the program.
//
// WholeExchange: every wait, connecting included, ends at one deadline, the timeout after the
// connection was made, however many requests a libcups call makes (queries).
// EachWait: each single wait for the server gives up after the timeout (sending a job, whose
// upload may rightly take longer than one timeout in all).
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

// The IPP address of a queue on the server.
QByteArray cupsPrinterUri(const QString &printer);

// A media keyword (PWG, legacy or PPD name) of a known size.
struct CupsMedia
{
    QSizeF inches;     // width and length as the keyword gives them
    QString ppdName;   // the PPD's name of the size ("Letter"), empty if it has none
};
std::optional<CupsMedia> cupsMedia(const char *keyword);
