/*
 * Locates a named section inside an ELF file and opens files only when they are regular ones. The
 * identification bytes tell Decoder the word size and byte order, the file header then leads to
 * the section table, and that to the string table holding the names. The bytes come through
 * Reader, which refuses any range not wholly inside the file. Whatever fails on the way, the
 * search returns a default location, whose size is 0.
 */
#include "ElfSection.h"

#include <QFile>
#include <QIODevice>

#include <limits>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int EI_CLASS = 4;
constexpr int EI_DATA = 5;
constexpr quint8 ELFCLASS32 = 1;
constexpr quint8 ELFCLASS64 = 2;
constexpr quint8 ELFDATA2LSB = 1;
constexpr quint8 ELFDATA2MSB = 2;
constexpr quint32 SHT_NOBITS = 8;
constexpr quint16 SHN_UNDEF = 0;
constexpr quint16 SHN_LORESERVE = 0xFF00;
constexpr quint16 SHN_XINDEX = 0xFFFF;
// Far more sections than any real program has; keeps a lying count from costing minutes.
constexpr quint64 MaxSections = 1u << 20;

class Reader
{
public:
    // The size is taken once; all later range checks rely on the file not shrinking, and a short
    // read is caught in read().
    Reader(QIODevice &dev) : m_dev(dev), m_size(quint64(dev.size())) {}

    quint64 size() const { return m_size; }

    // Exactly len bytes at offset, or nothing when they are not all inside the file.
    std::optional<QByteArray> read(quint64 offset, quint64 len) const
    {
        // The offset is tested first so that the subtraction cannot wrap. In a file of 100 bytes,
        // offset 90 with length 20 fails because 20 > 10; adding offset and length instead could
        // overflow.
        if (offset > m_size || len > m_size - offset || len > quint64(std::numeric_limits<qsizetype>::max()))
            return std::nullopt;
        if (!m_dev.seek(qint64(offset)))
            return std::nullopt;
        QByteArray bytes = m_dev.read(qint64(len));
        if (quint64(bytes.size()) != len)
            return std::nullopt;
        return bytes;
    }

private:
    QIODevice &m_dev;
    quint64 m_size;
};

struct Decoder
{
    bool is64 = false;
    bool bigEndian = false;

    // Collects the bytes from the most significant down. The little-endian bytes 34 12 are read as
    // index 1, then index 0, giving 0x1234. The caller must ensure that b holds at + width bytes.
    quint64 get(const QByteArray &b, int at, int width) const
    {
        quint64 v = 0;
        for (int i = 0; i < width; ++i) {
            const quint64 byte = quint8(b[at + (bigEndian ? i : width - 1 - i)]);
            v = (v << 8) | byte;
        }
        return v;
    }
    quint64 u16(const QByteArray &b, int at) const { return get(b, at, 2); }
    quint64 u32(const QByteArray &b, int at) const { return get(b, at, 4); }
    quint64 addr(const QByteArray &b, int at) const { return get(b, at, is64 ? 8 : 4); }
};

struct SectionHeader
{
    quint64 name = 0;
    quint64 type = 0;
    quint64 offset = 0;
    quint64 size = 0;
    quint64 link = 0;
};

SectionHeader decodeSection(const Decoder &d, const QByteArray &h)
{
    SectionHeader s;
    s.name = d.u32(h, 0);
    s.type = d.u32(h, 4);
    // The first two fields are alike in both classes; after them 64-bit files have wider fields,
    // so the positions differ. h must hold a whole entry, 64 or 40 bytes.
    if (d.is64) {
        s.offset = d.addr(h, 24);
        s.size = d.addr(h, 32);
        s.link = d.u32(h, 40);
    } else {
        s.offset = d.u32(h, 16);
        s.size = d.u32(h, 20);
        s.link = d.u32(h, 24);
    }
    return s;
}

} // namespace

ElfSectionLocation findElfSection(QIODevice &file, QByteArrayView name)
{
    // A sequential device has no fixed size and cannot seek, and the search needs both.
    if (!file.isOpen() || file.isSequential() || name.isEmpty())
        return {};
    const Reader reader(file);

    // These 16 bytes are single-byte fields, so they can be read before the byte order is known.
    const auto ident = reader.read(0, 16);
    if (!ident || !ident->startsWith("\x7F" "ELF"))
        return {};
    Decoder d;
    const quint8 cls = quint8(ident->at(EI_CLASS));
    const quint8 data = quint8(ident->at(EI_DATA));
    if ((cls != ELFCLASS32 && cls != ELFCLASS64) || (data != ELFDATA2LSB && data != ELFDATA2MSB))
        return {};
    d.is64 = cls == ELFCLASS64;
    d.bigEndian = data == ELFDATA2MSB;

    const int ehSize = d.is64 ? 64 : 52;
    const int shEntSize = d.is64 ? 64 : 40;
    const auto eh = reader.read(0, quint64(ehSize));
    if (!eh)
        return {};
    const quint64 shoff = d.addr(*eh, d.is64 ? 40 : 32);
    const int tail = d.is64 ? 58 : 46; // e_shentsize, e_shnum, e_shstrndx follow
    // Three 16-bit fields starting with this one precede e_shentsize, hence tail - 6: position 52
    // in 64-bit files, 40 in 32-bit ones.
    if (d.u16(*eh, tail - 6) < quint64(ehSize)) // e_ehsize
        return {};
    // The entry size must match exactly, since the table is stepped through in units of shEntSize.
    // An offset of 0 means that there is no section table.
    if (d.u16(*eh, tail) != quint64(shEntSize) || shoff == 0)
        return {};
    quint64 shnum = d.u16(*eh, tail + 2);
    quint64 shstrndx = d.u16(*eh, tail + 4);

    auto section = [&](quint64 index) -> std::optional<SectionHeader> {
        // Serves only for entry 0, while the true count may still be unknown; the other entries
        // are cut from the table read below.
        const auto h = reader.read(shoff + index * quint64(shEntSize), quint64(shEntSize));
        if (!h)
            return std::nullopt;
        return decodeSection(d, *h);
    };

    // Large files keep the real counts in section 0.
    if (shnum == 0 || shstrndx == SHN_XINDEX) {
        const auto first = section(0);
        if (!first)
            return {};
        if (shnum == 0)
            shnum = first->size;
        if (shstrndx == SHN_XINDEX)
            shstrndx = first->link;
    } else if (shstrndx >= SHN_LORESERVE) {
        // Indexes from 0xFF00 up are reserved and name no section; 0xFFFF was dealt with in the
        // branch above.
        return {};
    }
    if (shnum == 0 || shnum > MaxSections || shstrndx == SHN_UNDEF || shstrndx >= shnum)
        return {};
    // The whole table must lie inside the file (shoff + shnum * size cannot overflow: both are bounded).
    if (shoff > reader.size() || shnum * quint64(shEntSize) > reader.size() - shoff)
        return {};
    const auto table = reader.read(shoff, shnum * quint64(shEntSize));
    if (!table)
        return {};

    // The earlier test shstrndx < shnum guarantees that mid() returns a full entry here.
    const SectionHeader strtabHeader = decodeSection(d, table->mid(qsizetype(shstrndx) * shEntSize, shEntSize));
    if (strtabHeader.type == SHT_NOBITS)
        return {};
    const auto strtab = reader.read(strtabHeader.offset, strtabHeader.size);
    if (!strtab)
        return {};

    // Entry 0 is the reserved null entry, never a real section.
    for (quint64 i = 1; i < shnum; ++i) {
        const SectionHeader s = decodeSection(d, table->mid(qsizetype(i) * shEntSize, shEntSize));
        // The name must end with its zero inside the string table.
        if (s.name >= quint64(strtab->size()))
            continue;
        const qsizetype end = strtab->indexOf('\0', qsizetype(s.name));
        if (end < 0)
            continue;
        // The whole name up to its zero is compared, so ".text" does not match ".text.hot".
        if (QByteArrayView(strtab->constData() + s.name, end - qsizetype(s.name)) != name)
            continue;
        // The first section of that name decides: if it has no usable contents, the search ends
        // without trying later ones.
        if (s.type == SHT_NOBITS || s.offset > reader.size() || s.size > reader.size() - s.offset)
            return {};
        return {s.offset, s.size};
    }
    return {};
}

bool openRegularFile(QFile &file, const QString &fileName)
{
    // O_NONBLOCK: opening a FIFO without a writer would wait for one forever.
    const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status = {};
    // The open descriptor is examined, not the path, so the file checked is the very one that will
    // be read.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return false;
    }
    // AutoCloseHandle hands the descriptor to the QFile, which closes it from then on.
    return file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
}

ElfSectionLocation findElfSection(const QString &fileName, QByteArrayView name)
{
    QFile file;
    if (!openRegularFile(file, fileName))
        return {};
    return findElfSection(file, name);
}
