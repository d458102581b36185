#pragma once

#include "FontSource.h"
#include "SampleSettings.h"

#include <QString>
#include <QStringList>

// What the report's page frame and body read from the main window, at the moment of use.
class ReportWindow
{
public:
    virtual ~ReportWindow() = default;

    // The mode, printer, size (not clamped), styles, text and missing-glyph choice, read now.
    virtual SampleSettings sampleSettings() const = 0;
    virtual QStringList fontNames() const = 0;       // the mode's list as it stands now
    // The fonts the blocks are made from (probe, coverage, style faces).
    virtual FontSource &fontSource() = 0;
    // The facets the list was chosen by (SampleSettings::where), once read; the families view
    // shows the faces they keep. None: every face.
    virtual const FacetTable *facetTable() const { return nullptr; }
};
