#pragma once

#include "TextShaper.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QPointF>
#include <QString>

#include <memory>

class QPainter;

// Sample text drawn straight from face files: shaped by the shared text shaper, each glyph
// rendered once by FreeType at its pixel size (synthetic bold and slant applied to the outline,
// by the amounts every output uses) and kept as a coloured image. Qt's font engines are never
// involved: creating one matches the face against every installed font, which at 10,000 fonts
// costs more than drawing a whole screenful.
class SheetGlyphs
{
public:
    SheetGlyphs();
    ~SheetGlyphs();
    SheetGlyphs(const SheetGlyphs &) = delete;
    SheetGlyphs &operator=(const SheetGlyphs &) = delete;

    struct Run
    {
        QString file;
        int index = 0;
        int pixelSize = 0;
        bool bold = false;     // synthetic
        bool italic = false;   // synthetic
        bool leftToRightLine = false;   // SheetAttributes::leftToRightLine
    };

    // False when the face cannot be read (removed, damaged): the caller draws with Qt.
    bool canDraw(const Run &run);
    double advance(const Run &run, const QString &text);
    // Draws text with its pen start on the baseline at origin; gives its advance.
    double draw(QPainter &painter, QPointF origin, const Run &run, const QString &text, const QColor &colour);
    // The advance of each leading part of text, column by column (0 .. text.size()).
    QList<double> columnOffsets(const Run &run, const QString &text);

    struct GlyphKey
    {
        int face = 0;
        int pixelSize = 0;   // device pixels
        quint32 glyph = 0;
        quint8 flags = 0;    // 1 bold, 2 italic
        QRgb colour = 0;
        bool operator==(const GlyphKey &) const = default;
    };

private:
    struct Glyph
    {
        QImage image;
        QPoint offset;   // of the image's top left from the pen on the baseline
    };
    using ShapedKey = std::pair<int, QString>;
    int faceId(const Run &run);
    const ShapedLine *shaped(const Run &run, const QString &text, std::shared_ptr<FontFace> &face);
    // Rendered at `pixels` device pixels to the em (the run's size times the screen's scale).
    const Glyph &glyph(FontFace &face, const Run &run, quint32 id, QRgb colour, int pixels);

    FaceLibrary m_faces{64, FaceLibrary::Files::Mapped};   // many kept open: only the pages read
    QHash<QString, int> m_faceIds;          // "index:file" -> a small number for the keys
    QHash<ShapedKey, ShapedLine> m_shaped;  // face + text -> shaped line, bounded
    QHash<GlyphKey, Glyph> m_glyphs;        // face, size, style, glyph, colour -> image, bounded
};

size_t qHash(const SheetGlyphs::GlyphKey &key, size_t seed = 0) noexcept;
