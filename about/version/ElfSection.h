#pragma once

#include <QByteArrayView>
#include <QtGlobal>

class QFile;
class QIODevice;
class QString;

// Opens fileName for reading only when it is a regular file, without ever waiting: a FIFO,
// device or socket is refused (it is opened non-blocking and checked before any read).
bool openRegularFile(QFile &file, const QString &fileName);

// Where a named section's bytes lie in an ELF file.
struct ElfSectionLocation
{
    quint64 offset = 0;
    quint64 size = 0; // 0: no such section, or the file is not a sound ELF file
};

// Finds the section called name (e.g. ".typeshelf_version") in an ELF file of
// either class and byte order. Everything the headers claim is checked against the
// file's real size before it is read, so a truncated file or one whose sizes lie
// gives size 0, never a read outside the file. Sections without file contents
// (SHT_NOBITS) count as absent.
ElfSectionLocation findElfSection(QIODevice &file, QByteArrayView name);
ElfSectionLocation findElfSection(const QString &fileName, QByteArrayView name);
