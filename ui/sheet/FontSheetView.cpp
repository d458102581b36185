#include "FontSheetView.h"

#include "FontSource.h"

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextLayout>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Sizes outside what a font can sensibly be drawn at keep their value on the run but are
// drawn at the nearest of these (the largest a Windows rich-edit control takes).
constexpr int MinDrawnPoints = 1;
constexpr int MaxDrawnPoints = 1638;
constexpr int LeftMargin = 2;
// Width of a selected line ending, so that selecting across lines shows.
constexpr int LineEndingWidth = 6;
// Idle-time font loading: work in slices short enough not to delay input.
constexpr qint64 PrefetchSliceMs = 8;

// Faces drawn with Qt's font merging: the view's own font and the header face, so that every
// name stays readable. Samples are drawn without merging, to show what the font really holds.
bool mergesFallbacks(const QString &face)
{
    return face.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0
        || face.compare(QLatin1String("MS Sans Serif"), Qt::CaseInsensitive) == 0;
}

// Rough advance per character as a fraction of the em, before a line has been measured:
// wide East Asian characters take a full em, the rest about half of one.
double estimatedAdvance(const QString &text, int pixelSize)
{
    double ems = 0;
    for (QChar c : text) {
        if (c.isLowSurrogate())
            continue;
        ems += (c.unicode() >= 0x2E80 && !c.isHighSurrogate()) || c.isHighSurrogate() ? 1.0 : 0.55;
    }
    return ems * pixelSize;
}

QString attributeKey(const SheetAttributes &a)
{
    return a.face + QChar(0x1f) + QString::number(a.size) + QChar(0x1f) + QString::number(a.pixelSize)
        + QChar(0x1f) + (a.color.automatic ? QStringLiteral("auto") : QString::number(a.color.rgb, 16))
        + QChar(0x1f) + QChar(a.bold ? 'b' : '-') + QChar(a.italic ? 'i' : '-') + QChar(0x1f)
        + QString::number(a.charSet);
}

} // namespace

struct FontSheetView::Private
{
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
        qint64 top = 0;
        int ascent = 0;
        int height = 0;
        double width = 0;          // estimated until measured
        bool measured = false;
    };
    struct Run
    {
        QString text;
        int attr = 0;
    };
    // What drawing needs of an attribute set, resolved once.
    struct Style
    {
        QFont font;
        int pixelSize = 0;
        int ascent = 0;
        int descent = 0;
        bool metricsReady = false;
    };

    FontSheetView *q = nullptr;
    FontSource *source = nullptr;

    std::vector<SheetAttributes> attrs;
    std::vector<Style> styles;
    QHash<QString, int> attrIndex;
    QHash<QString, FaceInfo> faces;
    QHash<QString, QString> styleNames;   // face -> Qt style name to draw it with ("" none)
    SheetAttributes current = FontSheetView::defaultAttributes();
    int currentIndex = -1;         // -1: current attributes not interned yet

    std::vector<Run> runs;
    std::vector<Line> lines;
    double maxWidth = 0;

    int caret = 0;
    int anchor = 0;
    bool dragging = false;

    int suspended = 0;
    bool firstScreenShown = false;
    bool scrollBarsDirty = false;
    bool widthChanged = false;
    QColor background;
    int paints = 0;

    int prefetchLines = 60;
    int prefetchNext = 0;          // next line to look at, counted from the view
    QTimer prefetchTimer;

    int intern(const SheetAttributes &a)
    {
        const QString key = attributeKey(a);
        auto it = attrIndex.constFind(key);
        if (it != attrIndex.constEnd())
            return *it;
        attrs.push_back(a);
        styles.emplace_back();
        const int index = int(attrs.size()) - 1;
        attrIndex.insert(key, index);
        return index;
    }

    int currentAttr()
    {
        if (currentIndex < 0)
            currentIndex = intern(current);
        return currentIndex;
    }

    const FaceInfo *faceFor(const QString &face)
    {
        if (!source)
            return nullptr;
        auto it = faces.find(face);
        if (it == faces.end()) {
            FaceInfo info;
            try {
                info = source->faceInfo(face);
            } catch (...) {
                // A face that cannot be resolved is drawn by Qt's substitute.
            }
            it = faces.insert(face, info);
        }
        return &*it;
    }

    // A face named after its style ("Noto Sans Mono Condensed Black") that Qt files under its
    // typographic family ("Noto Sans Mono") is drawn in that style; bold and italic are then
    // added to it, as for any face of a family of its own.
    QString styleNameFor(const QString &face, const QString &qtFamily)
    {
        auto it = styleNames.constFind(face);
        if (it != styleNames.constEnd())
            return *it;
        QString found;
        if (qtFamily.size() + 1 < face.size()
            && face.startsWith(qtFamily + QLatin1Char(' '), Qt::CaseInsensitive)) {
            const QString suffix = face.mid(qtFamily.size() + 1).trimmed();
            for (const QString &style : QFontDatabase::styles(qtFamily)) {
                if (style.compare(suffix, Qt::CaseInsensitive) == 0) {
                    found = style;
                    break;
                }
            }
        }
        styleNames.insert(face, found);
        return found;
    }

    int pixelSizeFor(const SheetAttributes &a) const
    {
        if (a.pixelSize > 0)
            return a.pixelSize;
        const int points = std::clamp(a.size, MinDrawnPoints, MaxDrawnPoints);
        return std::max(1, int(std::lround(points * q->logicalDpiY() / 72.0)));
    }

    Style &style(int index)
    {
        Style &s = styles[size_t(index)];
        if (s.metricsReady)
            return s;
        const SheetAttributes &a = attrs[size_t(index)];
        s.pixelSize = pixelSizeFor(a);
        const FaceInfo *face = faceFor(a.face);
        QFont font(face && !face->qtFamily.isEmpty() ? face->qtFamily : a.face);
        font.setPixelSize(s.pixelSize);
        font.setBold(a.bold);
        font.setItalic(a.italic);
        font.setUnderline(false);
        font.setStrikeOut(false);
        if (face) {
            // A printer's "Times-Bold" is drawn in the installed face that stands for it.
            QString styleName = styleNameFor(a.face, face->qtFamily);
            if (styleName.isEmpty())
                styleName = face->qtStyle;
            if (!styleName.isEmpty())
                font.setStyleName(styleName);
        }
        if (!mergesFallbacks(a.face))
            font.setStyleStrategy(QFont::NoFontMerging);
        s.font = font;
        if (face) {
            s.ascent = int(std::ceil(face->ascent * s.pixelSize));
            s.descent = int(std::ceil(face->descent * s.pixelSize));
        } else {
            // No metrics without loading the font: ask Qt (used when no source was given).
            const QFontMetricsF fm(font);
            s.ascent = int(std::ceil(fm.ascent()));
            s.descent = int(std::ceil(fm.descent()));
        }
        s.ascent = std::max(s.ascent, 1);
        s.descent = std::max(s.descent, 0);
        s.metricsReady = true;
        return s;
    }

    QColor colorOf(int index) const
    {
        const SheetColor c = attrs[size_t(index)].color;
        return c.automatic ? q->palette().color(QPalette::WindowText) : QColor::fromRgb(c.rgb);
    }

    // Height and baseline of a line from its pieces and its ending.
    void layoutLine(Line &line)
    {
        int ascent = 0, descent = 0;
        auto take = [&](int attr) {
            const Style &s = style(attr);
            ascent = std::max(ascent, s.ascent);
            descent = std::max(descent, s.descent);
        };
        for (const Piece &p : line.pieces)
            take(p.attr);
        if (line.endAttr >= 0)
            take(line.endAttr);
        if (line.pieces.empty() && line.endAttr < 0) {
            // The open last line: as tall as the line ending before it; in an empty sheet, a
            // line of the view's own font (asking the font source nothing).
            const size_t self = size_t(&line - lines.data());
            if (self > 0) {
                take(lines[self - 1].endAttr);
            } else {
                const QFontMetrics fm(q->font());
                ascent = fm.ascent();
                descent = fm.descent();
            }
        }
        line.ascent = ascent;
        line.height = ascent + descent;
    }

    void startLine(int start, qint64 top)
    {
        Line line;
        line.start = start;
        line.top = top;
        lines.push_back(std::move(line));
        layoutLine(lines.back());
    }

    void reset()
    {
        runs.clear();
        lines.clear();
        maxWidth = 0;
        caret = anchor = 0;
        startLine(0, 0);
    }

    qint64 contentHeight() const
    {
        const Line &last = lines.back();
        return last.top + last.height;
    }

    void noteWidth(double width)
    {
        if (width > maxWidth) {
            maxWidth = width;
            widthChanged = true;
        }
    }

    void append(const QString &text)
    {
        const int attr = currentAttr();
        runs.push_back({text, attr});
        qsizetype from = 0;
        while (from <= text.size()) {
            const qsizetype crlf = text.indexOf(QLatin1String("\r\n"), from);
            const qsizetype end = crlf < 0 ? text.size() : crlf;
            Line *line = &lines.back();
            if (end > from) {
                QString piece = text.mid(from, end - from);
                // A lone CR or LF ends no line here: drawn as a space.
                piece.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
                const Style &s = style(attr);
                line->width += estimatedAdvance(piece, s.pixelSize);
                line->length += int(piece.size());
                line->pieces.push_back({piece, attr});
                layoutLine(*line);
                noteWidth(line->width + LeftMargin);
            }
            if (crlf < 0)
                break;
            line->endAttr = attr;
            layoutLine(*line);
            const int nextStart = line->start + line->length + 1;
            const qint64 nextTop = line->top + line->height;
            startLine(nextStart, nextTop);
            from = crlf + 2;
        }
    }

    int lineAtY(qint64 y) const
    {
        auto it = std::upper_bound(lines.begin(), lines.end(), y,
                                   [](qint64 v, const Line &l) { return v < l.top; });
        return std::max(0, int(it - lines.begin()) - 1);
    }

    int lineOfPosition(int pos) const
    {
        auto it = std::upper_bound(lines.begin(), lines.end(), pos,
                                   [](int v, const Line &l) { return v < l.start; });
        return std::max(0, int(it - lines.begin()) - 1);
    }

    int characterCount() const
    {
        const Line &last = lines.back();
        return last.start + last.length;
    }

    // Measures a line's pieces with the fonts themselves (loading them into Qt).
    void measure(Line &line)
    {
        if (line.measured)
            return;
        double width = 0;
        for (const Piece &p : line.pieces)
            width += QFontMetricsF(style(p.attr).font).horizontalAdvance(p.text);
        const bool wasWidest = line.width + LeftMargin >= maxWidth;
        line.width = width;
        line.measured = true;
        if (width + LeftMargin > maxWidth) {
            noteWidth(width + LeftMargin);
        } else if (wasWidest) {
            double widest = 0;
            for (const Line &l : lines)
                widest = std::max(widest, l.width + LeftMargin);
            if (widest != maxWidth) {
                maxWidth = widest;
                widthChanged = true;
            }
        }
    }

    // x of a column within a line, from the line's left edge.
    double xOfColumn(const Line &line, int column)
    {
        double x = 0;
        for (const Piece &p : line.pieces) {
            const QFontMetricsF fm(style(p.attr).font);
            if (column <= p.text.size())
                return x + fm.horizontalAdvance(p.text.left(column));
            column -= int(p.text.size());
            x += fm.horizontalAdvance(p.text);
        }
        return x;
    }

    int columnAtX(const Line &line, double x)
    {
        int column = 0;
        double left = 0;
        for (const Piece &p : line.pieces) {
            const QFontMetricsF fm(style(p.attr).font);
            const double w = fm.horizontalAdvance(p.text);
            if (x < left + w) {
                QTextLayout layout(p.text, style(p.attr).font);
                layout.beginLayout();
                QTextLine tl = layout.createLine();
                layout.endLayout();
                return column + tl.xToCursor(x - left);
            }
            left += w;
            column += int(p.text.size());
        }
        return column;
    }

    QChar charAt(int pos) const
    {
        const Line &l = lines[size_t(lineOfPosition(pos))];
        int column = pos - l.start;
        for (const Piece &p : l.pieces) {
            if (column < p.text.size())
                return p.text.at(column);
            column -= int(p.text.size());
        }
        return QLatin1Char('\n');
    }

    QString lineText(const Line &line) const
    {
        QString text;
        for (const Piece &p : line.pieces)
            text += p.text;
        return text;
    }

    QString textBetween(int from, int to) const
    {
        QString text;
        if (from >= to)
            return text;
        for (int i = lineOfPosition(from); i < int(lines.size()); ++i) {
            const Line &l = lines[size_t(i)];
            if (l.start >= to)
                break;
            const QString t = lineText(l);
            const int a = std::max(from - l.start, 0);
            const int b = std::min(to - l.start, l.length);
            if (b > a)
                text += t.mid(a, b - a);
            if (l.endAttr >= 0 && to > l.start + l.length && from <= l.start + l.length)
                text += QLatin1Char('\n');
        }
        return text;
    }

    // Repaints the viewport unless repainting is suspended.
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
        if (!firstScreenShown && contentHeight() >= q->viewport()->height()) {
            firstScreenShown = true;
            updateScrollBars();
            q->viewport()->update();
        } else {
            scrollBarsDirty = true;
        }
    }

    void updateScrollBars()
    {
        scrollBarsDirty = false;
        widthChanged = false;
        const QSize view = q->viewport()->size();
        const qint64 vmax = std::max<qint64>(0, contentHeight() - view.height());
        const qint64 hmax = std::max<qint64>(0, qint64(std::ceil(maxWidth)) - view.width());
        q->verticalScrollBar()->setRange(0, int(std::min<qint64>(vmax, INT_MAX)));
        q->verticalScrollBar()->setPageStep(std::max(1, view.height()));
        q->verticalScrollBar()->setSingleStep(20);
        q->horizontalScrollBar()->setRange(0, int(std::min<qint64>(hmax, INT_MAX)));
        q->horizontalScrollBar()->setPageStep(std::max(1, view.width()));
        q->horizontalScrollBar()->setSingleStep(20);
    }

    void moveCaret(int position, bool keepAnchor)
    {
        position = std::clamp(position, 0, characterCount());
        const int oldCaret = caret, oldAnchor = anchor;
        caret = position;
        if (!keepAnchor)
            anchor = position;
        if (caret != oldCaret || anchor != oldAnchor) {
            update();
            if ((oldCaret != oldAnchor) || (caret != anchor))
                emit q->selectionChanged();
        }
    }

    void schedulePrefetch()
    {
        prefetchNext = 0;
        if (prefetchLines > 0 && suspended == 0)
            prefetchTimer.start();
    }

    // Loads the fonts of lines around the view, nearest first, a slice at a time.
    void prefetchSlice()
    {
        QElapsedTimer clock;
        clock.start();
        const int first = q->firstVisibleLine();
        const int last = lineAtY(q->verticalScrollBar()->value() + q->viewport()->height());
        while (prefetchNext < 2 * prefetchLines) {
            const int k = prefetchNext++;
            const int index = (k % 2 == 0) ? last + 1 + k / 2 : first - 1 - k / 2;
            if (index < 0 || index >= int(lines.size()))
                continue;
            Line &line = lines[size_t(index)];
            if (!line.measured) {
                measure(line);
                if (clock.elapsed() >= PrefetchSliceMs)
                    break;
            }
        }
        if (widthChanged)
            updateScrollBars();
        if (prefetchNext >= 2 * prefetchLines)
            prefetchTimer.stop();
    }
};

FontSheetView::FontSheetView(QWidget *parent)
    : QAbstractScrollArea(parent), d(std::make_unique<Private>())
{
    d->q = this;
    QFont own(QStringLiteral("MS Sans Serif"));
    own.setPixelSize(13);
    setFont(own);
    d->reset();
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setCursor(Qt::IBeamCursor);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    d->background = palette().color(QPalette::Base);
    d->prefetchTimer.setInterval(0);
    connect(&d->prefetchTimer, &QTimer::timeout, this, [this] { d->prefetchSlice(); });
    d->updateScrollBars();
}

FontSheetView::~FontSheetView() = default;

void FontSheetView::setFontSource(FontSource *source)
{
    d->source = source;
    d->faces.clear();
    d->styleNames.clear();
    for (auto &s : d->styles)
        s.metricsReady = false;
    if (d->runs.empty())
        return;
    // Lines already there take the new metrics.
    qint64 top = 0;
    for (auto &line : d->lines) {
        line.top = top;
        d->layoutLine(line);
        top += line.height;
    }
    d->requestRepaint();
    if (!d->suspended)
        d->updateScrollBars();
}

SheetAttributes FontSheetView::defaultAttributes()
{
    SheetAttributes a;
    a.face = QStringLiteral("MS Sans Serif");
    a.pixelSize = 13;
    a.size = 10;   // 13 px at 96 dpi, for whoever asks for points
    return a;
}

void FontSheetView::clear()
{
    d->reset();
    d->firstScreenShown = false;
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    if (d->suspended)
        d->scrollBarsDirty = true;
    else
        d->updateScrollBars();
    d->requestRepaint();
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
    if (d->suspended == 0)
        return;
    if (--d->suspended == 0) {
        d->updateScrollBars();
        viewport()->update();
        d->schedulePrefetch();
    }
}

bool FontSheetView::isRepaintSuspended() const
{
    return d->suspended > 0;
}

void FontSheetView::setFace(const QString &face)
{
    d->current.face = face;
    d->currentIndex = -1;
}

void FontSheetView::setSize(int points)
{
    d->current.size = points;
    d->current.pixelSize = 0;
    d->currentIndex = -1;
}

void FontSheetView::setColor(SheetColor color)
{
    d->current.color = color;
    d->currentIndex = -1;
}

void FontSheetView::setStyle(StyleSet style)
{
    d->current.bold = style.bold;
    d->current.italic = style.italic;
    d->currentIndex = -1;
}

void FontSheetView::setCharSet(quint8 code)
{
    d->current.charSet = code;
    d->currentIndex = -1;
}

const SheetAttributes &FontSheetView::currentAttributes() const
{
    return d->current;
}

void FontSheetView::addText(const QString &text)
{
    d->append(text);
    if (!d->suspended)
        d->updateScrollBars();
    d->requestRepaint();
}

void FontSheetView::caretToEnd()
{
    d->moveCaret(d->characterCount(), false);
}

void FontSheetView::caretToStart()
{
    d->moveCaret(0, false);
}

void FontSheetView::scrollToCaret()
{
    const Private::Line &line = d->lines[size_t(d->lineOfPosition(d->caret))];
    QScrollBar *v = verticalScrollBar();
    if (d->scrollBarsDirty)
        d->updateScrollBars();
    const qint64 view = viewport()->height();
    if (line.top < v->value())
        v->setValue(int(std::min<qint64>(line.top, INT_MAX)));
    else if (line.top + line.height > v->value() + view)
        v->setValue(int(std::min<qint64>(std::max<qint64>(line.top, line.top + line.height - view), INT_MAX)));
    const int column = d->caret - line.start;
    const int x = column == 0 ? 0 : int(d->xOfColumn(line, column)) + LeftMargin;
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

QColor FontSheetView::backgroundColor() const
{
    return d->background;
}

QList<SheetRun> FontSheetView::runs() const
{
    QList<SheetRun> out;
    out.reserve(qsizetype(d->runs.size()));
    for (const auto &r : d->runs)
        out.append({r.text, d->attrs[size_t(r.attr)]});
    return out;
}

int FontSheetView::lineCount() const
{
    return int(d->lines.size());
}

SheetLine FontSheetView::line(int index) const
{
    SheetLine out;
    if (index < 0 || index >= lineCount())
        return out;
    const auto &l = d->lines[size_t(index)];
    for (const auto &p : l.pieces)
        out.pieces.append({p.text, d->attrs[size_t(p.attr)]});
    out.ended = l.endAttr >= 0;
    if (out.ended)
        out.ending = d->attrs[size_t(l.endAttr)];
    return out;
}

QString FontSheetView::plainText() const
{
    return d->textBetween(0, d->characterCount());
}

int FontSheetView::characterCount() const
{
    return d->characterCount();
}

int FontSheetView::caretPosition() const { return d->caret; }
int FontSheetView::anchorPosition() const { return d->anchor; }
bool FontSheetView::hasSelection() const { return d->caret != d->anchor; }
int FontSheetView::selectionStart() const { return std::min(d->caret, d->anchor); }
int FontSheetView::selectionEnd() const { return std::max(d->caret, d->anchor); }

QString FontSheetView::selectedText() const
{
    return d->textBetween(selectionStart(), selectionEnd());
}

void FontSheetView::select(int anchor, int position)
{
    d->moveCaret(std::clamp(anchor, 0, d->characterCount()), false);
    d->moveCaret(position, true);
}

void FontSheetView::selectAll()
{
    select(0, d->characterCount());
}

void FontSheetView::copy() const
{
    if (hasSelection())
        QApplication::clipboard()->setText(selectedText());
}

int FontSheetView::lineTop(int index) const
{
    return int(std::min<qint64>(d->lines[size_t(std::clamp(index, 0, lineCount() - 1))].top, INT_MAX));
}

int FontSheetView::lineHeight(int index) const
{
    return d->lines[size_t(std::clamp(index, 0, lineCount() - 1))].height;
}

qint64 FontSheetView::contentHeight() const
{
    return d->contentHeight();
}

qint64 FontSheetView::contentWidth() const
{
    return qint64(std::ceil(d->maxWidth));
}

int FontSheetView::firstVisibleLine() const
{
    return d->lineAtY(verticalScrollBar()->value());
}

int FontSheetView::paintCount() const
{
    return d->paints;
}

void FontSheetView::setPrefetchLines(int lines)
{
    d->prefetchLines = std::max(0, lines);
    if (d->prefetchLines == 0)
        d->prefetchTimer.stop();
}

void FontSheetView::paintEvent(QPaintEvent *event)
{
    QPainter p(viewport());
    const QRect area = event->rect();
    p.fillRect(area, d->background);

    const qint64 y0 = verticalScrollBar()->value();
    const int x0 = horizontalScrollBar()->value();
    const bool showSelection = hasFocus() && hasSelection();
    const int selFrom = selectionStart(), selTo = selectionEnd();
    const QColor highlight = palette().color(QPalette::Highlight);
    const QColor highlightText = palette().color(QPalette::HighlightedText);

    const qint64 top = y0 + area.top();
    const qint64 bottom = y0 + area.bottom();
    for (int i = d->lineAtY(top); i < lineCount(); ++i) {
        Private::Line &line = d->lines[size_t(i)];
        if (line.top > bottom)
            break;
        const qreal lineY = qreal(line.top - y0);
        const qreal baseline = lineY + line.ascent;
        // Lay out the pieces once with the fonts themselves; this corrects the width estimate.
        std::vector<qreal> advances;
        advances.reserve(line.pieces.size());
        qreal x = LeftMargin - x0;
        double width = 0;
        for (const auto &piece : line.pieces) {
            const auto &s = d->style(piece.attr);
            const qreal w = QFontMetricsF(s.font).horizontalAdvance(piece.text);
            advances.push_back(w);
            width += w;
            if (x < area.right() + 1 && x + w > area.left()) {
                p.setFont(s.font);
                p.setPen(d->colorOf(piece.attr));
                p.drawText(QPointF(x, baseline), piece.text);
            }
            x += w;
        }
        if (!line.measured) {
            const bool wasWidest = line.width + LeftMargin >= d->maxWidth;
            line.width = width;
            line.measured = true;
            if (width + LeftMargin > d->maxWidth)
                d->noteWidth(width + LeftMargin);
            else if (wasWidest)
                d->widthChanged = true;   // recomputed once painting is done
        }

        if (showSelection && selTo > line.start && selFrom <= line.start + line.length) {
            const int a = std::max(selFrom - line.start, 0);
            const int b = std::min(selTo - line.start, line.length);
            qreal xa = LeftMargin - x0 + d->xOfColumn(line, a);
            qreal xb = LeftMargin - x0 + d->xOfColumn(line, b);
            if (line.endAttr >= 0 && selTo > line.start + line.length)
                xb += LineEndingWidth;
            if (xb > xa) {
                const QRectF band(xa, lineY, xb - xa, line.height);
                p.save();
                p.setClipRect(band);
                p.fillRect(band, highlight);
                p.setPen(highlightText);
                qreal px = LeftMargin - x0;
                for (size_t k = 0; k < line.pieces.size(); ++k) {
                    p.setFont(d->style(line.pieces[k].attr).font);
                    p.drawText(QPointF(px, baseline), line.pieces[k].text);
                    px += advances[k];
                }
                p.restore();
            }
        }
        if (hasFocus() && d->caret >= line.start && d->caret <= line.start + line.length) {
            const qreal cx = LeftMargin - x0 + d->xOfColumn(line, d->caret - line.start);
            p.fillRect(QRectF(cx, lineY, 1, line.height), palette().color(QPalette::Text));
        }
    }
    ++d->paints;
    if (d->widthChanged && !d->suspended) {
        // Scroll bar ranges are not changed while painting.
        QMetaObject::invokeMethod(this, [this] {
            double widest = 0;
            for (const auto &l : d->lines)
                widest = std::max(widest, l.width + LeftMargin);
            d->maxWidth = widest;
            d->updateScrollBars();
        }, Qt::QueuedConnection);
        d->widthChanged = false;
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
    d->update();
    d->schedulePrefetch();
}

void FontSheetView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QAbstractScrollArea::mousePressEvent(event);
    const QPointF pos = event->position();
    const int index = d->lineAtY(verticalScrollBar()->value() + qint64(pos.y()));
    const auto &line = d->lines[size_t(index)];
    const int column = d->columnAtX(line, pos.x() + horizontalScrollBar()->value() - LeftMargin);
    d->moveCaret(line.start + column, event->modifiers() & Qt::ShiftModifier);
    d->dragging = true;
}

void FontSheetView::mouseMoveEvent(QMouseEvent *event)
{
    if (!d->dragging || !(event->buttons() & Qt::LeftButton))
        return QAbstractScrollArea::mouseMoveEvent(event);
    const QPointF pos = event->position();
    const int index = d->lineAtY(verticalScrollBar()->value() + std::max<qint64>(0, qint64(pos.y())));
    const auto &line = d->lines[size_t(index)];
    const int column = d->columnAtX(line, pos.x() + horizontalScrollBar()->value() - LeftMargin);
    d->moveCaret(line.start + column, true);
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
    const QPointF pos = event->position();
    const int index = d->lineAtY(verticalScrollBar()->value() + qint64(pos.y()));
    const auto &line = d->lines[size_t(index)];
    select(line.start, line.start + line.length);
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
    const int index = d->lineOfPosition(d->caret);
    const auto &line = d->lines[size_t(index)];
    const int column = d->caret - line.start;
    auto toLine = [&](int target) {
        target = std::clamp(target, 0, lineCount() - 1);
        const auto &l = d->lines[size_t(target)];
        return l.start + std::min(column, l.length);
    };
    const int pageLines = [&] {
        const qint64 y = line.top + viewport()->height();
        return std::max(1, d->lineAtY(y) - index);
    }();
    int target = -1;
    switch (event->key()) {
    case Qt::Key_Left:
        target = d->caret - 1;
        if (target > 0 && d->charAt(target).isLowSurrogate())
            --target;   // a surrogate pair is one character
        break;
    case Qt::Key_Right:
        target = d->caret + 1;
        if (target < characterCount() && d->charAt(target).isLowSurrogate())
            ++target;
        break;
    case Qt::Key_Up: target = toLine(index - 1); break;
    case Qt::Key_Down: target = toLine(index + 1); break;
    case Qt::Key_PageUp: target = toLine(index - pageLines); break;
    case Qt::Key_PageDown: target = toLine(index + pageLines); break;
    case Qt::Key_Home: target = ctrl ? 0 : line.start; break;
    case Qt::Key_End: target = ctrl ? characterCount() : line.start + line.length; break;
    default:
        return QAbstractScrollArea::keyPressEvent(event);
    }
    d->moveCaret(target, extend);
    scrollToCaret();
}

void FontSheetView::focusInEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusInEvent(event);
    d->update();
}

void FontSheetView::focusOutEvent(QFocusEvent *event)
{
    QAbstractScrollArea::focusOutEvent(event);
    d->update();
}

void FontSheetView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        d->update();   // automatic colour follows the palette
}

bool FontSheetView::viewportEvent(QEvent *event)
{
    return QAbstractScrollArea::viewportEvent(event);
}
