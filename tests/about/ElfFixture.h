#pragma once

// A minimal ELF file made in memory: a null section, the section-name table and any
// named sections with given contents, in either class and byte order. The offsets of
// its header fields are exposed so a test can make them lie.

#include <QByteArray>
#include <QList>
#include <QPair>

struct ElfFixture
{
    bool is64 = true;
    bool bigEndian = false;
    QList<QPair<QByteArray, QByteArray>> sections; // name, contents

    // Where things landed in the last build().
    qsizetype shoff = 0;
    qsizetype sectionHeader(int index) const { return shoff + index * (is64 ? 64 : 40); }
    int shoffField() const { return is64 ? 40 : 32; }
    int shentsizeField() const { return is64 ? 58 : 46; }
    int shnumField() const { return is64 ? 60 : 48; }
    int shstrndxField() const { return is64 ? 62 : 50; }
    int sectionOffsetField() const { return is64 ? 24 : 16; }
    int sectionSizeField() const { return is64 ? 32 : 20; }

    void put(QByteArray &b, qsizetype at, quint64 v, int width) const
    {
        for (int i = 0; i < width; ++i) {
            const int shift = 8 * (bigEndian ? width - 1 - i : i);
            b[at + i] = char((v >> shift) & 0xFF);
        }
    }

    QByteArray build()
    {
        const int ehSize = is64 ? 64 : 52;
        const int shEntSize = is64 ? 64 : 40;
        QByteArray names("\0.shstrtab\0", 11);
        QList<qsizetype> nameOffsets;
        for (const auto &s : sections) {
            nameOffsets.append(names.size());
            names.append(s.first).append('\0');
        }
        QByteArray file(ehSize, '\0');
        file.replace(0, 4, "\x7F" "ELF");
        file[4] = char(is64 ? 2 : 1);
        file[5] = char(bigEndian ? 2 : 1);
        file[6] = 1;
        put(file, 16, 2, 2);                 // ET_EXEC
        put(file, 18, is64 ? 62 : 3, 2);     // machine
        put(file, 20, 1, 4);
        put(file, is64 ? 52 : 40, quint64(ehSize), 2);
        QList<QPair<qsizetype, qsizetype>> placed; // offset, size
        placed.append({file.size(), names.size()});
        file.append(names);
        for (const auto &s : sections) {
            placed.append({file.size(), s.second.size()});
            file.append(s.second);
        }
        while (file.size() % 8)
            file.append('\0');
        shoff = file.size();
        const int count = 2 + int(sections.size());
        file.append(QByteArray(count * shEntSize, '\0'));
        put(file, shoffField(), quint64(shoff), is64 ? 8 : 4);
        put(file, shentsizeField(), quint64(shEntSize), 2);
        put(file, shnumField(), quint64(count), 2);
        put(file, shstrndxField(), 1, 2);
        for (int i = 1; i < count; ++i) {
            const qsizetype h = sectionHeader(i);
            put(file, h, quint64(i == 1 ? 1 : nameOffsets[i - 2]), 4);
            put(file, h + 4, i == 1 ? 3 : 1, 4); // SHT_STRTAB / SHT_PROGBITS
            put(file, h + sectionOffsetField(), quint64(placed[i - 1].first), is64 ? 8 : 4);
            put(file, h + sectionSizeField(), quint64(placed[i - 1].second), is64 ? 8 : 4);
        }
        return file;
    }
};
