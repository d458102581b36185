#include "CompareSheet.h"

#include "FontBlock.h"
#include "FontSheetView.h"
#include "SampleSheet.h"

#include <QScopeGuard>

int buildCompareSheet(FontSheetView &sheet, const QStringList &names, FontSource &fonts, SampleSettings settings,
                      const FacetTable *facets, SheetHost &host)
{
    settings.detailsLines = false;
    settings.styleChoice = 1;   // one line per font: its regular face (a family: its first face)
    QList<BlockText> lines;
    sheet.suspendRepaint();
    const auto resume = qScopeGuard([&] { sheet.resumeRepaint(); });
    sheet.clear();
    sheet.setEmptyText(names.isEmpty() ? QStringLiteral("No font to compare") : QString());
    host.setProgressMaximum(int(names.size()));
    for (const QString &name : names) {
        host.stepProgress();
        const std::optional<FontBlock> block = fontBlock(name, settings, fonts, facets);
        if (!block || block->lines.isEmpty())
            continue;
        BlockText line = block->lines.first();
        // The font's name is the line's label, in the frame face; the sample follows it.
        line.text = faceLineText(name, line.sampleText());
        line.faceStyle = name;
        line.scriptLine = false;
        lines.append(line);
    }
    for (const int size : std::as_const(settings.compareSizes)) {
        FontBlock block;
        block.name = QStringLiteral("%1 pt").arg(size);
        block.header.text = QStringLiteral("-- %1 pt --").arg(size);
        block.header.face = frameFace();
        block.header.role = TextRole::Frame;
        block.lines = lines;
        SampleSettings at = settings;
        at.size = size;
        sheet.addBlock(block, at);
    }
    return int(lines.size());
}
