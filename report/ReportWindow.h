#pragma once

#include "FontSource.h"

#include <QString>
#include <QStringList>

// What the report's page frame and body read from the main window, at the moment of use.
class ReportWindow
{
public:
    virtual ~ReportWindow() = default;

    virtual bool printerMode() const = 0;
    virtual QString chosenPrinterName() const = 0;   // current text of the printer selector
    virtual QStringList fontNames() const = 0;       // the mode's list as it stands now
    virtual int fontSize() const = 0;                // SizeSpinEdit value, not clamped
    virtual int styleChoice() const = 0;
    virtual QString sampleText() const = 0;
    virtual ProbeResult probe(const QString &name) = 0;
};
