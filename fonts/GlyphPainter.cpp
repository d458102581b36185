#include "GlyphPainter.h"

#include "SyntheticStyle.h"

#include <QPainter>
#include <QPen>

void drawShapedLine(QPainter &painter, const FontFace &face, const ShapedLine &line, QPointF origin,
                    double pixelSize, const QColor &colour, bool syntheticBold, bool syntheticItalic)
{
    if (line.glyphs.isEmpty() || !(pixelSize > 0))
        return;
    // The whole line as one path in ems, then placed, scaled and (for a synthetic italic)
    // sheared about the baseline in one transform.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    double pen = 0;
    for (const ShapedGlyph &glyph : line.glyphs) {
        const QPainterPath &outline = face.outline(glyph.glyph);
        if (!outline.isEmpty())
            path.addPath(outline.translated(pen + glyph.xOffset, -glyph.yOffset));
        pen += glyph.xAdvance;
    }
    if (path.isEmpty())
        return;
    const double shear = syntheticItalic ? -kSyntheticSlant : 0.0;
    const QTransform place(pixelSize, 0, shear * pixelSize, pixelSize, origin.x(), origin.y());
    const QPainterPath placed = place.map(path);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(placed, colour);
    if (syntheticBold) {
        QPen stroke(colour, kSyntheticBoldStroke * pixelSize);
        stroke.setJoinStyle(Qt::MiterJoin);   // the PDF's default line join
        painter.strokePath(placed, stroke);
    }
    painter.restore();
}
