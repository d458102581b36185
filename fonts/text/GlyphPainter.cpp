#include "GlyphPainter.h"

#include "SyntheticStyle.h"

#include <QPainter>
#include <QPen>

#include <cmath>

void drawShapedLine(QPainter &painter, const FontFace &face, const ShapedLine &line, QPointF origin,
                    double pixelSize, const QColor &colour, bool syntheticBold, bool syntheticItalic, double points)
{
    if (line.glyphs.isEmpty() || !(pixelSize > 0))
        return;
    // The whole line as one path in ems, then placed, scaled and (for a synthetic italic)
    // sheared about the baseline in one transform. Colour glyphs are drawn as their pictures,
    // upright and unemboldened as the PDF draws them, the device's pixels to the em asked for.
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    double pen = 0;
    const int devicePixels = !face.hasColour()                    ? 0
        : face.isBitmapOnly() && points > 0 ? nearestStrike(face.strikes(), points)
                                            : std::max(1, int(std::lround(pixelSize * std::abs(painter.deviceTransform().m22()))));
    for (const ShapedGlyph &glyph : line.glyphs) {
        const FontFace::ColourGlyph picture = face.hasColour() ? face.colourGlyph(glyph.glyph, devicePixels)
                                                               : FontFace::ColourGlyph();
        if (!picture.image.isNull()) {
            const QRectF box = picture.box.translated(pen + glyph.xOffset, -glyph.yOffset);
            painter.save();
            painter.setRenderHint(QPainter::SmoothPixmapTransform);
            painter.drawImage(QRectF(origin.x() + box.x() * pixelSize, origin.y() + box.y() * pixelSize,
                                     box.width() * pixelSize, box.height() * pixelSize),
                              picture.mask ? picture.tinted(colour) : picture.image);
            painter.restore();
        } else if (const QPainterPath &outline = face.outline(glyph.glyph); !outline.isEmpty()) {
            path.addPath(outline.translated(pen + glyph.xOffset, -glyph.yOffset));
        }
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
