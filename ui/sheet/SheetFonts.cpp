#include "SheetFonts.h"

#include "FontSource.h"
#include "SheetDocument.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Sizes outside what a font can sensibly be drawn at keep their value on the run but are
// drawn at the nearest of these (the largest a Windows rich-edit control takes).
constexpr int MinDrawnPoints = 1;
constexpr int MaxDrawnPoints = 1638;



// Frame text (the view's own font, the headers) is drawn with Qt's font merging, so that every
// name stays readable. Samples are drawn without merging, to show what the font really holds.
bool mergesFallbacks(const SheetAttributes &attributes)
{
    return attributes.role == TextRole::Frame;
}

} // namespace

SheetFonts::SheetFonts(const SheetDocument &document)
    : m_document(document)
{
}

void SheetFonts::setFontSource(FontSource *source)
{
    m_source = source;
    invalidate();
}

void SheetFonts::setDpi(int dpiY)
{
    if (dpiY > 0 && dpiY != m_dpi) {
        m_dpi = dpiY;
        invalidate();
    }
}

void SheetFonts::setOwnFont(const QFont &font)
{
    m_ownFont = font;
}

void SheetFonts::invalidate()
{
    m_styles.clear();
}

SheetFonts::Style &SheetFonts::style(int attr)
{
    if (attr >= int(m_styles.size()))
        m_styles.resize(size_t(m_document.attributeCount()) + 1);
    Style &s = m_styles[size_t(attr)];
    if (s.ready)
        return s;
    s.ready = true;
    const SheetAttributes &a = m_document.attributes(attr);
    s.pixelSize = a.pixelSize > 0
        ? a.pixelSize
        : std::max(1, int(std::lround(std::clamp(a.size, MinDrawnPoints, MaxDrawnPoints) * m_dpi / 72.0)));
    bool answered = false;
    if (m_source) {
        try {
            s.face = m_source->faceInfo(a.face);
            answered = true;
            s.resolved = !s.face.file.isEmpty();
        } catch (...) {
            // A face that cannot be resolved is drawn by Qt's substitute.
        }
    }
    if (answered) {
        s.metrics.ascent = std::max(1, int(std::ceil(s.face.ascent * s.pixelSize)));
        s.metrics.descent = std::max(0, int(std::ceil(s.face.descent * s.pixelSize)));
        s.metricsExact = true;
    } else {
        // An em-based estimate until the line is measured.
        s.metrics.ascent = std::max(1, int(std::ceil(0.8 * s.pixelSize)));
        s.metrics.descent = std::max(0, int(std::ceil(0.2 * s.pixelSize)));
    }
    return s;
}

SheetFonts::Style &SheetFonts::drawStyle(int attr)
{
    Style &s = style(attr);
    if (s.drawReady)
        return s;
    s.drawReady = true;
    const SheetAttributes &a = m_document.attributes(attr);
    if (s.resolved && !mergesFallbacks(a)) {
        StyledFace styled;
        try {
            // A family's face (the families view) is drawn from its own file.
            styled = a.drawFace.file.isEmpty() ? m_source->styledFace(a.face, {a.bold, a.italic}) : a.drawFace;
        } catch (...) {
            // Drawn by Qt's substitute below.
        }
        s.run = {styled.file, styled.index, s.pixelSize, styled.syntheticBold, styled.syntheticItalic,
                 a.leftToRightLine};
        // A face whose file cannot be read (removed while shown, damaged) is drawn by Qt.
        s.raw = m_glyphs.canDraw(s.run);
    }
    // Qt draws what cannot be drawn from the file: only a family name the source resolved
    // reaches Qt's font database.
    QFont font(s.resolved && !s.face.qtFamily.isEmpty() ? s.face.qtFamily : a.face);
    font.setPixelSize(s.pixelSize);
    font.setBold(a.bold);
    font.setItalic(a.italic);
    font.setUnderline(false);
    font.setStrikeOut(false);
    // A printer's "Times-Bold" is drawn in the installed face that stands for it.
    if (s.resolved && !s.face.qtStyle.isEmpty())
        font.setStyleName(s.face.qtStyle);
    if (!mergesFallbacks(a))
        font.setStyleStrategy(QFont::NoFontMerging);
    s.font = font;
    return s;
}

SheetFonts::Style &SheetFonts::drawable(int attr)
{
    Style &s = drawStyle(attr);
    // A face file that went away since (its face no longer kept open) falls back to Qt.
    if (s.raw && !m_glyphs.canDraw(s.run))
        s.raw = false;
    return s;
}

SheetMetrics::Vertical SheetFonts::vertical(int attr, bool estimate)
{
    // Face metrics from the source are exact already: no font file is read for a height.
    Style &s = estimate || style(attr).metricsExact ? style(attr) : drawStyle(attr);
    if (!estimate && !s.metricsExact) {
        const QFontMetricsF fm(s.font);
        s.metrics.ascent = std::max(1, int(std::ceil(fm.ascent())));
        s.metrics.descent = std::max(0, int(std::ceil(fm.descent())));
        s.metricsExact = true;
    }
    return s.metrics;
}

int SheetFonts::pixelSize(int attr)
{
    return style(attr).pixelSize;
}

double SheetFonts::advance(const QString &text, int attr)
{
    Style &s = drawable(attr);
    if (!s.raw)
        return QFontMetricsF(s.font).horizontalAdvance(text);
    return m_glyphs.advance(s.run, text);
}

SheetMetrics::Vertical SheetFonts::emptyLine(bool estimate)
{
    // The estimate asks Qt nothing: the view's own font may name a family the system lacks.
    if (estimate) {
        const int px = m_ownFont.pixelSize() > 0 ? m_ownFont.pixelSize() : 13;
        return {int(std::ceil(0.8 * px)), int(std::ceil(0.2 * px))};
    }
    const QFontMetrics fm(m_ownFont);
    return {fm.ascent(), fm.descent()};
}

double SheetFonts::draw(QPainter &painter, QPointF origin, const QString &text, int attr)
{
    Style &s = drawable(attr);
    if (!s.raw) {
        painter.setFont(s.font);
        painter.drawText(origin, text);
        return QFontMetricsF(s.font).horizontalAdvance(text);
    }
    return m_glyphs.draw(painter, origin, s.run, text, painter.pen().color());
}

double SheetFonts::xOfColumn(const QString &text, int column, int attr)
{
    Style &s = drawable(attr);
    if (!s.raw)
        return QFontMetricsF(s.font).horizontalAdvance(text.left(column));
    const QList<double> offsets = m_glyphs.columnOffsets(s.run, text);
    return offsets.at(std::clamp(column, 0, int(text.size())));
}

int SheetFonts::columnAtX(const QString &text, double x, int attr)
{
    Style &s = drawable(attr);
    if (!s.raw) {
        QTextLayout layout(text, s.font);
        layout.beginLayout();
        QTextLine line = layout.createLine();
        layout.endLayout();
        return line.xToCursor(x);
    }
    // The nearest boundary between characters (a surrogate pair stays whole).
    const QList<double> offsets = m_glyphs.columnOffsets(s.run, text);
    int best = 0;
    double bestDistance = std::abs(x);
    for (int column = 1; column <= text.size(); ++column) {
        if (column < text.size() && text.at(column).isLowSurrogate())
            continue;
        const double distance = std::abs(offsets.at(column) - x);
        if (distance < bestDistance) {
            best = column;
            bestDistance = distance;
        }
    }
    return best;
}
