#include "FontReport.h"

#include "BaseReport.h"
#include "ReportWindow.h"
#include "StyleChoice.h"

namespace {

// Lines of the sample size that must remain after a block for the next one to start on the page.
int keepTogetherLines(int styleChoice)
{
    switch (styleChoice) {
    case 0: return 5;
    case 1: case 2: case 3: case 4: return 2;
    default: return 4;
    }
}

void drawSampleLine(TBaseReport &canvas, ReportWindow &window)
{
    canvas.DrawLeftAligned(window.sampleText(), canvas.MarginLeft());
}

void printFontBlock(TBaseReport &canvas, ReportWindow &window, const QString &name, int count, int position)
{
    canvas.UseFont(QStringLiteral("Arial"), 10);
    canvas.UseBold(false);
    canvas.UseItalic(false);
    canvas.UseFontColor(Qt::black);
    canvas.AddBookmark(name);
    const QString header = window.probe(name).trueType
        ? QStringLiteral("-- ") + name + QStringLiteral(" -- (TrueType)")
        : QStringLiteral("-- ") + name + QStringLiteral(" --");
    // Not refitted: the header stands where the previous AdvanceLine left the line.
    canvas.DrawLeftAligned(header, canvas.MarginLeft());
    canvas.AdvanceLine();

    canvas.UseFont(name, window.fontSize());
    canvas.FitLineToFont();

    const int styleChoice = window.styleChoice();
    switch (styleChoice) {
    case 0:
        canvas.UseBold(false);
        canvas.UseItalic(false);
        drawSampleLine(canvas, window);
        canvas.AdvanceLine();
        canvas.UseBold(true);
        drawSampleLine(canvas, window);
        canvas.AdvanceLine();
        canvas.UseItalic(true);
        drawSampleLine(canvas, window);
        canvas.UseBold(false);
        canvas.AdvanceLine();
        drawSampleLine(canvas, window);
        canvas.UseItalic(false);
        break;
    case 1:
        canvas.UseBold(false);
        canvas.UseItalic(false);
        drawSampleLine(canvas, window);
        break;
    case 2:
        canvas.UseBold(true);
        drawSampleLine(canvas, window);
        canvas.UseBold(false);
        break;
    case 3:
        canvas.UseBold(true);
        canvas.UseItalic(true);
        drawSampleLine(canvas, window);
        canvas.UseItalic(false);
        canvas.UseBold(false);
        break;
    case 4:
        canvas.UseItalic(true);
        drawSampleLine(canvas, window);
        canvas.UseItalic(false);
        break;
    default:
        break;
    }

    canvas.AdvanceLine();
    canvas.AdvanceLine();
    // Counted in lines of the sample font, which the two advances made current.
    if (position + 1 < count && canvas.RemainingLines() <= keepTogetherLines(styleChoice))
        canvas.BreakPage();
}

} // namespace

void printPageHeader(TBaseReport &canvas, ReportWindow &window)
{
    canvas.UseFont(QStringLiteral("Arial"), 12);
    canvas.FitLineToFont();
    const QString title = window.printerMode()
        ? QStringLiteral("Supported Printer Fonts for: ") + window.chosenPrinterName()
        : QStringLiteral("Supported Screen Fonts");
    canvas.DrawCentred(title, canvas.PaperWidth() / 2);
    canvas.AdvanceLine();
    canvas.AdvanceLine();
}

void printPageFooter(TBaseReport &canvas)
{
    canvas.UseFont(QStringLiteral("Arial"), 10);
    canvas.FitLineToFont();
    canvas.UseBold(false);
    canvas.UseItalic(false);
    while (canvas.RemainingLines() > 0)
        canvas.AdvanceLine();
    canvas.DrawCentred(QStringLiteral("Page ") + QString::number(canvas.PageNumber()), canvas.PaperWidth() / 2);
}

void printFontBlocks(TBaseReport &canvas, ReportWindow &window)
{
    // A copy taken at the start: a list reloaded while the report generates (a new printer
    // chosen meanwhile) cannot make the walk read past its end.
    const QStringList names = window.fontNames();
    const int count = int(names.size());
    for (int i = 0; i < count; ++i)
        printFontBlock(canvas, window, names.at(i), count, i);
}
