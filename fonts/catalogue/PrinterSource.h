#pragma once

#include "Failure.h"

#include <QStringList>

// The print system's printers. Production: CUPS; tests: fakes.
class PrinterSource
{
public:
    virtual ~PrinterSource() = default;

    // Printer names in the print system's order, possibly none; the failure met
    // ("The print server does not answer", ...) when the print system could not be asked.
    virtual Result<QStringList> printerNames() = 0;
    // Selects the printer at that position of printerNames(); "Printer selected is not valid"
    // when it cannot be selected.
    virtual Outcome selectPrinter(int index) = 0;
    // The selected printer's font names, unsorted, read afresh on every call.
    virtual Result<QStringList> printerFonts() = 0;
};
