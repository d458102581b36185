#include "TextShaper.h"

#include <QFile>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_FONT_FORMATS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

#include <algorithm>
#include <map>

QStringList glyphTexts(const QString &text, const ShapedLine &line)
{
    QStringList texts;
    const qsizetype count = line.glyphs.size();
    texts.resize(count);
    // Distinct clusters in logical order; each one's text runs to the next.
    QList<int> starts;
    starts.reserve(count);
    for (const ShapedGlyph &glyph : line.glyphs)
        starts.append(glyph.cluster);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    QHash<int, int> given;   // cluster -> glyph index holding its text
    for (qsizetype k = 0; k < count; ++k) {
        // Logical order runs against the array in a right-to-left line.
        const qsizetype i = line.rightToLeft ? count - 1 - k : k;
        const int cluster = line.glyphs.at(i).cluster;
        if (given.contains(cluster))
            continue;
        given.insert(cluster, int(i));
        const auto next = std::upper_bound(starts.cbegin(), starts.cend(), cluster);
        const int end = next == starts.cend() ? int(text.size()) : *next;
        texts[i] = text.mid(cluster, std::max(0, end - cluster));
    }
    return texts;
}

FontFace::~FontFace()
{
    if (m_hbFont)
        hb_font_destroy(m_hbFont);
    if (m_hbFace)
        hb_face_destroy(m_hbFace);
    if (m_ftFace)
        FT_Done_Face(m_ftFace);
    // m_file unmaps the font file last, after everything reading it.
}

int FontFace::glyphCount() const { return int(m_ftFace->num_glyphs); }

QByteArray FontFace::postScriptName() const
{
    const char *name = FT_Get_Postscript_Name(m_ftFace);
    return name ? QByteArray(name) : QByteArray();
}

double FontFace::ascent() const { return double(m_ftFace->ascender) / m_unitsPerEm; }
double FontFace::descent() const { return -double(m_ftFace->descender) / m_unitsPerEm; }

double FontFace::capHeight() const
{
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(m_ftFace, FT_SFNT_OS2));
    if (os2 && os2->version != 0xFFFF && os2->version >= 2 && os2->sCapHeight > 0)
        return double(os2->sCapHeight) / m_unitsPerEm;
    return ascent() * 0.7;
}

bool FontFace::isFixedPitch() const { return FT_IS_FIXED_WIDTH(m_ftFace); }
bool FontFace::isItalic() const { return m_ftFace->style_flags & FT_STYLE_FLAG_ITALIC; }

bool FontFace::isSerif() const
{
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(m_ftFace, FT_SFNT_OS2));
    // PANOSE family "Latin text" with a serif style below "normal sans" (11).
    return os2 && os2->version != 0xFFFF && os2->panose[0] == 2 && os2->panose[1] >= 2 && os2->panose[1] <= 10;
}

ShapedLine FontFace::shape(const QString &text) const
{
    ShapedLine line;
    if (text.isEmpty())
        return line;
    hb_buffer_t *buffer = hb_buffer_create();
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t *>(text.utf16()), int(text.size()), 0,
                        int(text.size()));
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(m_hbFont, buffer, nullptr, 0);
    line.rightToLeft = hb_buffer_get_direction(buffer) == HB_DIRECTION_RTL;
    unsigned count = 0;
    const hb_glyph_info_t *infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    line.glyphs.reserve(count);
    for (unsigned i = 0; i < count; ++i) {
        ShapedGlyph glyph;
        glyph.glyph = infos[i].codepoint;
        glyph.cluster = int(infos[i].cluster);
        glyph.xAdvance = positions[i].x_advance * m_positionScale;
        glyph.xOffset = positions[i].x_offset * m_positionScale;
        glyph.yOffset = positions[i].y_offset * m_positionScale;
        line.width += glyph.xAdvance;
        line.glyphs.append(glyph);
    }
    hb_buffer_destroy(buffer);
    return line;
}

double FontFace::advance(quint32 glyph) const
{
    return hb_font_get_glyph_h_advance(m_hbFont, glyph) * m_positionScale;
}

namespace {

struct OutlineSink
{
    QPainterPath *path;
    double scale;
    QPointF at(const FT_Vector *v) const { return {v->x * scale, -v->y * scale}; }
};

int moveTo(const FT_Vector *to, void *user)
{
    auto *sink = static_cast<OutlineSink *>(user);
    sink->path->closeSubpath();
    sink->path->moveTo(sink->at(to));
    return 0;
}

int lineTo(const FT_Vector *to, void *user)
{
    auto *sink = static_cast<OutlineSink *>(user);
    sink->path->lineTo(sink->at(to));
    return 0;
}

int conicTo(const FT_Vector *control, const FT_Vector *to, void *user)
{
    auto *sink = static_cast<OutlineSink *>(user);
    sink->path->quadTo(sink->at(control), sink->at(to));
    return 0;
}

int cubicTo(const FT_Vector *c1, const FT_Vector *c2, const FT_Vector *to, void *user)
{
    auto *sink = static_cast<OutlineSink *>(user);
    sink->path->cubicTo(sink->at(c1), sink->at(c2), sink->at(to));
    return 0;
}

} // namespace

const QPainterPath &FontFace::outline(quint32 glyph) const
{
    auto it = m_outlines.constFind(glyph);
    if (it != m_outlines.constEnd())
        return *it;
    QPainterPath path;
    path.setFillRule(Qt::WindingFill);
    // Unscaled outlines carry a named instance's variation deltas too (FreeType applies them
    // whatever the scale), so an instance draws its own shapes.
    if (FT_Load_Glyph(m_ftFace, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0
        && m_ftFace->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        static const FT_Outline_Funcs funcs = {moveTo, lineTo, conicTo, cubicTo, 0, 0};
        OutlineSink sink{&path, 1.0 / m_unitsPerEm};
        FT_Outline_Decompose(&m_ftFace->glyph->outline, &funcs, &sink);
        path.closeSubpath();
    }
    return *m_outlines.insert(glyph, path);
}

QByteArray FontFace::glyphName(quint32 glyph) const
{
    if (!FT_HAS_GLYPH_NAMES(m_ftFace))
        return {};
    char name[128] = {};
    if (FT_Get_Glyph_Name(m_ftFace, glyph, name, sizeof name) != 0)
        return {};
    return QByteArray(name);
}

FaceLibrary::FaceLibrary(int keep) : m_keep(std::max(1, keep))
{
    if (FT_Init_FreeType(&m_library) != 0)
        m_library = nullptr;
}

FaceLibrary::~FaceLibrary()
{
    m_recent.clear();   // faces first: they belong to the library
    if (m_library)
        FT_Done_FreeType(m_library);
}

std::unique_ptr<FontFace> FaceLibrary::open(const QString &file, int index)
{
    if (!m_library || file.isEmpty())
        return nullptr;
    // One mapping of the file serves FreeType and HarfBuzz.
    auto mapped = std::make_unique<QFile>(file);
    if (!mapped->open(QIODevice::ReadOnly) || mapped->size() <= 0)
        return nullptr;
    const qint64 size = mapped->size();
    const uchar *bytes = mapped->map(0, size);
    if (!bytes)
        return nullptr;
    std::unique_ptr<FontFace> face(new FontFace);
    face->m_file = std::move(mapped);
    FT_Face ftFace = nullptr;
    if (FT_New_Memory_Face(m_library, bytes, FT_Long(size), index, &ftFace) != 0)
        return nullptr;
    face->m_path = file;
    face->m_index = index;
    face->m_ftFace = ftFace;
    if (!FT_IS_SCALABLE(ftFace) || ftFace->units_per_EM == 0)
        return nullptr;
    FT_Select_Charmap(ftFace, FT_ENCODING_UNICODE);
    face->m_unitsPerEm = ftFace->units_per_EM;
    if (FT_IS_SFNT(ftFace)) {
        FT_ULong length = 0;
        if (FT_Load_Sfnt_Table(ftFace, TTAG_glyf, 0, nullptr, &length) == 0)
            face->m_format = FontFace::Format::TrueType;
        else if (FT_Load_Sfnt_Table(ftFace, TTAG_CFF, 0, nullptr, &length) == 0)
            face->m_format = FontFace::Format::Cff;
        // OpenType faces are shaped and subset by HarfBuzz straight from the mapped file.
        hb_blob_t *blob = hb_blob_create(reinterpret_cast<const char *>(bytes), unsigned(size),
                                         HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        // The index's high bits choose a named instance of a variable font (as fontconfig lists
        // them): FreeType takes the whole index, HarfBuzz the face and then the instance.
        face->m_hbFace = hb_face_create(blob, unsigned(index) & 0xFFFFu);
        hb_blob_destroy(blob);
        face->m_hbFont = hb_font_create(face->m_hbFace);
        hb_font_set_scale(face->m_hbFont, face->m_unitsPerEm, face->m_unitsPerEm);
        if (face->namedInstance() >= 0)
            hb_font_set_var_named_instance(face->m_hbFont, unsigned(face->namedInstance()));
        face->m_positionScale = 1.0 / face->m_unitsPerEm;
    } else {
        if (qstrcmp(FT_Get_Font_Format(ftFace), "Type 1") == 0)
            face->m_format = FontFace::Format::Type1;
        // Other formats through FreeType, at one pixel per font unit, unhinted.
        FT_Set_Char_Size(ftFace, 0, FT_F26Dot6(face->m_unitsPerEm) * 64, 72, 72);
        face->m_hbFont = hb_ft_font_create_referenced(ftFace);
        hb_ft_font_set_load_flags(face->m_hbFont, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
        face->m_hbFace = hb_face_reference(hb_font_get_face(face->m_hbFont));
        face->m_positionScale = 1.0 / (64.0 * face->m_unitsPerEm);
    }
    return face;
}

std::shared_ptr<FontFace> FaceLibrary::face(const QString &file, int index)
{
    for (qsizetype i = 0; i < m_recent.size(); ++i) {
        if (m_recent.at(i)->index() == index && m_recent.at(i)->file() == file) {
            m_recent.move(i, 0);
            return m_recent.first();
        }
    }
    std::shared_ptr<FontFace> opened = open(file, index);
    if (!opened)
        return nullptr;
    m_recent.prepend(opened);
    while (m_recent.size() > m_keep)
        m_recent.removeLast();
    return opened;
}

void FaceLibrary::close(const QString &file, int index)
{
    m_recent.removeIf([&](const std::shared_ptr<FontFace> &face) {
        return face->index() == index && face->file() == file;
    });
}
