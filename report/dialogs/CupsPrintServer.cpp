/*
 * Answers questions about printers and papers through IPP requests, and prints a PDF as a CUPS
 * job. The query methods build a request and pass it to ask(), which opens a connection, sends the
 * request and turns every kind of failure into a null response, so callers see an empty list,
 * string or optional. printPdf() uses its own connection and throws Failure instead, because a
 * print that did not happen must be reported. The quiet period kept in m_quietUntil links one
 * query to the next, but printPdf() neither reads nor sets it.
 */
#include "CupsPrintServer.h"

#include "Failure.h"

#include <QFile>

#include <cups/cups.h>
#include <cups/pwg.h>

#include <cerrno>
#include <memory>

namespace {

struct HttpClose
{
    void operator()(http_t *http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpClose>;

// Waiting longer than the connection's timeout is given up at once.
constexpr int quietMs = 15000;

// Called by libcups when a wait has lasted the time set in httpSetTimeout(). Returning 0 ends the
// operation, while a nonzero value would make it wait again.
int giveUp(http_t *, void *)
{
    return 0;
}

// Returns a null Connection if the server cannot be reached within timeoutMs, so callers test it
// before use. The blocking flag is 1, so later reads and writes wait for the server, bounded by
// the timeout set below.
Connection connectTo(const QString &server, int timeoutMs)
{
    const QByteArray host = server.isEmpty() ? QByteArray(cupsServer()) : server.toLocal8Bit();
    // This limit is in milliseconds, but httpSetTimeout() takes seconds as a double: 2500 becomes
    // 2.5, where an integer division would cut it to 2.
    http_t *http = httpConnect2(host.constData(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                                1, timeoutMs, nullptr);
    if (http)
        httpSetTimeout(http, timeoutMs / 1000.0, giveUp, nullptr);
    return Connection(http);
}

// Must be called before the connection is closed or another libcups call is made, since either
// would lose the state it reads. A timeout is tested first, and a blank library text gets the same
// wording, so the reason is not empty.
QString lastError(http_t *http)
{
    if (http && httpError(http) == ETIMEDOUT)
        return QStringLiteral("the print server did not answer");
    const QString text = QString::fromUtf8(cupsLastErrorString()).trimmed();
    return text.isEmpty() ? QStringLiteral("the print server did not answer") : text;
}

// IPP numbers its success statuses from 0 and its client errors from 0x0400. A success with a
// remark, such as 1 for ignored or substituted attributes, therefore still counts.
bool succeeded(ipp_status_t status)
{
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

// The name may hold characters that are not allowed in a URI, so all parts are percent-encoded:
// "Front Desk" ends up as /printers/Front%20Desk. The host here only forms part of the printer's
// identifier; the connection is chosen by connectTo().
QString printerUri(const QString &printer)
{
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                     "/printers/%s", printer.toUtf8().constData());
    return QString::fromUtf8(uri);
}

// The caller owns the result and hands it on to ask(). Both media attributes are requested, so
// papers() and defaultPaper() can share this request and each read their own.
ipp_t *printerAttributesRequest(const QString &printer)
{
    static const char *const wanted[] = {"media-default", "media-supported"};
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 printerUri(printer).toUtf8().constData());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    return request;
}

// Tries the self-describing PWG name first, then the older IPP names, then PPD names such as "A4".
// A null, unknown or sizeless keyword gives nullopt. The pwg_media_t belongs to libcups and is not
// freed here.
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
    // The keyword is kept exactly as the server gave it, since the "media" option takes such a
    // name; only displayName uses the PPD name.
    paper.name = QString::fromUtf8(keyword);
    paper.displayName = QString::fromUtf8(media->ppd ? media->ppd : keyword);
    // PWG sizes are in hundredths of a millimetre.
    const double w = media->width / 2540.0, h = media->length / 2540.0;
    // The shorter side becomes the width whatever the order in the table. A4, 21000 by 29700,
    // gives about 8.27 by 11.69 inches.
    paper.inches = QSizeF(qMin(w, h), qMax(w, h));
    return paper;
}

} // namespace

CupsPrintServer::CupsPrintServer(QString server, int timeoutMs)
    : m_server(std::move(server)), m_timeoutMs(timeoutMs)
{
}

// Takes ownership of the request on every path: cupsDoRequest() frees it, and the early returns
// must do so themselves. A response with an error status is dropped as well, so a non-null result
// is a successful one.
std::unique_ptr<ipp_t, void (*)(ipp_t *)> CupsPrintServer::ask(ipp_t *request)
{
    std::unique_ptr<ipp_t, void (*)(ipp_t *)> response(nullptr, ippDelete);
    // A server that has just let a request go unanswered is not asked again for a while:
    // one run asks several questions, and each would cost the whole timeout.
    if (!m_quietUntil.hasExpired()) {
        ippDelete(request);
        return response;
    }
    Connection http = connectTo(m_server, m_timeoutMs);
    if (!http) {
        ippDelete(request);
        return response;
    }
    response.reset(cupsDoRequest(http.get(), request, "/"));
    // Only a timeout starts the quiet period. A refusal comes back quickly, so asking again costs
    // little.
    if (!response && httpError(http.get()) == ETIMEDOUT)
        m_quietUntil.setRemainingTime(quietMs);
    if (response && !succeeded(ippGetStatusCode(response.get())))
        response.reset();
    return response;
}

QStringList CupsPrintServer::printerNames()
{
    static const char *const wanted[] = {"printer-name"};
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_PRINTERS);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr,
                  wanted);
    QStringList names;
    const auto response = ask(request);
    for (ipp_attribute_t *attr = response ? ippFirstAttribute(response.get()) : nullptr; attr;
         attr = ippNextAttribute(response.get())) {
        // The response also holds operation attributes and nameless separators between printers,
        // hence the group test and the null test before the comparison.
        if (ippGetGroupTag(attr) == IPP_TAG_PRINTER && ippGetName(attr)
            && qstrcmp(ippGetName(attr), "printer-name") == 0)
            names.append(QString::fromUtf8(ippGetString(attr, 0, nullptr)));
    }
    return names;
}

// An empty result covers both a server without a default printer and a failed request.
QString CupsPrintServer::defaultPrinterName()
{
    static const char *const wanted[] = {"printer-name"};
    ipp_t *request = ippNewRequest(IPP_OP_CUPS_GET_DEFAULT);
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr,
                  wanted);
    const auto response = ask(request);
    ipp_attribute_t *name =
        response ? ippFindAttribute(response.get(), "printer-name", IPP_TAG_NAME) : nullptr;
    return name ? QString::fromUtf8(ippGetString(name, 0, nullptr)) : QString();
}

QList<PaperSize> CupsPrintServer::papers(const QString &printer)
{
    QList<PaperSize> papers;
    if (printer.isEmpty())
        return papers;
    const auto response = ask(printerAttributesRequest(printer));
    // IPP_TAG_ZERO accepts whatever value type the server uses, as media values may be keywords or
    // names.
    ipp_attribute_t *supported =
        response ? ippFindAttribute(response.get(), "media-supported", IPP_TAG_ZERO) : nullptr;
    // Server order is kept, and keywords that paperFor() cannot size are left out, so the list may
    // be shorter than media-supported.
    for (int i = 0; supported && i < ippGetCount(supported); ++i) {
        if (auto paper = paperFor(ippGetString(supported, i, nullptr)))
            papers.append(*paper);
    }
    return papers;
}

std::optional<PaperSize> CupsPrintServer::defaultPaper(const QString &printer)
{
    if (printer.isEmpty())
        return std::nullopt;
    const auto response = ask(printerAttributesRequest(printer));
    // For a queue with a PPD the server derives media-default from its DefaultPageSize.
    ipp_attribute_t *media =
        response ? ippFindAttribute(response.get(), "media-default", IPP_TAG_ZERO) : nullptr;
    return media ? paperFor(ippGetString(media, 0, nullptr)) : std::nullopt;
}

void CupsPrintServer::printPdf(const QString &printer, const QString &pdfPath, const PrintJob &job)
{
    // Throws, so code after a call to it runs only if there was no failure. Connection and QFile
    // clean up during unwinding.
    const auto fail = [&](const QString &reason) {
        throw Failure(QStringLiteral("Cannot print to %1: %2").arg(printer, reason));
    };
    if (printer.isEmpty())
        throw Failure(QStringLiteral("Cannot print: no printer is installed"));

    // Opened before the server is contacted, so an unreadable file leaves no job behind.
    QFile file(pdfPath);
    if (!file.open(QIODevice::ReadOnly))
        fail(file.errorString());

    Connection http = connectTo(m_server, m_timeoutMs);
    if (!http)
        fail(QStringLiteral("the print server cannot be reached"));

    const QByteArray name = printer.toUtf8();
    const QByteArray title = job.title.toUtf8();
    cups_option_t *options = nullptr;
    // Zero or negative copies become 1. Both add calls return the new number of options, which the
    // next call and cupsFreeOptions() rely on.
    int count = cupsAddIntegerOption("copies", qMax(1, job.copies), 0, &options);
    if (!job.paperName.isEmpty())
        count = cupsAddOption("media", job.paperName.toUtf8().constData(), count, &options);
    const int jobId = cupsCreateJob(http.get(), name.constData(), title.constData(), count, options);
    // The options are a plain C array, so they are freed before fail() can throw.
    cupsFreeOptions(count, options);
    if (jobId <= 0)
        fail(lastError(http.get()));

    // From here on a failure cancels the job, so that no partial document gets printed.
    QString error;
    if (cupsStartDocument(http.get(), name.constData(), jobId, title.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE) {
        error = lastError(http.get());
    } else {
        char buffer[64 * 1024];
        qint64 read = 0;
        // The loop ends with read at 0 for the end of the file and at -1 for a read error, which
        // is told apart below. A failed write stops it through error.
        while (error.isEmpty() && (read = file.read(buffer, sizeof buffer)) > 0) {
            if (cupsWriteRequestData(http.get(), buffer, size_t(read)) != HTTP_STATUS_CONTINUE)
                error = lastError(http.get());
        }
        if (error.isEmpty() && read < 0)
            error = file.errorString();
        // A document cut short is never finished: closing the connection abandons it.
        if (error.isEmpty() && !succeeded(cupsFinishDocument(http.get(), name.constData())))
            error = lastError(http.get());
    }
    if (error.isEmpty())
        return;
    // The connection may be stuck in the middle of the document, so it is closed and the cancel
    // goes over a new one. If that cannot be opened, the cancel is skipped and the first error is
    // still the one reported.
    http.reset();
    if (Connection again = connectTo(m_server, m_timeoutMs))
        cupsCancelJob2(again.get(), name.constData(), jobId, 0);
    fail(error);
}
