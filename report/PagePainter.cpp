#include "PagePainter.h"

#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>

const QFont &PainterFonts::font(const DrawnText &text)
{
    const bool merging = text.face.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0;
    const QString key = text.family + QChar(0x1f) + QString::number(text.size, 'g', 10)
        + QChar(text.bold ? u'b' : u'-') + QChar(text.italic ? u'i' : u'-')
        + QChar(merging ? u'm' : u'-');
    auto it = m_fonts.constFind(key);
    if (it != m_fonts.constEnd())
        return *it;
    QFont font(text.family);
    font.setPointSizeF(text.size);
    font.setBold(text.bold);
    font.setItalic(text.italic);
    // Samples show what the font itself holds, as the sheet does; only the Arial frame and
    // headers borrow missing glyphs so every name stays readable. It also keeps Qt from
    // loading and embedding a fallback face per style for fonts without Latin letters.
    if (!merging)
        font.setStyleStrategy(QFont::NoFontMerging);
    return *m_fonts.insert(key, font);
}

void paintReportPage(QPainter &painter, const ReportPage &page, PainterFonts &fonts)
{
    QPaintDevice *device = painter.device();
    const double dpiX = device ? device->logicalDpiX() : 72.0;
    const double dpiY = device ? device->logicalDpiY() : 72.0;
    painter.save();
    for (const DrawnText &text : page.texts) {
        const QFont &font = fonts.font(text);
        painter.setFont(font);
        painter.setPen(text.colour);
        double x = text.x * dpiX;
        if (text.centred) {
            const QFontMetricsF metrics(font, device);
            x -= metrics.horizontalAdvance(text.text) / 2.0;
        }
        painter.drawText(QPointF(x, text.baseline * dpiY), text.text);
    }
    painter.restore();
}

QImage renderPageImage(const ReportDocument &document, int pageIndex, double dpi)
{
    QImage image(qMax(1, qRound(document.paperWidth * dpi)), qMax(1, qRound(document.paperHeight * dpi)),
                 QImage::Format_RGB32);
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    if (pageIndex < 0 || pageIndex >= document.pages.size())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    PainterFonts fonts;
    paintReportPage(painter, document.pages.at(pageIndex), fonts);
    return image;
}
