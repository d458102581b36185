#pragma once

#include "PrinterSource.h"

#include <QString>

class CupsClient;

// The print server's printers as the window's catalogue sees them, through the one print
// client: the names read once, a printer selected by its position in them, its resident
// fonts. A server that cannot be reached or does not answer gives its failure, not an empty list.
//
// Not thread-safe: use it from one thread (the GUI thread).
class CupsPrinterSource : public PrinterSource
{
public:
    explicit CupsPrinterSource(CupsClient &client);

    // Queue names in the server's order. The list read here is the one selectPrinter()
    // counts positions in.
    Result<QStringList> printerNames() override;
    // "Printer selected is not valid" for a position outside the last list read or a printer
    // the server no longer has; the server's fault when it could not be asked.
    Outcome selectPrinter(int index) override;
    // The selected printer's resident fonts (the *Font entries of its PPD). Empty when no
    // printer is selected; "Printer selected is not valid" when the printer has gone.
    Result<QStringList> printerFonts() override;

private:
    CupsClient &m_client;
    bool m_listed = false;
    QStringList m_names;
    QString m_selected;
};
