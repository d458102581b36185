#pragma once

#include "Cli.h"

#include "CupsClient.h"
#include "CupsPrintServer.h"
#include "FixedReportWindow.h"
#include "FontconfigFontSource.h"
#include "ReportDocument.h"

#include <QSizeF>

// What report and print share: the system's fonts and print server, a report system set up as
// the window sets up its own, the window's view fixed for the run, and the generation.
class CliReportRun
{
public:
    CliReportRun();

    // The report's fonts: the names of list that the settings' match words leave, with the
    // settings. Nothing when there are fonts to print; 1 after one error line when a match
    // leaves none.
    std::optional<int> takeFonts(const FontNameList &list, const SampleSettings &settings, CliStreams io);
    // The pages on the paper given (portrait inches; letter when none), turned landscape.
    // Nothing, after one error line, when generation fails.
    std::optional<ReportDocument> generate(std::optional<QSizeF> paperInches, CliStreams io);

    FontconfigFontSource fonts;
    CupsClient cups;
    CupsPrintServer server{cups};
    StandaloneReportSystem report{server, fonts};
    FixedReportWindow window{fonts, {}};
};
