#include "SampleSheet.h"

#include "FontChoice.h"
#include "FontFilter.h"
#include "FontNameList.h"
#include "FontBlock.h"
#include "FontSheetView.h"

#include <numeric>

void buildFontSheet(FontSheetView &sheet, const FontNameList &list, FontSource &fonts, SheetHost &host)
{
    host.setBusyCursor(true);
    int n = 0;
    int shown = 0;
    int hidden = 0;
    int drawing = -1;   // fonts of the whole list that draw the text, with "hide"; -1: not known
    bool narrowed = false;
    bool suspended = false;
    QString emptyText;
    // The closing steps run whatever happened; a failure then passes on.
    auto finish = [&] {
        host.setCountText(drawing >= 0 ? drawingFontCountText(shown - hidden, drawing, n)
                                       : fontCountText(shown - hidden, n, narrowed || hidden > 0));
        sheet.setEmptyText(emptyText);
        host.setProgressPosition(0);
        if (suspended)
            sheet.resumeRepaint();
        sheet.caretToStart();
        sheet.scrollToCaret();
        host.setBusyCursor(false);
    };
    try {
        host.repaintPending();
        sheet.suspendRepaint();
        suspended = true;
        sheet.clear();
        n = list.count();   // read once, with the positions the find text matches
        const SampleSettings first = host.sampleSettings();
        const FontFilter filter(first.filter);
        narrowed = filter.isActive();
        QList<int> positions;
        if (narrowed && !first.families) {
            positions = matchingPositions(list.foldedNames(), filter);
        } else {
            positions.resize(n);
            std::iota(positions.begin(), positions.end(), 0);
        }
        if (first.markedOnly) {
            // Before the facets, which cost more per font.
            positions = namePositions(list.names(), positions, first.marked);
            narrowed = true;
        }
        if (first.families) {
            // A family stays when the find words or the facets keep one of its faces.
            narrowed = narrowed || !first.where.isEmpty();
            if (narrowed)
                positions = familyPositions(list.names(), positions, first, fonts, host.facetTable());
        } else if (!first.where.isEmpty()) {
            narrowed = true;
            positions = host.chosenPositions(list.names(), positions);
        }
        shown = int(positions.size());
        host.setProgressMaximum(shown);
        host.setProgressPosition(0);
        host.setCountText(fontCountText(0, n, narrowed));
        sheet.caretToEnd();
        for (const int i : positions) {
            if (host.buildSuperseded())
                break;
            host.stepProgress();
            SampleSettings settings = host.sampleSettings();
            settings.detailsLines = false;   // the sheet tells a font's details in its tooltip
            if (const std::optional<FontBlock> block = fontBlock(list.at(i), settings, fonts, host.facetTable()))
                sheet.addBlock(*block, settings);
            else
                ++hidden;
            host.repaintPending();
            host.processEvents();
        }
        SampleSettings settings = host.sampleSettings();
        settings.detailsLines = false;
        if (!host.buildSuperseded()) {
            if (settings.missing == MissingGlyphs::Hide) {
                // How many of the whole list draw the text: those the find text leaves out too.
                drawing = shown - hidden;
                if (narrowed) {
                    int next = 0;
                    for (int i = 0; i < n && drawing >= 0; ++i) {
                        if (next < positions.size() && positions.at(next) == i) {
                            ++next;
                            continue;
                        }
                        if (fontBlock(list.at(i), settings, fonts, host.facetTable()))
                            ++drawing;
                        if (i % 64 == 63) {
                            host.processEvents();
                            if (host.buildSuperseded())
                                drawing = -1;
                        }
                    }
                }
            }
            if (narrowed && shown == 0)
                emptyText = noFontMatchesText(settings.filter);
            else if (shown > 0 && hidden == shown)
                emptyText = narrowed ? QStringLiteral("No font that matches \"%1\" can draw the whole sample text.")
                                           .arg(settings.filter.simplified())
                                     : QStringLiteral("No font can draw the whole sample text.");
        }
    } catch (...) {
        finish();
        throw;
    }
    finish();
}
