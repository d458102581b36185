#pragma once

#include "Failure.h"

#include <QByteArrayView>
#include <QString>

#include <array>
#include <functional>

// The ten strings of the version block, in the block's order.
struct TFileVersionInfo
{
    QString CompanyName;
    QString FileDescription;
    QString FileVersion;
    QString InternalName;
    QString LegalCopyright;
    QString LegalTrademarks;
    QString OriginalFilename;
    QString ProductName;
    QString ProductVersion;
    QString Comments;
};

// What a field reads when the block does not give it.
inline const QString NotDefined = QStringLiteral("Not defined");

struct VersionField
{
    const char *key; // the string's name in the block
    QString TFileVersionInfo::*field;
};

inline constexpr std::array<VersionField, 10> VersionFields = {{
    {"CompanyName", &TFileVersionInfo::CompanyName},
    {"FileDescription", &TFileVersionInfo::FileDescription},
    {"FileVersion", &TFileVersionInfo::FileVersion},
    {"InternalName", &TFileVersionInfo::InternalName},
    {"LegalCopyright", &TFileVersionInfo::LegalCopyright},
    {"LegalTrademarks", &TFileVersionInfo::LegalTrademarks},
    {"OriginalFilename", &TFileVersionInfo::OriginalFilename},
    {"ProductName", &TFileVersionInfo::ProductName},
    {"ProductVersion", &TFileVersionInfo::ProductVersion},
    {"Comments", &TFileVersionInfo::Comments},
}};

// One string of the "040904E4" table of a loaded block, or "Not defined" when the block
// is empty (none loaded) or has no such string. Other tables are never consulted.
QString versionStringValue(QByteArrayView block, const QString &key);

// The version block of fileName, loaded; empty when the file has none or it cannot be loaded
// (a block that failed to load is never queried). Fails (CannotRead, "Cannot read 'FILE':
// REASON") when the file is missing or not a regular file, which is looked at before it is
// opened.
Result<QByteArray> readVersionBlock(const QString &fileName);

// The ten fields, each the query's answer for its string's name, in the record's order.
TFileVersionInfo versionInfoFrom(const std::function<QString(const QString &key)> &query);

// The loaded block's fields.
TFileVersionInfo versionInfoFromBlock(QByteArrayView block);

// Every field from the block of fileName; all "Not defined" when it has none. Fails as
// readVersionBlock() does.
Result<TFileVersionInfo> readVersionInfo(const QString &fileName);
