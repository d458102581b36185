#pragma once

#include "FontBlock.h"
#include "SampleSettings.h"
#include "StyleChoice.h"

#include <QHash>
#include <QList>
#include <QString>

#include <vector>

// Colour of sheet text. Automatic follows the desktop's window-text colour.
using SheetColor = SampleColor;

// Character attributes of a run of sheet text.
struct SheetAttributes
{
    QString face;
    int size = 0;          // points, as given (drawn clamped to 1 .. 1638)
    int pixelSize = 0;     // > 0 only for the view's own font, which is given in pixels
    SheetColor color;      // automatic follows the palette's window-text colour
    bool bold = false;
    bool italic = false;
    quint8 charSet = 0;    // kept on the run; the drawing maps symbol fonts itself
    // Frame text (headers, the view's own font) may borrow glyphs from other faces; a sample
    // shows only what its face holds.
    TextRole role = TextRole::Sample;
    // A face of a family (the families view) is drawn from its own file, not from the face the
    // name and style resolve to; empty file: resolved from face, bold and italic.
    StyledFace drawFace;
    // The text goes on a left-to-right line begun before it (a family's sample after its
    // label): laid out in that line's direction, whatever its own first letter.
    bool leftToRightLine = false;
    bool operator==(const SheetAttributes &) const = default;
};

// Text added in one call, with the attributes in force at that moment.
struct SheetRun
{
    QString text;
    SheetAttributes attributes;
    bool operator==(const SheetRun &) const = default;
};

// One line of the sheet: its pieces of text (no line ending inside) and, when the line is
// ended, the attributes of its line ending.
struct SheetLine
{
    QList<SheetRun> pieces;
    bool ended = false;
    SheetAttributes ending;
};

// The sheet's text as the rich-text control holds it: runs with the attributes current when
// they were added, cut into lines at each CR LF, character positions, caret and selection.
// Knows nothing of fonts or pixels; SheetLayout measures it and the view draws it.
//
// Attribute sets are interned: lines refer to them by index, so 10,000 fonts cost one copy of
// each distinct set. Positions count characters, each line ending counting as one.
class SheetDocument
{
public:
    struct Piece
    {
        QString text;
        int attr = 0;
    };
    struct Line
    {
        std::vector<Piece> pieces;
        int endAttr = -1;          // -1: not ended (the open last line)
        int start = 0;             // first character position
        int length = 0;            // characters, without the ending
    };

    SheetDocument();

    // The view's own font: "MS Sans Serif", 13 pixels, ANSI, automatic colour, frame text.
    static SheetAttributes defaultAttributes();

    // Removes all text; the current attributes stay as they are.
    void clear();

    void setFace(const QString &face, TextRole role = TextRole::Sample);
    void setSize(int points);
    void setColor(SheetColor color);
    void setStyle(StyleSet style);
    void setCharSet(quint8 code);
    const SheetAttributes &currentAttributes() const { return m_current; }

    // Adds text at the end with the current attributes; "\r\n" ends a line, a lone CR or LF is
    // kept as a space. Gives the index of the first line that changed.
    int append(const QString &text);

    int attributeCount() const { return int(m_attrs.size()); }
    const SheetAttributes &attributes(int index) const { return m_attrs[size_t(index)]; }

    int lineCount() const { return int(m_lines.size()); }
    const Line &lineAt(int index) const { return m_lines[size_t(index)]; }
    SheetLine line(int index) const;             // an empty line outside the range
    QList<SheetRun> runs() const;
    int characterCount() const;
    int lineOfPosition(int position) const;
    QChar charAt(int position) const;            // '\n' for a line ending
    QString lineText(int index) const;
    QString textBetween(int from, int to) const; // lines joined by '\n'
    QString plainText() const;

    // Caret and selection. moveCaret() gives true when the selection changed.
    int caret() const { return m_caret; }
    int anchor() const { return m_anchor; }
    bool hasSelection() const { return m_caret != m_anchor; }
    int selectionStart() const { return std::min(m_caret, m_anchor); }
    int selectionEnd() const { return std::max(m_caret, m_anchor); }
    QString selectedText() const { return textBetween(selectionStart(), selectionEnd()); }
    bool moveCaret(int position, bool keepAnchor);

    // Where the caret keys lead from a position: one character left or right (a surrogate pair
    // is one character), the same column on another line (clamped to that line's length).
    int positionLeft(int position) const;
    int positionRight(int position) const;
    int positionOnLine(int position, int line) const;

    // Adds one font's block at the end: the header in the frame face at the chosen size and
    // colour (the character set stays the one in force before it), ended in the font's own face
    // and character set, each sample line in its face and style (a family's face line: its
    // label in the frame face, then the sample in that face's own file), then a blank line. Gives the
    // index of the first line that changed.
    int appendBlock(const FontBlock &block, const SampleSettings &settings);

private:
    int intern(const SheetAttributes &attributes);
    int currentAttr();

    std::vector<SheetAttributes> m_attrs;
    QHash<QString, int> m_attrIndex;
    SheetAttributes m_current = defaultAttributes();
    int m_currentIndex = -1;          // -1: current attributes not interned yet
    std::vector<Piece> m_runs;        // as added, for runs()
    std::vector<Line> m_lines;
    int m_caret = 0;
    int m_anchor = 0;
};
