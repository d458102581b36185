#pragma once

#include "ReportDocument.h"

#include <QFont>
#include <QHash>
#include <QImage>

class QPainter;

// Fonts to paint with, one QFont per (family, size, bold, italic), made once per output.
// The families are those recorded at generation (names Qt's database knows), so no lookup of
// an unknown name can stall the painting.
class PainterFonts
{
public:
    const QFont &font(const DrawnText &text);

private:
    QHash<QString, QFont> m_fonts;
};

// The one painting path of the report: printer, PDF writer, preview and images all replay a page
// through it. Inches become device units through the painter device's logical resolution
// (QPdfWriter/QPrinter: their resolution; QImage: its dots per metre), and font sizes are points
// on that device, so nothing else needs setting up. The painter's current transform applies on
// top (a preview may scale). Draws the page's texts only, no background.
void paintReportPage(QPainter &painter, const ReportPage &page, PainterFonts &fonts);

// A page as a white image at dpi dots per inch (preview, tests).
QImage renderPageImage(const ReportDocument &document, int pageIndex, double dpi);
