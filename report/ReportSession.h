#pragma once

#include "PrintServer.h"

#include <QObject>
#include <QSizeF>

#include <memory>
#include <optional>

class TRvSystem;

// What the report system keeps between runs besides its settings: the print server it talks
// to, the printer and paper its printer set-up chose, and whether a run is under way.
// One per report system, a child of it, made on first use.
class ReportSession : public QObject
{
public:
    static ReportSession &of(TRvSystem &system);

    // The print server; CUPS unless a test has put another in its place.
    PrintServer &printServer();
    void setPrintServer(PrintServer *server);   // not owned; nullptr returns to CUPS

    // The report system's current printer. The first time it is asked while none is set, it
    // becomes the server's default printer, else its first printer; empty when it has none.
    QString currentPrinter();
    // The printer set-up's choice, kept for the rest of the program's run. An empty paper
    // name means the printer's default paper.
    void choosePrinter(const QString &printer, const QString &paperName);
    // The paper chosen for the current printer; empty for its default paper.
    QString chosenPaperName();
    // The current printer's paper (portrait inches): the chosen one, else its default,
    // else letter; nothing when there is no printer.
    std::optional<QSizeF> paperInches();

    bool running() const { return m_running; }
    void setRunning(bool running) { m_running = running; }

private:
    explicit ReportSession(TRvSystem &system);

    TRvSystem &m_system;
    std::unique_ptr<PrintServer> m_cups;
    PrintServer *m_server = nullptr;
    QString m_paperPrinter, m_paperName;
    bool m_running = false;
};
