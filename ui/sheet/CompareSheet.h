#pragma once

#include <QStringList>

class FacetTable;
class FontSheetView;
class FontSource;
class SheetHost;
struct SampleSettings;

// The compare view of the sheet, as the Compare layout prints it: for each of the compare sizes
// (SampleSettings::compareSizes) a block headed by the size, holding one line per font of names,
// in that order: the font's name in the frame face, then the sample text in the font. Fonts the
// "hide" choice leaves out have no line. Gives how many fonts have a line. The caller's build
// runs the closing steps (count, progress, caret); repainting is suspended meanwhile.
int buildCompareSheet(FontSheetView &sheet, const QStringList &names, FontSource &fonts, SampleSettings settings,
                      const FacetTable *facets, SheetHost &host);
