#include "CompareReport.h"

#include "BaseReport.h"
#include "FontBlock.h"
#include "FontChoice.h"
#include "ReportWindow.h"

#include <QTextBoundaryFinder>

namespace {

// The labels are smaller than any sample, so a 12-point sample and its label share a line.
constexpr double kLabelPoints = 9;
constexpr double kHeadingPoints = 10;
// Room between the widest label and the samples' edge, in inches.
constexpr double kLabelGap = 0.15;

struct CompareLine
{
    QString label;
    QString name;
    QString text;
    StyledFace face;
};

// label cut to the room, whole characters, with an ellipsis where it was cut.
QString elided(TBaseReport &canvas, const QString &label, double room)
{
    if (canvas.TextWidth(label) <= room)
        return label;
    QList<qsizetype> ends;
    QTextBoundaryFinder clusters(QTextBoundaryFinder::Grapheme, label);
    for (qsizetype end = clusters.toNextBoundary(); end > 0; end = clusters.toNextBoundary())
        ends.append(end);
    for (qsizetype n = ends.size() - 1; n > 0; --n) {
        const QString cut = label.left(ends.at(n - 1)) + QChar(0x2026);
        if (canvas.TextWidth(cut) <= room)
            return cut;
    }
    return QString(QChar(0x2026));
}

void useLabelFont(TBaseReport &canvas, double points, bool bold)
{
    canvas.UseFont(frameFace(), points, TextRole::Frame);
    canvas.UseFaceFile({});
    canvas.UseBold(bold);
    canvas.UseFontColor(Qt::black);
}

// The names in the order the user gave them where there is one (the marks, a list file), the
// others after them in their own order.
QStringList userOrder(const QStringList &names, const QStringList &wanted)
{
    if (wanted.isEmpty())
        return names;
    QHash<QString, qsizetype> rank;
    for (const QString &name : wanted)
        rank.insert(name.toCaseFolded(), rank.size());
    QStringList ordered = names;
    std::stable_sort(ordered.begin(), ordered.end(), [&](const QString &a, const QString &b) {
        return rank.value(a.toCaseFolded(), rank.size()) < rank.value(b.toCaseFolded(), rank.size());
    });
    return ordered;
}

} // namespace

void printCompare(TBaseReport &canvas, ReportWindow &window)
{
    SampleSettings settings = window.sampleSettings();
    settings.detailsLines = false;
    settings.styleChoice = 1;   // one line per font: its regular face (a family: its first face)
    // Each font's line as its block decides it (the text, or its own script where it lacks the
    // text; none where "hide" leaves it out).
    QStringList wanted;
    if (settings.markedOnly)
        wanted = settings.marked;
    else if (!settings.namesFrom.isEmpty())
        wanted = readNameFile(settings.namesFrom).valueOr(QStringList());
    QList<CompareLine> lines;
    for (const QString &name : userOrder(window.fontNames(), wanted)) {
        const std::optional<FontBlock> block = fontBlock(name, settings, window.fontSource(), window.facetTable());
        if (!block || block->lines.isEmpty())
            continue;
        const BlockText &line = block->lines.first();
        lines.append({name, name, line.sampleText(), line.drawFace});
    }
    if (lines.isEmpty())
        return;

    const double left = canvas.MarginLeft();
    const double band = canvas.PaperWidth() - canvas.MarginRight() - left;
    useLabelFont(canvas, kLabelPoints, false);
    double widest = 0;
    for (CompareLine &line : lines) {
        line.label = elided(canvas, line.label, band * 0.35);
        widest = std::max(widest, canvas.TextWidth(line.label));
    }
    const double samples = left + widest + kLabelGap;

    bool firstGroup = true;
    for (const int size : std::as_const(settings.compareSizes)) {
        if (size <= 0)
            continue;
        // The heading stays with the group's first line.
        useLabelFont(canvas, kHeadingPoints, true);
        canvas.FitLineToFont();
        if (!firstGroup) {
            canvas.AdvanceLine();
            if (canvas.RemainingLines() < 1 + int(std::ceil(lineHeightInches(size) / canvas.lineHeight()))) {
                canvas.BreakPage();
                useLabelFont(canvas, kHeadingPoints, true);
                canvas.FitLineToFont();
            }
        }
        firstGroup = false;
        const QString heading = QStringLiteral("%1 pt").arg(size);
        canvas.AddBookmark(heading);
        canvas.DrawLeftAligned(heading, left);
        canvas.AdvanceLine();
        for (const CompareLine &line : std::as_const(lines)) {
            canvas.UseFont(line.name, size, TextRole::Sample);
            canvas.UseFaceFile(line.face);
            canvas.UseFontColor(Qt::black);
            canvas.MeasureLineInk(line.text, {StyleSet{}});
            canvas.FitLineToFont();
            if (canvas.y() + canvas.lineDescent() > canvas.BottomLimit() + 1e-9) {
                canvas.BreakPage();
                canvas.UseFont(line.name, size, TextRole::Sample);
                canvas.UseFaceFile(line.face);
                canvas.MeasureLineInk(line.text, {StyleSet{}});
                canvas.FitLineToFont();
            }
            // The label in the frame face on the sample's baseline, the sample on the samples' edge.
            useLabelFont(canvas, kLabelPoints, false);
            canvas.DrawLeftAligned(line.label, left);
            canvas.UseFont(line.name, size, TextRole::Sample);
            canvas.UseFaceFile(line.face);
            canvas.UseFontColor(Qt::black);
            canvas.MeasureLineInk(line.text, {StyleSet{}});
            canvas.DrawLeftAligned(line.text, samples);
            canvas.AdvanceLine();
        }
    }
    canvas.UseFaceFile({});
}
