#pragma once

#include "FontSource.h"
#include "SheetDocument.h"

#include <QRgb>
#include <QString>

class FontNameList;
class FontSheetView;

// What a sheet build reads from and does to the main window besides the sheet: the settings,
// read at the moment of use as one value and never kept, and the screen's progress, count,
// repaints, events and cursor. The fonts' blocks come from the font source (FontBlock.h).
class SheetHost
{
public:
    virtual ~SheetHost() = default;

    virtual SampleSettings sampleSettings() const = 0;
    // True when the sheet being built is no longer wanted (the find text changed): the build
    // stops after the current font and runs its closing steps.
    virtual bool buildSuperseded() { return false; }
    // Of the positions of names the find text keeps, those the facets chosen keep too.
    virtual QList<int> chosenPositions(const QStringList &names, const QList<int> &positions)
    {
        Q_UNUSED(names);
        return positions;
    }
    // The facets SampleSettings::where is tested on, once read (the families view keeps the
    // faces they choose); none: every face.
    virtual const FacetTable *facetTable() { return nullptr; }

    virtual void setProgressMaximum(int maximum) = 0;
    virtual void setProgressPosition(int position) = 0;
    virtual void stepProgress() = 0;                      // and repaint it at once
    virtual void setCountText(const QString &text) = 0;
    virtual void repaintPending() = 0;                    // the main window's pending areas
    virtual void processEvents() = 0;
    virtual void setBusyCursor(bool busy) = 0;
};

// Empties the sheet and fills it with one block per font of list that the find text
// (SampleSettings::filter) matches and the facets chosen keep (SheetHost::chosenPositions); in
// the families view, one per family of list with a face they keep (familyPositions),
// leaving out the fonts the "hide" choice drops ("N of M Fonts" while either narrows the list).
// Each block is made by fontBlock() when the build reaches it, with the settings read then, so a
// setting changed while the build lets events run applies to the fonts still to come. Count
// text, progress bar, caret and cursor end in their final states also when a step throws (the
// failure passes on).
void buildFontSheet(FontSheetView &sheet, const FontNameList &list, FontSource &fonts, SheetHost &host);
