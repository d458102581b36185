#pragma once

#include "Defaults.h"
#include "FontReport.h"
#include "Renderers.h"
#include "ReportSystem.h"
#include "ReportWindow.h"

class FontSource;

// A report system with its two formats, set up as the main window sets up its own, for
// reports made without a window.
struct StandaloneReportSystem
{
    StandaloneReportSystem() { setUpReportSystem(system, renderHTML, renderPDF); }

    TRvSystem system;
    // Declared after the system: they unregister from it when destroyed.
    TRvRenderHTML renderHTML{system, nullptr};
    TRvRenderPDF renderPDF{system, nullptr};
};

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
