#include "CupsPrinterSource.h"

#include "Failure.h"
#include "FontconfigNames.h"

#include <cups/cups.h>
// The PPD interface is deprecated in CUPS 2.x but still the only way to a queue's resident
// fonts; it is present in libcups2.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

#include <unistd.h>

#include <memory>

namespace {

const QString kNotValid = QStringLiteral("Printer selected is not valid");

int giveUp(http_t *, void *)
{
    return 0;   // no second chance: the wait is already as long as we allow
}

struct HttpCloser
{
    void operator()(http_t *http) const { httpClose(http); }
};
using Connection = std::unique_ptr<http_t, HttpCloser>;

Connection connectToServer(int timeoutMs)
{
    http_t *http = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(),
                                1, timeoutMs, nullptr);
    if (http)
        httpSetTimeout(http, timeoutMs / 1000.0, giveUp, nullptr);
    return Connection(http);
}

struct Destinations
{
    int count = 0;
    cups_dest_t *dests = nullptr;
    ~Destinations() { cupsFreeDests(count, dests); }
};

void readDestinations(http_t *http, Destinations &out)
{
    out.count = cupsGetDests2(http, &out.dests);
}

bool printerExists(http_t *http, const QString &name)
{
    const QByteArray utf8 = name.toUtf8();
    cups_dest_t *dest = cupsGetNamedDest(http, utf8.constData(), nullptr);
    if (!dest)
        return false;
    cupsFreeDests(1, dest);
    return true;
}

// The *Font entries of the queue's PPD; none when it has no PPD (a class, a raw queue).
QStringList residentFonts(http_t *http, const QString &printer, bool &missing)
{
    missing = false;
    const QByteArray utf8 = printer.toUtf8();
    char path[1024] = "";
    time_t modtime = 0;
    const http_status_t status = cupsGetPPD3(http, utf8.constData(), &modtime, path, sizeof path);
    if (status != HTTP_STATUS_OK) {
        missing = status == HTTP_STATUS_NOT_FOUND;
        if (path[0])
            unlink(path);
        return {};
    }
    QStringList fonts;
    if (ppd_file_t *ppd = ppdOpenFile(path)) {
        for (int i = 0; i < ppd->num_fonts; ++i)
            fonts.append(QString::fromUtf8(ppd->fonts[i]));
        ppdClose(ppd);
    }
    unlink(path);   // a temporary copy (or link) made for us
    return fonts;
}

} // namespace

CupsPrinterSource::CupsPrinterSource(int timeoutMs)
    : m_timeoutMs(timeoutMs)
{
}

QStringList CupsPrinterSource::printerNames()
{
    m_listed = true;
    m_names.clear();
    const Connection http = connectToServer(m_timeoutMs);
    if (!http)
        return m_names;
    Destinations dests;
    readDestinations(http.get(), dests);
    for (int i = 0; i < dests.count; ++i) {
        if (!dests.dests[i].instance)
            m_names.append(QString::fromUtf8(dests.dests[i].name));
    }
    return m_names;
}

void CupsPrinterSource::selectPrinter(int index)
{
    if (!m_listed)
        printerNames();
    if (index < 0 || index >= m_names.size())
        throw Failure(kNotValid);
    const QString name = m_names.at(index);
    const Connection http = connectToServer(m_timeoutMs);
    if (!http || !printerExists(http.get(), name))
        throw Failure(kNotValid);
    m_selected = name;
}

QStringList CupsPrinterSource::printerFonts()
{
    if (m_selected.isEmpty())
        return {};
    const Connection http = connectToServer(m_timeoutMs);
    if (!http)
        throw Failure(kNotValid);
    bool missing = false;
    QStringList fonts = residentFonts(http.get(), m_selected, missing);
    if (missing && !printerExists(http.get(), m_selected))
        throw Failure(kNotValid);
    fonts += fontconfigFamilyNames(true);
    return fonts;
}

QString CupsPrinterSource::defaultPrinterName()
{
    const Connection http = connectToServer(m_timeoutMs);
    if (!http)
        return {};
    Destinations dests;
    readDestinations(http.get(), dests);
    for (int i = 0; i < dests.count; ++i) {
        if (dests.dests[i].is_default)
            return QString::fromUtf8(dests.dests[i].name);
    }
    return {};
}

#pragma GCC diagnostic pop
