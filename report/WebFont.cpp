#include "WebFont.h"

#include "TextShaper.h"

#include <hb-ot.h>
#include <hb-subset.h>
#include <hb.h>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <woff2/encode.h>

#include <fcntl.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <mutex>
#include <vector>

namespace {

// The subset's input: the characters, and glyph 0 which every font needs. Hinting goes: the
// pages are read at any zoom, where unhinted outlines are what browsers draw on most systems.
hb_subset_input_t *subsetInput(const std::set<char32_t> &characters, bool allFeatures)
{
    hb_subset_input_t *input = hb_subset_input_create_or_fail();
    if (!input)
        return nullptr;
    if (allFeatures) {
        hb_set_t *features = hb_subset_input_set(input, HB_SUBSET_SETS_LAYOUT_FEATURE_TAG);
        hb_set_clear(features);
        hb_set_invert(features);
    }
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
    // Both calls write back how many entries they filled. If the counts disagree, coordinates
    // cannot be paired with axes, so the result is empty and the caller goes on as for a face
    // without a named instance.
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
    // A deep copy, needed because the blob's memory may go with the two destroy calls below.
    QByteArray data(bytes, qsizetype(length));
    hb_blob_destroy(blob);
    hb_face_destroy(subset);
    return data;
}

// The WOFF2 library reports each compression on the standard error, where the command line's
// messages go: that descriptor points at /dev/null while any compression runs. The first of the
// compressions running at once turns it away, the last one back.
class QuietStandardError
{
public:
    QuietStandardError()
    {
        const std::lock_guard lock(state().mutex);
        if (state().users++ > 0)
            return;
        const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (null < 0)
            return;
        std::fflush(stderr);
        int &saved = state().saved;
        saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (saved >= 0 && ::dup2(null, STDERR_FILENO) < 0) {
            ::close(saved);
            saved = -1;
        }
        ::close(null);
    }
    ~QuietStandardError()
    {
        const std::lock_guard lock(state().mutex);
        int &saved = state().saved;
        if (--state().users > 0 || saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(saved, STDERR_FILENO);
        ::close(saved);
        saved = -1;
    }
    QuietStandardError(const QuietStandardError &) = delete;
    QuietStandardError &operator=(const QuietStandardError &) = delete;

private:
    struct State
    {
        std::mutex mutex;
        int users = 0;
        int saved = -1;
    };
    static State &state()
    {
        static State s;
        return s;
    }
};

QByteArray compressed(const QByteArray &font)
{
    const QuietStandardError quiet;
    const auto *bytes = reinterpret_cast<const uint8_t *>(font.constData());
    size_t length = woff2::MaxWOFF2CompressedSize(bytes, size_t(font.size()));
    // Zeroed: the encoder leaves the padding after its last table unwritten.
    QByteArray out(qsizetype(length), '\0');
    woff2::WOFF2Params params;
    // Brotli's quality for the best bytes per second. Subsets of 400 fonts of a report (a line of
    // Latin text each, 1.98 MB): quality 1 gives 1.480 MB in 130 µs a font, 5 gives 1.390 MB in
    // 266 µs, 6 to 8 no fewer bytes for up to 420 µs, 9 1.368 MB in 563 µs (with its 32 MB match
    // table kept mapped between fonts; 7 ms without), 10 and 11 1.30 MB in 6.8 and 10.7 ms.
    // From 5 on, each further byte saved costs ten times as long as those before it.
    params.brotli_quality = 5;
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
    // A tiny negative value such as -0.04 rounds to negative zero, which would print as "-0"; the
    // test replaces it with plain zero. 12.34 becomes "12.3".
    out += QByteArray::number(rounded == 0 ? 0.0 : rounded, 'g', 10);
}

} // namespace

bool drawnAsOutlines(const FontFace &face)
{
    // Browsers draw no bitmap strikes: those faces' pages carry their glyphs' pictures.
    if (face.format() == FontFace::Format::Type1 || face.isBitmapOnly())
        return true;
    // A face shaped by Graphite rules (a Silf table: Awami Nastaliq, Dai Banna SIL) is shaped
    // by few browsers; its lines are drawn from the outlines as shaped for the PDF.
    if (hb_face_t *hb = face.hbFace()) {
        hb_blob_t *silf = hb_face_reference_table(hb, HB_TAG('S', 'i', 'l', 'f'));
        const bool graphite = hb_blob_get_length(silf) > 0;
        hb_blob_destroy(silf);
        if (graphite)
            return true;
    }
    if (face.format() != FontFace::Format::Other)
        return false;
    const FT_Face ft = face.ftFace();
    return ft && !FT_IS_SFNT(ft) && FT_IS_SCALABLE(ft);
}

WebFont makeWebFont(const FontFace &face, const std::set<char32_t> &characters, bool allFeatures)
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
    hb_subset_input_t *input = subsetInput(characters, allFeatures);
    if (!input)
        return font;
    QByteArray subset;
    const int instance = face.namedInstance();
    const Axes axes = instance >= 0 ? instanceAxes(hbFace, instance) : Axes();
    if (!axes.infos.empty() && face.format() == FontFace::Format::TrueType) {
        // A named instance fixed at its coordinates: its glyphs are written as that instance.
        hb_subset_input_t *pinned = subsetInput(characters, allFeatures);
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
            // A new contour closes the one before it; the last contour is closed after the loop.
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
        // Qt stores a cubic curve as one CurveToElement and two of these: the first control point,
        // the second, then the end point. Only the first writes "C", so the three pairs form one
        // command, as in "C1 2 3 4 5 6".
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
