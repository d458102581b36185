/*
 * Reads the version fields of an executable into a TFileVersionInfo. readVersionBlock fetches the
 * raw block, versionStringValue looks up one key in it, and versionInfoFrom fills the fields
 * through whatever query function it is given. A file that cannot be read is a failure, while a
 * readable file without a block gives an empty block, whose fields all become NotDefined.
 */
#include "VersionInfo.h"

#include "VersionBlock.h"

#include "Messages.h"

#include <QByteArray>
#include <QFile>

#include <cerrno>

#include <sys/stat.h>

namespace {
const QString StringTablePath = QStringLiteral("StringFileInfo\\040904E4\\");
}

QString versionStringValue(QByteArrayView block, const QString &key)
{
    if (block.isEmpty())
        return NotDefined;
    const VersionValue value = queryVersionBlock(block, QString(StringTablePath + key));
    // A missing key gives NotDefined, but a key that is present with an empty value gives an empty
    // text.
    if (!value.found)
        return NotDefined;
    return versionValueText(block, value);
}

TFileVersionInfo versionInfoFrom(const std::function<QString(const QString &key)> &query)
{
    TFileVersionInfo info;
    // The table pairs each key with a pointer to the member it fills, so the loop needs no code of
    // its own for a field.
    for (const VersionField &f : VersionFields)
        info.*f.field = query(QString::fromLatin1(f.key));
    return info;
}

TFileVersionInfo versionInfoFromBlock(QByteArrayView block)
{
    return versionInfoFrom([block](const QString &key) { return versionStringValue(block, key); });
}

Result<QByteArray> readVersionBlock(const QString &fileName)
{
    // Looked at before it is opened: a FIFO without a writer would block the open forever.
    struct stat status = {};
    // Stays empty as long as nothing speaks against reading the file. stat follows symbolic links,
    // so a link is judged by its target.
    QString problem;
    if (::stat(QFile::encodeName(fileName).constData(), &status) != 0)
        problem = errno == ENOENT ? QStringLiteral("no such file") : qt_error_string(errno);
    else if (S_ISDIR(status.st_mode))
        problem = QStringLiteral("it is a folder");
    else if (S_ISFIFO(status.st_mode))
        problem = QStringLiteral("it is a named pipe (FIFO), not a regular file");
    else if (S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode))
        problem = QStringLiteral("it is a device, not a regular file");
    else if (S_ISSOCK(status.st_mode))
        problem = QStringLiteral("it is a socket, not a regular file");
    else if (!S_ISREG(status.st_mode))
        problem = QStringLiteral("it is not a regular file");
    if (!problem.isEmpty())
        return Failure(Messages::cannotRead(fileName, problem), FailureKind::CannotRead);
    QByteArray block;
    // Size 0 means that there is no block; this is no failure, and the empty array is returned.
    if (const quint32 size = versionBlockSize(fileName); size > 0) {
        block.resize(size);
        // A failed load may have filled part of the buffer, so the block is emptied rather than
        // passed on half read.
        if (!loadVersionBlock(fileName, size, block.data()))
            block.clear();
    }
    return block;
}

Result<TFileVersionInfo> readVersionInfo(const QString &fileName)
{
    const Result<QByteArray> block = readVersionBlock(fileName);
    if (!block)
        return block.failure();
    return versionInfoFromBlock(*block);
}
