#include "CupsConnection.h"

#include <cups/cups.h>

#include <sys/socket.h>

#include <cerrno>
#include <chrono>

CupsConnection::CupsConnection(int waitMs, int exchangeMs, const QString &server)
    : m_deadline(exchangeMs), m_waitMs(waitMs)
{
    const QByteArray host = server.isEmpty() ? QByteArray(cupsServer()) : server.toLocal8Bit();
    m_http = httpConnect2(host.constData(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                          qMin(waitMs, exchangeMs), nullptr);
    if (!m_http) {
        m_fault = Fault::Unreachable;
        return;
    }
    // libcups asks the callback whenever one wait has lasted this long; it then gives up.
    httpSetTimeout(m_http, qMax(1, waitMs) / 1000.0, &CupsConnection::keepWaiting, this);
    m_watchdog = std::thread([this] { watch(); });
}

CupsConnection::~CupsConnection()
{
    if (m_watchdog.joinable()) {
        {
            const std::lock_guard lock(m_mutex);
            m_closing = true;
        }
        m_wake.notify_one();
        m_watchdog.join();
    }
    if (m_http)
        httpClose(m_http);
}

// Ends every wait of the connection at the deadline: a socket shut down reads as its end, so
// libcups' own loops (header lines, flushing) stop there too.
void CupsConnection::watch()
{
    std::unique_lock lock(m_mutex);
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_deadline.remainingTime());
    if (m_wake.wait_until(lock, end, [this] { return m_closing; }))
        return;
    m_expired = true;
    ::shutdown(httpGetFd(m_http), SHUT_RDWR);
}

int CupsConnection::keepWaiting(http_t *, void *)
{
    return 0;
}

void CupsConnection::fail(Fault fault)
{
    if (m_fault != Fault::None)
        return;
    // Whatever broke once the deadline has passed broke because of it.
    m_fault = expired() ? Fault::Silent : fault;
}

void CupsConnection::noteIoFault()
{
    fail(ioFault());
}

CupsConnection::Fault CupsConnection::ioFault() const
{
    const int error = m_http ? httpError(m_http) : 0;
    // A write given up while the server reads nothing more reports "try again".
    if (error == ETIMEDOUT || error == EAGAIN || error == EWOULDBLOCK)
        return Fault::Silent;
    // libcups reports the connection's end, read or written, as a broken pipe.
    if (error == EPIPE || error == ECONNRESET)
        return Fault::Closed;
    return Fault::Garbled;
}

QString CupsConnection::faultText() const
{
    switch (m_fault) {
    case Fault::None:
        return {};
    case Fault::Unreachable:
        return QStringLiteral("cannot be reached");
    case Fault::Silent:
        return QStringLiteral("does not answer");
    case Fault::TooLong:
        return QStringLiteral("sends an answer of more than %1 MB").arg(m_limitHit / (1024 * 1024));
    case Fault::Garbled:
        return QStringLiteral("sends an answer that cannot be read");
    case Fault::Closed:
        return QStringLiteral("closes the connection");
    case Fault::Refused:
        return QStringLiteral("refuses the request (%1)").arg(QString::fromUtf8(httpStatus(m_status)));
    }
    return {};
}

http_status_t CupsConnection::readHeader()
{
    http_status_t status;
    do {
        status = httpUpdate(m_http);
    } while (status == HTTP_STATUS_CONTINUE && !expired());
    m_status = status;
    if (status == HTTP_STATUS_ERROR || expired()) {
        fail(ioFault());
    }
    return status;
}

// libcups asks for exactly the bytes it needs next (a header, a length, a name): they are
// read whole, each read of them checked against the deadline and the answer's limit.
ssize_t CupsConnection::readAnswer(void *context, ipp_uchar_t *buffer, size_t bytes)
{
    auto *self = static_cast<CupsConnection *>(context);
    if (self->m_answerBytes + qint64(bytes) > kAnswerLimit) {
        self->m_limitHit = kAnswerLimit;
        self->fail(Fault::TooLong);
        return -1;
    }
    size_t done = 0;
    while (done < bytes) {
        if (self->expired()) {
            self->fail(Fault::Silent);
            return -1;
        }
        const ssize_t read = httpRead2(self->m_http, reinterpret_cast<char *>(buffer) + done, bytes - done);
        if (read <= 0)
            return done > 0 ? ssize_t(done) : read;
        done += size_t(read);
        self->m_answerBytes += read;
    }
    return ssize_t(done);
}

CupsConnection::Response CupsConnection::answer(http_status_t sent)
{
    Response response(nullptr, ippDelete);
    if (!*this)
        return response;
    if (sent == HTTP_STATUS_ERROR) {
        noteIoFault();
        return response;
    }
    // Even a status libcups met while sending leaves the header's end to be read here.
    const http_status_t status = readHeader();
    if (m_fault != Fault::None)
        return response;
    if (status != HTTP_STATUS_OK) {
        fail(Fault::Refused);
        return response;
    }
    m_answerBytes = 0;
    response.reset(ippNew());
    ipp_state_t state;
    do {
        state = ippReadIO(this, &CupsConnection::readAnswer, 1, nullptr, response.get());
    } while (state != IPP_STATE_DATA && state != IPP_STATE_ERROR && m_fault == Fault::None);
    if (state != IPP_STATE_DATA || m_fault != Fault::None) {
        fail(ioFault());
        response.reset();
        return response;
    }
    // The connection serves the next request once the answer's end has been read: nothing
    // follows the attributes of the answers asked for here, and what a server sends after them
    // all the same is discarded up to the deadline.
    if (httpGetState(m_http) != HTTP_STATE_WAITING)
        httpFlush(m_http);
    return response;
}

CupsConnection::Response CupsConnection::ask(ipp_t *request, const char *resource)
{
    const Response sent(request, ippDelete);
    if (!*this)
        return Response(nullptr, ippDelete);
    // The request's length is announced, so libcups writes it whole before we read.
    return answer(cupsSendRequest(m_http, request, resource, ippLength(request)));
}

std::optional<QByteArray> CupsConnection::get(const QByteArray &resource)
{
    if (!*this)
        return std::nullopt;
    httpClearFields(m_http);
    if (httpGet(m_http, resource.constData()) != 0) {
        noteIoFault();
        return std::nullopt;
    }
    const http_status_t status = readHeader();
    if (m_fault != Fault::None)
        return std::nullopt;
    if (status != HTTP_STATUS_OK) {
        // Not a fault of the server: the file is not there (a queue without a PPD). The rest of
        // the answer is short, or the deadline ends it.
        httpFlush(m_http);
        return std::nullopt;
    }
    QByteArray body;
    char buffer[32 * 1024];
    for (;;) {
        if (expired()) {
            fail(Fault::Silent);
            return std::nullopt;
        }
        const ssize_t read = httpRead2(m_http, buffer, sizeof buffer);
        if (read == 0)
            break;
        if (read < 0) {
            noteIoFault();
            return std::nullopt;
        }
        if (body.size() + read > kFileLimit) {
            m_limitHit = kFileLimit;
            fail(Fault::TooLong);
            return std::nullopt;
        }
        body.append(buffer, read);
    }
    return body;
}
