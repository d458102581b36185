#include "BaseReport.h"

#include <cups/cups.h>

#include <memory>

namespace {

// A server that accepts but never answers would otherwise hold the caller for minutes.
int giveUp(http_t *, void *) { return 0; }

} // namespace

std::optional<QSizeF> printerPaperSize(const QString &printerName)
{
    if (printerName.isEmpty())
        return std::nullopt;
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, 3000, nullptr);
    if (!http)
        return std::nullopt;
    std::unique_ptr<http_t, void (*)(http_t *)> connection(http, httpClose);
    httpSetTimeout(http, 3.0, giveUp, nullptr);
    cups_dest_t *dest = cupsGetNamedDest(http, printerName.toUtf8().constData(), nullptr);
    if (!dest)
        return std::nullopt;
    std::optional<QSizeF> result;
    if (cups_dinfo_t *info = cupsCopyDestInfo(http, dest)) {
        cups_size_t size;
        if (cupsGetDestMediaDefault(http, dest, info, 0, &size) && size.width > 0 && size.length > 0)
            result = QSizeF(size.width / 2540.0, size.length / 2540.0);   // hundredths of mm
        cupsFreeDestInfo(info);
    }
    cupsFreeDests(1, dest);
    return result;
}
