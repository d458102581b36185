#pragma once

#include "PrinterSource.h"

#include <QString>

class CupsClient;

// The print server's printers as the window's catalogue sees them, through the one print
// client: the names read once, a printer selected by its position in them, its resident
// fonts. A server that cannot be reached or does not answer gives no printers.
//
// Not thread-safe: use it from one thread (the GUI thread).
class CupsPrinterSource : public PrinterSource
{
public:
    explicit CupsPrinterSource(CupsClient &client);

    // Queue names in the server's order. The list read here is the one selectPrinter()
    // counts positions in.
    QStringList printerNames() override;
    // Throws Failure("Printer selected is not valid") for a position outside the last list read,
    // a printer the server no longer has, or a server that does not answer.
    void selectPrinter(int index) override;
    // The selected printer's resident fonts (the *Font entries of its PPD). Empty when no
    // printer is selected; throws Failure("Printer selected is not valid") when the printer
    // has gone or the server does not answer.
    QStringList printerFonts() override;

    // Whether the server answered the last printerNames(): tells "no printers" from
    // "no print system" where that matters (the command-line tool).
    bool serverAnswered() const { return m_answered; }

private:
    CupsClient &m_client;
    bool m_listed = false;
    bool m_answered = false;
    QStringList m_names;
    QString m_selected;
};
