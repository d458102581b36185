#include "BaseReport.h"

#include <QDeadlineTimer>

#include <cups/cups.h>

#include <memory>

namespace {

constexpr int kTimeoutMs = 3000;

// libcups asks this whenever a wait for the server has lasted a quarter second: go on until the
// deadline, so that a server that accepts and never answers costs at most the timeout.
int keepWaiting(http_t *, void *deadline)
{
    return static_cast<QDeadlineTimer *>(deadline)->hasExpired() ? 0 : 1;
}

std::optional<QSizeF> mediaSize(const char *name)
{
    if (!name)
        return std::nullopt;
    pwg_media_t *media = pwgMediaForPWG(name);
    if (!media)
        media = pwgMediaForLegacy(name);
    if (!media)
        media = pwgMediaForPPD(name);
    if (!media || media->width <= 0 || media->length <= 0)
        return std::nullopt;
    return QSizeF(media->width / 2540.0, media->length / 2540.0);   // hundredths of mm
}

} // namespace

// One Get-Printer-Attributes request on a connection of our own; the destination helpers of
// libcups make further requests that the timeout does not bound.
std::optional<QSizeF> printerPaperSize(const QString &printerName)
{
    if (printerName.isEmpty())
        return std::nullopt;
    QDeadlineTimer deadline(kTimeoutMs);
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, kTimeoutMs,
                                nullptr);
    if (!http)
        return std::nullopt;
    std::unique_ptr<http_t, void (*)(http_t *)> connection(http, httpClose);
    httpSetTimeout(http, 0.25, keepWaiting, &deadline);

    char uri[HTTP_MAX_URI];
    if (httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(),
                         "/printers/%s", printerName.toUtf8().constData()) != HTTP_URI_STATUS_OK)
        return std::nullopt;
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    static const char *const wanted[] = {"media-default"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, wanted);
    ipp_t *response = cupsDoRequest(http, request, "/");   // frees the request
    if (!response)
        return std::nullopt;
    std::optional<QSizeF> result;
    if (ippGetStatusCode(response) <= IPP_STATUS_OK_CONFLICTING)
        if (ipp_attribute_t *attr = ippFindAttribute(response, "media-default", IPP_TAG_ZERO))
            result = mediaSize(ippGetString(attr, 0, nullptr));
    ippDelete(response);
    return result;
}
