#include "FontPrograms.h"

#include <QByteArrayView>
#include <QList>
#include <QRegularExpression>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace {

QByteArray eexecDecrypt(const QByteArray &data, quint16 key)
{
    QByteArray plain(data.size(), '\0');
    quint16 r = key;
    for (qsizetype i = 0; i < data.size(); ++i) {
        const uchar c = uchar(data.at(i));
        plain[i] = char(c ^ (r >> 8));
        r = quint16((c + r) * 52845u + 22719u);
    }
    return plain;
}

QByteArray eexecEncrypt(const QByteArray &plain, quint16 key)
{
    QByteArray data(plain.size(), '\0');
    quint16 r = key;
    for (qsizetype i = 0; i < plain.size(); ++i) {
        const uchar c = uchar(uchar(plain.at(i)) ^ (r >> 8));
        data[i] = char(c);
        r = quint16((c + r) * 52845u + 22719u);
    }
    return data;
}

// Whether a Type 1 charstring builds its glyph from two others (seac).
bool usesSeac(const QByteArray &encrypted, int lenIV)
{
    const QByteArray code = eexecDecrypt(encrypted, 4330).mid(lenIV);
    for (qsizetype i = 0; i < code.size(); ++i) {
        const uchar v = uchar(code.at(i));
        if (v == 255)
            i += 4;
        else if (v >= 247)
            i += 1;
        else if (v == 12 && i + 1 < code.size() && uchar(code.at(i + 1)) == 6)
            return true;
        else if (v == 12)
            i += 1;
    }
    return false;
}

bool isSpace(char c) { return c == '\r' || c == '\n' || c == ' ' || c == '\t'; }

// Where a PFA's encrypted part ends before the trailer's zeros (`end` is where "cleartomark"
// stands). Only whole lines of zeros are the trailer's: the encrypted bytes may end in '0' or
// white space themselves, and the first line of zeros often follows them on the same line. Of
// that line as many zeros go as the trailer's other lines hold.
qsizetype encryptedEnd(const QByteArray &file, qsizetype start, qsizetype end)
{
    qsizetype lineLength = 0;
    for (;;) {
        qsizetype text = end;
        while (text > start && isSpace(file.at(text - 1)))
            --text;
        qsizetype zeros = text;
        while (zeros > start && file.at(zeros - 1) == '0')
            --zeros;
        if (zeros == text)
            return end;
        if (zeros == start || file.at(zeros - 1) == '\r' || file.at(zeros - 1) == '\n') {
            lineLength = text - zeros;   // a whole line of zeros
            end = zeros;
            continue;
        }
        // Encrypted bytes and zeros on one line.
        return text - std::min(text - zeros, lineLength);
    }
}

quint32 bigEndian(const QByteArray &data, qsizetype at, int bytes)
{
    quint32 value = 0;
    for (int i = 0; i < bytes; ++i)
        value = value << 8 | uchar(data.at(at + i));
    return value;
}

} // namespace

bool splitType1(const QByteArray &file, Type1Parts &parts)
{
    if (file.startsWith('\x80')) {   // PFB: segments with their own lengths
        qsizetype at = 0;
        qsizetype lengths[2] = {0, 0};
        int segment = 0;
        while (at + 6 <= file.size() && uchar(file.at(at)) == 0x80 && uchar(file.at(at + 1)) != 3) {
            const auto *p = reinterpret_cast<const uchar *>(file.constData() + at + 2);
            const qsizetype length = qsizetype(p[0]) | qsizetype(p[1]) << 8 | qsizetype(p[2]) << 16 | qsizetype(p[3]) << 24;
            if (at + 6 + length > file.size())
                return false;
            parts.data += file.mid(at + 6, length);
            if (segment < 2)
                lengths[segment] = length;
            ++segment;
            at += 6 + length;
        }
        parts.clear = lengths[0];
        parts.encrypted = lengths[1];
        parts.trailer = parts.data.size() - parts.clear - parts.encrypted;
        return parts.clear > 0 && parts.encrypted > 0;
    }
    qsizetype eexec = file.indexOf("eexec");
    if (eexec < 0)
        return false;
    eexec += 5;
    while (eexec < file.size() && (file.at(eexec) == '\r' || file.at(eexec) == '\n' || file.at(eexec) == ' '
                                   || file.at(eexec) == '\t'))
        ++eexec;
    qsizetype end = file.lastIndexOf("cleartomark");
    if (end < eexec)
        return false;
    end = encryptedEnd(file, eexec, end);
    QByteArray encrypted = file.mid(eexec, end - eexec);
    // PFA: the encrypted part as hexadecimal digits.
    const bool hex = std::all_of(encrypted.cbegin(), encrypted.cbegin() + std::min<qsizetype>(4, encrypted.size()),
                                 [](char c) { return std::isxdigit(uchar(c)); });
    if (hex)
        encrypted = QByteArray::fromHex(encrypted);
    parts.data = file.left(eexec) + encrypted + file.mid(end);
    parts.clear = eexec;
    parts.encrypted = encrypted.size();
    parts.trailer = file.size() - end;
    return parts.encrypted > 0;
}

// A Type 1 font with only the charstrings of the given glyphs (and .notdef) left. The private
// part is decrypted, its CharStrings dictionary rebuilt, and encrypted again; anything this
// cannot follow (an unusual layout, accented glyphs built from others) keeps the whole font.
bool subsetType1(Type1Parts &parts, const QSet<QByteArray> &keep)
{
    const QByteArray plain = eexecDecrypt(parts.data.mid(parts.clear, parts.encrypted), 55665);
    static const QRegularExpression lenIVExpression(QStringLiteral("/lenIV\\s+(-?\\d+)"));
    int lenIV = 4;
    const QByteArray head = plain.left(plain.indexOf("/CharStrings"));
    if (const QRegularExpressionMatch m = lenIVExpression.match(QString::fromLatin1(head)); m.hasMatch())
        lenIV = m.captured(1).toInt();
    static const QRegularExpression startExpression(QStringLiteral("/CharStrings\\s+(\\d+)\\s+dict\\s+dup\\s+begin"));
    const QRegularExpressionMatch start = startExpression.match(QString::fromLatin1(plain));
    if (!start.hasMatch() || lenIV < 0)
        return false;
    qsizetype at = start.capturedEnd();
    QByteArray kept;
    int count = 0;
    const auto space = [&] {
        while (at < plain.size() && QByteArrayView(" \t\r\n").contains(plain.at(at)))
            ++at;
    };
    const auto token = [&] {
        space();
        const qsizetype from = at;
        while (at < plain.size() && !QByteArrayView(" \t\r\n").contains(plain.at(at)))
            ++at;
        return plain.mid(from, at - from);
    };
    for (;;) {
        space();
        if (at >= plain.size())
            return false;
        if (plain.at(at) != '/')
            break;   // the dictionary's "end"
        const qsizetype entryStart = at;
        const QByteArray name = token().mid(1);
        bool ok = false;
        const qsizetype length = token().toLongLong(&ok);
        token();   // RD or -|
        ++at;      // the single space before the binary data
        if (!ok || length < 0 || at + length > plain.size())
            return false;
        const QByteArray charString = plain.mid(at, length);
        at += length;
        token();   // ND or |-
        if (name == ".notdef" || keep.contains(name)) {
            if (usesSeac(charString, lenIV))
                return false;
            kept += plain.mid(entryStart, at - entryStart) + '\n';
            ++count;
        }
    }
    const QByteArray rebuilt = plain.left(start.capturedStart()) + "/CharStrings " + QByteArray::number(count)
        + " dict dup begin\n" + kept + plain.mid(at);
    const QByteArray encrypted = eexecEncrypt(rebuilt, 55665);
    parts.data = parts.data.left(parts.clear) + encrypted + parts.data.mid(parts.clear + parts.encrypted);
    parts.encrypted = encrypted.size();
    return true;
}

// Makes each glyph of a CID-keyed CFF inside an OpenType font its own CID (CID = glyph id), in
// place: readers differ on whether a PDF code selects such a glyph by CID or by glyph id, and
// with both equal every reader finds the same glyph. The new charset takes the shortest of the
// three formats, never longer than the old one. False when the font is not laid out as expected,
// or any part of it would be read outside the CFF table.
bool identityCharset(QByteArray &font)
{
    if (font.size() < 12)
        return false;
    const int tables = int(bigEndian(font, 4, 2));
    qsizetype cff = -1, tableEnd = -1;
    for (int i = 0; i < tables && 12 + 16 * (i + 1) <= font.size(); ++i) {
        if (font.mid(12 + 16 * i, 4) == "CFF ") {
            cff = qsizetype(bigEndian(font, 12 + 16 * i + 8, 4));
            tableEnd = cff + qsizetype(bigEndian(font, 12 + 16 * i + 12, 4));
        }
    }
    if (cff < 0 || cff + 4 > tableEnd || tableEnd > font.size())
        return false;
    // An INDEX: count, offset size, offsets, data; returns where its data starts (offsets count
    // from the byte before it) and its offsets, every byte of it inside the table.
    const auto index = [&](qsizetype at, QList<qsizetype> &offsets) -> qsizetype {
        if (at + 2 > tableEnd)
            return -1;
        const int count = int(bigEndian(font, at, 2));
        if (count == 0)
            return at + 2;
        if (at + 3 > tableEnd)
            return -1;
        const int size = uchar(font.at(at + 2));
        if (size < 1 || size > 4 || at + 3 + qsizetype(count + 1) * size > tableEnd)
            return -1;
        const qsizetype data = at + 3 + qsizetype(count + 1) * size - 1;
        for (int i = 0; i <= count; ++i) {
            const qsizetype offset = qsizetype(bigEndian(font, at + 3 + qsizetype(i) * size, size));
            if (offset < 1 || (i > 0 && offset < offsets.last()) || data + offset > tableEnd)
                return -1;
            offsets.append(offset);
        }
        return data;
    };
    QList<qsizetype> names, tops;
    const qsizetype nameData = index(cff + uchar(font.at(cff + 2)), names);
    if (nameData < 0 || names.isEmpty())
        return false;
    const qsizetype topIndex = nameData + names.last();
    const qsizetype topData = index(topIndex, tops);
    if (topData < 0 || tops.size() < 2)
        return false;
    // The Top DICT's charset (operator 15) and CharStrings (17) offsets.
    qsizetype at = topData + tops[0];
    const qsizetype end = topData + tops[1];
    QList<qint64> operands;
    qint64 charset = -1, charStrings = -1;
    while (at < end) {
        const uchar b = uchar(font.at(at));
        if (b == 28 && at + 2 < end) { operands.append(qint16(bigEndian(font, at + 1, 2))); at += 3; }
        else if (b == 29 && at + 4 < end) { operands.append(qint32(bigEndian(font, at + 1, 4))); at += 5; }
        else if (b == 30) { ++at; while (at < end && (uchar(font.at(at)) & 0x0f) != 0x0f && (uchar(font.at(at)) >> 4) != 0x0f) ++at; ++at; operands.append(0); }
        else if (b >= 32 && b <= 246) { operands.append(b - 139); ++at; }
        else if (b >= 247 && b <= 250 && at + 1 < end) { operands.append((b - 247) * 256 + uchar(font.at(at + 1)) + 108); at += 2; }
        else if (b >= 251 && b <= 254 && at + 1 < end) { operands.append(-(b - 251) * 256 - uchar(font.at(at + 1)) - 108); at += 2; }
        else {
            const int op = b == 12 && at + 1 < end ? 1200 + uchar(font.at(at + 1)) : b;
            at += b == 12 ? 2 : 1;
            if (op == 15 && !operands.isEmpty())
                charset = operands.last();
            if (op == 17 && !operands.isEmpty())
                charStrings = operands.last();
            operands.clear();
        }
    }
    if (charset <= 2 || charStrings <= 0 || cff + charStrings + 2 > tableEnd)
        return false;
    const int glyphs = int(bigEndian(font, cff + charStrings, 2));
    const qsizetype start = cff + charset;
    if (glyphs < 2)
        return true;   // only .notdef: nothing to name
    if (start >= tableEnd)
        return false;
    const int format = uchar(font.at(start));
    // The old charset's length, to be sure the new one fits in its place.
    qsizetype length = 1;
    if (format == 0) {
        length += qsizetype(glyphs - 1) * 2;
    } else if (format == 1 || format == 2) {
        for (int covered = 1; covered < glyphs;) {
            const qsizetype range = start + length;
            if (range + (format == 1 ? 3 : 4) > tableEnd)
                return false;
            covered += 1 + int(bigEndian(font, range + 2, format == 1 ? 1 : 2));
            length += format == 1 ? 3 : 4;
        }
    } else {
        return false;
    }
    if (start + length > tableEnd)
        return false;
    // CIDs 1 to glyphs - 1 in the shortest form: a list (format 0), ranges of up to 256 (1) or
    // one range (2). The old charset names as many glyphs in no fewer bytes than the shortest.
    const int named = glyphs - 1;
    const qsizetype sizes[3] = {1 + qsizetype(named) * 2, 1 + qsizetype((named + 255) / 256) * 3, 5};
    const int shortest = int(std::min_element(sizes, sizes + 3) - sizes);
    QByteArray identity(1, char(shortest));
    const auto append16 = [&](int value) {
        identity += char(value >> 8);
        identity += char(value & 0xff);
    };
    if (shortest == 0) {
        for (int cid = 1; cid < glyphs; ++cid)
            append16(cid);
    } else if (shortest == 1) {
        for (int first = 1; first < glyphs; first += 256) {
            append16(first);
            identity += char(std::min(255, glyphs - 1 - first));
        }
    } else {
        append16(1);
        append16(glyphs - 2);
    }
    if (identity.size() > length)
        return false;
    font.replace(start, identity.size(), identity);
    return true;
}

namespace {

// A CFF number operand: the shortest of the integer forms.
void cffInteger(QByteArray &out, int value)
{
    if (value >= -107 && value <= 107) {
        out += char(value + 139);
    } else if (value >= 108 && value <= 1131) {
        out += char((value - 108) / 256 + 247);
        out += char((value - 108) % 256);
    } else if (value >= -1131 && value <= -108) {
        out += char((-value - 108) / 256 + 251);
        out += char((-value - 108) % 256);
    } else if (value >= -32768 && value <= 32767) {
        out += char(28);
        out += char((value >> 8) & 0xff);
        out += char(value & 0xff);
    } else {
        out += char(29);
        for (int shift = 24; shift >= 0; shift -= 8)
            out += char((quint32(value) >> shift) & 0xff);
    }
}

// A DICT operand of fixed length (five bytes), for offsets known only once laid out.
void cffOffset(QByteArray &out, qsizetype value)
{
    out += char(29);
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((quint32(value) >> shift) & 0xff);
}

QByteArray cffIndex(const QList<QByteArray> &items)
{
    QByteArray out;
    out += char(items.size() >> 8);
    out += char(items.size() & 0xff);
    if (items.isEmpty())
        return out;
    qsizetype total = 1;
    for (const QByteArray &item : items)
        total += item.size();
    const int size = total < 0x100 ? 1 : total < 0x10000 ? 2 : total < 0x1000000 ? 3 : 4;
    out += char(size);
    qsizetype offset = 1;
    const auto put = [&](qsizetype value) {
        for (int b = size - 1; b >= 0; --b)
            out += char((value >> (8 * b)) & 0xff);
    };
    put(offset);
    for (const QByteArray &item : items)
        put(offset += item.size());
    for (const QByteArray &item : items)
        out += item;
    return out;
}

// A charstring number: the integer forms where the value is whole (28 takes a 16-bit one), else
// 255 and a 16.16 fixed-point value. The DICT's five-byte integer (29) would be "callgsubr" here.
void charNumber(QByteArray &out, qint64 fixed)
{
    if (fixed % 65536 == 0 && fixed >= -1131 * 65536 && fixed <= 1131 * 65536) {
        cffInteger(out, int(fixed / 65536));
        return;
    }
    if (fixed % 65536 == 0 && fixed >= -32768 * 65536 && fixed <= 32767 * 65536) {
        const int value = int(fixed / 65536);
        out += char(28);
        out += char((value >> 8) & 0xff);
        out += char(value & 0xff);
        return;
    }
    const qint32 clamped = qint32(std::clamp<qint64>(fixed, INT32_MIN, INT32_MAX));
    out += char(255);
    for (int shift = 24; shift >= 0; shift -= 8)
        out += char((quint32(clamped) >> shift) & 0xff);
}

// The units an em the outlines are written in: 1000 unless a glyph reaches so far from its
// origin that a point or a step between two would not fit a charstring number (FreeType holds
// every coordinate in 16.16 fixed point, ±32,767 units): a face of 16 units an em whose glyphs
// span hundreds of ems is written at 100, 10 or 1 unit an em, always a power of ten, which is
// how readers take a CFF font's FontMatrix.
int outlineUnits(const std::map<quint32, OutlineGlyph> &glyphs)
{
    double reach = 0;   // ems
    for (const auto &[cid, glyph] : glyphs) {
        const QRectF box = glyph.path.controlPointRect();
        reach = std::max({reach, std::abs(box.left()), std::abs(box.right()), std::abs(box.top()),
                          std::abs(box.bottom()), std::abs(glyph.width / 1000.0)});
    }
    int units = 1000;
    while (units > 1 && reach * units > 16000)   // half the range: steps between points fit too
        units /= 10;
    return units;
}

// A Type 2 charstring drawing the outline (ems, y down) at `units` an em, with its advance
// (readers measure a glyph's place by the program's advance, whatever the PDF's widths say).
QByteArray charString(const QPainterPath &path, int width, int units)
{
    QByteArray out;
    // Points in 16.16 fixed-point units, whole units at 1000 an em (as small as a charstring gets),
    // 1/256 of a unit at fewer; kept within the range a reader holds.
    const qint64 limit = qint64(16000) * 65536;
    const qint64 step = units == 1000 ? 65536 : 256;
    const auto fixed = [&](double ems) {
        const qint64 value = std::llround(ems * units * 65536.0 / double(step)) * step;
        return std::clamp(value, -limit, limit);
    };
    charNumber(out, fixed(width / 1000.0));   // against a nominal width of 0
    qint64 x = 0, y = 0;
    const auto to = [&](const QPointF &p) {
        const qint64 px = fixed(p.x()), py = fixed(-p.y());
        charNumber(out, px - x);
        charNumber(out, py - y);
        x = px;
        y = py;
    };
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo()) {
            to(e);
            out += char(21);   // rmoveto
        } else if (e.isLineTo()) {
            to(e);
            out += char(5);    // rlineto
        } else if (e.isCurveTo() && i + 2 < path.elementCount()) {
            to(e);
            to(path.elementAt(i + 1));
            to(path.elementAt(i + 2));
            out += char(8);    // rrcurveto
            i += 2;
        }
    }
    out += char(14);   // endchar
    return out;
}

} // namespace

QByteArray outlineFont(const QByteArray &name, const std::map<quint32, OutlineGlyph> &glyphs)
{
    // CID 0 is the first glyph, .notdef: blank unless given.
    const int units = outlineUnits(glyphs);
    std::map<quint32, QByteArray> strings;
    strings[0] = charString(QPainterPath(), 0, units);
    for (const auto &[cid, glyph] : glyphs)
        strings[cid] = charString(glyph.path, glyph.width, units);
    const QByteArray header("\x01\x00\x04\x04", 4);
    const QByteArray names = cffIndex({name});
    const QByteArray stringIndex = cffIndex({"Adobe", "Identity"});
    const QByteArray globalSubrs = cffIndex({});
    QByteArray charset(1, '\0');   // format 0: the CID of every glyph after the first
    QList<QByteArray> charStrings;
    for (const auto &[cid, string] : strings) {
        if (cid != 0) {
            charset += char(cid >> 8);
            charset += char(cid & 0xff);
        }
        charStrings.append(string);
    }
    const int count = int(strings.size());
    QByteArray fdSelect;   // format 3: one range, every glyph in font DICT 0
    fdSelect += char(3);
    fdSelect += char(0);
    fdSelect += char(1);
    fdSelect += char(0);
    fdSelect += char(0);
    fdSelect += char(0);
    fdSelect += char(count >> 8);
    fdSelect += char(count & 0xff);
    const QByteArray charStringIndex = cffIndex(charStrings);
    QByteArray privateDict;
    cffInteger(privateDict, 0);
    privateDict += char(20);   // defaultWidthX
    cffInteger(privateDict, 0);
    privateDict += char(21);   // nominalWidthX

    // The Top DICT has a fixed length; its offsets follow from it.
    const auto topDict = [&](qsizetype charsetAt, qsizetype fdSelectAt, qsizetype charStringsAt, qsizetype fdArrayAt) {
        QByteArray top;
        cffOffset(top, 391);   // "Adobe"
        cffOffset(top, 392);   // "Identity"
        cffOffset(top, 0);
        top += "\x0c\x1e";     // ROS
        cffOffset(top, qsizetype(strings.rbegin()->first) + 1);
        top += "\x0c\x22";     // CIDCount
        cffOffset(top, charsetAt);
        top += char(15);       // charset
        cffOffset(top, fdSelectAt);
        top += "\x0c\x25";     // FDSelect
        cffOffset(top, charStringsAt);
        top += char(17);       // CharStrings
        cffOffset(top, fdArrayAt);
        top += "\x0c\x24";     // FDArray
        if (units != 1000) {
            // [1/units 0 0 1/units 0 0] as reals: "1E-n" is a nibble 1, "E-" and n.
            const int tens = units == 100 ? 2 : units == 10 ? 1 : 0;
            for (int i = 0; i < 6; ++i) {
                if (i == 0 || i == 3) {
                    top += char(30);
                    top += tens == 0 ? char(0x1f) : char(0x1c);
                    if (tens > 0)
                        top += char(tens << 4 | 0xf);
                } else {
                    cffInteger(top, 0);
                }
            }
            top += "\x0c\x07";   // FontMatrix
        }
        return top;
    };
    const qsizetype topSize = cffIndex({topDict(0, 0, 0, 0)}).size();
    const qsizetype charsetAt = header.size() + names.size() + topSize + stringIndex.size() + globalSubrs.size();
    const qsizetype fdSelectAt = charsetAt + charset.size();
    const qsizetype charStringsAt = fdSelectAt + fdSelect.size();
    const qsizetype fdArrayAt = charStringsAt + charStringIndex.size();
    QByteArray fontDict;
    cffOffset(fontDict, privateDict.size());
    const qsizetype fdArraySize = cffIndex({fontDict + QByteArray(6, '\0')}).size();
    cffOffset(fontDict, fdArrayAt + fdArraySize);
    fontDict += char(18);   // Private: size and offset
    return header + names + cffIndex({topDict(charsetAt, fdSelectAt, charStringsAt, fdArrayAt)}) + stringIndex
        + globalSubrs + charset + fdSelect + charStringIndex + cffIndex({fontDict}) + privateDict;
}
