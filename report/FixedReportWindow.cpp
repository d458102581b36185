/*
 * Connects a report system's page and body callbacks to this window, which must outlive the runs
 * using them.
 */
#include "FixedReportWindow.h"

#include "FontReport.h"
#include "ReportSystem.h"

void FixedReportWindow::attachTo(TRvSystem &system)
{
    system.OnPrintHeader = [this](TBaseReport &canvas) { printPageHeader(canvas, *this); };
    system.OnPrint = [this](TBaseReport &canvas) { printFontBlocks(canvas, *this); };
    system.OnPrintFooter = [](TBaseReport &canvas) { printPageFooter(canvas); };
}
