#pragma once

#include "Failure.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Font file paths as fontconfig gives them: bytes, which need not be UTF-8. A QString holds such
// a path whole: each byte that is not part of valid UTF-8 stands as U+DC80..U+DCFF (the byte's
// value plus 0xDC00, a lone low surrogate that decoding valid UTF-8 never makes) and turns back
// into that byte, so a file named in Latin-1 opens as itself instead of a name with U+FFFD.

// The bytes as a path string: valid UTF-8 decoded, every other byte kept as above.
QString fontPathFromBytes(QByteArrayView bytes);
// The path's bytes, for open(): exactly those fontPathFromBytes() was given.
QByteArray fontPathBytes(QStringView path);

// An open font file: the descriptor (O_CLOEXEC, blocking), which the caller closes, and the
// file's size.
struct OpenedFontFile
{
    int fd = -1;
    qint64 size = 0;
};

// Opens a font file for reading without waiting (a FIFO standing for a font file would block
// open() until a writer came) and only when it is a regular file. Fails (CannotRead, "Cannot
// read 'PATH': REASON") otherwise.
Result<OpenedFontFile> openFontFile(const QString &path);
