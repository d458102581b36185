#include "SheetDocument.h"

#include <algorithm>

namespace {

QString attributeKey(const SheetAttributes &a)
{
    return a.face + QChar(0x1f) + QString::number(a.size) + QChar(0x1f) + QString::number(a.pixelSize)
        + QChar(0x1f) + (a.color.automatic ? QStringLiteral("auto") : QString::number(a.color.rgb, 16))
        + QChar(0x1f) + QChar(a.bold ? 'b' : '-') + QChar(a.italic ? 'i' : '-') + QChar(0x1f)
        + QString::number(a.charSet) + QChar(a.role == TextRole::Frame ? 'f' : 's') + QChar(a.leftToRightLine ? '>' : '-')
        + (a.drawFace.file.isEmpty() ? QString()
                                     : QChar(0x1f) + QString::number(a.drawFace.index) + QChar(':') + a.drawFace.file);
}

} // namespace

SheetDocument::SheetDocument()
{
    clear();
}

SheetAttributes SheetDocument::defaultAttributes()
{
    SheetAttributes a;
    a.face = QStringLiteral("MS Sans Serif");
    a.pixelSize = 13;
    // 13 * 72 / 96 = 9.75, rounded to 10.
    a.size = 10;   // 13 px at 96 dpi, for whoever asks for points
    a.role = TextRole::Frame;
    return a;
}

void SheetDocument::clear()
{
    // The interned sets stay, so m_currentIndex remains valid. One empty open line must exist
    // afterwards, because append() and characterCount() take m_lines.back() unchecked.
    m_runs.clear();
    m_lines.clear();
    m_lines.emplace_back();
    m_caret = m_anchor = 0;
}

void SheetDocument::setFace(const QString &face, TextRole role)
{
    m_current.face = face;
    m_current.role = role;
    m_currentIndex = -1;
}

void SheetDocument::setSize(int points)
{
    m_current.size = points;
    // A size in points replaces the pixel size, which would otherwise stay in force from the
    // default font.
    m_current.pixelSize = 0;
    m_currentIndex = -1;
}

void SheetDocument::setColor(SheetColor color)
{
    m_current.color = color;
    m_currentIndex = -1;
}

void SheetDocument::setStyle(StyleSet style)
{
    m_current.bold = style.bold;
    m_current.italic = style.italic;
    m_currentIndex = -1;
}

void SheetDocument::setCharSet(quint8 code)
{
    m_current.charSet = code;
    m_currentIndex = -1;
}

int SheetDocument::intern(const SheetAttributes &attributes)
{
    const QString key = attributeKey(attributes);
    const auto it = m_attrIndex.constFind(key);
    if (it != m_attrIndex.constEnd())
        return *it;
    m_attrs.push_back(attributes);
    const int index = int(m_attrs.size()) - 1;
    m_attrIndex.insert(key, index);
    return index;
}

int SheetDocument::currentAttr()
{
    // Interned only when text is added, so a series of setter calls stores one set and not each
    // step between.
    if (m_currentIndex < 0)
        m_currentIndex = intern(m_current);
    return m_currentIndex;
}

int SheetDocument::append(const QString &text)
{
    const int attr = currentAttr();
    // The open last line changes first, since new text continues it.
    const int firstChanged = lineCount() - 1;
    m_runs.push_back({text, attr});
    qsizetype from = 0;
    // The <= lets a text ending in CR LF make one more pass, which finds nothing to add and leaves
    // the new line open.
    while (from <= text.size()) {
        const qsizetype crlf = text.indexOf(QLatin1String("\r\n"), from);
        const qsizetype end = crlf < 0 ? text.size() : crlf;
        Line &line = m_lines.back();
        if (end > from) {
            QString piece = text.mid(from, end - from);
            // One character for one, so the lengths still match the text.
            piece.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
            line.length += int(piece.size());
            line.pieces.push_back({piece, attr});
        }
        if (crlf < 0)
            break;
        line.endAttr = attr;
        Line next;
        next.start = line.start + line.length + 1;
        m_lines.push_back(std::move(next));
        from = crlf + 2;
    }
    return firstChanged;
}

int SheetDocument::appendBlock(const FontBlock &block, const SampleSettings &settings)
{
    static const QString lineEnd = QStringLiteral("\r\n");
    setFace(block.header.face, block.header.role);
    setStyle(block.header.style);
    setSize(settings.size);
    setColor(settings.color);
    const int firstChanged = append(block.header.text);
    // The header's line ends in the font itself, which its first sample line keeps.
    setFace(block.name);
    setCharSet(block.probe.charSet);
    append(lineEnd);
    for (const BlockText &line : block.lines) {
        setSize(settings.size);
        setColor(settings.color);
        // A family's face line starts with its label, readable whatever the face holds.
        const QString label = line.label();
        if (!label.isEmpty()) {
            setFace(frameFace(), TextRole::Frame);
            setStyle({});
            m_current.drawFace = {};
            append(label);
        }
        setFace(line.face, line.role);
        setStyle(line.style);
        // Drawn from the face the block was made with (a family's face: that face's own file);
        // a face without a file resolved nothing, and the view asks the font source.
        m_current.drawFace = line.drawFace.file.isEmpty() ? StyledFace() : line.drawFace;
        m_current.leftToRightLine = !label.isEmpty();
        append(line.sampleText());
        m_current.leftToRightLine = false;
        m_currentIndex = -1;
        append(lineEnd);
    }
    m_current.drawFace = {};
    m_currentIndex = -1;
    append(lineEnd);
    return firstChanged;
}

SheetLine SheetDocument::line(int index) const
{
    SheetLine out;
    if (index < 0 || index >= lineCount())
        return out;
    const Line &l = lineAt(index);
    for (const Piece &p : l.pieces)
        out.pieces.append({p.text, attributes(p.attr)});
    out.ended = l.endAttr >= 0;
    if (out.ended)
        out.ending = attributes(l.endAttr);
    return out;
}

QList<SheetRun> SheetDocument::runs() const
{
    QList<SheetRun> out;
    out.reserve(qsizetype(m_runs.size()));
    // The text here still has its CR LF and lone CR or LF characters, unlike the pieces of the
    // lines.
    for (const Piece &r : m_runs)
        out.append({r.text, attributes(r.attr)});
    return out;
}

int SheetDocument::characterCount() const
{
    const Line &last = m_lines.back();
    return last.start + last.length;
}

int SheetDocument::lineOfPosition(int position) const
{
    const auto it = std::upper_bound(m_lines.begin(), m_lines.end(), position,
                                     [](int v, const Line &l) { return v < l.start; });
    return std::max(0, int(it - m_lines.begin()) - 1);
}

QChar SheetDocument::charAt(int position) const
{
    const Line &l = lineAt(lineOfPosition(position));
    int column = position - l.start;
    for (const Piece &p : l.pieces) {
        if (column < p.text.size())
            return p.text.at(column);
        column -= int(p.text.size());
    }
    // Past all pieces: the line's ending, or the end of the text on the open line.
    return QLatin1Char('\n');
}

QString SheetDocument::lineText(int index) const
{
    QString text;
    for (const Piece &p : lineAt(index).pieces)
        text += p.text;
    return text;
}

QString SheetDocument::textBetween(int from, int to) const
{
    QString text;
    if (from >= to)
        return text;
    for (int i = lineOfPosition(from); i < lineCount(); ++i) {
        const Line &l = lineAt(i);
        if (l.start >= to)
            break;
        const int a = std::max(from - l.start, 0);
        const int b = std::min(to - l.start, l.length);
        if (b > a)
            text += lineText(i).mid(a, b - a);
        // The ending sits at start + length and is taken when from..to (to excluded) covers it.
        // For "ab\r\ncd", 1 to 4 gives "b", the ending and "c".
        if (l.endAttr >= 0 && to > l.start + l.length && from <= l.start + l.length)
            text += QLatin1Char('\n');
    }
    return text;
}

QString SheetDocument::plainText() const
{
    return textBetween(0, characterCount());
}

bool SheetDocument::moveCaret(int position, bool keepAnchor)
{
    position = std::clamp(position, 0, characterCount());
    const bool hadSelection = hasSelection();
    const int oldCaret = m_caret, oldAnchor = m_anchor;
    m_caret = position;
    if (!keepAnchor)
        m_anchor = position;
    if (m_caret == oldCaret && m_anchor == oldAnchor)
        return false;
    // Moving a bare caret changes no selection; dropping, making or resizing one does.
    return hadSelection || hasSelection();
}

int SheetDocument::positionLeft(int position) const
{
    int target = std::max(0, position - 1);
    // Landing on the second half of a surrogate pair would split the character, so the step goes
    // on to its first half.
    if (target > 0 && charAt(target).isLowSurrogate())
        --target;
    return target;
}

int SheetDocument::positionRight(int position) const
{
    int target = std::min(characterCount(), position + 1);
    if (target < characterCount() && charAt(target).isLowSurrogate())
        ++target;
    return target;
}

int SheetDocument::positionOnLine(int position, int line) const
{
    const Line &from = lineAt(lineOfPosition(position));
    const Line &to = lineAt(std::clamp(line, 0, lineCount() - 1));
    // Column 7 on a line of length 4 lands at 4, just before its ending.
    return to.start + std::min(position - from.start, to.length);
}
