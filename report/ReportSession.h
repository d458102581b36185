#pragma once

#include "PrintServer.h"

#include <QSizeF>
#include <QString>

#include <optional>

class FontSource;

// What the report system keeps between runs besides its settings: the print server it talks
// to and the font source its canvas measures with (both given by whoever creates the report
// system, and not owned), its current printer and the paper its printer set-up chose, and
// whether a run is under way. Each report system has one (TRvSystem::session()).
class ReportSession
{
public:
    ReportSession(PrintServer &server, FontSource &fonts);

    PrintServer &printServer() const { return m_server; }
    FontSource &fontSource() const { return m_fonts; }

    // The report system's current printer, its own choice and not the main window's. The
    // first time it is asked while none is set, it becomes the server's default printer, else
    // its first printer; empty when it has none.
    QString currentPrinter();
    // The printer set-up's choice (or the command line's), kept for the rest of the program's
    // run. An empty paper name means the printer's default paper.
    void choosePrinter(const QString &printer, const QString &paperName);
    // The paper chosen for the current printer; empty for its default paper.
    QString chosenPaperName();
    // The current printer's paper (portrait inches): the chosen one, else its default,
    // else letter; nothing when there is no printer.
    std::optional<QSizeF> paperInches();

    bool running() const { return m_running; }
    void setRunning(bool running) { m_running = running; }

private:
    PrintServer &m_server;
    FontSource &m_fonts;
    QString m_currentPrinter;
    QString m_paperPrinter, m_paperName;
    bool m_running = false;
};
