/*
 * Answers questions about printers and papers, and prints PDF files, over IPP through libcups. The
 * query methods build a request and pass it to ask(), which owns it from then on and returns
 * either a successful response or null, so a failed query looks like an empty answer. A timeout
 * there sets m_quietUntil, which later queries share. printPdf() goes its own way: it ignores the
 * quiet period, sends the file in pieces as a job with one document, and reports failures by
 * throwing.
 */
#include "CupsPrintServer.h"

#include "CupsConnection.h"
#include "Failure.h"

#include <QFile>

#include <cups/cups.h>

#include <cerrno>
#include <memory>

namespace {

// A server that let a request go unanswered is not asked again for this long.
constexpr int quietMs = 15000;

QString lastError(http_t *http)
{
    // Checked before the CUPS text, so that a timeout is always reported in the same words.
    if (http && httpError(http) == ETIMEDOUT)
        return QStringLiteral("the print server did not answer");
    const QString text = QString::fromUtf8(cupsLastErrorString()).trimmed();
    return text.isEmpty() ? QStringLiteral("the print server did not answer") : text;
}

bool succeeded(ipp_status_t status)
{
    // IPP numbers its successful statuses lowest, so this also accepts answers such as "attributes
    // ignored or substituted".
    return status <= IPP_STATUS_OK_EVENTS_COMPLETE;
}

ipp_t *printerAttributesRequest(const QString &printer)
{
    static const char *const wanted[] = {"media-default", "media-supported"};
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 cupsPrinterUri(printer).constData());
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                  int(std::size(wanted)), nullptr, wanted);
    return request;
}

std::optional<PaperSize> paperFor(const char *keyword)
{
    // A keyword that cupsMedia() cannot resolve gives no paper, and papers() leaves it out of its
    // list.
    const std::optional<CupsMedia> media = cupsMedia(keyword);
    if (!media)
        return std::nullopt;
    PaperSize paper;
    paper.name = QString::fromUtf8(keyword);
    paper.displayName = media->ppdName.isEmpty() ? paper.name : media->ppdName;
    const QSizeF size = media->inches;
    // Stored with the short side first whatever the keyword's orientation: 11 × 8.5 becomes 8.5 ×
    // 11.
    paper.inches = QSizeF(qMin(size.width(), size.height()), qMax(size.width(), size.height()));
    return paper;
}

} // namespace

CupsPrintServer::CupsPrintServer(QString server, int timeoutMs)
    : m_server(std::move(server)), m_timeoutMs(timeoutMs)
{
}

std::unique_ptr<ipp_t, void (*)(ipp_t *)> CupsPrintServer::ask(ipp_t *request)
{
    std::unique_ptr<ipp_t, void (*)(ipp_t *)> response(nullptr, ippDelete);
    // A server that has just let a request go unanswered is not asked again for a while:
    // one run asks several questions, and each would cost the whole timeout.
    if (!m_quietUntil.hasExpired()) {
        ippDelete(request);
        return response;
    }
    const CupsConnection http(m_timeoutMs, CupsConnection::Bound::EachWait, m_server);
    if (!http) {
        ippDelete(request);
        return response;
    }
    // cupsDoRequest() frees the request itself, which is why only the early returns above delete
    // it.
    response.reset(cupsDoRequest(http.http(), request, "/"));
    // Only a timeout starts the quiet period. A failed connection or an error status does not, so
    // the next question is still sent.
    if (!response && http.timedOut())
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
        // The response repeats the attribute once for each printer, so the whole list is walked.
        // Separators between the printer groups have no name, hence the null test before the
        // comparison.
        if (ippGetGroupTag(attr) == IPP_TAG_PRINTER && ippGetName(attr)
            && qstrcmp(ippGetName(attr), "printer-name") == 0)
            names.append(QString::fromUtf8(ippGetString(attr, 0, nullptr)));
    }
    return names;
}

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
    // IPP_TAG_ZERO matches a value of any type; media values may be keywords or names.
    ipp_attribute_t *supported =
        response ? ippFindAttribute(response.get(), "media-supported", IPP_TAG_ZERO) : nullptr;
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
    // Null covers an empty printer name, a failed query, a missing attribute and an unresolved
    // keyword alike.
    return media ? paperFor(ippGetString(media, 0, nullptr)) : std::nullopt;
}

void CupsPrintServer::printPdf(const QString &printer, const QString &pdfPath, const PrintJob &job)
{
    // Always throws, so nothing after a call to it runs.
    const auto fail = [&](const QString &reason) {
        throw Failure(QStringLiteral("Cannot print to %1: %2").arg(printer, reason));
    };
    if (printer.isEmpty())
        throw Failure(QStringLiteral("Cannot print: no printer is installed"));

    // Opened before the server is contacted: an unreadable file leaves no job behind.
    QFile file(pdfPath);
    if (!file.open(QIODevice::ReadOnly))
        fail(file.errorString());

    // Optional so that the connection can be closed early, before the job is cancelled.
    std::optional<CupsConnection> http(std::in_place, m_timeoutMs, CupsConnection::Bound::EachWait, m_server);
    if (!*http)
        fail(QStringLiteral("the print server cannot be reached"));

    const QByteArray name = printer.toUtf8();
    const QByteArray title = job.title.toUtf8();
    cups_option_t *options = nullptr;
    // Zero or negative copies are raised to one.
    int count = cupsAddIntegerOption("copies", qMax(1, job.copies), 0, &options);
    if (!job.paperName.isEmpty())
        count = cupsAddOption("media", job.paperName.toUtf8().constData(), count, &options);
    const int jobId = cupsCreateJob(http->http(), name.constData(), title.constData(), count, options);
    cupsFreeOptions(count, options);
    if (jobId <= 0)
        fail(lastError(http->http()));

    // From here on a failure cancels the job, so that no partial document gets printed.
    QString error;
    if (cupsStartDocument(http->http(), name.constData(), jobId, title.constData(), CUPS_FORMAT_PDF, 1)
        != HTTP_STATUS_CONTINUE) {
        error = lastError(http->http());
    } else {
        char buffer[64 * 1024];
        qint64 read = 0;
        // A 150 KiB file goes out as 64, 64 and 22 KiB. The loop ends at the end of the file (0),
        // a read error (-1) or a refused write, and only the first leads to finishing the
        // document.
        while (error.isEmpty() && (read = file.read(buffer, sizeof buffer)) > 0) {
            if (cupsWriteRequestData(http->http(), buffer, size_t(read)) != HTTP_STATUS_CONTINUE)
                error = lastError(http->http());
        }
        if (error.isEmpty() && read < 0)
            error = file.errorString();
        // A document cut short is never finished: closing the connection abandons it.
        if (error.isEmpty() && !succeeded(cupsFinishDocument(http->http(), name.constData())))
            error = lastError(http->http());
    }
    if (error.isEmpty())
        return;
    // The old connection may be stuck inside a half-sent document, so the cancel request needs a
    // new one. The error text was saved beforehand, because these calls can replace CUPS's last
    // error.
    http.reset();
    const CupsConnection again(m_timeoutMs, CupsConnection::Bound::EachWait, m_server);
    if (again)
        cupsCancelJob2(again.http(), name.constData(), jobId, 0);
    // The first error is reported whether or not the cancellation succeeded.
    fail(error);
}
