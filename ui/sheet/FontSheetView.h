#pragma once

#include "SheetDocument.h"
#include "StyleChoice.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QList>
#include <QString>

#include <functional>
#include <memory>

class FontMarks;
class FontSource;

class SheetLayout;

// The sample sheet control: read-only rich text without wrapping, a thin view over a
// SheetDocument (the text, positions, selection), a SheetLayout (where lines lie) and the
// SheetFonts that draw it. Only the lines in view are measured and painted; lines near the view
// are measured at idle time, so scrolling to them paints at once. Line heights come from face
// metrics (a FontSource, when given), so adding thousands of fonts loads none of them; a
// line's width, which only the horizontal scroll bar needs, is estimated from its characters
// until the line is measured, and the scroll bar follows. A correction above the view moves
// the scroll position with it, so what is shown stays where it is.
//
// While repainting is suspended, added text, clearing and caret moves repaint nothing, with
// one exception: the first time the new content fills the view, that screenful is shown, so
// that a long build shows its top early, and from then on the scroll bars follow the content
// as it grows, and scrolling paints what comes into view.
//
// Positions count characters, each line ending counting as one.
class FontSheetView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    explicit FontSheetView(QWidget *parent = nullptr);
    ~FontSheetView() override;

    // Face metrics for line heights and the Qt family to draw each face with. Not owned;
    // may be null (metrics then come from Qt itself, which loads each font).
    void setFontSource(FontSource *source);

    // The control's operations.
    void clear();
    // Said in the middle of the sheet while it holds no text ("No font matches ..."); empty:
    // nothing. clear() keeps it.
    void setEmptyText(const QString &text);
    QString emptyText() const;
    void suspendRepaint();          // counted
    void resumeRepaint();           // the outermost one repaints the whole sheet once
    bool isRepaintSuspended() const;

    void setFace(const QString &face, TextRole role = TextRole::Sample);
    void setSize(int points);
    void setColor(SheetColor color);
    void setStyle(StyleSet style);
    void setCharSet(quint8 code);
    const SheetAttributes &currentAttributes() const;
    static SheetAttributes defaultAttributes();   // "MS Sans Serif", 13 px, ANSI, automatic, frame

    void addText(const QString &text);   // at the end; "\r\n" ends a line
    // One font's block at the end, as SheetDocument::appendBlock writes it.
    void addBlock(const FontBlock &block, const SampleSettings &settings);
    void caretToEnd();
    void caretToStart();                 // before the first character, nothing selected
    void scrollToCaret();

    void setBackgroundColor(const QColor &color);
    QColor backgroundColor() const;

    // The model, as built.
    QList<SheetRun> runs() const;
    int lineCount() const;               // the last line is the open one (no ending)
    SheetLine line(int index) const;
    QString plainText() const;           // lines joined by '\n'
    int characterCount() const;

    // Caret and selection.
    int caretPosition() const;
    int anchorPosition() const;
    bool hasSelection() const;
    int selectionStart() const;
    int selectionEnd() const;
    QString selectedText() const;        // plain text, lines joined by '\n'
    void select(int anchor, int position);
    void selectAll();
    void copy() const;                   // selected text to the clipboard as plain text

    // Geometry in pixels, for tests and benchmarks.
    int lineTop(int index) const;
    int lineHeight(int index) const;
    qint64 contentHeight() const;
    qint64 contentWidth() const;         // widest line: estimated until the line was painted
    int firstVisibleLine() const;
    int paintCount() const;              // paint events handled, for tests and benchmarks

    // The parts apart from the widget.
    const SheetDocument &document() const;
    const SheetLayout &layout() const;

    // Font blocks: the lines from a font's header to the next font's, for the keyboard (Ctrl+Down
    // and Ctrl+Up move the caret to the next and previous block) and for screen readers (each
    // block is an item named after its font; the block holding the caret is the focused one).
    void beginFontBlock(const QString &name);   // the next text added starts the block
    int fontBlockCount() const;
    QString fontBlockName(int index) const;
    QString fontBlockSample(int index) const;   // the lines after the header, joined by '\n'
    QString fontBlockHeader(int index) const;   // the header line's text, notes and all
    QRect fontBlockRect(int index) const;       // in viewport pixels; may lie outside the view
    int currentFontBlock() const;               // the block holding the caret, -1 for none
    int fontBlockAt(QPoint viewportPos) const;  // -1 for none
    void moveToFontBlock(int index);            // caret to the block's start, the block shown
    quint64 fontBlockGeneration() const;        // changes whenever the blocks are cleared

    // The details of a font, shown as the tooltip over its block and, for the block holding the
    // caret, on Ctrl+I: asked with the block's font name and, on a family's face line (the
    // families view), that face's file; empty shows nothing. Asked only when shown, so reading
    // them never slows a build. None by default.
    using DetailsProvider = std::function<QString(const QString &name, const StyledFace &face)>;
    void setDetailsProvider(DetailsProvider provider);
    QString detailsAt(QPoint viewportPos) const;   // of the block and line there; empty for none
    QString detailsOfCaret() const;                // of the caret's block and line

    // Marks: with a marks model given (not owned), each header carries a mark box in a gutter
    // left of the text; a click on it, Space at the caret or toggleMark() marks or unmarks the
    // block's font and tells marksChanged(). None by default: no gutter.
    void setMarks(FontMarks *marks);
    FontMarks *marks() const;
    bool isMarked(int block) const;
    void toggleMark(int block);
    // The marks changed elsewhere (cleared, read from a file): the boxes are drawn anew.
    void refreshMarks();
    QRect markBoxRect(int block) const;   // in viewport pixels; empty without marks

    // Fonts of lines near the view are loaded into Qt at idle time, so that scrolling to them
    // paints at once. Lines on either side of the view (0 turns it off).
    void setPrefetchLines(int lines);

signals:
    void painted();                      // after each paint of the viewport
    void selectionChanged();
    void fontBlockFocused(int index);    // told to screen readers as the focused item
    void marksChanged(const QString &name);   // the user marked or unmarked the block named
    // A context menu asked for over a block (or, from the keyboard, for the caret's block; -1
    // where there is none), at a global position.
    void fontMenuRequested(int block, const QPoint &globalPos);
    // A block opened: double-clicked, or Enter at the caret's block (the font's proof).
    void fontBlockActivated(int block);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
