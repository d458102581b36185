#pragma once

#include "ReportDocument.h"
#include "TextShaper.h"

#include <QImage>

#include <memory>

class QPainter;

// The faces a painted output draws with: each text's face file (DrawnText::drawFace), opened
// once and kept while recently used, with its shaped lines. One per output, used on one thread.
class PainterFonts
{
public:
    PainterFonts();
    ~PainterFonts();
    // The face of a drawn text, or nullptr when its file cannot be read.
    std::shared_ptr<FontFace> face(const DrawnText &text);

private:
    std::unique_ptr<FaceLibrary> m_library;
};

// The one painting path of the report's pictures: preview and images replay a page through it,
// drawing every text from its face file with the shared shaper (the PDF writer uses the same
// faces, glyphs and synthetic styles). Inches become device units through the painter device's
// logical resolution (QImage: its dots per metre), and font sizes are points on that device.
// The painter's current transform applies on top (a preview may scale). Draws the page's texts
// only, no background.
void paintReportPage(QPainter &painter, const ReportPage &page, PainterFonts &fonts);

// A page as a white image at dpi dots per inch (preview, tests).
QImage renderPageImage(const ReportDocument &document, int pageIndex, double dpi);
