// The yardstick: the same recorded pages drawn into a PDF by cairo and pango, as a plain
// program of that kind would, one layout per text.
#include "ReportDocument.h"

#include <QHash>

#include <pango/pangocairo.h>
#include <cairo-pdf.h>

// Positions and paper sizes are in inches and are multiplied by 72 into the PDF's points, so a
// width of 8.5 becomes 612. Returns false when the surface cannot be created or ends in an error.
bool writeCairoPdf(const ReportDocument &document, const QString &path)
{
    cairo_surface_t *surface = cairo_pdf_surface_create(path.toUtf8().constData(), document.paperWidth * 72,
                                                        document.paperHeight * 72);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return false;
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, document.title.toUtf8().constData());
    cairo_t *cr = cairo_create(surface);
    // One layout serves every text; its font and content are replaced before each measuring and
    // drawing.
    PangoLayout *layout = pango_cairo_create_layout(cr);
    QHash<QString, PangoFontDescription *> fonts;
    for (const ReportPage &page : document.pages) {
        for (const DrawnText &text : page.texts) {
            // Family, size and both style flags make the key: bold 12 point Sans gives "Sans12b-".
            // Each distinct font is thus described once for the whole document.
            const QString key = text.family + QString::number(text.size) + (text.bold ? u'b' : u'-')
                + (text.italic ? u'i' : u'-');
            // A reference into the hash: a new key starts as a null pointer, and the assignment
            // below fills the stored entry.
            PangoFontDescription *&font = fonts[key];
            if (!font) {
                font = pango_font_description_new();
                pango_font_description_set_family(font, text.family.toUtf8().constData());
                pango_font_description_set_size(font, int(text.size * PANGO_SCALE));
                pango_font_description_set_weight(font, text.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
                pango_font_description_set_style(font, text.italic ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
            }
            pango_layout_set_font_description(layout, font);
            const QByteArray utf8 = text.text.toUtf8();
            pango_layout_set_text(layout, utf8.constData(), int(utf8.size()));
            double x = text.x * 72;
            if (text.centred) {
                int width = 0, height = 0;
                pango_layout_get_size(layout, &width, &height);
                // For centred text x is the middle, so half the width is taken off. Pango measures
                // in units of 1/PANGO_SCALE point: a width of 102400 is 100 points and moves x
                // left by 50.
                x -= double(width) / PANGO_SCALE / 2;
            }
            // Pango draws a layout from its top left corner, while the page records the baseline,
            // so the distance from top to baseline is subtracted.
            const double y = text.baseline * 72 - double(pango_layout_get_baseline(layout)) / PANGO_SCALE;
            cairo_set_source_rgb(cr, text.colour.redF(), text.colour.greenF(), text.colour.blueF());
            cairo_move_to(cr, x, y);
            pango_cairo_show_layout(cr, layout);
        }
        cairo_show_page(cr);
    }
    // The hash holds plain pointers and frees nothing itself; the layout keeps its own copy of the
    // description it was given.
    for (PangoFontDescription *font : std::as_const(fonts))
        pango_font_description_free(font);
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    // Finishing writes out the rest of the file, so the status is read after it to catch late
    // write errors, and before the surface is destroyed.
    const bool ok = cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    return ok;
}
