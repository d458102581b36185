#include "SheetGlyphs.h"

#include "SyntheticStyle.h"

#include <QPainter>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_SIZES_H

#include <cmath>

namespace {

// Bounds of the caches: a few screenfuls of faces and glyphs at any font count.
constexpr int MaxShapedLines = 4096;
constexpr int MaxGlyphs = 40000;

} // namespace

size_t qHash(const SheetGlyphs::GlyphKey &k, size_t seed) noexcept
{
    return qHashMulti(seed, k.face, k.pixelSize, k.glyph, k.flags, k.colour);
}

SheetGlyphs::SheetGlyphs() = default;
SheetGlyphs::~SheetGlyphs() = default;

// Numbers count up from 0 as faces are first met, and stay fixed so that the keys of both caches
// keep their meaning. The index stands before the first colon, so a colon inside the path cannot
// mix up two faces.
int SheetGlyphs::faceId(const Run &run)
{
    const QString key = QString::number(run.index) + QLatin1Char(':') + run.file;
    auto it = m_faceIds.constFind(key);
    if (it == m_faceIds.constEnd())
        it = m_faceIds.insert(key, int(m_faceIds.size()));
    return *it;
}

// The answer can change from one call to the next, which is why SheetFonts::drawable() asks again
// before each use.
bool SheetGlyphs::canDraw(const Run &run)
{
    return !run.file.isEmpty() && m_faces.face(run.file, run.index) != nullptr;
}

const ShapedLine *SheetGlyphs::shaped(const Run &run, const QString &text, std::shared_ptr<FontFace> &face)
{
    face = m_faces.face(run.file, run.index);
    if (!face)
        return nullptr;
    const ShapedKey key{faceId(run) * 2 + int(run.leftToRightLine), text};
    auto it = m_shaped.constFind(key);
    if (it == m_shaped.constEnd()) {
        if (m_shaped.size() >= MaxShapedLines)
            m_shaped.clear();
        it = m_shaped.insert(key, face->shape(text, run.leftToRightLine));
    }
    return &*it;
}

double SheetGlyphs::advance(const Run &run, const QString &text)
{
    std::shared_ptr<FontFace> face;
    const ShapedLine *line = shaped(run, text, face);
    // A width of 2.5 ems at 20 pixels gives 50; a face that cannot be opened gives 0.
    return line ? line->width * run.pixelSize : 0;
}

QList<double> SheetGlyphs::columnOffsets(const Run &run, const QString &text)
{
    // The pen position before each character: a cluster's advance goes to its first character.
    QList<double> offsets(text.size() + 1, 0.0);
    std::shared_ptr<FontFace> face;
    const ShapedLine *line = shaped(run, text, face);
    if (!line)
        return offsets;
    QList<double> advanceAt(text.size() + 1, 0.0);
    for (const ShapedGlyph &g : line->glyphs) {
        // For "fi" drawn as one glyph of 10 pixels at cluster 0, the offsets become 0, 10 and 10.
        // The extra last entry is the end of the text.
        if (g.cluster >= 0 && g.cluster < text.size())
            advanceAt[g.cluster] += g.xAdvance * run.pixelSize;
    }
    double x = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        offsets[i] = x;
        x += advanceAt[i];
    }
    offsets[text.size()] = x;
    return offsets;
}

const SheetGlyphs::Glyph &SheetGlyphs::glyph(FontFace &face, const Run &run, quint32 id, QRgb colour, int pixels)
{
    const GlyphKey key{faceId(run), pixels, id, quint8((run.bold ? 1 : 0) | (run.italic ? 2 : 0)), colour};
    auto it = m_glyphs.constFind(key);
    if (it != m_glyphs.constEnd())
        return *it;
    if (m_glyphs.size() >= MaxGlyphs)
        m_glyphs.clear();

    Glyph out;
    // A colour glyph as FreeType pictures it in colour, at the screen's pixels to the em: in its
    // own colours, upright and unemboldened, as on paper.
    if (face.hasColour()) {
        const FontFace::ColourGlyph colourGlyph = face.colourGlyph(id, pixels);
        if (!colourGlyph.image.isNull()) {
            const QSize size(std::max(1, int(std::lround(colourGlyph.box.width() * pixels))),
                             std::max(1, int(std::lround(colourGlyph.box.height() * pixels))));
            // A face of bitmaps only: its strike's pixels in the run's colour.
            const QImage picture = colourGlyph.mask ? colourGlyph.tinted(QColor::fromRgba(colour)) : colourGlyph.image;
            out.image = picture.size() == size ? picture
                                               : picture.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
            out.offset = QPoint(int(std::lround(colourGlyph.box.x() * pixels)),
                                int(std::lround(colourGlyph.box.y() * pixels)));
            return *m_glyphs.insert(key, out);
        }
    }
    FT_Face ft = face.ftFace();
    // A size of our own: the shaper may read the face at its own size.
    FT_Size previous = ft ? ft->size : nullptr;
    FT_Size size = nullptr;
    if (ft && FT_New_Size(ft, &size) == 0) {
        FT_Activate_Size(size);
        if (FT_Set_Pixel_Sizes(ft, 0, FT_UInt(pixels)) == 0) {
            FT_Matrix slant{0x10000, run.italic ? FT_Fixed(kSyntheticSlant * 0x10000) : 0, 0, 0x10000};
            FT_Set_Transform(ft, run.italic ? &slant : nullptr, nullptr);
            bool loaded = FT_Load_Glyph(ft, id, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT) == 0;
            if (!loaded && FT_HAS_FIXED_SIZES(ft) && ft->units_per_EM > 0) {
                // At a size one of its strikes has, FreeType keeps an sbix face to its pictures
                // and scales no outline: a glyph without a picture is scaled (and slanted) here
                // from its outline in font units.
                FT_Set_Transform(ft, nullptr, nullptr);
                loaded = FT_Load_Glyph(ft, id, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP) == 0
                    && ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE;
                if (loaded) {
                    const double scale = pixels * 64.0 / ft->units_per_EM * 0x10000;   // to 26.6 pixels
                    FT_Matrix matrix{FT_Fixed(std::lround(scale)),
                                     run.italic ? FT_Fixed(std::lround(kSyntheticSlant * scale)) : 0, 0,
                                     FT_Fixed(std::lround(scale))};
                    FT_Outline_Transform(&ft->glyph->outline, &matrix);
                }
            }
            if (loaded) {
                FT_GlyphSlot slot = ft->glyph;
                if (run.bold && slot->format == FT_GLYPH_FORMAT_OUTLINE)
                    FT_Outline_Embolden(&slot->outline, FT_Pos(std::lround(kSyntheticBoldStroke * pixels * 64)));
                if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) == 0 && slot->bitmap.width > 0
                    && slot->bitmap.rows > 0 && slot->bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                    const FT_Bitmap &bm = slot->bitmap;
                    QImage image(int(bm.width), int(bm.rows), QImage::Format_ARGB32_Premultiplied);
                    const int r = qRed(colour), g = qGreen(colour), b = qBlue(colour);
                    for (int y = 0; y < int(bm.rows); ++y) {
                        const uchar *src = bm.buffer + y * bm.pitch;
                        auto *dst = reinterpret_cast<QRgb *>(image.scanLine(y));
                        for (int x = 0; x < int(bm.width); ++x) {
                            const int a = src[x];
                            dst[x] = qRgba(r * a / 255, g * a / 255, b * a / 255, a);
                        }
                    }
                    out.image = image;
                    out.offset = QPoint(slot->bitmap_left, -slot->bitmap_top);
                }
            }
            FT_Set_Transform(ft, nullptr, nullptr);
        }
        FT_Activate_Size(previous);
        FT_Done_Size(size);
    }
    return *m_glyphs.insert(key, out);
}

double SheetGlyphs::draw(QPainter &painter, QPointF origin, const Run &run, const QString &text, const QColor &colour)
{
    std::shared_ptr<FontFace> face;
    const ShapedLine *line = shaped(run, text, face);
    if (!line)
        return 0;
    const QRgb rgb = colour.rgb();
    double x = origin.x();
    const double px = run.pixelSize;
    // Glyphs are rendered at the screen's own pixels (a scale of 1.5 or 2 draws them sharp,
    // not enlarged) and placed on whole device pixels.
    const double scale = painter.device() ? std::max(1.0, painter.device()->devicePixelRatioF()) : 1.0;
    const int pixels = std::max(1, int(std::lround(run.pixelSize * scale)));
    for (const ShapedGlyph &g : line->glyphs) {
        const Glyph &image = glyph(*face, run, g.glyph, rgb, pixels);
        if (!image.image.isNull()) {
            // At scale 1.5, a pen at 10.4 gives 15.6, rounded to device pixel 16; an image offset
            // of 1 makes 17, passed to the painter as 11.33.
            const double gx = std::round((x + g.xOffset * px) * scale) + image.offset.x();
            const double gy = std::round((origin.y() - g.yOffset * px) * scale) + image.offset.y();
            painter.drawImage(QRectF(gx / scale, gy / scale, image.image.width() / scale, image.image.height() / scale),
                              image.image);
        }
        // The pen itself is never rounded, so placement errors do not add up along the line and
        // the result agrees with advance().
        x += g.xAdvance * px;
    }
    return x - origin.x();
}
