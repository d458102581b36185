#include "CupsClient.h"
#include "Messages.h"

#include "CupsConnection.h"
#include "Failure.h"

#include <QDeadlineTimer>
#include <QFile>

#include <cups/cups.h>
// The PPD interface is deprecated in CUPS 2.x but still the only way to a queue's resident
// fonts; it is present in libcups2.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

#include <unistd.h>

#include <memory>

namespace {

// A server that let a request go unanswered is not asked again for this long.
constexpr qint64 kQuietMs = 15000;

using Response = std::unique_ptr<ipp_t, void (*)(ipp_t *)>;

bool succeeded(ipp_status_t status)
{
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

ipp_t *namesRequest(ipp_op_t operation)
{
    ipp_t *request = ippNewRequest(operation);
    static const char *const wanted[] = {"printer-name"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, wanted);
    return request;
}

// The printer names of an answer, in its order.
QStringList printerNamesOf(ipp_t *response)
{
    QStringList names;
    for (ipp_attribute_t *attr = ippFindAttribute(response, "printer-name", IPP_TAG_NAME); attr;
         attr = ippFindNextAttribute(response, "printer-name", IPP_TAG_NAME)) {
        if (const char *name = ippGetString(attr, 0, nullptr))
            names.append(QString::fromUtf8(name));
    }
    return names;
}

// Sends a request (taking it over) on the connection; the answer, or nothing when there is none.
Response send(const CupsConnection &http, ipp_t *request)
{
    return Response(cupsDoRequest(http.http(), request, "/"), ippDelete);
}

// The printer names, or nothing when the server did not answer. A server without printers
// answers "not found".
std::optional<QStringList> askNames(const CupsConnection &http)
{
    const Response response = send(http, namesRequest(IPP_OP_CUPS_GET_PRINTERS));
    if (!response)
        return std::nullopt;
    const ipp_status_t status = ippGetStatusCode(response.get());
    if (!succeeded(status) && status != IPP_STATUS_ERROR_NOT_FOUND)
        return std::nullopt;
    return printerNamesOf(response.get());
}

QByteArray printerUri(const QString &printer)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", printer.toUtf8().constData());
    return QByteArray(uri);
}

ipp_t *paperRequest(const QString &printer)
{
    static const char *const wanted[] = {"media-default", "media-supported"};
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(printer).constData());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    return request;
}

// A media keyword (PWG, legacy or PPD name) as a paper, short side first; nothing for a
// keyword of no known size.
std::optional<PaperSize> paperFor(const char *keyword)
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
    PaperSize paper;
    paper.name = QString::fromUtf8(keyword);
    paper.displayName = media->ppd ? QString::fromUtf8(media->ppd) : paper.name;
    // PWG sizes are in hundredths of a millimetre.
    const double width = media->width / 2540.0, length = media->length / 2540.0;
    paper.inches = QSizeF(qMin(width, length), qMax(width, length));
    return paper;
}

// The *Font entries of the queue's PPD; none when it has no PPD (a class, a raw queue).
QStringList ppdFonts(const CupsConnection &http, const QString &printer)
{
    const QByteArray utf8 = printer.toUtf8();
    char path[1024] = "";
    time_t modtime = 0;
    const http_status_t status = cupsGetPPD3(http.http(), utf8.constData(), &modtime, path, sizeof path);
    QStringList fonts;
    if (status == HTTP_STATUS_OK) {
        if (ppd_file_t *ppd = ppdOpenFile(path)) {
            for (int i = 0; i < ppd->num_fonts; ++i)
                fonts.append(QString::fromUtf8(ppd->fonts[i]));
            ppdClose(ppd);
        }
    }
    if (path[0])
        unlink(path);   // a temporary copy (or link) made for us
    return fonts;
}

} // namespace

CupsClient::CupsClient(QString server, int timeoutMs)
    : m_server(std::move(server)), m_timeoutMs(timeoutMs)
{
}

bool CupsClient::quiet() const
{
    return QDeadlineTimer::current().deadline() < m_quietUntilMs.load();
}

void CupsClient::noteSilence()
{
    m_quietUntilMs.store(QDeadlineTimer::current().deadline() + kQuietMs);
}

QString CupsClient::serverName() const
{
    return m_server.isEmpty() ? QString::fromUtf8(cupsServer()) : m_server;
}

std::optional<QStringList> CupsClient::printerNames()
{
    if (quiet())
        return std::nullopt;
    const CupsConnection http(m_timeoutMs, CupsConnection::Bound::WholeExchange, m_server);
    if (!http)
        return std::nullopt;
    std::optional<QStringList> names = askNames(http);
    if (!names && http.timedOut())
        noteSilence();
    return names;
}

QString CupsClient::defaultPrinter()
{
    if (quiet())
        return {};
    const CupsConnection http(m_timeoutMs, CupsConnection::Bound::WholeExchange, m_server);
    if (!http)
        return {};
    const Response response = send(http, namesRequest(IPP_OP_CUPS_GET_DEFAULT));
    if (!response && http.timedOut())
        noteSilence();
    if (!response || !succeeded(ippGetStatusCode(response.get())))
        return {};
    return printerNamesOf(response.get()).value(0);
}

QList<PaperSize> CupsClient::papers(const QString &printer)
{
    QList<PaperSize> papers;
    if (printer.isEmpty() || quiet())
        return papers;
    const CupsConnection http(m_timeoutMs, CupsConnection::Bound::WholeExchange, m_server);
    if (!http)
        return papers;
    const Response response = send(http, paperRequest(printer));
    if (!response && http.timedOut())
        noteSilence();
    if (!response || !succeeded(ippGetStatusCode(response.get())))
        return papers;
    ipp_attribute_t *supported = ippFindAttribute(response.get(), "media-supported", IPP_TAG_ZERO);
    for (int i = 0; supported && i < ippGetCount(supported); ++i) {
        if (auto paper = paperFor(ippGetString(supported, i, nullptr)))
            papers.append(*paper);
    }
    return papers;
}

std::optional<PaperSize> CupsClient::defaultPaper(const QString &printer)
{
    if (printer.isEmpty() || quiet())
        return std::nullopt;
    const CupsConnection http(m_timeoutMs, CupsConnection::Bound::WholeExchange, m_server);
    if (!http)
        return std::nullopt;
    const Response response = send(http, paperRequest(printer));
    if (!response && http.timedOut())
        noteSilence();
    if (!response || !succeeded(ippGetStatusCode(response.get())))
        return std::nullopt;
    // For a queue with a PPD the server derives media-default from its DefaultPageSize.
    ipp_attribute_t *media = ippFindAttribute(response.get(), "media-default", IPP_TAG_ZERO);
    return media ? paperFor(ippGetString(media, 0, nullptr)) : std::nullopt;
}

std::optional<QStringList> CupsClient::residentFonts(const QString &printer)
{
    if (quiet())
        return std::nullopt;
    const CupsConnection http(m_timeoutMs, CupsConnection::Bound::WholeExchange, m_server);
    if (!http)
        return std::nullopt;
    // Asked first, because the PPD request cannot tell a queue without a PPD from one that
    // has gone or a server that does not answer.
    const std::optional<QStringList> names = askNames(http);
    if (!names && http.timedOut())
        noteSilence();
    if (!names || !names->contains(printer))
        return std::nullopt;
    QStringList fonts = ppdFonts(http, printer);
    if (http.timedOut()) {
        noteSilence();
        return std::nullopt;
    }
    return fonts;
}

void CupsClient::printPdf(const QString &printer, const QString &pdfPath, const PrintJob &job)
{
    if (printer.isEmpty())
        throw Failure(Messages::noPrinterInstalled());
    const auto fail = [&](const QString &reason) {
        throw Failure(Messages::cannotPrintTo(printer, reason));
    };
    const QString silent = QStringLiteral("the print server does not answer");
    QFile file(pdfPath);
    if (!file.open(QIODevice::ReadOnly))
        fail(file.errorString());
    if (quiet())
        fail(silent);

    // Each wait, not the whole call, is bounded: the upload of a long report may rightly
    // take longer than one timeout, but a server that stops answering ends it within one.
    const CupsConnection http(m_timeoutMs, CupsConnection::Bound::EachWait, m_server);
    if (!http)
        fail(QStringLiteral("the print server cannot be reached"));

    const QByteArray resource = "/printers/" + printer.toUtf8();
    ipp_t *request = ippNewRequest(IPP_OP_PRINT_JOB);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, printerUri(printer).constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, job.title.toUtf8().constData());
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_MIMETYPE, "document-format", nullptr, CUPS_FORMAT_PDF);
    ippAddInteger(request, IPP_TAG_JOB, IPP_TAG_INTEGER, "copies", qMax(1, job.copies));
    if (!job.paperName.isEmpty())
        ippAddString(request, IPP_TAG_JOB, IPP_TAG_KEYWORD, "media", nullptr, job.paperName.toUtf8().constData());
    const std::unique_ptr<ipp_t, void (*)(ipp_t *)> sent(request, ippDelete);

    // The server takes the request whole before it makes a job of it: a request cut short
    // (a failed read, a silent server, a closed connection) leaves no job behind.
    // The length libcups announces is the whole request's: the attributes, then the file.
    const size_t length = ippLength(request) + size_t(file.size());
    bool written = cupsSendRequest(http.http(), request, resource.constData(), length) == HTTP_STATUS_CONTINUE;
    QString readError;
    char buffer[64 * 1024];
    while (written) {
        const qint64 read = file.read(buffer, sizeof buffer);
        if (read < 0)
            readError = file.errorString();
        if (read <= 0)
            break;
        written = cupsWriteRequestData(http.http(), buffer, size_t(read)) == HTTP_STATUS_CONTINUE;
    }
    if (!readError.isEmpty())
        fail(readError);
    const Response response(written ? cupsGetResponse(http.http(), resource.constData()) : nullptr, ippDelete);
    if (http.timedOut()) {
        noteSilence();
        fail(silent);
    }
    const ipp_status_t status = response ? ippGetStatusCode(response.get()) : cupsLastError();
    if (response && succeeded(status))
        return;
    if (status == IPP_STATUS_ERROR_NOT_FOUND)
        throw Failure(Messages::printerGone(printer));
    const QString text = QString::fromUtf8(cupsLastErrorString()).trimmed();
    fail(text.isEmpty() ? silent : text);
}

#pragma GCC diagnostic pop
