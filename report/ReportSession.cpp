/*
 * Settles which printer and paper a report uses, asking the print server only for what has not
 * been chosen. A paper choice is stored with the printer it was made for, and every lookup goes
 * through currentPrinter() first.
 */
#include "ReportSession.h"

#include "PrintServer.h"
#include "ReportDocument.h"

ReportSession::ReportSession(PrintServer &server, FontSource &fonts)
    : m_server(server), m_fonts(fonts)
{
}

QString ReportSession::currentPrinter()
{
    if (m_currentPrinter.isEmpty()) {
        m_currentPrinter = m_server.defaultPrinterName();
        // If this is empty too, nothing is settled and the next call asks the server again.
        if (m_currentPrinter.isEmpty())
            m_currentPrinter = m_server.printerNames().value(0);
    }
    return m_currentPrinter;
}

void ReportSession::choosePrinter(const QString &printer, const QString &paperName)
{
    m_currentPrinter = printer;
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
        // A chosen name the printer does not list falls through to its default paper.
        for (const PaperSize &paper : printServer().papers(printer)) {
            if (paper.name == chosen)
                return paper.inches;
        }
    }
    if (auto paper = printServer().defaultPaper(printer))
        return paper->inches;
    return kLetterPaper;
}
