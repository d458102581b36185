#include "PagePainter.h"

#include "FontconfigFontSource.h"
#include "GlyphPainter.h"

#include <QPaintDevice>
#include <QPainter>

StyledFace faceToDraw(const DrawnText &text)
{
    if (!text.drawFace.file.isEmpty())
        return text.drawFace;
    // A text made by hand, not recorded by a canvas over a font source.
    return matchStyledFace(text.family.isEmpty() ? text.face : text.family, {text.bold, text.italic});
}

PainterFonts::PainterFonts() : m_library(std::make_unique<FaceLibrary>(16)) {}

PainterFonts::~PainterFonts() = default;

std::shared_ptr<FontFace> PainterFonts::face(const DrawnText &text)
{
    const StyledFace drawn = faceToDraw(text);
    return m_library->face(drawn.file, drawn.index);
}

void paintReportPage(QPainter &painter, const ReportPage &page, PainterFonts &fonts)
{
    QPaintDevice *device = painter.device();
    const double dpiX = device ? device->logicalDpiX() : 72.0;
    const double dpiY = device ? device->logicalDpiY() : 72.0;
    for (const DrawnText &text : page.texts) {
        const StyledFace drawn = faceToDraw(text);
        const std::shared_ptr<FontFace> face = fonts.face(text);
        if (!face)
            continue;   // an unreadable face file draws nothing, as in the PDF
        const ShapedLine line = face->shape(text.text, text.leftToRightLine, text.features);
        const double pixelSize = text.size / 72.0 * dpiY;
        double x = text.x * dpiX;
        if (text.centred)
            x -= line.width * pixelSize / 2.0;
        drawShapedLine(painter, *face, line, QPointF(x, text.baseline * dpiY), pixelSize, text.colour,
                       drawn.syntheticBold, drawn.syntheticItalic, text.size);
    }
}

QImage renderPageImage(const ReportDocument &document, int pageIndex, double dpi)
{
    // At least one pixel each way, as a null image cannot be painted on.
    QImage image(qMax(1, qRound(document.paperWidth * dpi)), qMax(1, qRound(document.paperHeight * dpi)),
                 QImage::Format_RGB32);
    // 96 dpi gives 96 / 0.0254, rounded to 3780.
    const int dotsPerMetre = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    // An index out of range yields a blank white page.
    if (pageIndex < 0 || pageIndex >= document.pages.size())
        return image;
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    PainterFonts fonts;
    paintReportPage(painter, document.pages.at(pageIndex), fonts);
    return image;
}
