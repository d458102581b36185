#pragma once

#include "PrintServer.h"

class CupsClient;

// The print server as the report's run sees it, through the one print client.
class CupsPrintServer : public PrintServer
{
public:
    explicit CupsPrintServer(CupsClient &client) : m_client(client) {}

    QStringList printerNames() override;
    QString defaultPrinterName() override;
    QList<PaperSize> papers(const QString &printer) override;
    std::optional<PaperSize> defaultPaper(const QString &printer) override;
    Result<QString> printPdf(const QString &printer, const QString &pdfPath, const PrintJob &job) override;

private:
    CupsClient &m_client;
};
