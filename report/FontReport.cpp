#include "FontReport.h"

#include "BaseReport.h"
#include "ReportWindow.h"
#include "Failure.h"
#include "FontChoice.h"
#include "FontFilter.h"
#include "FontBlock.h"

#include <QCoreApplication>
#include <QTextBoundaryFinder>

#include <algorithm>

namespace {

// Lines of the sample size that must remain after a block for the next one to start on the
// page: one more than the block's sample lines, 4 when it has none.
int keepTogetherLines(qsizetype sampleLines)
{
    return sampleLines == 0 ? 4 : int(sampleLines) + 1;
}

// The size of a font's details line under its header.
constexpr double kDetailsPoints = 8;

// The block of one font; settings are those the blocks were made for, pageStart says whether
// it is the first block of its page, more whether another block follows. Says whether it ended
// its page.
bool printFontBlock(TBaseReport &canvas, ReportWindow &window, const SampleSettings &settings,
                    const FontBlock &block, bool pageStart, bool more)
{
    // A face FreeType cannot draw: its lines are left out, and the header says why.
    QString header = block.header.text;
    QString cannot;
    for (const BlockText &line : block.lines) {
        if (cannot.isEmpty())
            cannot = canvas.CannotDraw(line.drawFace);
    }
    if (!cannot.isEmpty()) {
        header += QCoreApplication::translate("FontReport", "  [cannot be drawn: %1]").arg(cannot);
        canvas.NoteFontNotDrawn(block.name);
    }
    // The window stays usable while the report runs: size and style choice are read for each
    // block, the text for each line, and a change applies to what is still to come.
    const SampleSettings now = window.sampleSettings();
    // A family's faces (the families view) were chosen for the list: they stay as chosen.
    const bool sameStyles = settings.families || now.styleChoice == settings.styleChoice;
    QList<BlockText> lines = sameStyles ? block.lines : sampleLines(block.name, block.sample, now, window.fontSource());
    if (!cannot.isEmpty())
        lines.removeIf([&canvas](const BlockText &line) { return !canvas.CannotDraw(line.drawFace).isEmpty(); });
    const QString linesText = sameStyles ? settings.text : now.text;
    // The sample a line shows now: its text after its label (a family's face line), in the
    // text the window has now.
    const auto sampleNow = [&](const BlockText &line) {
        if (line.scriptLine)
            return line.text;
        const QString text = window.sampleSettings().text;
        if (text == linesText)
            return line.sampleText();
        return block.sample.lineText(text);
    };
    // Every line is drawn from the face the block was made with (a family's face line: that
    // face's own file), not asked of the font source again.
    const auto faceFileOf = [](const BlockText &line) { return line.drawFace; };

    const auto measureSamples = [&] {
        canvas.UseFont(block.name, now.size, TextRole::Sample);
        // Lines whose glyphs reach past the line model's line (tall scripts) are spaced by them.
        QList<StyleSet> styles;
        for (const BlockText &line : lines) {
            if (line.faceStyle.isEmpty()) {
                styles.append(line.style);
            } else {
                // A family's face is measured in its own file, on what it draws: its sample.
                canvas.UseFaceFile(line.drawFace);
                canvas.MeasureLineInk(sampleNow(line), {line.style});
            }
        }
        canvas.UseFaceFile({});
        if (!styles.isEmpty() || lines.isEmpty()) {
            // The line in the face's own script is measured with the text: its marks may reach further.
            QString measured = lines.isEmpty() ? QString() : sampleNow(lines.first());
            if (!lines.isEmpty() && lines.last().scriptLine)
                measured += QLatin1Char(' ') + lines.last().text;
            canvas.MeasureLineInk(measured, styles);
        }
    };

    // A block whose lines grow past the line model (tall scripts) may not fit where the rule
    // after the previous block, counted in that block's lines, left it room: it begins the next
    // page instead of running past the bottom of this one. A block that keeps the line model
    // stands where the rule puts it.
    if (!pageStart && !lines.isEmpty()) {
        measureSamples();
        const double grown = canvas.MeasuredLineHeight();
        if (grown > lineHeightInches(now.size) + 1e-9) {
            const double header = canvas.y() + canvas.descentOf(block.header.face, 10);
            const double details = block.details.text.isEmpty() ? 0.0 : lineHeightInches(kDetailsPoints);
            if (header + details + grown * double(lines.size()) > canvas.BottomLimit() + 1e-9)
                canvas.BreakPage();
        }
    }
    // The outline's entry for the font goes to its first header.
    const auto drawHeader = [&](const QString &text, bool bookmark) {
        canvas.UseFont(block.header.face, 10, block.header.role);
        canvas.UseBold(false);
        canvas.UseItalic(false);
        canvas.UseFontColor(Qt::black);
        if (bookmark)
            canvas.AddBookmark(block.name);
        // Not refitted: the header stands where the previous AdvanceLine left the line.
        canvas.DrawLeftAligned(text, canvas.MarginLeft());
        canvas.AdvanceLine();
    };
    drawHeader(header, true);
    if (!block.details.text.isEmpty()) {
        canvas.UseFont(block.details.face, kDetailsPoints, block.details.role);
        canvas.FitLineToFont();
        canvas.DrawLeftAligned(block.details.text, canvas.MarginLeft());
        canvas.AdvanceLine();
    }

    measureSamples();
    canvas.FitLineToFont();

    bool first = true;
    const double right = canvas.PaperWidth() - canvas.MarginRight();
    for (const BlockText &line : lines) {
        if (!first) {
            canvas.AdvanceLine();
            // A family longer than a page (a line per face: dozens for some) goes on at the top
            // of the next page under its header again, rather than run off the paper. A block of
            // a name's style lines is drawn whole, as the keep-together rule has it.
            if (settings.families && canvas.y() + canvas.lineDescent() > canvas.BottomLimit() + 1e-9) {
                canvas.BreakPage();
                drawHeader(header + QCoreApplication::translate("FontReport", "  [continued]"), false);
                measureSamples();
                canvas.FitLineToFont();
            }
        }
        first = false;
        canvas.UseBold(line.style.bold);
        canvas.UseItalic(line.style.italic);
        canvas.UseFaceFile(faceFileOf(line));
        // A family's face line: its label in the frame face, then the sample in the face.
        const QString label = line.label();
        const double labelWidth = label.isEmpty() ? 0.0 : canvas.textWidth(canvas.labelFont(), label);
        QString text = sampleNow(line);
        const bool tabbed = text.contains(QLatin1Char('\t'));
        // A sample of the face's own script or characters is no text of the user's: wider than
        // the band, it loses its end rather than run off the paper.
        const bool ownSample = line.scriptLine || block.sample.kind == FontSample::Kind::OwnScript
                               || block.sample.kind == FontSample::Kind::OwnCharacters;
        if (ownSample && !tabbed)
            text = fitToBand(canvas, text, right - canvas.MarginLeft() - labelWidth);
        // The whole line's direction places it: a label read first reads from the left.
        if (!(label + text).isRightToLeft() || tabbed) {
            if (label.isEmpty()) {
                canvas.DrawLeftAligned(text, canvas.MarginLeft());
                continue;
            }
            // The sample goes on the label's line: tab stops and direction are the line's.
            canvas.DrawLabel(label, canvas.MarginLeft());
            canvas.DrawLeftAligned(text, canvas.MarginLeft() + labelWidth, canvas.MarginLeft());
            continue;
        }
        // A right-to-left line starts at the right margin, where it is read from; one wider than
        // the band starts at the left margin instead, inside the page, and runs off its right
        // edge as a long left-to-right line does.
        const double start = std::max(canvas.MarginLeft() + canvas.TextWidth(text) + labelWidth, right);
        if (!label.isEmpty())
            canvas.DrawLabel(label, start - labelWidth);
        canvas.DrawRightAligned(text, start - labelWidth);
    }
    canvas.UseFaceFile({});
    canvas.UseBold(false);
    canvas.UseItalic(false);

    canvas.AdvanceLine();
    canvas.AdvanceLine();
    // Counted in lines of the sample font, which the two advances made current.
    const int detailsLine = block.details.text.isEmpty() ? 0 : 1;
    if (more && canvas.RemainingLines() <= keepTogetherLines(lines.size()) + detailsLine) {
        canvas.BreakPage();
        return true;
    }
    return false;
}

} // namespace

// text, or as much of its start as fits band inches: whole words while it has spaces, else
// whole characters (grapheme clusters), so that no glyph is cut in half.
QString fitToBand(TBaseReport &canvas, QString text, double band)
{
    if (canvas.TextWidth(text) <= band)
        return text;
    for (;;) {
        const QString words = text.trimmed();
        const qsizetype space = words.lastIndexOf(QLatin1Char(' '));
        if (space <= 0)
            break;
        text = words.left(space).trimmed();
        if (canvas.TextWidth(text) <= band)
            return text;
    }
    QList<qsizetype> ends;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, text);
    for (qsizetype end = clusters.toNextBoundary(); end > 0; end = clusters.toNextBoundary())
        ends.append(end);
    // The most clusters that fit, found by halving: each width is a shaping of the line.
    qsizetype fits = 0, over = ends.size();
    while (over - fits > 1) {
        const qsizetype middle = (fits + over) / 2;
        if (canvas.TextWidth(text.left(ends.at(middle - 1))) <= band)
            fits = middle;
        else
            over = middle;
    }
    return fits == 0 ? QString() : text.left(ends.at(fits - 1));
}

void printPageHeader(TBaseReport &canvas, ReportWindow &window)
{
    canvas.UseFont(frameFace(), 12, TextRole::Frame);
    canvas.FitLineToFont();
    const SampleSettings settings = window.sampleSettings();
    const QString title = settings.printerMode
        ? QStringLiteral("Supported Printer Fonts for: ") + isolatedName(settings.printerName)
        : QStringLiteral("Supported Screen Fonts");
    // The title says what the list shows: the families view, and what narrowed it (the facets,
    // a names file, the find words).
    const QString note = selectionNote(settings.where, settings.namesFrom, FontFilter(settings.filter).isActive(),
                                       settings.families && !settings.printerMode, settings.markedOnly);
    canvas.DrawCentred(note.isEmpty() ? title : title + QLatin1Char(' ') + note, canvas.PaperWidth() / 2);
    canvas.AdvanceLine();
    canvas.AdvanceLine();
}

void printPageFooter(TBaseReport &canvas)
{
    canvas.UseFont(frameFace(), 10, TextRole::Frame);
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
    // chosen meanwhile) cannot make the walk read past its end. Which fonts the blocks show is
    // decided for the settings at the start, so the last block shown is known and is not
    // followed by a page break.
    const QStringList names = window.fontNames();
    const SampleSettings settings = window.sampleSettings();
    FontSource &source = window.fontSource();
    const FacetTable *facets = window.facetTable();
    // Each block is made just before the one ahead of it is printed, and goes once printed:
    // its texts live on in the recorded pages, and the blocks held stay two however many
    // fonts the report shows. "Cancel" is read for every font, as for every drawn text, so a
    // walk past fonts that show no block stops as soon.
    qsizetype next = 0;
    const auto nextBlock = [&]() -> std::optional<FontBlock> {
        while (next < names.size() && canvas.Checkpoint()) {
            const qsizetype i = next++;
            if (std::optional<FontBlock> block = fontBlock(names.at(i), settings, source, facets))
                return block;
        }
        return std::nullopt;
    };
    std::optional<FontBlock> block = nextBlock();
    if (!block && !names.isEmpty() && !canvas.Stopped()) {
        canvas.Fail(Failure(noFontDrawsTextMessage(), FailureKind::NothingToPrint));
        return;
    }
    bool pageStart = true;
    while (block && !canvas.Stopped()) {
        std::optional<FontBlock> following = nextBlock();
        pageStart = printFontBlock(canvas, window, settings, *block, pageStart, following.has_value());
        block = std::move(following);
    }
}
