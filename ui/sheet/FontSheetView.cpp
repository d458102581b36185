#include "FontSheetView.h"

#include "FontMarks.h"
#include "SheetAccessible.h"
#include "SheetFonts.h"
#include "SheetLayout.h"

#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QStyleOptionButton>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTimer>
#include <QToolTip>
#include <QHelpEvent>

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

constexpr int TextMargin = SheetLayout::LeftMargin;
// Room left of the text for a header's mark box.
constexpr int MarkGutter = 20;
constexpr int MarkBox = 13;
// Width of a selected line ending, so that selecting across lines shows.
constexpr int LineEndingWidth = 6;
// Idle-time measuring: work in slices short enough not to delay input.
constexpr qint64 PrefetchSliceMs = 8;

// Heights are kept in 64 bits, but scroll bars take int: a height of 3000000000 becomes
// 2147483647, and a negative value becomes 0.
int clampToInt(qint64 v)
{
    return int(std::clamp<qint64>(v, 0, INT_MAX));
}

} // namespace

struct FontSheetView::Private
{
    explicit Private(FontSheetView *view) : q(view) {}

    FontSheetView *q;
    // The order of these three matters: fonts is built on doc and layout on both, and they are
    // destroyed in reverse.
    SheetDocument doc;
    SheetFonts fonts{doc};
    SheetLayout layout{doc, fonts};

    // A depth, not a flag: suspensions nest, and repainting is allowed again at 0.
    int suspended = 0;
    QString emptyText;
    // Whether the one early repaint of this suspension is used up. The outermost suspendRepaint()
    // and clear() reset it.
    bool firstScreenShown = false;
    // The ranges lag behind the layout. Code about to scroll checks this first, because setValue()
    // cuts a position to the old range.
    bool scrollBarsDirty = false;
    bool dragging = false;
    QColor background;
    int paints = 0;

    struct Block
    {
        int line = 0;       // the header's line
        QString name;
    };
    std::vector<Block> blocks;   // in line order
    int announcedBlock = -1;     // the focused block screen readers were last told of
    // Raised by clear(), so whoever kept a block index can tell that it belongs to blocks since
    // dropped.
    quint64 blockGeneration = 0;

    DetailsProvider details;
    FontMarks *marks = nullptr;

    // Where text starts: after the mark boxes' gutter when there are marks.
    int leftMargin() const { return TextMargin + (marks ? MarkGutter : 0); }

    QRect markBox(int block) const
    {
        if (!marks || block < 0 || size_t(block) >= blocks.size())
            return {};
        const int line = blocks[size_t(block)].line;
        const qint64 top = layout.lineTop(line) - viewTop();
        const int height = layout.lineHeight(line);
        const int side = std::max(6, std::min(MarkBox, height - 2));
        const qint64 y = top + (height - side) / 2;
        const int x = TextMargin + (MarkGutter - TextMargin - side) / 2 - q->horizontalScrollBar()->value();
        return QRect(x, int(std::clamp<qint64>(y, INT_MIN / 4, INT_MAX / 4)), side, side);
    }

    // The header line of a block, the gutter's whole height there, catches a click on its box.
    int markBlockAt(QPointF pos) const
    {
        if (!marks || pos.x() + q->horizontalScrollBar()->value() >= MarkGutter)
            return -1;
        const int line = layout.lineAtY(viewTop() + std::max<qint64>(0, qint64(pos.y())));
        const int block = blockOfLine(line);
        return block >= 0 && blocks[size_t(block)].line == line ? block : -1;
    }

    void paintMarkBoxes(QPainter &p, int first, int last)
    {
        if (!marks)
            return;
        const auto firstBlock = std::max(0, blockOfLine(first));
        for (size_t b = size_t(firstBlock); b < blocks.size() && blocks[b].line <= last; ++b) {
            if (blocks[b].line < first)
                continue;
            QStyleOptionButton option;
            option.initFrom(q->viewport());
            option.rect = markBox(int(b));
            option.state = QStyle::State_Enabled | (marks->isMarked(blocks[b].name) ? QStyle::State_On : QStyle::State_Off);
            q->style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &option, &p, q->viewport());
        }
    }

    // The details of the block holding a line: on a family's face line, of that face.
    QString detailsOfLine(int line) const
    {
        const int block = blockOfLine(line);
        // Blank lines after a block lie beyond blockLines().second and have no details, though
        // blockOfLine() still counts them to the block.
        if (!details || block < 0 || line < 0 || line > blockLines(block).second)
            return {};
        // The first piece with a draw face that names a file decides; if there is none, the
        // provider gets a default StyledFace.
        StyledFace face;
        for (const SheetDocument::Piece &piece : doc.lineAt(line).pieces) {
            if (!doc.attributes(piece.attr).drawFace.file.isEmpty()) {
                face = doc.attributes(piece.attr).drawFace;
                break;
            }
        }
        return details(blocks[size_t(block)].name, face);
    }

    // Lines to look at on each side of the view; 0 turns idle measuring off.
    int prefetchLines = 60;
    int prefetchNext = 0;          // next line to look at, counted from the view
    QTimer prefetchTimer;

    qint64 viewTop() const { return q->verticalScrollBar()->value(); }

    // A request dropped here while suspended is not lost, since the last resumeRepaint() repaints
    // the whole viewport.
    void update()
    {
        if (suspended == 0)
            q->viewport()->update();
    }

    void requestRepaint()
    {
        if (suspended == 0) {
            q->viewport()->update();
            return;
        }
        // While suspended the sheet is not repainted for added text. Once, as soon as the first
        // screenful of new content is in, it is shown, so a long build shows its top early.
        if (!firstScreenShown && layout.contentHeight() >= q->viewport()->height()) {
            firstScreenShown = true;
            updateScrollBars();
            q->viewport()->update();
        } else if (firstScreenShown) {
            updateScrollBars();   // the scroll bar grows as the rest comes in
        } else {
            scrollBarsDirty = true;
        }
    }

    void updateScrollBars()
    {
        scrollBarsDirty = false;
        layout.takeWidthChanged();
        const QSize view = q->viewport()->size();
        const qint64 vmax = std::max<qint64>(0, layout.contentHeight() - view.height());
        const qint64 hmax = std::max<qint64>(0, qint64(std::ceil(layout.contentWidth())) + leftMargin() - TextMargin - view.width());
        QScrollBar *v = q->verticalScrollBar();
        QScrollBar *h = q->horizontalScrollBar();
        v->setRange(0, clampToInt(vmax));
        v->setPageStep(std::max(1, view.height()));
        v->setSingleStep(20);
        h->setRange(0, clampToInt(hmax));
        h->setPageStep(std::max(1, view.width()));
        h->setSingleStep(20);
    }

    // Caret moves by key, mouse and call meet here, so repainting, the signal and the screen
    // reader stay in step with the document.
    void moveCaret(int position, bool keepAnchor)
    {
        const int oldCaret = doc.caret(), oldAnchor = doc.anchor();
        const bool selectionChanged = doc.moveCaret(position, keepAnchor);
        // Compared separately from the selection: a caret that moves with nothing selected still
        // has to be redrawn.
        if (doc.caret() != oldCaret || doc.anchor() != oldAnchor)
            update();
        if (selectionChanged)
            emit q->selectionChanged();
        announceBlock();
    }

    int blockOfLine(int line) const
    {
        const auto after = std::upper_bound(blocks.begin(), blocks.end(), line,
                                            [](int l, const Block &b) { return l < b.line; });
        return int(after - blocks.begin()) - 1;
    }

    int currentBlock() const { return blockOfLine(doc.lineOfPosition(doc.caret())); }

    // The block's header up to its last line with text (the blank line between blocks is not
    // part of it).
    std::pair<int, int> blockLines(int index) const
    {
        const int first = blocks[size_t(index)].line;
        int last = size_t(index) + 1 < blocks.size() ? blocks[size_t(index) + 1].line - 1 : doc.lineCount() - 1;
        while (last > first && doc.lineAt(last).length == 0)
            --last;
        return {first, last};
    }

    // Tells screen readers which block has the focus, when the view has it and the block changed.
    void announceBlock()
    {
        const int block = q->hasFocus() ? currentBlock() : -1;
        // Moving the caret within one block stays silent; otherwise a screen reader would repeat
        // the block at each key.
        if (block == announcedBlock)
            return;
        announcedBlock = block;
        if (block < 0)
            return;
        QAccessibleEvent event(q, QAccessible::Focus);
        // The child number sent is the block's index, so accessible children have to be numbered
        // in block order.
        event.setChild(block);
        QAccessible::updateAccessibility(&event);
        emit q->fontBlockFocused(block);
    }

    void paintBlockFocus(QPainter &p)
    {
        const int block = q->hasFocus() ? currentBlock() : -1;
        if (block < 0)
            return;
        const QRect frame = q->fontBlockRect(block);
        if (!frame.intersects(q->viewport()->rect()))
            return;
        QStyleOptionFocusRect option;
        option.initFrom(q->viewport());
        option.rect = frame;
        option.backgroundColor = background;
        // Shown whenever the sheet has the focus, not only after a focus change by key, so
        // the block a screen reader speaks of is always the one framed.
        option.state |= QStyle::State_HasFocus | QStyle::State_KeyboardFocusChange;
        q->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, q->viewport());
    }

    // Measures lines first..last; lines above the view that change height move the view with
    // them, so nothing on the screen moves.
    void measure(int first, int last)
    {
        const qint64 top = viewTop();
        // The result is the scroll position that keeps the same content at the top: if lines above
        // the view grow by 10 pixels in all, 500 becomes 510.
        const qint64 kept = layout.measureLines(first, last, top);
        if (kept != top || layout.takeWidthChanged()) {
            // The range comes first, because setValue() would cut a position that lies beyond the
            // old maximum.
            updateScrollBars();
            QScrollBar *v = q->verticalScrollBar();
            // With its signals blocked the bar does not lead to scrollContentsBy(), which would
            // repaint and start the prefetch count again although the picture stands still.
            const QSignalBlocker quiet(v);
            v->setValue(clampToInt(kept));
        }
    }

    // A right-to-left line starts at the view's right edge, where it is read from; one wider than
    // the view runs off at its left, its end.
    qreal indentOf(int index)
    {
        const SheetDocument::Line &line = doc.lineAt(index);
        if (line.pieces.size() != 1 || !line.pieces.front().text.isRightToLeft())
            return 0;
        const qreal room = q->viewport()->width() - leftMargin() - TextMargin;
        // The width it is drawn with, not the layout's estimate.
        const qreal width = fonts.advance(line.pieces.front().text, line.pieces.front().attr);
        return room - width;
    }

    // Measured from the start of the text, without margin or indent. With pieces of 5 and 3
    // characters, column 7 is the first piece's width plus the offset of column 2 in the second.
    // Column 5 counts as the end of the first piece, and a column past the end gives the full
    // width.
    double xOfColumn(int index, int column)
    {
        double x = 0;
        for (const SheetDocument::Piece &p : doc.lineAt(index).pieces) {
            if (column <= p.text.size())
                return x + fonts.xOfColumn(p.text, column, p.attr);
            column -= int(p.text.size());
            x += fonts.advance(p.text, p.attr);
        }
        return x;
    }

    // The reverse of xOfColumn(), with x also counted from the start of the text. Right of the
    // last piece it gives the length of the line, so a click in the empty space there puts the
    // caret at the line's end.
    int columnAtX(int index, double x)
    {
        int column = 0;
        double left = 0;
        for (const SheetDocument::Piece &p : doc.lineAt(index).pieces) {
            const double w = fonts.advance(p.text, p.attr);
            if (x < left + w)
                return column + fonts.columnAtX(p.text, x - left, p.attr);
            left += w;
            column += int(p.text.size());
        }
        return column;
    }

    int positionAt(QPointF pos)
    {
        const int index = layout.lineAtY(viewTop() + std::max<qint64>(0, qint64(pos.y())));
        const int column = columnAtX(index, pos.x() + q->horizontalScrollBar()->value() - leftMargin() - indentOf(index));
        return doc.lineAt(index).start + column;
    }

    void schedulePrefetch()
    {
        // Counting starts again because the nearest lines are different ones once the view has
        // moved.
        prefetchNext = 0;
        if (prefetchLines > 0 && suspended == 0)
            prefetchTimer.start();
    }

    // Measures lines around the view, nearest first, a slice at a time.
    void prefetchSlice()
    {
        QElapsedTimer clock;
        clock.start();
        // Looked up anew for each slice, since measuring in earlier slices may have moved the
        // view.
        const auto [first, last] = layout.linesIn(viewTop(), q->viewport()->height());
        while (prefetchNext < 2 * prefetchLines) {
            const int k = prefetchNext++;
            const int index = (k % 2 == 0) ? last + 1 + k / 2 : first - 1 - k / 2;
            if (index < 0 || index >= layout.lineCount() || layout.isMeasured(index))
                continue;
            measure(index, index);
            // Checked after a line is measured, so a slice gets at least one line done even if
            // that takes longer than the limit.
            if (clock.elapsed() >= PrefetchSliceMs)
                break;
        }
        // The timer has no delay and repeats, so it would keep the event loop busy if it were not
        // stopped here.
        if (prefetchNext >= 2 * prefetchLines)
            prefetchTimer.stop();
    }

    void paintLine(QPainter &p, int i, const QRect &area, int x0, qint64 y0)
    {
        const SheetDocument::Line &line = doc.lineAt(i);
        const qreal lineY = qreal(layout.lineTop(i) - y0);
        const qreal baseline = lineY + layout.lineAscent(i);
        const int height = layout.lineHeight(i);
        const qreal left = leftMargin() - x0 + indentOf(i);
        qreal x = left;
        for (const SheetDocument::Piece &piece : line.pieces) {
            if (x > area.right() + 1)
                break;
            p.setPen(colorOf(piece.attr));
            x += fonts.draw(p, QPointF(x, baseline), piece.text, piece.attr);
        }

        const bool focused = q->hasFocus();
        const int selFrom = doc.selectionStart(), selTo = doc.selectionEnd();
        if (focused && doc.hasSelection() && selTo > line.start && selFrom <= line.start + line.length) {
            const int a = std::max(selFrom - line.start, 0);
            const int b = std::min(selTo - line.start, line.length);
            const qreal xa = left + xOfColumn(i, a);
            qreal xb = left + xOfColumn(i, b);
            if (line.endAttr >= 0 && selTo > line.start + line.length)
                xb += LineEndingWidth;
            if (xb > xa) {
                const QRectF band(xa, lineY, xb - xa, height);
                p.save();
                p.setClipRect(band);
                p.fillRect(band, q->palette().color(QPalette::Highlight));
                p.setPen(q->palette().color(QPalette::HighlightedText));
                qreal px = left;
                for (const SheetDocument::Piece &piece : line.pieces)
                    px += fonts.draw(p, QPointF(px, baseline), piece.text, piece.attr);
                p.restore();
            }
        }
        if (focused && doc.caret() >= line.start && doc.caret() <= line.start + line.length) {
            const qreal cx = left + xOfColumn(i, doc.caret() - line.start);
            p.fillRect(QRectF(cx, lineY, 1, height), q->palette().color(QPalette::Text));
        }
    }

    QColor colorOf(int attr) const
    {
        // An automatic colour is looked up at each paint, so a new palette needs a repaint but no
        // change to the document.
        const SheetColor c = doc.attributes(attr).color;
        return c.automatic ? q->palette().color(QPalette::WindowText) : QColor::fromRgb(c.rgb);
    }

    void relayout()
    {
        // The fonts drop what they hold before the layout starts again, or it would be built from
        // the old metrics.
        fonts.invalidate();
        layout.reset();
        requestRepaint();
        if (!suspended)
            updateScrollBars();
    }
};

FontSheetView::FontSheetView(QWidget *parent)
    : QAbstractScrollArea(parent), d(std::make_unique<Private>(this))
{
    QFont own(QStringLiteral("MS Sans Serif"));
    own.setPixelSize(13);
    setFont(own);
    d->fonts.setOwnFont(font());
    d->fonts.setDpi(logicalDpiY());
    // Comes after the font and the resolution are set, as line heights depend on both.
    d->layout.reset();
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setCursor(Qt::IBeamCursor);
    // Qt no longer clears the viewport before a paint, so paintEvent() has to fill the whole area
    // itself.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Copied once: a later palette change leaves the background alone, and setBackgroundColor()
    // replaces it.
    d->background = palette().color(QPalette::Base);
    // At 0 the timer fires when the event loop has nothing else waiting, which makes prefetching
    // idle work.
    d->prefetchTimer.setInterval(0);
    connect(&d->prefetchTimer, &QTimer::timeout, this, [this] { d->prefetchSlice(); });
    d->updateScrollBars();
    installSheetAccessibility();
    setToolTip(tr("Ctrl+Down / Ctrl+Up: next / previous font"));
    setAccessibleName(tr("Font samples"));
    setAccessibleDescription(toolTip());
}

// Defined here because the unique_ptr needs the complete Private to delete it.
FontSheetView::~FontSheetView() = default;

void FontSheetView::setFontSource(FontSource *source)
{
    d->fonts.setFontSource(source);
    // Lines already there take the new metrics.
    d->relayout();
}

SheetAttributes FontSheetView::defaultAttributes()
{
    return SheetDocument::defaultAttributes();
}

void FontSheetView::setEmptyText(const QString &text)
{
    if (d->emptyText == text)
        return;
    d->emptyText = text;
    viewport()->setAccessibleDescription(text);
    // Bypasses the check for suspension, so the message appears even during a build.
    viewport()->update();
}

QString FontSheetView::emptyText() const
{
    return d->emptyText;
}

void FontSheetView::clear()
{
    d->doc.clear();
    d->blocks.clear();
    d->announcedBlock = -1;
    // Blocks and generation are settled before the event goes out, because a screen reader may
    // query the view while handling it.
    ++d->blockGeneration;
    QAccessibleEvent reordered(this, QAccessible::ObjectReorder);
    QAccessible::updateAccessibility(&reordered);
    d->layout.reset();
    // Lets the new content have its early first picture even when the sheet is cleared within a
    // suspension.
    d->firstScreenShown = false;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    if (d->suspended)
        d->scrollBarsDirty = true;
    else
        d->updateScrollBars();
    d->requestRepaint();
    // Sent even if nothing was selected before.
    emit selectionChanged();
}

void FontSheetView::suspendRepaint()
{
    if (d->suspended++ == 0) {
        d->firstScreenShown = false;
        d->prefetchTimer.stop();
    }
}

void FontSheetView::resumeRepaint()
{
    // A resume without a matching suspend is ignored, so the depth cannot go below 0.
    if (d->suspended == 0)
        return;
    if (--d->suspended == 0) {
        // Makes up in one go for the ranges, repaints and measuring put off while suspended.
        d->updateScrollBars();
        viewport()->update();
        d->schedulePrefetch();
    }
}

bool FontSheetView::isRepaintSuspended() const { return d->suspended > 0; }

void FontSheetView::setFace(const QString &face, TextRole role) { d->doc.setFace(face, role); }
void FontSheetView::setSize(int points) { d->doc.setSize(points); }
void FontSheetView::setColor(SheetColor color) { d->doc.setColor(color); }
void FontSheetView::setStyle(StyleSet style) { d->doc.setStyle(style); }
void FontSheetView::setCharSet(quint8 code) { d->doc.setCharSet(code); }
const SheetAttributes &FontSheetView::currentAttributes() const { return d->doc.currentAttributes(); }

void FontSheetView::addText(const QString &text)
{
    // The document changes first; what append() returns tells the layout what to update.
    d->layout.update(d->doc.append(text));
    if (!d->suspended)
        d->updateScrollBars();
    d->requestRepaint();
}

void FontSheetView::addBlock(const FontBlock &block, const SampleSettings &settings)
{
    // Has to come before the text is appended: it records the current last line as the block's
    // header line.
    beginFontBlock(block.name);
    d->layout.update(d->doc.appendBlock(block, settings));
    if (!d->suspended)
        d->updateScrollBars();
    d->requestRepaint();
}

void FontSheetView::caretToEnd() { d->moveCaret(d->doc.characterCount(), false); }
void FontSheetView::caretToStart() { d->moveCaret(0, false); }

void FontSheetView::scrollToCaret()
{
    const int index = d->doc.lineOfPosition(d->doc.caret());
    if (d->scrollBarsDirty)
        d->updateScrollBars();
    QScrollBar *v = verticalScrollBar();
    const qint64 top = d->layout.lineTop(index);
    const int height = d->layout.lineHeight(index);
    const qint64 view = viewport()->height();
    if (top < v->value())
        v->setValue(clampToInt(top));
    else if (top + height > v->value() + view)
        v->setValue(clampToInt(std::max<qint64>(top, top + height - view)));
    const int column = d->doc.caret() - d->doc.lineAt(index).start;
    const int x = column == 0 && d->indentOf(index) == 0 ? 0 : int(d->xOfColumn(index, column) + d->indentOf(index)) + d->leftMargin();
    QScrollBar *h = horizontalScrollBar();
    if (x < h->value())
        h->setValue(x);
    else if (x > h->value() + viewport()->width() - 1)
        h->setValue(x - viewport()->width() + 1);
}

void FontSheetView::setBackgroundColor(const QColor &color)
{
    d->background = color;
    d->update();
}

QColor FontSheetView::backgroundColor() const { return d->background; }

QList<SheetRun> FontSheetView::runs() const { return d->doc.runs(); }
int FontSheetView::lineCount() const { return d->doc.lineCount(); }
SheetLine FontSheetView::line(int index) const { return d->doc.line(index); }
QString FontSheetView::plainText() const { return d->doc.plainText(); }
int FontSheetView::characterCount() const { return d->doc.characterCount(); }

int FontSheetView::caretPosition() const { return d->doc.caret(); }
int FontSheetView::anchorPosition() const { return d->doc.anchor(); }
bool FontSheetView::hasSelection() const { return d->doc.hasSelection(); }
int FontSheetView::selectionStart() const { return d->doc.selectionStart(); }
int FontSheetView::selectionEnd() const { return d->doc.selectionEnd(); }
QString FontSheetView::selectedText() const { return d->doc.selectedText(); }

// The first move drops the old selection and sets the anchor, the second extends from it. Both may
// emit selectionChanged(), so a listener can see the empty selection in between.
void FontSheetView::select(int anchor, int position)
{
    d->moveCaret(std::clamp(anchor, 0, d->doc.characterCount()), false);
    d->moveCaret(position, true);
}

void FontSheetView::selectAll() { select(0, d->doc.characterCount()); }

void FontSheetView::copy() const
{
    // With nothing selected the clipboard keeps what it holds.
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

int FontSheetView::lineTop(int index) const
{
    return clampToInt(d->layout.lineTop(std::clamp(index, 0, lineCount() - 1)));
}

int FontSheetView::lineHeight(int index) const
{
    return d->layout.lineHeight(std::clamp(index, 0, lineCount() - 1));
}

qint64 FontSheetView::contentHeight() const { return d->layout.contentHeight(); }
qint64 FontSheetView::contentWidth() const
{
    return qint64(std::ceil(d->layout.contentWidth())) + d->leftMargin() - TextMargin;
}
int FontSheetView::firstVisibleLine() const { return d->layout.lineAtY(d->viewTop()); }
int FontSheetView::paintCount() const { return d->paints; }
const SheetDocument &FontSheetView::document() const { return d->doc; }
const SheetLayout &FontSheetView::layout() const { return d->layout; }

void FontSheetView::beginFontBlock(const QString &name)
{
    // The block begins at the document's last line, which is where text added next goes.
    const int line = d->doc.lineCount() - 1;
    // A second call before a new line exists renames the block. Two blocks on one line would break
    // the lookup, as blockOfLine() would find just the later one.
    if (!d->blocks.empty() && d->blocks.back().line == line)
        d->blocks.back().name = name;
    else
        d->blocks.push_back({line, name});
}

int FontSheetView::fontBlockCount() const { return int(d->blocks.size()); }

QString FontSheetView::fontBlockName(int index) const
{
    return index >= 0 && index < fontBlockCount() ? d->blocks[size_t(index)].name : QString();
}

QString FontSheetView::fontBlockSample(int index) const
{
    if (index < 0 || index >= fontBlockCount())
        return {};
    const auto [first, last] = d->blockLines(index);
    QStringList lines;
    // Starts after the header, so a block with nothing but a header gives an empty string.
    for (int i = first + 1; i <= last; ++i)
        lines.append(d->doc.lineText(i));
    return lines.join(QLatin1Char('\n'));
}

QString FontSheetView::fontBlockHeader(int index) const
{
    if (index < 0 || index >= fontBlockCount())
        return {};
    return d->doc.lineText(d->blocks[size_t(index)].line);
}

QRect FontSheetView::fontBlockRect(int index) const
{
    if (index < 0 || index >= fontBlockCount())
        return {};
    const auto [first, last] = d->blockLines(index);
    const qint64 top = d->layout.lineTop(first) - d->viewTop();
    const qint64 bottom = d->layout.lineTop(last) + d->layout.lineHeight(last) - d->viewTop();
    // Far blocks keep their side of the view without overflowing the rectangle.
    const auto y = [](qint64 v) { return int(std::clamp<qint64>(v, INT_MIN / 4, INT_MAX / 4)); };
    // The corner points of a QRect are inclusive, hence bottom - 1; the sides lie one pixel inside
    // the viewport. Limiting to a quarter of the int range keeps the height within int even when
    // both ends are cut.
    return QRect(QPoint(1, y(top)), QPoint(viewport()->width() - 2, y(bottom - 1)));
}

int FontSheetView::currentFontBlock() const { return d->currentBlock(); }

void FontSheetView::setDetailsProvider(DetailsProvider provider)
{
    d->details = std::move(provider);
}

QString FontSheetView::detailsAt(QPoint viewportPos) const
{
    if (!viewport()->rect().contains(viewportPos))
        return {};
    return d->detailsOfLine(d->layout.lineAtY(d->viewTop() + viewportPos.y()));
}

QString FontSheetView::detailsOfCaret() const
{
    return d->detailsOfLine(d->doc.lineOfPosition(d->doc.caret()));
}

bool FontSheetView::viewportEvent(QEvent *event)
{
    // Answered here because the text depends on the spot under the mouse; a spot without details
    // also hides a tip still showing.
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QString text = detailsAt(help->pos());
        if (text.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), text, viewport());
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}

int FontSheetView::fontBlockAt(QPoint viewportPos) const
{
    if (!viewport()->rect().contains(viewportPos))
        return -1;
    const int line = d->layout.lineAtY(d->viewTop() + viewportPos.y());
    const int block = d->blockOfLine(line);
    // A point on the blank lines after a block belongs to none, and neither does one above the
    // first block.
    return block >= 0 && line <= d->blockLines(block).second ? block : -1;
}

void FontSheetView::moveToFontBlock(int index)
{
    // Ctrl+Down in the last block and Ctrl+Up before the first one arrive here with an index out
    // of range, and nothing moves.
    if (index < 0 || index >= fontBlockCount())
        return;
    const auto [first, last] = d->blockLines(index);
    d->moveCaret(d->doc.lineAt(first).start, false);
    // The whole block in view when it fits, else its header at the top.
    if (d->scrollBarsDirty)
        d->updateScrollBars();
    // The block is measured before its edges are read, since scrolling by estimated heights could
    // stop short of them.
    d->measure(first, last);
    QScrollBar *v = verticalScrollBar();
    const qint64 top = d->layout.lineTop(first);
    const qint64 bottom = d->layout.lineTop(last) + d->layout.lineHeight(last);
    const qint64 view = viewport()->height();
    // The bottom is fitted first and the top has the last word. In a view 600 high at 0, a block
    // from 1000 to 1400 scrolls to 800; one from 1000 to 1900 goes to 1300 and then back to 1000.
    if (bottom > v->value() + view)
        v->setValue(clampToInt(bottom - view));
    if (top < v->value())
        v->setValue(clampToInt(top));
    horizontalScrollBar()->setValue(0);
}

quint64 FontSheetView::fontBlockGeneration() const { return d->blockGeneration; }

void FontSheetView::setMarks(FontMarks *marks)
{
    d->marks = marks;
    d->updateScrollBars();
    d->update();
}

FontMarks *FontSheetView::marks() const { return d->marks; }

bool FontSheetView::isMarked(int block) const
{
    return d->marks && block >= 0 && block < fontBlockCount() && d->marks->isMarked(fontBlockName(block));
}

void FontSheetView::toggleMark(int block)
{
    if (!d->marks || block < 0 || block >= fontBlockCount())
        return;
    const QString name = fontBlockName(block);
    d->marks->toggle(name);
    viewport()->update(d->markBox(block).adjusted(-1, -1, 1, 1));
    QAccessible::State changed;
    changed.checked = true;
    if (QAccessibleInterface *sheet = QAccessible::queryAccessibleInterface(this)) {
        if (QAccessibleInterface *item = sheet->child(block)) {
            QAccessibleStateChangeEvent event(item, changed);
            QAccessible::updateAccessibility(&event);
        }
    }
    emit marksChanged(name);
}

void FontSheetView::refreshMarks() { d->update(); }

QRect FontSheetView::markBoxRect(int block) const { return d->markBox(block); }

void FontSheetView::contextMenuEvent(QContextMenuEvent *event)
{
    const bool byKey = event->reason() == QContextMenuEvent::Keyboard;
    int block = -1;
    QPoint at = event->globalPos();
    if (byKey) {
        block = d->currentBlock();
        if (block >= 0) {
            const QRect rect = fontBlockRect(block);
            at = viewport()->mapToGlobal(QPoint(d->leftMargin(), std::clamp(rect.top(), 0, viewport()->height() - 1)));
        }
    } else {
        block = fontBlockAt(viewport()->mapFromGlobal(event->globalPos()));
    }
    emit fontMenuRequested(block, at);
    event->accept();
}

void FontSheetView::setPrefetchLines(int lines)
{
    // Raising the number from 0 starts nothing by itself; the next scroll or resume does.
    d->prefetchLines = std::max(0, lines);
    if (d->prefetchLines == 0)
        d->prefetchTimer.stop();
}

void FontSheetView::paintEvent(QPaintEvent *event)
{
    const QRect area = event->rect();
    // The lines in view are measured first; the first line shown keeps its top, so only what
    // lies below it can move, and the scroll bars follow after painting.
    auto [first, last] = d->layout.linesIn(d->viewTop() + area.top(), area.height());
    for (int pass = 0; pass < 4; ++pass) {
        d->layout.measureLines(first, last, d->viewTop());
        const auto again = d->layout.linesIn(d->viewTop() + area.top(), area.height());
        if (again.second <= last)
            break;
        last = again.second;
    }

    QPainter p(viewport());
    p.fillRect(area, d->background);
    const qint64 y0 = d->viewTop();
    const int x0 = horizontalScrollBar()->value();
    for (int i = first; i <= last && i < lineCount(); ++i)
        d->paintLine(p, i, area, x0, y0);
    if (!d->emptyText.isEmpty() && d->doc.characterCount() == 0) {
        // In the window's font, dark or light against the chosen background.
        p.setPen(qGray(d->background.rgb()) < 128 ? Qt::white : Qt::black);
        p.setFont(font());
        p.drawText(viewport()->rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                   d->emptyText);
    }
    d->paintMarkBoxes(p, first, last);
    d->paintBlockFocus(p);
    ++d->paints;
    if (!d->suspended && d->layout.takeWidthChanged()) {
        // Scroll bar ranges are not changed while painting.
        // A build that suspended repainting meanwhile gets them at its resume.
        QMetaObject::invokeMethod(this, [this] {
            if (d->suspended)
                d->scrollBarsDirty = true;
            else
                d->updateScrollBars();
        }, Qt::QueuedConnection);
    }
    emit painted();
}

void FontSheetView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    d->updateScrollBars();
}

void FontSheetView::scrollContentsBy(int, int)
{
    // Scrolled during a build too, once its first screenful is in: what comes into view is
    // painted.
    if (d->suspended == 0 || d->firstScreenShown)
        viewport()->update();
    d->schedulePrefetch();
}

void FontSheetView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    if (const int block = d->markBlockAt(event->position()); block >= 0) {
        toggleMark(block);
        return;
    }
    d->moveCaret(d->positionAt(event->position()), event->modifiers() & Qt::ShiftModifier);
    d->dragging = true;
}

void FontSheetView::mouseMoveEvent(QMouseEvent *event)
{
    if (!d->dragging || !(event->buttons() & Qt::LeftButton))
        return QAbstractScrollArea::mouseMoveEvent(event);
    d->moveCaret(d->positionAt(event->position()), true);
    scrollToCaret();
}

void FontSheetView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mouseReleaseEvent(event);
    d->dragging = false;
}

void FontSheetView::mouseDoubleClickEvent(QMouseEvent *event)
{
    // A double click selects the line clicked.
    const int index = d->layout.lineAtY(d->viewTop() + qint64(event->position().y()));
    const SheetDocument::Line &line = d->doc.lineAt(index);
    select(line.start, line.start + line.length);
    if (const int block = fontBlockAt(event->position().toPoint()); block >= 0)
        emit fontBlockActivated(block);
}

void FontSheetView::keyPressEvent(QKeyEvent *event)
{
    if (event == QKeySequence::Copy) {
        copy();
        return;
    }
    if (event == QKeySequence::SelectAll) {
        selectAll();
        return;
    }
    const bool extend = event->modifiers() & Qt::ShiftModifier;
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    if (ctrl && !extend && event->key() == Qt::Key_I) {
        // The details of the font at the caret, where the mouse would show them.
        const QString text = detailsOfCaret();
        const int line = d->doc.lineOfPosition(d->doc.caret());
        const QPoint at(d->leftMargin(), int(d->layout.lineTop(line) - d->viewTop()) + d->layout.lineHeight(line));
        if (!text.isEmpty())
            QToolTip::showText(viewport()->mapToGlobal(at), text, viewport());
        return;
    }
    if (!ctrl && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && d->currentBlock() >= 0) {
        emit fontBlockActivated(d->currentBlock());
        return;
    }
    if (!ctrl && !extend && event->key() == Qt::Key_Space && d->marks) {
        toggleMark(d->currentBlock());
        return;
    }
    if (ctrl && !extend && (event->key() == Qt::Key_Down || event->key() == Qt::Key_Up)) {
        // Font by font, as paragraph keys go: up first returns to the start of the current block.
        const int block = d->currentBlock();
        const bool atStart = block >= 0
            && d->doc.caret() == d->doc.lineAt(d->blocks[size_t(block)].line).start;
        const int target = event->key() == Qt::Key_Down ? block + 1 : (atStart || block < 0 ? block - 1 : block);
        moveToFontBlock(target);
        return;
    }
    const SheetDocument &doc = d->doc;
    const int caret = doc.caret();
    const int index = doc.lineOfPosition(caret);
    const SheetDocument::Line &line = doc.lineAt(index);
    const int pageLines = std::max(1, d->layout.lineAtY(d->layout.lineTop(index) + viewport()->height()) - index);
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Left: target = doc.positionLeft(caret); break;
    case Qt::Key_Right: target = doc.positionRight(caret); break;
    case Qt::Key_Up: target = doc.positionOnLine(caret, index - 1); break;
    case Qt::Key_Down: target = doc.positionOnLine(caret, index + 1); break;
    case Qt::Key_PageUp: target = doc.positionOnLine(caret, index - pageLines); break;
    case Qt::Key_PageDown: target = doc.positionOnLine(caret, index + pageLines); break;
    case Qt::Key_Home: target = ctrl ? 0 : line.start; break;
    case Qt::Key_End: target = ctrl ? doc.characterCount() : line.start + line.length; break;
    default:
        return QAbstractScrollArea::keyPressEvent(event);
    }
    d->moveCaret(target, extend);
    scrollToCaret();
}

void FontSheetView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    // The caret, the selection and the block frame are drawn just while the view has the focus, so
    // gaining or losing it needs a repaint.
    d->update();
    d->announceBlock();
}

void FontSheetView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    d->update();
    // Forgotten so that the same block is announced again when the focus comes back.
    d->announcedBlock = -1;
}

void FontSheetView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        d->update();   // automatic colour follows the palette
    if (event->type() == QEvent::FontChange) {
        d->fonts.setOwnFont(font());
        // A new font can change the height of any line that uses it, so the layout is updated from
        // the first line on.
        d->layout.update(0);
    }
}
