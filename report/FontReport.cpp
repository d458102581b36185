#include "FontReport.h"

#include "BaseReport.h"
#include "ReportWindow.h"
#include "Failure.h"
#include "FontChoice.h"
#include "FontFilter.h"
#include "FontSample.h"
#include "StyleChoice.h"

namespace {

// Lines of the sample size that must remain after a block for the next one to start on the
// page: one more than the block's sample lines, 4 when it has none.
int keepTogetherLines(int styleChoice)
{
    const qsizetype lines = styleVariants(styleChoice).size();
    return lines == 0 ? 4 : int(lines) + 1;
}

struct ShownFont
{
    QString name;
    FontSample sample;
};

void printFontBlock(TBaseReport &canvas, ReportWindow &window, const ShownFont &font, int count, int position)
{
    canvas.UseFont(QStringLiteral("Arial"), 10);
    canvas.UseBold(false);
    canvas.UseItalic(false);
    canvas.UseFontColor(Qt::black);
    canvas.AddBookmark(font.name);
    const QString header = fontHeaderText(font.name, window.probe(font.name), font.sample);
    // Not refitted: the header stands where the previous AdvanceLine left the line.
    canvas.DrawLeftAligned(header, canvas.MarginLeft());
    canvas.AdvanceLine();

    canvas.UseFont(font.name, window.sampleSettings().size);
    const int styleChoice = window.sampleSettings().styleChoice;
    // Lines whose glyphs reach past the line model's line (tall scripts) are spaced by them.
    canvas.MeasureLineInk(font.sample.lineText(window.sampleSettings().text), styleVariants(styleChoice));
    canvas.FitLineToFont();

    bool first = true;
    for (const StyleSet &style : styleVariants(styleChoice)) {
        if (!first)
            canvas.AdvanceLine();
        first = false;
        canvas.UseBold(style.bold);
        canvas.UseItalic(style.italic);
        canvas.DrawLeftAligned(font.sample.lineText(window.sampleSettings().text), canvas.MarginLeft());
    }
    canvas.UseBold(false);
    canvas.UseItalic(false);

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
    const SampleSettings settings = window.sampleSettings();
    const QString title = settings.printerMode
        ? QStringLiteral("Supported Printer Fonts for: ") + isolatedName(settings.printerName)
        : QStringLiteral("Supported Screen Fonts");
    // The title says what narrowed the list: the facets, a names file, the find words.
    const QString note = selectionNote(settings.where, settings.namesFrom, FontFilter(settings.filter).isActive());
    canvas.DrawCentred(note.isEmpty() ? title : title + QLatin1Char(' ') + note, canvas.PaperWidth() / 2);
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
    // Which fonts the blocks show is decided for the text at the start, so the last block
    // shown is known and is not followed by a page break.
    const SampleSettings settings = window.sampleSettings();
    QList<ShownFont> shown;
    for (qsizetype i = 0; i < names.size(); ++i) {
        // Thousands of fonts take a moment: the window keeps answering meanwhile.
        if (i % 64 == 63)
            canvas.letEventsRun();
        const QString &name = names.at(i);
        FontSample sample = chooseFontSample(window.coverage(name), settings.text, settings.missing);
        if (sample.kind != FontSample::Kind::Hidden)
            shown.append({name, std::move(sample)});
    }
    if (shown.isEmpty() && !names.isEmpty())
        throw Failure(noFontDrawsTextMessage());
    const int count = int(shown.size());
    for (int i = 0; i < count; ++i)
        printFontBlock(canvas, window, shown.at(i), count, i);
}
