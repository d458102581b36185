#pragma once

class TBaseReport;
class TRvSystem;
class TRvRenderHTML;
class TRvRenderPDF;
class ReportWindow;

// The window's creation step for the report: settings of the report system and of the two
// renderers (registered "Web Page (HTML)" first, then "Adobe Acrobat (PDF)"). The caller attaches
// the three callbacks.
void setUpReportSystem(TRvSystem &rptSys, TRvRenderHTML &renderHTML, TRvRenderPDF &renderPDF);

// The page frame and the body, as the main window's RptSysPrintHeader/Footer/Print call them.
void printPageHeader(TBaseReport &canvas, ReportWindow &window);
void printPageFooter(TBaseReport &canvas);
void printFontBlocks(TBaseReport &canvas, ReportWindow &window);
