#pragma once

#include "Defaults.h"
#include "FontReport.h"
#include "Renderers.h"
#include "ReportSystem.h"
#include "ReportWindow.h"

class FontSource;

// A report system with its two formats, set up as the main window sets up its own, for
// reports made without a window. The print server and font source are not owned.
struct StandaloneReportSystem
{
    StandaloneReportSystem(PrintServer &server, FontSource &fonts) : system(server, fonts)
    {
        setUpReportSystem(system, renderHTML, renderPDF);
    }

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

    SampleSettings settings;
    QStringList names;
    std::shared_ptr<FacetTable> facets;   // the facets the names were chosen by, if any

    SampleSettings sampleSettings() const override { return settings; }
    const FacetTable *facetTable() const override { return facets.get(); }
    QStringList fontNames() const override { return names; }
    FontSource &fontSource() override { return m_fonts; }

    // Hands the system's page frame and body callbacks to this window.
    void attachTo(TRvSystem &system);

private:
    FontSource &m_fonts;
};
