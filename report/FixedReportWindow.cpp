#include "FixedReportWindow.h"

#include "FontReport.h"
#include "ReportLayout.h"
#include "ReportSystem.h"

void FixedReportWindow::attachTo(TRvSystem &system)
{
    system.OnPrintHeader = [this](TBaseReport &canvas) { printPageHeader(canvas, *this); };
    // The layout is the system's as the run starts.
    system.OnPrint = [this, &system](TBaseReport &canvas) { printReportBody(canvas, *this, system.Layout); };
    system.OnPrintFooter = [](TBaseReport &canvas) { printPageFooter(canvas); };
}
