#include "WebFontFile.h"

#include "FontFilePath.h"

#include <QCoreApplication>

#include <hb.h>
#include <woff2/decode.h>
#include <woff2/output.h>
#include <zlib.h>

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace {

// Above this a decoded face is taken for a damaged header: the largest CJK collections
// unpack to a few tens of megabytes.
constexpr quint64 kLargestSfnt = quint64(256) << 20;

quint16 u16(const char *p) { return quint16(uchar(p[0]) << 8 | uchar(p[1])); }
quint32 u32(const char *p) { return quint32(u16(p)) << 16 | u16(p + 2); }

void put16(QByteArray &out, qsizetype at, quint16 v)
{
    out[at] = char(v >> 8);
    out[at + 1] = char(v);
}

void put32(QByteArray &out, qsizetype at, quint32 v)
{
    put16(out, at, quint16(v >> 16));
    put16(out, at + 2, quint16(v));
}

Failure damaged(const char *why)
{
    return Failure(QCoreApplication::translate("WebFontFile", "its WOFF file is damaged (%1)").arg(QLatin1String(why)), FailureKind::CannotRead);
}

// WOFF 1: a header, a table directory, and each table as stored or zlib-packed. The sfnt is
// rebuilt table by table in the directory's order, each on a four-byte boundary.
Result<QByteArray> decodeWoff(QByteArrayView file)
{
    const char *w = file.data();
    const quint64 size = quint64(file.size());
    if (size < 44)
        return damaged("its header is cut short");
    if (u32(w + 8) != size)
        return damaged("its length is not the file's");
    const unsigned tables = u16(w + 12);
    if (tables == 0 || 44 + quint64(tables) * 20 > size)
        return damaged("its table directory does not fit in it");
    const quint64 total = u32(w + 16);
    if (total > kLargestSfnt)
        return damaged("it says it holds more than a font can");
    const quint64 headerSize = 12 + quint64(tables) * 16;
    quint64 needed = headerSize;
    for (unsigned i = 0; i < tables; ++i)
        needed += (quint64(u32(w + 44 + i * 20 + 12)) + 3) & ~quint64(3);
    if (needed > kLargestSfnt)
        return damaged("its tables are larger than a font can be");
    QByteArray out(qsizetype(needed), '\0');
    put32(out, 0, u32(w + 4));   // the flavour: the sfnt's own version tag
    put16(out, 4, quint16(tables));
    unsigned entrySelector = 0;
    while ((2u << entrySelector) <= tables)
        ++entrySelector;
    const quint16 searchRange = quint16(16u << entrySelector);
    put16(out, 6, searchRange);
    put16(out, 8, quint16(entrySelector));
    put16(out, 10, quint16(tables * 16 - searchRange));
    quint64 at = headerSize;
    for (unsigned i = 0; i < tables; ++i) {
        const char *entry = w + 44 + i * 20;
        const quint64 offset = u32(entry + 4), packed = u32(entry + 8), length = u32(entry + 12);
        if (offset > size || packed > size - offset)
            return damaged("a table lies outside it");
        if (packed > length)
            return damaged("a table is packed larger than it is");
        char *to = out.data() + at;
        if (packed == length) {
            std::copy_n(w + offset, length, to);
        } else {
            uLongf unpacked = uLongf(length);
            if (uncompress(reinterpret_cast<Bytef *>(to), &unpacked, reinterpret_cast<const Bytef *>(w + offset),
                           uLong(packed)) != Z_OK
                || unpacked != length)
                return damaged("a table does not unpack");
        }
        const qsizetype record = qsizetype(12 + i * 16);
        std::copy_n(entry, 4, out.data() + record);   // tag
        put32(out, record + 4, u32(entry + 16));      // checksum, as the sfnt had it
        put32(out, record + 8, quint32(at));
        put32(out, record + 12, quint32(length));
        at += (length + 3) & ~quint64(3);
    }
    return out;
}

Result<QByteArray> decodeWoff2(QByteArrayView file)
{
    const auto *bytes = reinterpret_cast<const uint8_t *>(file.data());
    std::string sfnt;
    woff2::WOFF2StringOut out(&sfnt);
    out.SetMaxSize(size_t(kLargestSfnt));
    if (!woff2::ConvertWOFF2ToTTF(bytes, size_t(file.size()), &out))
        return Failure(QCoreApplication::translate("WebFontFile", "its WOFF2 data cannot be decoded"), FailureKind::CannotRead);
    sfnt.resize(out.Size());
    return QByteArray(sfnt.data(), qsizetype(sfnt.size()));
}

} // namespace

WebFontFormat webFontFormat(QByteArrayView head)
{
    if (head.size() < 4)
        return WebFontFormat::None;
    if (head.first(4) == "wOFF")
        return WebFontFormat::Woff;
    if (head.first(4) == "wOF2")
        return WebFontFormat::Woff2;
    return WebFontFormat::None;
}

Result<QByteArray> decodeWebFont(QByteArrayView file)
{
    switch (webFontFormat(file)) {
    case WebFontFormat::Woff:
        return decodeWoff(file);
    case WebFontFormat::Woff2:
        return decodeWoff2(file);
    case WebFontFormat::None:
        break;
    }
    return file.toByteArray();
}

hb_blob_t *faceFileBlob(const QString &path)
{
    const Result<OpenedFontFile> opened = openFontFile(path);
    if (!opened)
        return nullptr;
    ::close(opened->fd);
    const QByteArray name = fontPathBytes(path);
    hb_blob_t *blob = hb_blob_create_from_file_or_fail(name.constData());
    if (!blob)
        return nullptr;
    unsigned length = 0;
    const char *data = hb_blob_get_data(blob, &length);
    if (webFontFormat(QByteArrayView(data, std::min(length, 4u))) == WebFontFormat::None)
        return blob;
    Result<QByteArray> decoded = decodeWebFont(QByteArrayView(data, qsizetype(length)));
    hb_blob_destroy(blob);
    if (!decoded)
        return nullptr;
    auto *kept = new QByteArray(std::move(decoded).value());
    return hb_blob_create(kept->constData(), unsigned(kept->size()), HB_MEMORY_MODE_READONLY, kept,
                          [](void *user) { delete static_cast<QByteArray *>(user); });
}
