#pragma once

#include <QString>
#include <QStringList>

#include <optional>

class TBaseReport;
class ReportWindow;

// What the report's pages show of the chosen fonts: the catalogue's font blocks (the default),
// a proof of each font on pages of its own, or one text set in every font for comparing.
enum class ReportLayout
{
    Catalogue,
    Proof,
    Compare,
};

// The set-up dialog's texts, in the enum's order: "Catalogue", "Proof", "Compare".
QStringList reportLayoutTexts();
QString reportLayoutText(ReportLayout layout);
// The command line's names: "catalogue", "proof", "compare" (letter case ignored).
std::optional<ReportLayout> reportLayoutFromName(const QString &name);
QStringList reportLayoutNames();

// The body of a report in a layout: the window's (or the command line's) OnPrint.
void printReportBody(TBaseReport &canvas, ReportWindow &window, ReportLayout layout);
