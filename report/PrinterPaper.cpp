#include "BaseReport.h"

#include "CupsConnection.h"

#include <cups/cups.h>

#include <memory>

namespace {

constexpr int kTimeoutMs = 3000;

} // namespace

// One Get-Printer-Attributes request on a connection of our own; the destination helpers of
// libcups make further requests that the timeout does not bound.
std::optional<QSizeF> printerPaperSize(const QString &printerName)
{
    if (printerName.isEmpty())
        return std::nullopt;
    const CupsConnection http(kTimeoutMs);
    if (!http)
        return std::nullopt;
    ipp_t *request = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
    ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr,
                 cupsPrinterUri(printerName).constData());
    static const char *const wanted[] = {"media-default"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1, nullptr, wanted);
    const std::unique_ptr<ipp_t, void (*)(ipp_t *)> response(cupsDoRequest(http.http(), request, "/"),
                                                             ippDelete);   // frees the request
    if (!response || ippGetStatusCode(response.get()) > IPP_STATUS_OK_CONFLICTING)
        return std::nullopt;
    ipp_attribute_t *attr = ippFindAttribute(response.get(), "media-default", IPP_TAG_ZERO);
    const std::optional<CupsMedia> media = attr ? cupsMedia(ippGetString(attr, 0, nullptr)) : std::nullopt;
    return media ? std::optional<QSizeF>(media->inches) : std::nullopt;
}
