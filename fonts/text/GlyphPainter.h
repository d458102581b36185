#pragma once

#include "TextShaper.h"

#include <QColor>
#include <QPointF>

class QPainter;

// Draws a shaped line with a QPainter from the face's own outlines: the same face file, the same
// glyphs and positions as the PDF, and synthetic bold and slant by the same amounts
// (SyntheticStyle.h). No font is looked up by family name in Qt's database. A colour face's
// glyphs are drawn as FreeType pictures them in colour (FontFace::colourGlyph), as in the PDF.
// origin: the pen position where the line starts, on its baseline, in the painter's units;
// pixelSize: the em in those units. points: the text's size, which chooses the strike a face of
// bitmaps only is drawn from (nearestStrike), as on every output; 0: the strike nearest above the
// device's pixels.
void drawShapedLine(QPainter &painter, const FontFace &face, const ShapedLine &line, QPointF origin,
                    double pixelSize, const QColor &colour, bool syntheticBold = false,
                    bool syntheticItalic = false, double points = 0);
