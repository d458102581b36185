#pragma once

#include "PrinterSource.h"

#include <QString>

// The print system's printers through CUPS (the server that CUPS_SERVER, the client
// configuration or the default socket names).
//
// Each call opens its own connection and ends all its waits (connecting included) at one
// deadline, the timeout after the call began, so a server that accepts and never answers
// holds a call for about the timeout, whatever the number of requests inside it. A server
// that cannot be reached gives no printers. (A queue whose PPD lives on another server is
// fetched by libcups over a connection of its own, with libcups' own timeouts.)
//
// Not thread-safe: use it from one thread (the GUI thread).
class CupsPrinterSource : public PrinterSource
{
public:
    static constexpr int kDefaultTimeoutMs = 3000;

    explicit CupsPrinterSource(int timeoutMs = kDefaultTimeoutMs);

    // Queue names in the server's order (instances of a queue are not printers of their own).
    // The list read here is the one selectPrinter() counts positions in.
    QStringList printerNames() override;
    // Throws Failure("Printer selected is not valid") for a position outside the last list read,
    // a printer the server no longer has, or a server that does not answer.
    void selectPrinter(int index) override;
    // The selected printer's resident fonts (the *Font entries of its PPD), then every scalable
    // family of the system. Empty when no printer is selected.
    QStringList printerFonts() override;

    // The server's default destination; empty when it has none or cannot be reached.
    QString defaultPrinterName();
    // The printer the last selectPrinter() chose; empty before.
    QString selectedPrinterName() const { return m_selected; }
    // Whether the server answered the last printerNames(): tells "no printers" from
    // "no print system" where that matters (the command-line tool).
    bool serverAnswered() const { return m_answered; }
    // The server asked: a socket path or host name, for messages.
    static QString serverName();

private:
    int m_timeoutMs;
    bool m_listed = false;
    bool m_answered = false;
    QStringList m_names;
    QString m_selected;
};
