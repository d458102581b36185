#pragma once

#include "Defaults.h"
#include "ReportWindow.h"

class FontSource;
class TRvSystem;

// The report's view of the main window with settings fixed for the whole run, for reports
// made without a window (the command line, benchmarks). It starts at the window's defaults
// in screen mode.
class FixedReportWindow : public ReportWindow
{
public:
    FixedReportWindow(FontSource &fonts, QStringList names) : names(std::move(names)), m_fonts(fonts) {}

    bool printer = false;
    QString printerName;
    QStringList names;
    int size = kDefaultFontSize;
    int style = kDefaultStyleChoice;
    QString text = defaultSampleText();

    bool printerMode() const override { return printer; }
    QString chosenPrinterName() const override { return printerName; }
    QStringList fontNames() const override { return names; }
    int fontSize() const override { return size; }
    int styleChoice() const override { return style; }
    QString sampleText() const override { return text; }
    ProbeResult probe(const QString &name) override { return m_fonts.probe(name); }

    // Hands the system's page frame and body callbacks to this window, and its font source
    // to the system.
    void attachTo(TRvSystem &system);

private:
    FontSource &m_fonts;
};
