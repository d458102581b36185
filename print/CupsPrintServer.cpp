#include "CupsPrintServer.h"

#include "CupsClient.h"

QStringList CupsPrintServer::printerNames()
{
    return m_client.printerNames().valueOr(QStringList());
}

QString CupsPrintServer::defaultPrinterName()
{
    return m_client.defaultPrinter();
}

QList<PaperSize> CupsPrintServer::papers(const QString &printer)
{
    return m_client.papers(printer);
}

std::optional<PaperSize> CupsPrintServer::defaultPaper(const QString &printer)
{
    return m_client.defaultPaper(printer);
}

Result<QString> CupsPrintServer::printPdf(const QString &printer, const QString &pdfPath, const PrintJob &job)
{
    return m_client.printPdf(printer, pdfPath, job);
}
