#include "CupsConnection.h"

#include <cups/cups.h>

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
    if (!m_http)
        return false;
    // A write given up while the server reads nothing more reports "try again".
    const int error = httpError(m_http);
    return error == ETIMEDOUT || error == EAGAIN || error == EWOULDBLOCK;
}

int CupsConnection::keepWaiting(http_t *, void *deadline)
{
    return static_cast<QDeadlineTimer *>(deadline)->hasExpired() ? 0 : 1;
}

int CupsConnection::giveUp(http_t *, void *)
{
    return 0;
}
