#include "ReportSession.h"

#include "CupsPrintServer.h"
#include "ReportSystem.h"

namespace {
const char *const sessionName = "typeshelf-report-session";
const QSizeF letter(8.5, 11.0);
}

ReportSession::ReportSession(TRvSystem &system)
    : QObject(&system), m_system(system)
{
    setObjectName(QLatin1String(sessionName));
}

ReportSession &ReportSession::of(TRvSystem &system)
{
    if (auto *session = system.findChild<ReportSession *>(QLatin1String(sessionName),
                                                          Qt::FindDirectChildrenOnly))
        return *session;
    return *new ReportSession(system);
}

PrintServer &ReportSession::printServer()
{
    if (m_server)
        return *m_server;
    if (!m_cups)
        m_cups = std::make_unique<CupsPrintServer>();
    return *m_cups;
}

void ReportSession::setPrintServer(PrintServer *server)
{
    m_server = server;
}

QString ReportSession::currentPrinter()
{
    if (m_system.currentPrinter().isEmpty()) {
        PrintServer &server = printServer();
        QString name = server.defaultPrinterName();
        if (name.isEmpty())
            name = server.printerNames().value(0);
        m_system.setCurrentPrinter(name);
    }
    return m_system.currentPrinter();
}

void ReportSession::choosePrinter(const QString &printer, const QString &paperName)
{
    m_system.setCurrentPrinter(printer);
    m_paperPrinter = printer;
    m_paperName = paperName;
}

QString ReportSession::chosenPaperName()
{
    return m_paperPrinter == currentPrinter() ? m_paperName : QString();
}

std::optional<QSizeF> ReportSession::paperInches()
{
    const QString printer = currentPrinter();
    if (printer.isEmpty())
        return std::nullopt;
    const QString chosen = chosenPaperName();
    if (!chosen.isEmpty()) {
        for (const PaperSize &paper : printServer().papers(printer)) {
            if (paper.name == chosen)
                return paper.inches;
        }
    }
    if (auto paper = printServer().defaultPaper(printer))
        return paper->inches;
    return letter;
}
