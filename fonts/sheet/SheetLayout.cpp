/*
 * Gives each line a box, filled from estimates in update() and later from the real fonts in
 * measureLines(). Heights are kept twice, in m_boxes and in m_tree, so setHeight() has to run
 * while the box still holds the old height; the box is overwritten after it. The greatest width is
 * cached by noteWidth() and searched for again in contentWidth() only once the cached value may be
 * too large.
 */
#include "SheetLayout.h"

#include "SheetDocument.h"

#include <algorithm>
#include <cmath>

double estimatedAdvance(const QString &text, int pixelSize)
{
    double ems = 0;
    for (QChar c : text) {
        // A surrogate pair is one character, counted at its high half: "A" and one emoji at 20
        // pixels give (0.55 + 1.0) * 20 = 31.
        if (c.isLowSurrogate())
            continue;
        ems += c.isHighSurrogate() || c.unicode() >= 0x2E80 ? 1.0 : 0.55;
    }
    return ems * pixelSize;
}

SheetLayout::SheetLayout(const SheetDocument &document, SheetMetrics &metrics)
    : m_document(document), m_metrics(metrics)
{
    reset();
}

void SheetLayout::reset()
{
    m_boxes.clear();
    // Slot 0 is unused, so the tree's size is also the 1-based index that push() fills next.
    m_tree.assign(1, 0);
    m_maxWidth = 0;
    m_maxStale = false;
    m_widthChanged = true;
    update(0);
}

SheetLayout::Box SheetLayout::estimate(int index)
{
    const SheetDocument::Line &line = m_document.lineAt(index);
    SheetMetrics::Vertical v{0, 0};
    auto take = [&](const SheetMetrics::Vertical &m) {
        v.ascent = std::max(v.ascent, m.ascent);
        v.descent = std::max(v.descent, m.descent);
    };
    Box box;
    for (const SheetDocument::Piece &p : line.pieces) {
        take(m_metrics.vertical(p.attr, true));
        box.width += estimatedAdvance(p.text, m_metrics.pixelSize(p.attr));
    }
    if (line.endAttr >= 0)
        take(m_metrics.vertical(line.endAttr, true));
    if (line.pieces.empty() && line.endAttr < 0) {
        // The open last line: as tall as the line ending before it; in an empty sheet, a line
        // of the view's own font.
        if (index > 0)
            take(m_metrics.vertical(m_document.lineAt(index - 1).endAttr, true));
        else
            take(m_metrics.emptyLine(true));
    }
    box.ascent = v.ascent;
    box.height = v.ascent + v.descent;
    return box;
}

void SheetLayout::update(int firstChanged)
{
    const int count = m_document.lineCount();
    firstChanged = std::clamp(firstChanged, 0, count);
    while (lineCount() > count) {   // only reset() shrinks; kept whole for safety
        reset();
        return;
    }
    // Lines before firstChanged keep their measured boxes; the others return to estimates and are
    // measured again later.
    for (int i = firstChanged; i < count; ++i) {
        const Box box = estimate(i);
        if (i < lineCount()) {
            const double before = m_boxes[size_t(i)].width;
            setHeight(i, box.height);
            m_boxes[size_t(i)] = box;
            noteWidth(box.width, before);
        } else {
            m_boxes.push_back(box);
            push(box.height);
            noteWidth(box.width, 0);
        }
    }
}

qint64 SheetLayout::prefix(int count) const
{
    qint64 sum = 0;
    for (int i = count; i > 0; i -= i & -i)
        sum += m_tree[size_t(i)];
    return sum;
}

qint64 SheetLayout::lineTop(int line) const
{
    return prefix(std::clamp(line, 0, lineCount()));
}

void SheetLayout::push(int height)
{
    const int n = int(m_tree.size());   // 1-based index of the new entry
    const int low = n & -n;
    m_tree.push_back(height + prefix(n - 1) - prefix(n - low));
}

void SheetLayout::setHeight(int line, int height)
{
    const qint64 delta = height - m_boxes[size_t(line)].height;
    if (delta == 0)
        return;
    // Visits just the entries that cover this line: index 3, then 4, 8 and so on.
    for (int i = line + 1; i < int(m_tree.size()); i += i & -i)
        m_tree[size_t(i)] += delta;
}

int SheetLayout::lineAtY(qint64 y) const
{
    // The number of lines that end at or above y is the index of the line at y.
    int pos = 0;
    qint64 rest = y;
    int step = 1;
    while (step * 2 <= lineCount())
        step *= 2;
    for (; step > 0; step /= 2) {
        const int next = pos + step;
        // Skips a whole block of lines if it ends at or above y. With heights 10, 20, 30 and y =
        // 30, the first two are skipped and the result is index 2, the line starting at 30.
        if (next <= lineCount() && m_tree[size_t(next)] <= rest) {
            pos = next;
            rest -= m_tree[size_t(next)];
        }
    }
    return std::clamp(pos, 0, lineCount() - 1);
}

std::pair<int, int> SheetLayout::linesIn(qint64 top, int height) const
{
    const int first = lineAtY(std::max<qint64>(0, top));
    // The last visible pixel row is top + height - 1; without the -1, a view ending exactly on a
    // line boundary would include the next line.
    const int last = lineAtY(std::max<qint64>(0, top + std::max(height, 1) - 1));
    return {first, std::max(first, last)};
}

double SheetLayout::contentWidth() const
{
    if (m_maxStale) {
        m_maxWidth = 0;
        for (const Box &b : m_boxes)
            m_maxWidth = std::max(m_maxWidth, b.width);
        m_maxStale = false;
    }
    return m_boxes.empty() ? 0 : m_maxWidth + LeftMargin;
}

void SheetLayout::noteWidth(double width, double before)
{
    // The pending rescan reads every box, so this width will be counted then.
    if (m_maxStale)
        return;
    if (width > m_maxWidth) {
        m_maxWidth = width;
        m_widthChanged = true;
    } else if (before >= m_maxWidth && width < before) {
        m_maxStale = true;   // the widest line shrank: found again when asked
        m_widthChanged = true;
    }
}

void SheetLayout::setMeasuredWidth(int line, double width)
{
    Box &box = m_boxes[size_t(line)];
    const double before = box.width;
    box.width = width;
    // From here on measureLines() passes the line over and leaves its height alone.
    box.measured = true;
    noteWidth(width, before);
}

qint64 SheetLayout::measureLines(int first, int last, qint64 viewTop)
{
    if (lineCount() == 0)
        return viewTop;
    const int anchor = lineAtY(viewTop);
    const qint64 offset = viewTop - lineTop(anchor);
    first = std::max(first, 0);
    last = std::min(last, lineCount() - 1);
    for (int i = first; i <= last; ++i) {
        Box &box = m_boxes[size_t(i)];
        if (box.measured)
            continue;
        const SheetDocument::Line &line = m_document.lineAt(i);
        SheetMetrics::Vertical v{0, 0};
        auto take = [&](int attr) {
            const SheetMetrics::Vertical m = m_metrics.vertical(attr, false);
            v.ascent = std::max(v.ascent, m.ascent);
            v.descent = std::max(v.descent, m.descent);
        };
        double width = 0;
        for (const SheetDocument::Piece &p : line.pieces) {
            take(p.attr);
            width += m_metrics.advance(p.text, p.attr);
        }
        if (line.endAttr >= 0)
            take(line.endAttr);
        if (line.pieces.empty() && line.endAttr < 0) {
            if (i > 0)
                take(m_document.lineAt(i - 1).endAttr);
            else
                v = m_metrics.emptyLine(false);
        }
        setHeight(i, v.ascent + v.descent);
        box.ascent = v.ascent;
        box.height = v.ascent + v.descent;
        setMeasuredWidth(i, width);
    }
    // If the anchor line shrank, the offset stops at its last pixel row, so the view does not slip
    // into the next line.
    return lineTop(anchor) + std::min<qint64>(offset, std::max(0, lineHeight(anchor) - 1));
}

bool SheetLayout::takeWidthChanged()
{
    // Reading clears the flag, so a second caller would miss the change.
    const bool changed = m_widthChanged;
    m_widthChanged = false;
    return changed;
}
