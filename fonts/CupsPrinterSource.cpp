#include "CupsPrinterSource.h"

#include "CupsConnection.h"
#include "Failure.h"
#include "FontconfigNames.h"

#include <cups/cups.h>
// The PPD interface is deprecated in CUPS 2.x but still the only way to a queue's resident
// fonts; it is present in libcups2.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
#include <cups/ppd.h>

#include <unistd.h>

namespace {

const QString kNotValid = QStringLiteral("Printer selected is not valid");

// Sends a request that asks for printer names only; returns the names in the server's order,
// or nothing with answered false when the server did not answer.
QStringList askPrinterNames(http_t *http, ipp_op_t operation, bool &answered)
{
    answered = false;
    ipp_t *request = ippNewRequest(operation);
    static const char *const wanted[] = {"printer-name"};
    ippAddStrings(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", 1,
                  nullptr, wanted);
    ipp_t *response = cupsDoRequest(http, request, "/");   // frees the request
    if (!response)
        return {};
    QStringList names;
    const ipp_status_t status = ippGetStatusCode(response);
    // A server without printers (or without a default) answers "not found".
    answered = status < IPP_STATUS_REDIRECTION_OTHER_SITE || status == IPP_STATUS_ERROR_NOT_FOUND;
    for (ipp_attribute_t *attr = ippFindAttribute(response, "printer-name", IPP_TAG_NAME); attr;
         attr = ippFindNextAttribute(response, "printer-name", IPP_TAG_NAME)) {
        if (const char *name = ippGetString(attr, 0, nullptr))
            names.append(QString::fromUtf8(name));
    }
    ippDelete(response);
    return names;
}

// The *Font entries of the queue's PPD; none when it has no PPD (a class, a raw queue).
QStringList residentFonts(http_t *http, const QString &printer)
{
    const QByteArray utf8 = printer.toUtf8();
    char path[1024] = "";
    time_t modtime = 0;
    const http_status_t status = cupsGetPPD3(http, utf8.constData(), &modtime, path, sizeof path);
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

CupsPrinterSource::CupsPrinterSource(int timeoutMs)
    : m_timeoutMs(timeoutMs)
{
}

QStringList CupsPrinterSource::printerNames()
{
    m_listed = true;
    m_answered = false;
    m_names.clear();
    const CupsConnection call(m_timeoutMs);
    if (call.http())
        m_names = askPrinterNames(call.http(), IPP_OP_CUPS_GET_PRINTERS, m_answered);
    return m_names;
}

void CupsPrinterSource::selectPrinter(int index)
{
    if (!m_listed)
        printerNames();
    if (index < 0 || index >= m_names.size())
        throw Failure(kNotValid);
    const QString name = m_names.at(index);
    // The list was read at start-up; the printer may have gone since.
    const CupsConnection call(m_timeoutMs);
    bool answered = false;
    const QStringList current = call.http()
        ? askPrinterNames(call.http(), IPP_OP_CUPS_GET_PRINTERS, answered) : QStringList();
    if (!answered || !current.contains(name))
        throw Failure(kNotValid);
    m_selected = name;
}

QStringList CupsPrinterSource::printerFonts()
{
    if (m_selected.isEmpty())
        return {};
    const CupsConnection call(m_timeoutMs);
    // Asked first, because the PPD request cannot tell a printer without a PPD from a
    // printer that has gone or a server that does not answer.
    bool answered = false;
    if (!call.http()
        || !askPrinterNames(call.http(), IPP_OP_CUPS_GET_PRINTERS, answered).contains(m_selected)
        || !answered)
        throw Failure(kNotValid);
    QStringList fonts = residentFonts(call.http(), m_selected);
    fonts += fontconfigFamilyNames(true);
    return fonts;
}

QString CupsPrinterSource::serverName()
{
    return QString::fromUtf8(cupsServer());
}

QString CupsPrinterSource::defaultPrinterName()
{
    const CupsConnection call(m_timeoutMs);
    if (!call.http())
        return {};
    bool answered = false;
    const QStringList names = askPrinterNames(call.http(), IPP_OP_CUPS_GET_DEFAULT, answered);
    return names.value(0);
}

#pragma GCC diagnostic pop
