#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// The section of the executable that carries its version block.
inline constexpr char VersionSectionName[] = ".typeshelf_version";

// A block can be no larger than its root's 16-bit length.
inline constexpr quint32 MaxVersionBlockSize = 0xFFFF;

// Size in bytes of the version block that the file fileName carries; 0 when it has none
// (not an ELF file, no section, or a section too large to be a block).
quint32 versionBlockSize(const QString &fileName);

// Loads exactly size bytes of the file's block into buffer (which holds size bytes).
// False when the file no longer holds a block of that size or cannot be read.
bool loadVersionBlock(const QString &fileName, quint32 size, char *buffer);

// Where the value of the node named by a sub-block path lies inside a block.
struct VersionValue
{
    bool found = false;
    qsizetype offset = 0; // start of the value
    qsizetype length = 0; // bytes the node declares for its value (clipped to the node)
    qsizetype nodeEnd = 0; // end of the node that holds the value
};

// Walks the block's node tree along a path such as "\StringFileInfo\040904E4\Comments"
// (keys compare without regard to letter case, as the platform's query does). Every
// length is checked against its parent and the block: a damaged block gives "not found"
// or stops at the damage, never a read outside the block.
VersionValue queryVersionBlock(QByteArrayView block, QStringView subBlock);

// The UTF-16LE text that starts at value.offset, up to its terminating zero; stops at the
// end of the node when the zero is missing.
QString versionValueText(QByteArrayView block, const VersionValue &value);
