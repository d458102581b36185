#pragma once

#include "Failure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

struct hb_blob_t;

// Font files in a web container (WOFF: zlib-packed tables; WOFF2: Brotli and transformed
// tables). FreeType opens them, but HarfBuzz, the subsetter and our own table readers read
// sfnt bytes only, so every reader of a face's bytes decodes them first.
enum class WebFontFormat { None, Woff, Woff2 };

// What the file's first four bytes say it is.
WebFontFormat webFontFormat(QByteArrayView head);

// The sfnt bytes (an OpenType font or collection) a WOFF or WOFF2 file holds, or why it cannot
// be decoded, worded as the end of "cannot be drawn: ...". Bytes of any other kind come back
// as they are.
Result<QByteArray> decodeWebFont(QByteArrayView file);

// A face file's bytes as HarfBuzz reads them: the file itself, or what its web container holds.
// nullptr when the file cannot be read or decoded. The caller destroys the blob.
hb_blob_t *faceFileBlob(const QString &path);
