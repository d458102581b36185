// Seeds for the fuzz targets that no file at hand gives in a small size: a Type 1 font in
// each of its three layouts (PFB, PFA with binary and with hexadecimal encrypted part), made
// small by subsetting, and OpenType CFF fonts, CID-keyed and with glyph names, cut to a few
// glyphs as the PDF writer subsets them.
//   make_seeds TYPE1_FILE CID_CFF_FONT NAMED_CFF_FONT OUTPUT_FOLDER
#include "FontPrograms.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QSet>

#include <hb-subset.h>
#include <hb.h>

#include <cstdio>

namespace {

QByteArray readAll(const char *path)
{
    QFile file(QString::fromLocal8Bit(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool writeTo(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QByteArray pfbSegment(char type, const QByteArray &bytes)
{
    QByteArray out;
    out += '\x80';
    out += type;
    for (int shift = 0; shift < 32; shift += 8)
        out += char((bytes.size() >> shift) & 0xff);
    return out + bytes;
}

QByteArray subsetOpenType(const QByteArray &font, unsigned faceIndex, bool retainIds)
{
    hb_blob_t *blob = hb_blob_create(font.constData(), unsigned(font.size()), HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t *face = hb_face_create(blob, faceIndex);
    hb_subset_input_t *input = hb_subset_input_create_or_fail();
    for (hb_codepoint_t c : {0x20u, 0x41u, 0x61u, 0x4e00u, 0x6587u, 0x3042u})
        hb_set_add(hb_subset_input_unicode_set(input), c);
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_NO_HINTING | HB_SUBSET_FLAGS_NOTDEF_OUTLINE
                                         | (retainIds ? HB_SUBSET_FLAGS_RETAIN_GIDS : 0));
    hb_face_t *subset = hb_subset_or_fail(face, input);
    QByteArray out;
    if (subset) {
        hb_blob_t *made = hb_face_reference_blob(subset);
        unsigned length = 0;
        const char *data = hb_blob_get_data(made, &length);
        out = QByteArray(data, qsizetype(length));
        hb_blob_destroy(made);
        hb_face_destroy(subset);
    }
    hb_subset_input_destroy(input);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s TYPE1_FILE CID_CFF_FONT NAMED_CFF_FONT OUTPUT_FOLDER\n", argv[0]);
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[4]));
    bool ok = QDir().mkpath(out.filePath("type1")) && QDir().mkpath(out.filePath("cff_charset"));

    Type1Parts parts;
    if (!splitType1(readAll(argv[1]), parts) || !subsetType1(parts, {"space", "A", "a", "one"})) {
        std::fprintf(stderr, "%s: not a Type 1 font that can be subset\n", argv[1]);
        return 1;
    }
    const QByteArray clear = parts.data.left(parts.clear);
    const QByteArray encrypted = parts.data.mid(parts.clear, parts.encrypted);
    const QByteArray trailer = parts.data.right(parts.trailer);
    ok = ok && writeTo(out.filePath("type1/subset.pfb"), pfbSegment(1, clear) + pfbSegment(2, encrypted)
                                                             + pfbSegment(1, trailer) + QByteArray("\x80\x03", 2));
    ok = ok && writeTo(out.filePath("type1/subset-binary.pfa"), parts.data);
    QByteArray hex;
    for (qsizetype at = 0; at < encrypted.size(); at += 32)
        hex += encrypted.mid(at, 32).toHex() + '\n';
    ok = ok && writeTo(out.filePath("type1/subset-hex.pfa"), clear + hex + trailer);

    const QByteArray cid = subsetOpenType(readAll(argv[2]), 0, false);
    const QByteArray named = subsetOpenType(readAll(argv[3]), 0, true);
    if (cid.isEmpty() || named.isEmpty()) {
        std::fprintf(stderr, "the CFF fonts could not be subset\n");
        return 1;
    }
    ok = ok && writeTo(out.filePath("cff_charset/cid-subset.otf"), cid)
        && writeTo(out.filePath("cff_charset/named-subset.otf"), named);
    return ok ? 0 : 1;
}
