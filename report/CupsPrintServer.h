#pragma once

#include "PrintServer.h"

#include <QDeadlineTimer>

#include <memory>

typedef struct _ipp_s ipp_t;

// The print system through libcups. Each call opens its own connection, with a connect
// timeout and a timeout on every wait, so a server that accepts but never answers costs
// a few seconds, not minutes.
class CupsPrintServer : public PrintServer
{
public:
    // server: a host name or a Unix socket path; empty means CUPS's own choice
    // (CUPS_SERVER, client.conf, the local socket).
    explicit CupsPrintServer(QString server = {}, int timeoutMs = 3000);

    QStringList printerNames() override;
    QString defaultPrinterName() override;
    QList<PaperSize> papers(const QString &printer) override;
    std::optional<PaperSize> defaultPaper(const QString &printer) override;
    void printPdf(const QString &printer, const QString &pdfPath, const PrintJob &job) override;

private:
    // Sends the request (taking it over); the answer, or nothing when there is none or it
    // reports an error.
    std::unique_ptr<ipp_t, void (*)(ipp_t *)> ask(ipp_t *request);

    QString m_server;
    int m_timeoutMs;
    QDeadlineTimer m_quietUntil{0};
};
