#include "WebFont.h"

#include "TextShaper.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <woff2/encode.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

// The subset's input: the characters, and glyph 0 which every font needs. Hinting goes: the
// pages are read at any zoom, where unhinted outlines are what browsers draw on most systems.
hb_subset_input_t *subsetInput(const std::set<char32_t> &characters)
{
    hb_subset_input_t *input = hb_subset_input_create_or_fail();
    if (!input)
        return nullptr;
    hb_set_t *unicodes = hb_subset_input_unicode_set(input);
    for (const char32_t c : characters)
        hb_set_add(unicodes, c);
    hb_set_add(hb_subset_input_glyph_set(input), 0);
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING);
    return input;
}

struct Axes
{
    std::vector<hb_ot_var_axis_info_t> infos;
    std::vector<float> coords;
};

Axes instanceAxes(hb_face_t *face, int instance)
{
    Axes axes;
    const unsigned count = hb_ot_var_get_axis_count(face);
    unsigned axisCount = count, coordCount = count;
    axes.infos.resize(count);
    axes.coords.resize(count);
    hb_ot_var_get_axis_infos(face, 0, &axisCount, axes.infos.data());
    hb_ot_var_named_instance_get_design_coords(face, unsigned(instance), &coordCount, axes.coords.data());
    if (count == 0 || axisCount != count || coordCount != count)
        return {};
    return axes;
}

QByteArray subsetBytes(hb_face_t *face, hb_subset_input_t *input)
{
    hb_face_t *subset = hb_subset_or_fail(face, input);
    if (!subset)
        return {};
    hb_blob_t *blob = hb_face_reference_blob(subset);
    unsigned length = 0;
    const char *bytes = hb_blob_get_data(blob, &length);
    QByteArray data(bytes, qsizetype(length));
    hb_blob_destroy(blob);
    hb_face_destroy(subset);
    return data;
}

// The WOFF2 library reports each compression on the standard error, where the command line's
// messages go: that descriptor points at /dev/null while it runs (one at a time).
class QuietStandardError
{
public:
    QuietStandardError() : m_lock(mutex())
    {
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0)
            return;
        std::fflush(stderr);
        m_saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (m_saved >= 0 && ::dup2(null, STDERR_FILENO) < 0) {
            ::close(m_saved);
            m_saved = -1;
        }
        ::close(null);
    }
    ~QuietStandardError()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    QuietStandardError(const QuietStandardError &) = delete;
    QuietStandardError &operator=(const QuietStandardError &) = delete;

private:
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    std::lock_guard<std::mutex> m_lock;
    int m_saved = -1;
};

// Brotli's encoder takes a fresh match table of 32 MB for every font it compresses (quality 9,
// the 4 MB window WOFF2 asks for). Above malloc's limits that table is mapped anew and handed
// back to the system each time, so every font paid for faulting 32 MB of zeroed pages: nine
// tenths of a report's HTML time went to the kernel. Keeping blocks of that size in the heap,
// and not trimming them off its top, lets each compression reuse the last one's pages.
void keepCompressionTablesMapped()
{
    static std::once_flag once;
    std::call_once(once, [] {
        constexpr int kTableRoom = 48 * 1024 * 1024;   // the table and the encoder's other blocks
        mallopt(M_MMAP_THRESHOLD, kTableRoom);
        mallopt(M_TRIM_THRESHOLD, kTableRoom);
    });
}

QByteArray compressed(const QByteArray &font)
{
    keepCompressionTablesMapped();
    const QuietStandardError quiet;
    const auto *bytes = reinterpret_cast<const uint8_t *>(font.constData());
    size_t length = woff2::MaxWOFF2CompressedSize(bytes, size_t(font.size()));
    QByteArray out(qsizetype(length), Qt::Uninitialized);
    woff2::WOFF2Params params;
    params.brotli_quality = 9;   // near the smallest at a fraction of quality 11's time
    if (!woff2::ConvertTTFToWOFF2(bytes, size_t(font.size()), reinterpret_cast<uint8_t *>(out.data()),
                                  &length, params)) {
        // Some glyph tables defeat the glyf transform; compressed as stored they still load.
        params.allow_transforms = false;
        length = size_t(out.size());
        if (!woff2::ConvertTTFToWOFF2(bytes, size_t(font.size()), reinterpret_cast<uint8_t *>(out.data()),
                                      &length, params))
            return {};
    }
    out.truncate(qsizetype(length));
    return out;
}

void number(QByteArray &out, double value)
{
    const double rounded = std::round(value * 10) / 10;
    out += QByteArray::number(rounded == 0 ? 0.0 : rounded, 'g', 10);
}

} // namespace

bool drawnAsOutlines(const FontFace &face)
{
    // Browsers draw no bitmap strikes: those faces' pages carry their glyphs' pictures.
    if (face.format() == FontFace::Format::Type1 || face.isBitmapOnly())
        return true;
    if (face.format() != FontFace::Format::Other)
        return false;
    const FT_Face ft = face.ftFace();
    return ft && !FT_IS_SFNT(ft) && FT_IS_SCALABLE(ft);
}

WebFont makeWebFont(const FontFace &face, const std::set<char32_t> &characters)
{
    WebFont font;
    hb_face_t *hbFace = face.hbFace();
    if (!hbFace || drawnAsOutlines(face))
        return font;
    if (face.format() == FontFace::Format::Other) {
        const FT_Face ft = face.ftFace();
        if (!ft || !FT_IS_SFNT(ft))
            return font;
    }
    hb_subset_input_t *input = subsetInput(characters);
    if (!input)
        return font;
    QByteArray subset;
    const int instance = face.namedInstance();
    const Axes axes = instance >= 0 ? instanceAxes(hbFace, instance) : Axes();
    if (!axes.infos.empty() && face.format() == FontFace::Format::TrueType) {
        // A named instance fixed at its coordinates: its glyphs are written as that instance.
        hb_subset_input_t *pinned = subsetInput(characters);
        bool ok = pinned != nullptr;
        for (size_t i = 0; ok && i < axes.infos.size(); ++i)
            ok = hb_subset_input_pin_axis_location(pinned, hbFace, axes.infos[i].tag, axes.coords[i]);
        if (ok)
            subset = subsetBytes(hbFace, pinned);
        if (pinned)
            hb_subset_input_destroy(pinned);
    }
    if (subset.isEmpty()) {
        subset = subsetBytes(hbFace, input);
        // Still variable: the pages choose the instance by its coordinates.
        for (size_t i = 0; i < axes.infos.size(); ++i) {
            char tag[5] = {};
            hb_tag_to_string(axes.infos[i].tag, tag);
            if (!font.variation.isEmpty())
                font.variation += QStringLiteral(", ");
            font.variation += QStringLiteral("'%1' %2").arg(QString::fromLatin1(tag, 4),
                                                            QString::number(axes.coords[i], 'g', 8));
        }
    }
    hb_subset_input_destroy(input);
    if (subset.isEmpty())
        return font;
    font.data = compressed(subset);
    if (!font.data.isEmpty()) {
        font.suffix = QStringLiteral("woff2");
        font.format = QStringLiteral("woff2");
        return font;
    }
    const bool cff = subset.startsWith("OTTO");
    font.data = subset;
    font.suffix = cff ? QStringLiteral("otf") : QStringLiteral("ttf");
    font.format = cff ? QStringLiteral("opentype") : QStringLiteral("truetype");
    return font;
}

QByteArray svgPathData(const QPainterPath &outline, double scale)
{
    QByteArray d;
    if (outline.elementCount() < 2)
        return d;   // a space: nothing to draw
    d.reserve(outline.elementCount() * 12);
    for (int i = 0; i < outline.elementCount(); ++i) {
        const QPainterPath::Element e = outline.elementAt(i);
        switch (e.type) {
        case QPainterPath::MoveToElement:
            if (!d.isEmpty())
                d += 'Z';
            d += 'M';
            break;
        case QPainterPath::LineToElement:
            d += 'L';
            break;
        case QPainterPath::CurveToElement:
            d += 'C';
            break;
        case QPainterPath::CurveToDataElement:
            d += ' ';
            break;
        }
        number(d, e.x * scale);
        d += ' ';
        number(d, e.y * scale);
    }
    if (!d.isEmpty())
        d += 'Z';
    return d;
}
