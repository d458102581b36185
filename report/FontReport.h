#pragma once

#include <QString>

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

// text, or as much of its start as fits band inches in the canvas's current font: whole words
// while it has spaces, else whole grapheme clusters, so that no glyph is cut in half.
QString fitToBand(TBaseReport &canvas, QString text, double band);
