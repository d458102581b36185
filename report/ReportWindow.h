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
    virtual ProbeResult probe(const QString &name) = 0;
    // The face's characters, for the sample lines; a window that cannot tell shows the text.
    virtual FaceCoverage coverage(const QString &name)
    {
        Q_UNUSED(name);
        return {};
    }
};
