#include "TextShaper.h"

#include "FaceProblem.h"
#include "FontFilePath.h"
#include "WebFontFile.h"

#include <QCoreApplication>
#include <QFile>
#include <QPainter>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H
#include FT_FONT_FORMATS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H
#include FT_CID_H
#include FT_SIZES_H

#include <hb-ft.h>
#include <hb-ot.h>
#include <hb.h>

#include <unicode/ubidi.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <cstdlib>
#include <map>
#include <mutex>
#include <vector>

QList<GlyphText> glyphTexts(const QString &text, const ShapedLine &line)
{
    const qsizetype count = line.glyphs.size();
    QList<GlyphText> texts(count);
    // Distinct clusters in logical order; each one's text runs to the next.
    std::vector<int> starts;
    starts.reserve(size_t(count));
    for (const ShapedGlyph &glyph : line.glyphs)
        starts.push_back(glyph.cluster);
    std::sort(starts.begin(), starts.end());
    starts.erase(std::unique(starts.begin(), starts.end()), starts.end());
    std::vector<bool> given(starts.size());   // the cluster's text has gone to a glyph
    for (qsizetype first = 0; first < count;) {
        // One run of one direction: logical order runs against the array in a right-to-left run.
        const bool rightToLeft = line.glyphs.at(first).rightToLeft;
        qsizetype end = first;
        while (end < count && line.glyphs.at(end).rightToLeft == rightToLeft)
            ++end;
        for (qsizetype k = 0; k < end - first; ++k) {
            const qsizetype i = rightToLeft ? end - 1 - k : first + k;
            const int cluster = line.glyphs.at(i).cluster;
            const auto at = std::lower_bound(starts.cbegin(), starts.cend(), cluster);
            const size_t n = size_t(at - starts.cbegin());
            if (given[n])
                continue;
            given[n] = true;
            const int next = n + 1 < starts.size() ? starts[n + 1] : int(text.size());
            texts[i] = {cluster, std::max(0, std::min(next, int(text.size())) - cluster)};
        }
        first = end;
    }
    return texts;
}

// Buffers for face files, given back when a face closes and taken again by the next face, so
// that a run through thousands of faces allocates a few buffers once. Faces may close on
// another thread than the one that opened them.
class FaceFileBuffers
{
public:
    // Files larger than this are mapped instead: a big collection is mostly never read.
    static constexpr qint64 kLargest = qint64(4) << 20;

    ~FaceFileBuffers()
    {
        for (const Buffer &buffer : m_free)
            std::free(buffer.bytes);
    }

    // A buffer of at least size bytes and its capacity; nullptr when memory runs out.
    std::pair<uchar *, size_t> take(size_t size)
    {
        {
            const std::lock_guard lock(m_mutex);
            // The smallest free buffer that holds the file.
            auto best = m_free.end();
            for (auto it = m_free.begin(); it != m_free.end(); ++it) {
                if (it->capacity >= size && (best == m_free.end() || it->capacity < best->capacity))
                    best = it;
            }
            if (best != m_free.end()) {
                const Buffer buffer = *best;
                m_free.erase(best);
                return {buffer.bytes, buffer.capacity};
            }
        }
        // Whole powers of two from 64 KiB, so that the next faces of like size fit it.
        const size_t capacity = std::bit_ceil(std::max<size_t>(size, 64 * 1024));
        auto *bytes = static_cast<uchar *>(std::malloc(capacity));
        return {bytes, bytes ? capacity : 0};
    }

    void give(uchar *bytes, size_t capacity)
    {
        const std::lock_guard lock(m_mutex);
        m_free.push_back({bytes, capacity});
        if (m_free.size() <= kKept)
            return;
        // Too many idle: the smallest goes, the large ones serve every size.
        const auto smallest = std::min_element(m_free.begin(), m_free.end(),
                                               [](const Buffer &a, const Buffer &b) { return a.capacity < b.capacity; });
        std::free(smallest->bytes);
        m_free.erase(smallest);
    }

private:
    static constexpr size_t kKept = 8;   // idle buffers kept
    struct Buffer
    {
        uchar *bytes;
        size_t capacity;
    };
    std::mutex m_mutex;
    std::vector<Buffer> m_free;
};

// FreeType's faces of one library are made and freed one at a time (its documented rule for a
// library shared by threads): a report's writer closes faces on its workers while it opens the
// next ones.
static std::mutex &freeTypeFaces()
{
    static std::mutex m;
    return m;
}

FontFace::~FontFace()
{
    if (m_hbFont)
        hb_font_destroy(m_hbFont);
    if (m_hbFace)
        hb_face_destroy(m_hbFace);
    if (m_ftFace) {
        const std::lock_guard lock(freeTypeFaces());
        FT_Done_Face(m_ftFace);
    }
    // The font file goes last, after everything reading it.
    if (m_bytes && m_capacity > 0)
        m_buffers->give(const_cast<uchar *>(m_bytes), m_capacity);
    else if (m_bytes && m_decoded.isNull())
        ::munmap(const_cast<uchar *>(m_bytes), size_t(m_size));
}

int FontFace::glyphCount() const { return m_glyphCount; }

QByteArray FontFace::postScriptName() const
{
    if (!m_postScriptName.isNull())
        return m_postScriptName;
    const FT_Face ft = ftFace();
    const char *name = ft ? FT_Get_Postscript_Name(ft) : nullptr;
    return name ? QByteArray(name) : QByteArray();
}

FT_FaceRec_ *FontFace::ftFace() const
{
    if (!m_ftFace && m_library) {
        // Opened at first use: shaping, subsetting and the facts of an OpenType face need none.
        FT_Face ft = nullptr;
        const std::lock_guard lock(freeTypeFaces());
        if (FT_New_Memory_Face(m_library, m_bytes, FT_Long(m_size), m_index, &ft) == 0) {
            FT_Select_Charmap(ft, FT_ENCODING_UNICODE);
            m_ftFace = ft;
        }
        m_library = nullptr;   // one try
    }
    return m_ftFace;
}

namespace {

quint16 u16(const char *p) { return quint16(uchar(p[0]) << 8 | uchar(p[1])); }
qint16 s16(const char *p) { return qint16(u16(p)); }
quint32 u32(const char *p) { return quint32(u16(p)) << 16 | u16(p + 2); }

// One table of a HarfBuzz face, held while it is read.
class Table
{
public:
    Table(hb_face_t *face, const char *tag)
        : m_blob(hb_face_reference_table(face, hb_tag_from_string(tag, 4)))
    {
        m_data = hb_blob_get_data(m_blob, &m_length);
    }
    ~Table() { hb_blob_destroy(m_blob); }
    Table(const Table &) = delete;
    Table &operator=(const Table &) = delete;
    // The table's bytes when it holds at least `length` of them, else nullptr.
    const char *data(unsigned length) const { return m_data && m_length >= length ? m_data : nullptr; }
    unsigned length() const { return m_length; }

private:
    hb_blob_t *m_blob;
    const char *m_data = nullptr;
    unsigned m_length = 0;
};

// Whether a CFF table's first font is CID-keyed: its Top DICT starts with the ROS operator.
bool cffIsCidKeyed(const char *cff, unsigned length)
{
    if (!cff || length < 4)
        return false;
    // An INDEX: where its data starts (offsets count from the byte before it) and its offsets.
    const auto index = [&](unsigned at, quint32 *first, quint32 *second, unsigned *end) {
        if (at + 2 > length)
            return false;
        const unsigned count = u16(cff + at);
        if (count == 0) {
            *first = *second = 0;
            *end = at + 2;
            return true;
        }
        if (at + 3 > length)
            return false;
        const unsigned size = uchar(cff[at + 2]);
        const unsigned offsets = at + 3, data = offsets + (count + 1) * size - 1;
        if (size < 1 || size > 4 || data + 1 > length)
            return false;
        const auto offset = [&](unsigned i) {
            quint32 value = 0;
            for (unsigned b = 0; b < size; ++b)
                value = value << 8 | uchar(cff[offsets + i * size + b]);
            return value;
        };
        *first = data + offset(0);
        *second = data + offset(1);
        *end = data + offset(count);
        return *end <= length && *first <= *second && *second <= length;
    };
    quint32 first = 0, second = 0;
    unsigned end = 0;
    if (!index(uchar(cff[2]), &first, &second, &end) || !index(end, &first, &second, &end))
        return false;
    for (quint32 at = first; at < second;) {   // the first Top DICT, up to its first operator
        const uchar b = uchar(cff[at]);
        if (b == 12)
            return at + 1 < second && uchar(cff[at + 1]) == 30;
        if (b <= 21)
            return false;
        if (b == 28)
            at += 3;
        else if (b == 29)
            at += 5;
        else if (b == 30) {
            for (++at; at < second && (uchar(cff[at]) & 0x0f) != 0x0f && (uchar(cff[at]) >> 4) != 0x0f; ++at) {
            }
            ++at;
        } else if (b >= 247 && b <= 254)
            at += 2;
        else
            at += 1;
    }
    return false;
}

} // namespace

// The facts FreeType gives of a face, read from the tables as it reads them (OS/2's typographic
// ascender and descender where it says to use them, else hhea's, else OS/2's typographic ones,
// else its Windows ones; italic from OS/2's selection flags, else head's style), so no FreeType
// face need be opened for them.
bool FontFace::readSfntFacts()
{
    const Table head(m_hbFace, "head"), hhea(m_hbFace, "hhea"), os2(m_hbFace, "OS/2"), post(m_hbFace, "post");
    const char *h = head.data(54);
    if (!h)
        return false;
    m_unitsPerEm = u16(h + 18);
    if (m_unitsPerEm < 16 || m_unitsPerEm > 16384)
        return false;
    m_bbox = {s16(h + 36), s16(h + 38), s16(h + 40), s16(h + 42)};
    const char *o = os2.data(68);
    if (o && os2.data(78) && (u16(o + 62) & 128)) {   // USE_TYPO_METRICS
        m_ascender = s16(o + 68);
        m_descender = s16(o + 70);
    } else if (const char *hh = hhea.data(36)) {
        m_ascender = s16(hh + 4);
        m_descender = s16(hh + 6);
    }
    if (m_ascender == 0 && m_descender == 0 && o && os2.data(78)) {
        m_ascender = s16(o + 68);
        m_descender = s16(o + 70);
        if (m_ascender == 0 && m_descender == 0) {
            m_ascender = s16(o + 74);
            m_descender = -s16(o + 76);
        }
    }
    m_capHeightUnits = 0;
    if (o && u16(o) >= 2 && os2.data(96))
        m_capHeightUnits = s16(o + 88);
    m_serif = o && uchar(o[32]) == 2 && uchar(o[33]) >= 2 && uchar(o[33]) <= 10;
    m_italic = o ? (u16(o + 62) & (512 | 1)) != 0 : (u16(h + 44) & 2) != 0;
    if (const char *p = post.data(16)) {
        m_italicAngle = qint32(u32(p + 4)) / 65536.0;
        m_fixedPitch = u32(p + 12) != 0;
    }
    m_glyphCount = int(hb_face_get_glyph_count(m_hbFace));
    if (m_glyphCount <= 0)
        return false;
    unsigned length = 64;
    char name[64];
    if (hb_ot_name_get_utf8(m_hbFace, HB_OT_NAME_ID_POSTSCRIPT_NAME, HB_LANGUAGE_INVALID, &length, name) > 0)
        m_postScriptName = QByteArray(name);
    if (m_format == Format::Cff) {
        const Table cff(m_hbFace, "CFF ");
        m_cidKeyed = cffIsCidKeyed(cff.data(4), cff.length());
    }
    return true;
}

void FontFace::readFreeTypeFacts()
{
    const FT_Face ft = m_ftFace;
    m_ascender = ft->ascender;
    m_descender = ft->descender;
    m_bbox = {int(ft->bbox.xMin), int(ft->bbox.yMin), int(ft->bbox.xMax), int(ft->bbox.yMax)};
    const auto *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    m_capHeightUnits = os2 && os2->version != 0xFFFF && os2->version >= 2 ? os2->sCapHeight : 0;
    // PANOSE family "Latin text" with a serif style below "normal sans" (11).
    m_serif = os2 && os2->version != 0xFFFF && os2->panose[0] == 2 && os2->panose[1] >= 2 && os2->panose[1] <= 10;
    m_italic = ft->style_flags & FT_STYLE_FLAG_ITALIC;
    m_fixedPitch = FT_IS_FIXED_WIDTH(ft);
    const auto *post = static_cast<const TT_Postscript *>(FT_Get_Sfnt_Table(ft, FT_SFNT_POST));
    m_italicAngle = post ? post->italicAngle / 65536.0 : 0.0;
    m_glyphCount = int(ft->num_glyphs);
    FT_Bool cidKeyed = 0;
    m_cidKeyed = m_format == Format::Cff && FT_Get_CID_Is_Internally_CID_Keyed(ft, &cidKeyed) == 0 && cidKeyed;
}

double FontFace::ascent() const { return double(m_ascender) / m_unitsPerEm; }
double FontFace::descent() const { return -double(m_descender) / m_unitsPerEm; }

double FontFace::capHeight() const
{
    if (m_capHeightUnits > 0)
        return double(m_capHeightUnits) / m_unitsPerEm;
    return ascent() * 0.7;
}

namespace {

// Shapes text[start, start + length) in one direction and appends its glyphs to the line.
// A glyph id at or past the face's glyph count (a damaged character map) is drawn as glyph 0 with
// glyph 0's advance; its cluster, and so its characters, stay. Everything that sizes a table by
// glyph id (a PDF's CIDToGIDMap, a subset's glyph set) can then trust the ids of a line.
void shapeRun(hb_font_t *font, double scale, unsigned glyphCount, const QString &text, int start, int length,
              hb_direction_t direction, ShapedLine &line, const std::vector<hb_feature_t> &features = {})
{
    hb_buffer_t *buffer = hb_buffer_create();
    // The whole text goes in as context, so letters join across the run's ends.
    hb_buffer_add_utf16(buffer, reinterpret_cast<const uint16_t *>(text.utf16()), int(text.size()), unsigned(start),
                        length);
    hb_buffer_set_direction(buffer, direction);   // HB_DIRECTION_INVALID: guessed with the script
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, features.empty() ? nullptr : features.data(), unsigned(features.size()));
    const bool rightToLeft = hb_buffer_get_direction(buffer) == HB_DIRECTION_RTL;
    unsigned count = 0;
    const hb_glyph_info_t *infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t *positions = hb_buffer_get_glyph_positions(buffer, nullptr);
    for (unsigned i = 0; i < count; ++i) {
        ShapedGlyph glyph;
        glyph.glyph = infos[i].codepoint;
        glyph.cluster = int(infos[i].cluster);
        if (glyph.glyph >= glyphCount) {
            glyph.glyph = 0;
            glyph.xAdvance = hb_font_get_glyph_h_advance(font, 0) * scale;
        } else {
            glyph.xAdvance = positions[i].x_advance * scale;
            glyph.xOffset = positions[i].x_offset * scale;
            glyph.yOffset = positions[i].y_offset * scale;
        }
        glyph.rightToLeft = rightToLeft;
        line.width += glyph.xAdvance;
        line.glyphs.append(glyph);
    }
    hb_buffer_destroy(buffer);
}

} // namespace

ShapedLine FontFace::shape(const QString &text, bool leftToRightLine) const
{
    return shape(text, leftToRightLine, QByteArray());
}

ShapedLine FontFace::shape(const QString &text, bool leftToRightLine, const QByteArray &featureList,
                           const QByteArray &variationList) const
{
    std::vector<hb_feature_t> features;
    for (const QByteArray &spelled : featureList.split(',')) {
        hb_feature_t feature;
        if (!spelled.trimmed().isEmpty() && hb_feature_from_string(spelled.trimmed().constData(), -1, &feature))
            features.push_back(feature);
    }
    // Other coordinates: a font of its own over the face's, given back once the line is shaped.
    hb_font_t *font = m_hbFont;
    if (!variationList.isEmpty()) {
        std::vector<hb_variation_t> variations;
        for (const QByteArray &spelled : variationList.split(',')) {
            hb_variation_t variation;
            if (hb_variation_from_string(spelled.trimmed().constData(), -1, &variation))
                variations.push_back(variation);
        }
        // A font of the face's own (not a sub-font, whose advances would be its parent's), at
        // the same scale, for HarfBuzz's OpenType functions to read the varied metrics.
        if (!variations.empty() && m_hbFace) {
            font = hb_font_create(m_hbFace);
            int xScale = 0, yScale = 0;
            hb_font_get_scale(m_hbFont, &xScale, &yScale);
            hb_font_set_scale(font, xScale, yScale);
            hb_font_set_variations(font, variations.data(), unsigned(variations.size()));
        }
    }
    struct FontBack
    {
        hb_font_t *font, *own;
        ~FontBack() { if (font != own) hb_font_destroy(font); }
    } back{font, m_hbFont};
    ShapedLine line;
    if (text.isEmpty())
        return line;
    // Room for a glyph a character, once: growing it run by run to each run's exact end would
    // copy the list for every run, quadratic in a line of many runs.
    line.glyphs.reserve(text.size());
    // A line that may hold right-to-left characters (none lie below U+0590) and holds both
    // directions is shaped run by run, each in its own direction, the runs placed in visual order
    // (ICU's bidirectional algorithm); HarfBuzz shapes one direction at a time.
    const bool mayMix = std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x0590; });
    if (mayMix) {
        UErrorCode status = U_ZERO_ERROR;
        UBiDi *bidi = ubidi_openSized(int32_t(text.size()), 0, &status);
        ubidi_setPara(bidi, reinterpret_cast<const UChar *>(text.utf16()), int32_t(text.size()),
                      leftToRightLine ? UBIDI_LTR : UBIDI_DEFAULT_LTR, nullptr, &status);
        if (U_SUCCESS(status) && ubidi_getDirection(bidi) == UBIDI_MIXED) {
            line.rightToLeft = ubidi_getParaLevel(bidi) & 1;
            line.mixedDirections = true;
            const int32_t runs = ubidi_countRuns(bidi, &status);
            for (int32_t i = 0; i < runs && U_SUCCESS(status); ++i) {
                int32_t start = 0, length = 0;
                const UBiDiDirection direction = ubidi_getVisualRun(bidi, i, &start, &length);
                shapeRun(font, m_positionScale, unsigned(std::max(m_glyphCount, 1)), text, start, length,
                         direction == UBIDI_RTL ? HB_DIRECTION_RTL : HB_DIRECTION_LTR, line, features);
            }
            ubidi_close(bidi);
            return line;
        }
        ubidi_close(bidi);
    }
    shapeRun(font, m_positionScale, unsigned(std::max(m_glyphCount, 1)), text, 0, int(text.size()), HB_DIRECTION_INVALID, line, features);
    line.rightToLeft = !leftToRightLine && !line.glyphs.isEmpty() && line.glyphs.first().rightToLeft;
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
    const FT_Face ft = ftFace();
    if (ft && FT_Load_Glyph(ft, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0
        && ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
        static const FT_Outline_Funcs funcs = {moveTo, lineTo, conicTo, cubicTo, 0, 0};
        OutlineSink sink{&path, 1.0 / m_unitsPerEm};
        FT_Outline_Decompose(&ft->glyph->outline, &funcs, &sink);
        path.closeSubpath();
    }
    return *m_outlines.insert(glyph, path);
}

bool FontFace::hasInk(quint32 glyph) const
{
    hb_glyph_extents_t extents = {};
    return m_hbFont && hb_font_get_glyph_extents(m_hbFont, glyph, &extents) && extents.width != 0 && extents.height != 0;
}

QByteArray FontFace::glyphName(quint32 glyph) const
{
    const FT_Face ft = ftFace();
    if (!ft || !FT_HAS_GLYPH_NAMES(ft))
        return {};
    char name[128] = {};
    if (FT_Get_Glyph_Name(ft, glyph, name, sizeof name) != 0)
        return {};
    return QByteArray(name);
}

FontFace::ColourGlyph FontFace::colourGlyph(quint32 glyph, int pixels) const
{
    if (!m_colour)
        return {};
    const quint64 key = quint64(glyph) << 32 | quint32(std::max(0, pixels));
    if (const auto known = m_colourGlyphs.constFind(key); known != m_colourGlyphs.constEnd())
        return *known;
    if (m_colourGlyphs.size() >= 128)   // a few lines' pictures: each is large
        m_colourGlyphs.clear();
    ColourGlyph out;
    const FT_Face ft = ftFace();
    FT_Size size = nullptr;
    if (!ft || FT_New_Size(ft, &size) != 0)
        return *m_colourGlyphs.insert(key, out);
    // A size of our own: the face's own serves its outlines and shaping.
    const FT_Size previous = ft->size;
    FT_Activate_Size(size);
    double ppem = 0;
    bool loaded = false;
    if (ft->num_fixed_sizes > 0) {
        // The strike nearest above the size asked for, else the largest.
        int best = -1;
        for (int i = 0; i < ft->num_fixed_sizes; ++i) {
            const FT_Pos y = ft->available_sizes[i].y_ppem;
            const FT_Pos bestY = best < 0 ? 0 : ft->available_sizes[best].y_ppem;
            const bool fits = pixels > 0 && y >= FT_Pos(pixels) * 64;
            const bool bestFits = best >= 0 && pixels > 0 && bestY >= FT_Pos(pixels) * 64;
            if (best < 0 || (fits && (!bestFits || y < bestY)) || (!fits && !bestFits && y > bestY))
                best = i;
        }
        if (FT_Select_Size(ft, best) == 0) {
            ppem = ft->available_sizes[best].y_ppem / 64.0;
            loaded = FT_Load_Glyph(ft, glyph, FT_LOAD_COLOR) == 0;
        }
    }
    const auto drawable = [this](unsigned char mode) {
        return mode == FT_PIXEL_MODE_BGRA || (m_bitmapOnly && (mode == FT_PIXEL_MODE_MONO || mode == FT_PIXEL_MODE_GRAY));
    };
    const bool bitmap = loaded && ft->glyph->format == FT_GLYPH_FORMAT_BITMAP && drawable(ft->glyph->bitmap.pixel_mode);
    if (!bitmap && FT_IS_SCALABLE(ft)) {
        // Colour layers, drawn into one picture by FreeType.
        const int drawn = pixels > 0 ? pixels : 160;
        ppem = drawn;
        // A picture is rendered only for a glyph of at most four ems a side: a damaged face's
        // outline may claim thousands of ems, a picture of gigabytes.
        const auto fits = [&] {
            FT_BBox box;
            FT_Outline_Get_CBox(&ft->glyph->outline, &box);
            const FT_Pos most = FT_Pos(4) * drawn * 64;
            return box.xMax - box.xMin <= most && box.yMax - box.yMin <= most;
        };
        loaded = FT_Set_Pixel_Sizes(ft, 0, FT_UInt(drawn)) == 0
            && FT_Load_Glyph(ft, glyph, FT_LOAD_COLOR | FT_LOAD_NO_HINTING) == 0
            && (ft->glyph->format == FT_GLYPH_FORMAT_BITMAP
                || (ft->glyph->format == FT_GLYPH_FORMAT_OUTLINE && fits()
                    && FT_Render_Glyph(ft->glyph, FT_RENDER_MODE_NORMAL) == 0));
    }
    const FT_Bitmap &bm = ft->glyph->bitmap;
    if (loaded && ppem > 0 && ft->glyph->format == FT_GLYPH_FORMAT_BITMAP && drawable(bm.pixel_mode)
        && bm.width > 0 && bm.rows > 0) {
        // FreeType's BGRA is premultiplied, byte for byte a little-endian ARGB32 word; a
        // monochrome or grey bitmap is black, its alpha the glyph's ink.
        QImage image(int(bm.width), int(bm.rows), QImage::Format_ARGB32_Premultiplied);
        const int grays = std::max(2, int(bm.num_grays));
        for (int y = 0; y < int(bm.rows); ++y) {
            const uchar *row = bm.pitch >= 0 ? bm.buffer + y * bm.pitch : bm.buffer + (int(bm.rows) - 1 - y) * -bm.pitch;
            auto *to = reinterpret_cast<QRgb *>(image.scanLine(y));
            for (int x = 0; x < int(bm.width); ++x) {
                if (bm.pixel_mode == FT_PIXEL_MODE_BGRA) {
                    const uchar *p = row + x * 4;
                    to[x] = qRgba(p[2], p[1], p[0], p[3]);
                } else if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
                    to[x] = qRgba(0, 0, 0, (row[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0);
                } else {
                    to[x] = qRgba(0, 0, 0, row[x] * 255 / (grays - 1));
                }
            }
        }
        out.image = image;
        out.mask = bm.pixel_mode != FT_PIXEL_MODE_BGRA;
        out.box = QRectF(ft->glyph->bitmap_left / ppem, -ft->glyph->bitmap_top / ppem, bm.width / ppem, bm.rows / ppem);
    }
    FT_Activate_Size(previous);
    FT_Done_Size(size);
    return *m_colourGlyphs.insert(key, out);
}

QImage FontFace::ColourGlyph::tinted(const QColor &colour) const
{
    if (!mask || image.isNull())
        return image;
    QImage out(image.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(colour);
    QPainter painter(&out);
    painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    painter.drawImage(0, 0, image);
    return out;
}

int nearestStrike(const QList<int> &strikes, double points)
{
    const double pixels = points * 96.0 / 72.0;
    int best = 0;
    for (const int strike : strikes) {
        if (best == 0 || std::abs(strike - pixels) < std::abs(best - pixels)
            || (std::abs(strike - pixels) == std::abs(best - pixels) && strike > best))
            best = strike;
    }
    return best;
}

FaceLibrary::FaceLibrary(int keep, Files files)
    : m_keep(std::max(1, keep)),
      m_buffers(files == Files::Read ? std::make_shared<FaceFileBuffers>() : nullptr)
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
    // One copy of the file serves FreeType and HarfBuzz; the descriptor is not kept. Plain
    // system calls: a report opens thousands of faces, and QFile's own bookkeeping for each
    // cost more than the reading.
    const Result<OpenedFontFile> opened = openFontFile(file);
    if (!opened)
        return nullptr;
    const int fd = opened->fd;
    qint64 size = opened->size;
    const uchar *bytes = nullptr;
    size_t capacity = 0;
    if (size > 0 && m_buffers && size <= FaceFileBuffers::kLargest) {
        auto [buffer, bufferCapacity] = m_buffers->take(size_t(size));
        qint64 done = 0;
        while (buffer && done < size) {
            const ssize_t n = ::read(fd, buffer + done, size_t(size - done));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            done += n;
        }
        if (buffer && done > 0) {
            bytes = buffer;
            capacity = bufferCapacity;
            size = done;   // a file cut short since: what was there
        } else if (buffer) {
            m_buffers->give(buffer, bufferCapacity);
        }
    } else if (size > 0) {
        void *mapping = ::mmap(nullptr, size_t(size), PROT_READ, MAP_PRIVATE, fd, 0);
        if (mapping != MAP_FAILED)
            bytes = static_cast<const uchar *>(mapping);
    }
    ::close(fd);
    if (!bytes)
        return nullptr;
    // A web font file is decoded here, once per opening: FreeType would read it, but HarfBuzz,
    // the subsetter and the web-font writer read only the sfnt it holds.
    QByteArray decoded;
    if (webFontFormat(QByteArrayView(bytes, std::min<qint64>(size, 4))) != WebFontFormat::None) {
        Result<QByteArray> sfnt = decodeWebFont(QByteArrayView(bytes, size));
        if (capacity > 0)
            m_buffers->give(const_cast<uchar *>(bytes), capacity);
        else
            ::munmap(const_cast<uchar *>(bytes), size_t(size));
        if (!sfnt)
            return nullptr;
        decoded = std::move(sfnt).value();
        bytes = reinterpret_cast<const uchar *>(decoded.constData());
        size = decoded.size();
        capacity = 0;
    }
    std::unique_ptr<FontFace> face(new FontFace);
    face->m_decoded = std::move(decoded);
    face->m_path = file;
    face->m_index = index;
    face->m_bytes = bytes;
    face->m_size = size;
    face->m_capacity = capacity;
    if (capacity > 0)
        face->m_buffers = m_buffers;
    face->m_library = m_library;
    // An OpenType face with TrueType or CFF outlines, as stored (no named instance): HarfBuzz
    // alone reads it; FreeType opens it only if its outlines are asked for.
    const QByteArrayView tag(reinterpret_cast<const char *>(bytes), std::min<qint64>(size, 4));
    if ((tag == QByteArrayView("\0\1\0\0", 4) || tag == "OTTO" || tag == "true" || tag == "ttcf")
        && face->namedInstance() < 0) {
        hb_blob_t *blob = hb_blob_create(reinterpret_cast<const char *>(bytes), unsigned(size),
                                         HB_MEMORY_MODE_READONLY, nullptr, nullptr);
        face->m_hbFace = hb_face_create(blob, unsigned(index));
        hb_blob_destroy(blob);
        const auto hasTable = [&](const char *name) {
            hb_blob_t *table = hb_face_reference_table(face->m_hbFace, hb_tag_from_string(name, 4));
            const bool has = hb_blob_get_length(table) > 0;
            hb_blob_destroy(table);
            return has;
        };
        if (hasTable("glyf") && hasTable("loca"))
            face->m_format = FontFace::Format::TrueType;
        else if (hasTable("CFF "))
            face->m_format = FontFace::Format::Cff;
        if (face->m_format != FontFace::Format::Other && face->readSfntFacts()) {
            face->m_colour = (hasTable("COLR") && hasTable("CPAL")) || hasTable("sbix") || hasTable("CBDT");
            face->m_hbFont = hb_font_create(face->m_hbFace);
            hb_font_set_scale(face->m_hbFont, face->m_unitsPerEm, face->m_unitsPerEm);
            face->m_positionScale = 1.0 / face->m_unitsPerEm;
            return face;
        }
        // Anything else (CFF2 or bitmap outlines, damaged tables) as FreeType reads it.
        hb_face_destroy(face->m_hbFace);
        face->m_hbFace = nullptr;
        face->m_format = FontFace::Format::Other;
    }
    face->m_library = nullptr;
    FT_Face ftFace = nullptr;
    {
        const std::lock_guard lock(freeTypeFaces());
        if (FT_New_Memory_Face(m_library, bytes, FT_Long(size), index, &ftFace) != 0)
            return nullptr;
    }
    face->m_ftFace = ftFace;
    if (!FT_IS_SCALABLE(ftFace) && ftFace->num_fixed_sizes > 0) {
        for (int i = 0; i < ftFace->num_fixed_sizes; ++i)
            face->m_strikes.append(int(std::lround(ftFace->available_sizes[i].y_ppem / 64.0)));
        std::sort(face->m_strikes.begin(), face->m_strikes.end());
        face->m_strikes.erase(std::unique(face->m_strikes.begin(), face->m_strikes.end()), face->m_strikes.end());
        // Bitmaps only, every output draws its glyphs as pictures of a strike (FreeType's).
        face->m_colour = true;
        face->m_bitmapOnly = !FT_HAS_COLOR(ftFace);
        FT_Select_Charmap(ftFace, FT_ENCODING_UNICODE);
        if (FT_IS_SFNT(ftFace)) {
            // An OpenType face of bitmaps (an emoji face of CBDT/CBLC, a monochrome one of
            // EBDT/EBLC): HarfBuzz shapes it and reads its metrics from its tables as for any
            // OpenType face.
            hb_blob_t *blob = hb_blob_create(reinterpret_cast<const char *>(bytes), unsigned(size),
                                             HB_MEMORY_MODE_READONLY, nullptr, nullptr);
            face->m_hbFace = hb_face_create(blob, unsigned(index) & 0xFFFFu);
            hb_blob_destroy(blob);
            if (face->readSfntFacts()) {
                face->m_hbFont = hb_font_create(face->m_hbFace);
                hb_font_set_scale(face->m_hbFont, face->m_unitsPerEm, face->m_unitsPerEm);
                face->m_positionScale = 1.0 / face->m_unitsPerEm;
                return face;
            }
            hb_face_destroy(face->m_hbFace);
            face->m_hbFace = nullptr;
            if (!face->m_bitmapOnly)
                return nullptr;
        }
        // A PCF or BDF face (or an OpenType one without the tables above): shaped at its largest
        // strike as FreeType measures it, its em that strike's pixels.
        if (FT_Select_Size(ftFace, ftFace->num_fixed_sizes - 1) != 0 || !ftFace->size)
            return nullptr;
        const FT_Size_Metrics &metrics = ftFace->size->metrics;
        const int ppem = std::max(1, int(metrics.y_ppem));
        face->m_unitsPerEm = ppem;
        face->m_ascender = int(std::lround(metrics.ascender / 64.0));
        face->m_descender = int(std::lround(metrics.descender / 64.0));
        if (face->m_ascender == 0 && face->m_descender == 0) {
            face->m_ascender = int(std::lround(ftFace->available_sizes[ftFace->num_fixed_sizes - 1].height * 0.8));
            face->m_descender = face->m_ascender - ftFace->available_sizes[ftFace->num_fixed_sizes - 1].height;
        }
        face->m_bbox = {0, face->m_descender, int(std::lround(metrics.max_advance / 64.0)), face->m_ascender};
        face->m_fixedPitch = FT_IS_FIXED_WIDTH(ftFace);
        face->m_italic = ftFace->style_flags & FT_STYLE_FLAG_ITALIC;
        face->m_glyphCount = int(ftFace->num_glyphs);
        face->m_hbFont = hb_ft_font_create_referenced(ftFace);
        face->m_hbFace = hb_face_reference(hb_font_get_face(face->m_hbFont));
        face->m_positionScale = 1.0 / (64.0 * ppem);
        return face;
    }
    if (!FT_IS_SCALABLE(ftFace) || ftFace->units_per_EM == 0)
        return nullptr;
    FT_Select_Charmap(ftFace, FT_ENCODING_UNICODE);
    face->m_unitsPerEm = ftFace->units_per_EM;
    if (FT_IS_SFNT(ftFace)) {
        face->m_colour = FT_HAS_COLOR(ftFace);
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
    face->readFreeTypeFacts();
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

QString whyFaceCannotBeDrawn(const QString &file, int index)
{
    FaceLibrary library(1);
    if (library.open(file, index))
        return {};
    const Result<OpenedFontFile> opened = openFontFile(file);
    if (!opened)
        return QCoreApplication::translate("TextShaper", "its file cannot be read");
    const int fd = opened->fd;
    const qint64 size = opened->size;
    QByteArray bytes(qsizetype(std::max<qint64>(size, 0)), Qt::Uninitialized);
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::read(fd, bytes.data() + done, size_t(size - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    ::close(fd);
    bytes.truncate(qsizetype(done));
    if (webFontFormat(bytes) != WebFontFormat::None) {
        Result<QByteArray> sfnt = decodeWebFont(bytes);
        if (!sfnt)
            return sfnt.failure().message();
        bytes = std::move(sfnt).value();
    }
    FT_Library freeType = nullptr;
    if (FT_Init_FreeType(&freeType) != 0)
        return QCoreApplication::translate("TextShaper", "FreeType cannot be started");
    FT_Face face = nullptr;
    const FT_Error error = FT_New_Memory_Face(freeType, reinterpret_cast<const FT_Byte *>(bytes.constData()),
                                              FT_Long(bytes.size()), index, &face);
    QString why;
    if (bytes.isEmpty())
        why = QCoreApplication::translate("TextShaper", "its file is empty");
    else if (error == FT_Err_Unknown_File_Format)
        why = QCoreApplication::translate("TextShaper", "FreeType does not know its file format");
    else if (error != 0)
        why = QCoreApplication::translate("TextShaper", "FreeType finds its file damaged");
    else if (!FT_IS_SCALABLE(face))
        why = QCoreApplication::translate("TextShaper", "it holds bitmaps only");
    else
        why = QCoreApplication::translate("TextShaper", "FreeType finds its tables damaged");
    if (face)
        FT_Done_Face(face);
    FT_Done_FreeType(freeType);
    return why;
}
