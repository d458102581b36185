/*
 * Opens a CUPS connection with one of two ways of giving up on a silent server, and translates
 * printer and media names for CUPS calls. The deadline starts before connecting, so time spent
 * there counts against later waits in WholeExchange mode. The connection is closed with the
 * object.
 */
#include "CupsConnection.h"

#include <cups/cups.h>
#include <cups/pwg.h>

#include <cerrno>

CupsConnection::CupsConnection(int timeoutMs, Bound bound, const QString &server)
    : m_deadline(timeoutMs)
{
    const QByteArray host = server.isEmpty() ? QByteArray(cupsServer()) : server.toLocal8Bit();
    m_http = httpConnect2(host.constData(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                          timeoutMs, nullptr);
    if (!m_http)
        return;
    // libcups asks the callback whenever a wait has lasted the timeout given here.
    if (bound == Bound::WholeExchange)
        httpSetTimeout(m_http, 0.25, &CupsConnection::keepWaiting, &m_deadline);
    else
        httpSetTimeout(m_http, timeoutMs / 1000.0, &CupsConnection::giveUp, nullptr);
}

CupsConnection::~CupsConnection()
{
    if (m_http)
        httpClose(m_http);
}

bool CupsConnection::timedOut() const
{
    return m_http && httpError(m_http) == ETIMEDOUT;
}

// Returning 1 makes libcups wait another quarter second, so a wait may overrun the deadline by
// about that much.
int CupsConnection::keepWaiting(http_t *, void *deadline)
{
    return static_cast<QDeadlineTimer *>(deadline)->hasExpired() ? 0 : 1;
}

int CupsConnection::giveUp(http_t *, void *)
{
    return 0;
}

QByteArray cupsPrinterUri(const QString &printer)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", printer.toUtf8().constData());
    return QByteArray(uri);
}

// Tries the PWG, legacy and PPD names in turn and refuses a medium without a positive size. Letter
// is 21590 by 27940 units, which gives 8.5 by 11 inches.
std::optional<CupsMedia> cupsMedia(const char *keyword)
{
    if (!keyword)
        return std::nullopt;
    pwg_media_t *media = pwgMediaForPWG(keyword);
    if (!media)
        media = pwgMediaForLegacy(keyword);
    if (!media)
        media = pwgMediaForPPD(keyword);
    if (!media || media->width <= 0 || media->length <= 0)
        return std::nullopt;
    // PWG sizes are in hundredths of a millimetre.
    return CupsMedia{QSizeF(media->width / 2540.0, media->length / 2540.0),
                     media->ppd ? QString::fromUtf8(media->ppd) : QString()};
}
