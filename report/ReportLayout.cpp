#include "ReportLayout.h"

#include "BaseReport.h"
#include "Failure.h"
#include "CompareReport.h"
#include "FontReport.h"
#include "ProofReport.h"

#include <QCoreApplication>

QStringList reportLayoutTexts()
{
    return {QCoreApplication::translate("ReportLayout", "Catalogue"), QCoreApplication::translate("ReportLayout", "Proof"), QCoreApplication::translate("ReportLayout", "Compare")};
}

QString reportLayoutText(ReportLayout layout)
{
    return reportLayoutTexts().value(int(layout));
}

QStringList reportLayoutNames()
{
    return {QStringLiteral("catalogue"), QStringLiteral("proof"), QStringLiteral("compare")};
}

std::optional<ReportLayout> reportLayoutFromName(const QString &name)
{
    const qsizetype index = reportLayoutNames().indexOf(name.trimmed().toLower());
    if (index < 0)
        return std::nullopt;
    return ReportLayout(index);
}

void printReportBody(TBaseReport &canvas, ReportWindow &window, ReportLayout layout)
{
    switch (layout) {
    case ReportLayout::Catalogue:
        printFontBlocks(canvas, window);
        return;
    case ReportLayout::Proof:
        printProofPages(canvas, window);
        return;
    case ReportLayout::Compare:
        printCompare(canvas, window);
        return;
    }
}
