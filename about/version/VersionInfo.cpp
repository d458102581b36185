#include "VersionInfo.h"

#include "VersionBlock.h"

#include <QByteArray>

namespace {
const QString StringTablePath = QStringLiteral("StringFileInfo\\040904E4\\");
}

QString versionStringValue(QByteArrayView block, const QString &key)
{
    if (block.isEmpty())
        return NotDefined;
    const VersionValue value = queryVersionBlock(block, QString(StringTablePath + key));
    if (!value.found)
        return NotDefined;
    return versionValueText(block, value);
}

TFileVersionInfo versionInfoFrom(const std::function<QString(const QString &key)> &query)
{
    TFileVersionInfo info;
    for (const VersionField &f : VersionFields)
        info.*f.field = query(QString::fromLatin1(f.key));
    return info;
}

TFileVersionInfo versionInfoFromBlock(QByteArrayView block)
{
    return versionInfoFrom([block](const QString &key) { return versionStringValue(block, key); });
}

QByteArray readVersionBlock(const QString &fileName)
{
    QByteArray block;
    if (const quint32 size = versionBlockSize(fileName); size > 0) {
        block.resize(size);
        if (!loadVersionBlock(fileName, size, block.data()))
            block.clear();
    }
    return block;
}

TFileVersionInfo readVersionInfo(const QString &fileName)
{
    return versionInfoFromBlock(readVersionBlock(fileName));
}
