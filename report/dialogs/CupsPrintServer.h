#pragma once

#include "PrintServer.h"

// The print system through libcups. Each call opens its own connection, with a connect
// timeout and a timeout on every wait, so a server that accepts but never answers costs
// a few seconds, not minutes.
class CupsPrintServer : public PrintServer
{
public:
    // server: a host name or a Unix socket path; empty means CUPS's own choice
    // (CUPS_SERVER, client.conf, the local socket).
    explicit CupsPrintServer(QString server = {}, int timeoutMs = 5000);

    QStringList printerNames() override;
    QString defaultPrinterName() override;
    QList<PaperSize> papers(const QString &printer) override;
    std::optional<PaperSize> defaultPaper(const QString &printer) override;
    void printPdf(const QString &printer, const QString &pdfPath, const PrintJob &job) override;

private:
    QString m_server;
    int m_timeoutMs;
};
