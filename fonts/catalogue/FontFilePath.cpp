#include "FontFilePath.h"
#include "Messages.h"

#include <QCoreApplication>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr char16_t kEscapeBase = 0xDC00;   // + a byte of 0x80..0xFF

// The length of the valid UTF-8 sequence at bytes[i] (shortest form, no surrogates, at most
// U+10FFFF) and its code point, or 0.
int validSequence(QByteArrayView bytes, qsizetype i, char32_t *codePoint)
{
    const auto byte = [&](qsizetype k) { return uchar(bytes[k]); };
    const uchar lead = byte(i);
    int length = 0;
    char32_t value = 0, least = 0;
    if (lead < 0x80)
        return *codePoint = lead, 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2, value = lead & 0x1F, least = 0x80;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3, value = lead & 0x0F, least = 0x800;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4, value = lead & 0x07, least = 0x10000;
    else
        return 0;
    if (i + length > bytes.size())
        return 0;
    for (int k = 1; k < length; ++k) {
        const uchar next = byte(i + k);
        if ((next & 0xC0) != 0x80)
            return 0;
        value = (value << 6) | (next & 0x3F);
    }
    if (value < least || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return 0;
    *codePoint = value;
    return length;
}

} // namespace

QString fontPathFromBytes(QByteArrayView bytes)
{
    QString path;
    path.reserve(bytes.size());
    for (qsizetype i = 0; i < bytes.size();) {
        char32_t codePoint = 0;
        const int length = validSequence(bytes, i, &codePoint);
        if (length == 0) {
            path += QChar(char16_t(kEscapeBase + uchar(bytes[i])));
            ++i;
            continue;
        }
        if (codePoint < 0x10000) {
            path += QChar(char16_t(codePoint));
        } else {
            const char32_t both[] = {codePoint};
            path += QString::fromUcs4(both, 1);
        }
        i += length;
    }
    return path;
}

QByteArray fontPathBytes(QStringView path)
{
    QByteArray bytes;
    bytes.reserve(path.size());
    qsizetype plainFrom = 0;
    const auto flushPlain = [&](qsizetype to) {
        if (to > plainFrom)
            bytes += path.mid(plainFrom, to - plainFrom).toUtf8();
    };
    for (qsizetype i = 0; i < path.size(); ++i) {
        const char16_t unit = path[i].unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < path.size() && QChar::isLowSurrogate(path[i + 1].unicode())) {
            ++i;   // a pair: a character beyond the first plane
            continue;
        }
        if (unit >= kEscapeBase + 0x80 && unit <= kEscapeBase + 0xFF) {
            flushPlain(i);
            bytes += char(unit - kEscapeBase);
            plainFrom = i + 1;
        }
    }
    flushPlain(path.size());
    return bytes;
}

Result<OpenedFontFile> openFontFile(const QString &path)
{
    const auto cannotRead = [&path](const QString &reason) {
        return Failure(Messages::cannotRead(path, reason), FailureKind::CannotRead);
    };
    const int fd = ::open(fontPathBytes(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return cannotRead(qt_error_string(errno));
    struct stat status;
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        const int error = errno;
        ::close(fd);
        return cannotRead(S_ISREG(status.st_mode) ? qt_error_string(error) : QCoreApplication::translate("FontFilePath", "it is not a regular file"));
    }
    // Reads of a regular file never wait anyway; the flag only kept open() from waiting.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return OpenedFontFile{fd, qint64(status.st_size)};
}
