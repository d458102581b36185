#pragma once

#include <QStringList>

// The print system's printers. Production: CUPS; tests: fakes.
class PrinterSource
{
public:
    virtual ~PrinterSource() = default;

    // Printer names in the print system's order; empty when none or the server is unreachable.
    virtual QStringList printerNames() = 0;
    // Selects the printer at that position of printerNames().
    // Throws Failure("Printer selected is not valid") when it cannot be selected.
    virtual void selectPrinter(int index) = 0;
    // The selected printer's font names, unsorted, read afresh on every call. May throw Failure.
    virtual QStringList printerFonts() = 0;
};
