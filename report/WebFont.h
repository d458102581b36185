#pragma once

#include <QByteArray>
#include <QPainterPath>
#include <QString>

#include <set>

class FontFace;

// A face made into a file every browser loads: the subset of the characters a page draws with
// it (their glyphs, and those its layout tables reach from them), compressed as WOFF2.
struct WebFont
{
    QByteArray data;       // empty when the face is not an OpenType face or cannot be subset
    QString suffix;        // file name suffix: "woff2", or "ttf" / "otf" when compression failed
    QString format;        // the CSS format() hint: "woff2", "truetype", "opentype"
    // For a named instance of a variable font that could not be fixed at its coordinates: the
    // font-variation-settings that choose it ("'wght' 700, 'wdth' 75"); empty otherwise.
    QString variation;
};

// OpenType faces (TrueType, CFF, and outline formats HarfBuzz subsets such as colour bitmaps)
// only; each face of a collection is made a font of its own, a named instance is fixed at its
// coordinates where the subsetter can.
// allFeatures: the subset keeps every layout feature (a proof's pages turn features on that the
// subsetter would otherwise leave out, such as smcp), not only those browsers apply by default.
WebFont makeWebFont(const FontFace &face, const std::set<char32_t> &characters, bool allFeatures = false);

// Whether a face reaches browsers only as drawn outlines (Type 1 and other non-OpenType outline
// formats, which browsers refuse).
bool drawnAsOutlines(const FontFace &face);

// An outline (any units) as SVG path data, coordinates multiplied by scale and rounded to
// 1/10 of a unit.
QByteArray svgPathData(const QPainterPath &outline, double scale);
