/*
 * Loads a version block from its section in the executable and looks up values in it. The block is
 * a tree of nodes, each with a length, a key, a value and children; readNode decodes one node and
 * queryVersionBlock descends one level for each part of the path. A caller asks for
 * versionBlockSize first, provides a buffer of that size to loadVersionBlock, then queries the
 * bytes.
 */
#include "VersionBlock.h"

#include "ElfSection.h"

#include <QFile>

#include <optional>

namespace {

// One decoded node; all positions count from the start of the block, not of the node.
struct Node
{
    qsizetype start = 0;
    qsizetype end = 0;
    QString key;
    qsizetype valueStart = 0;
    qsizetype valueLength = 0;
    qsizetype childrenStart = 0;
};

constexpr quint16 TextValue = 1;

quint16 word(QByteArrayView b, qsizetype at)
{
    // The casts to quint8 keep bytes above 0x7F from being widened as negative numbers.
    return quint16(quint8(b[at]) | (quint8(b[at + 1]) << 8));
}

qsizetype align4(qsizetype at)
{
    // Rounds up to a multiple of four: 37 becomes 40, and 40 stays 40.
    return (at + 3) & ~qsizetype(3);
}

// The node at start, which must lie wholly before limit.
std::optional<Node> readNode(QByteArrayView block, qsizetype start, qsizetype limit)
{
    if (start < 0 || limit > block.size() || start + 6 > limit)
        return std::nullopt;
    const qsizetype length = word(block, start);
    // The length includes the six header bytes, so a smaller one is damage; it would also keep a
    // walk over siblings from advancing.
    if (length < 6 || length > limit - start)
        return std::nullopt;
    Node n;
    n.start = start;
    n.end = start + length;
    const quint16 valueLength = word(block, start + 2);
    const quint16 type = word(block, start + 4);

    qsizetype at = start + 6;
    for (;;) {
        if (at + 2 > n.end)
            return std::nullopt; // key without its terminating zero
        const quint16 c = word(block, at);
        at += 2;
        if (c == 0)
            break;
        n.key.append(QChar(c));
    }
    n.valueStart = qMin(align4(at), n.end);
    // Text values give their length in 16-bit units, others in bytes: 5 means 10 bytes for text.
    const qsizetype declared = type == TextValue ? qsizetype(valueLength) * 2 : qsizetype(valueLength);
    n.valueLength = qMin(declared, n.end - n.valueStart);
    n.childrenStart = qMin(align4(n.valueStart + n.valueLength), n.end);
    return n;
}

} // namespace

quint32 versionBlockSize(const QString &fileName)
{
    const ElfSectionLocation section = findElfSection(fileName, VersionSectionName);
    if (section.size > MaxVersionBlockSize)
        return 0;
    return quint32(section.size);
}

bool loadVersionBlock(const QString &fileName, quint32 size, char *buffer)
{
    if (size == 0 || !buffer)
        return false;
    QFile file;
    if (!openRegularFile(file, fileName))
        return false;
    const ElfSectionLocation section = findElfSection(file, VersionSectionName);
    // The section is looked up again in the file now open, because it may have changed since its
    // size was asked for.
    if (section.size != size || !file.seek(qint64(section.offset)))
        return false;
    return file.read(buffer, size) == qint64(size);
}

VersionValue queryVersionBlock(QByteArrayView block, QStringView subBlock)
{
    std::optional<Node> node = readNode(block, 0, block.size());
    if (!node || node->key != QLatin1String("VS_VERSION_INFO"))
        return {};
    for (QStringView part : subBlock.split(u'\\', Qt::SkipEmptyParts)) {
        std::optional<Node> found;
        qsizetype at = node->childrenStart;
        while (at + 6 <= node->end) {
            const std::optional<Node> child = readNode(block, at, node->end);
            if (!child)
                return {};
            if (child->key.compare(part, Qt::CaseInsensitive) == 0) {
                found = child;
                break;
            }
            // Siblings begin on four-byte boundaries, and the padding between them is not part of
            // a node's length.
            at = align4(child->end);
        }
        if (!found)
            return {};
        node = found;
    }
    return {true, node->valueStart, node->valueLength, node->end};
}

QString versionValueText(QByteArrayView block, const VersionValue &value)
{
    QString text;
    if (!value.found)
        return text;
    const qsizetype end = qMin(value.nodeEnd, block.size());
    // Bounded by the end of the node, not by the declared value length, so a text whose length is
    // understated is still read up to its zero.
    for (qsizetype at = value.offset; at >= 0 && at + 2 <= end; at += 2) {
        const quint16 c = word(block, at);
        if (c == 0)
            break;
        text.append(QChar(c));
    }
    return text;
}
