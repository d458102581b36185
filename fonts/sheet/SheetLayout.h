#pragma once

#include <QString>

#include <utility>
#include <vector>

class SheetDocument;

// What the layout needs to know of the fonts that draw the sheet, in pixels.
class SheetMetrics
{
public:
    struct Vertical
    {
        int ascent = 1;
        int descent = 0;
        bool operator==(const Vertical &) const = default;
    };
    virtual ~SheetMetrics() = default;

    // Ascent and descent of text in an attribute set (an index into the document's sets).
    // With estimate set, a quick value that costs no font file (it may be corrected later).
    virtual Vertical vertical(int attr, bool estimate) = 0;
    // The pixel size an attribute set is drawn at, for width estimates.
    virtual int pixelSize(int attr) = 0;
    // The drawn width of a piece of text.
    virtual double advance(const QString &text, int attr) = 0;
    // A line of the view's own font, for the empty sheet (estimated or measured, as above).
    virtual Vertical emptyLine(bool estimate) = 0;
};

// Where each line of a SheetDocument lies: tops, heights, baselines and widths in pixels.
//
// Lines are laid out with estimates when they are added (the metrics' quick values; widths from
// their characters) and measured when they come into or near the view. Tops are kept in a
// Fenwick tree of heights, so a correction, the top of a line and the line at a height each
// cost O(log n) whatever the count. measureLines() keeps the view's content where it is on the
// screen when lines above it change height.
class SheetLayout
{
public:
    // Space left of every line, in pixels.
    static constexpr int LeftMargin = 2;

    SheetLayout(const SheetDocument &document, SheetMetrics &metrics);

    // Lays every line out afresh with estimates (after the document was cleared, or when the
    // metrics changed).
    void reset();
    // Lays out the lines from firstChanged to the document's end (what an append changed).
    void update(int firstChanged);

    int lineCount() const { return int(m_boxes.size()); }
    qint64 lineTop(int line) const;
    int lineHeight(int line) const { return m_boxes[size_t(line)].height; }
    int lineAscent(int line) const { return m_boxes[size_t(line)].ascent; }
    double lineWidth(int line) const { return m_boxes[size_t(line)].width; }
    bool isMeasured(int line) const { return m_boxes[size_t(line)].measured; }
    qint64 contentHeight() const { return prefix(lineCount()); }
    // The widest line plus the left margin: estimated until the widest line was measured.
    double contentWidth() const;

    // The line at a height (0 above the first, the last one below the end).
    int lineAtY(qint64 y) const;
    // The first and last line that a view of this height at this top shows.
    std::pair<int, int> linesIn(qint64 top, int height) const;

    // Measures the lines first..last with their fonts. Gives the view top that keeps what a
    // view at viewTop shows in place: lines above it that change height move the top with them.
    qint64 measureLines(int first, int last, qint64 viewTop);
    // Records a width measured while painting (no change of height).
    void setMeasuredWidth(int line, double width);

    // True once since the content width changed.
    bool takeWidthChanged();

private:
    struct Box
    {
        int ascent = 0;
        int height = 0;
        double width = 0;
        bool measured = false;
    };

    Box estimate(int line);
    void setHeight(int line, int height);
    void push(int height);
    qint64 prefix(int count) const;
    void noteWidth(double width, double before);

    const SheetDocument &m_document;
    SheetMetrics &m_metrics;
    std::vector<Box> m_boxes;
    std::vector<qint64> m_tree;   // Fenwick tree of heights, 1-based
    mutable double m_maxWidth = 0;
    mutable bool m_maxStale = false;
    bool m_widthChanged = false;
};

// Rough width of text before it was measured: wide East Asian characters take a full em, the
// rest about half of one.
double estimatedAdvance(const QString &text, int pixelSize);
