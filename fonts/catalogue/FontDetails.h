#pragma once

#include "FontFacets.h"
#include "FontSource.h"

#include <QList>
#include <QString>
#include <QStringList>

// A variation axis of a variable face.
struct AxisDetails
{
    QString tag;
    QString name;
    double minimum = 0;
    double defaultValue = 0;
    double maximum = 0;
};

// What a person asks of one font: where it is, what it is and who made it, what it covers.
struct FontDetails
{
    QString name;          // the name asked for
    QString family;
    QString style;
    QString file;
    int index = 0;         // as fontconfig gives it
    QStringList formats;   // formatName() of each FontFormat bit
    QStringList kinds;     // kindName() of each FontKind bit; "Unclassified" for none
    QString version;
    QString foundry;
    QString designer;
    QString licence;       // a summary: the licence text's first sentence, at most 200 characters
    QString licenceUrl;
    int glyphCount = 0;
    QStringList languages; // fontconfig's tags
    QStringList scripts;   // ISO 15924 codes
    QStringList features;  // OpenType feature tags
    QList<AxisDetails> axes;
    QStringList namedInstances;
};

// Reads the name table, glyph count and axes of the face (HarfBuzz; FreeType for the glyph
// count, version and notice of a Type 1 face), with the facets already known. An unreadable
// face gives what the facets say and empty texts.
FontDetails readFontDetails(const QString &name, const FaceFacets &face, const FacetTable &table);

// The details of the face stored at a location: with its facets where table knows the face,
// else from the face's own tables alone (no formats, kinds or languages then).
FontDetails readFontDetails(const QString &name, const FaceLocation &location, const FacetTable *table);

// One short line of details, for a report under each font's header: the file's name, the
// formats, the version and the licence summary, those known, joined by " · ".
QString fontDetailsLine(const FontDetails &details);

// The details as short lines for a tooltip or panel: the face's family and style, then file,
// format and kind, version, designer or foundry, licence, and what it covers (glyphs,
// languages, scripts, features, axes); lines without a value left out.
QStringList fontDetailsSummary(const FontDetails &details);

// The licence text cut to its first sentence, at most limit characters (an ellipsis ends a cut).
QString licenceSummary(const QString &text, int limit = 200);
