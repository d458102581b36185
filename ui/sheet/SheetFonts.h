#pragma once

#include "FontSource.h"
#include "SheetGlyphs.h"
#include "SheetLayout.h"

#include <QFont>
#include <QHash>

#include <vector>

class QPainter;
class SheetDocument;

// The fonts that draw a sheet, one per attribute set of its document, and what the layout
// needs to know of them.
//
// Samples are drawn from the face files the font source resolves (SheetGlyphs: the shared
// shaper and FreeType), so no sample asks Qt for a font engine: each new engine is matched
// against every installed font. Samples are drawn without font merging, so a face shows what it
// really holds (boxes for what it lacks); bold and italic without a face of their own are
// emboldened and slanted. Frame text (the headers and the view's own font) keeps Qt's font
// merging, so every name stays readable; they are asked for by the family name the source
// resolved them to. A face the source cannot resolve, or whose file cannot be read (removed
// while shown), is drawn with Qt's substitute.
//
// Line heights come from the source's face metrics; without a source, from Qt (estimates from
// the em until a line is measured).
class SheetFonts : public SheetMetrics
{
public:
    explicit SheetFonts(const SheetDocument &document);

    // Not owned; may be null.
    void setFontSource(FontSource *source);
    FontSource *fontSource() const { return m_source; }
    void setDpi(int dpiY);
    void setOwnFont(const QFont &font);
    // Forgets every resolved font (the source, the dpi or the own font changed).
    void invalidate();

    Vertical vertical(int attr, bool estimate) override;
    int pixelSize(int attr) override;
    double advance(const QString &text, int attr) override;
    Vertical emptyLine(bool estimate) override;

    // Draws text with its left end on the baseline at origin; gives its advance.
    double draw(QPainter &painter, QPointF origin, const QString &text, int attr);
    // The x of a column of text from its left end, and the column nearest to an x.
    double xOfColumn(const QString &text, int column, int attr);
    int columnAtX(const QString &text, double x, int attr);

private:
    struct Style
    {
        bool ready = false;        // size and metrics known
        bool drawReady = false;    // the font that draws it resolved
        FaceInfo face;
        bool resolved = false;     // the source gave a face file
        bool metricsExact = false;
        int pixelSize = 0;
        Vertical metrics;
        bool raw = false;          // drawn from the face file
        SheetGlyphs::Run run;
        QFont font;                // drawn by Qt (merging faces, or no usable face file)
    };
    Style &style(int attr);       // size and metrics: no font file is read
    Style &drawStyle(int attr);   // and the font that draws it
    Style &drawable(int attr);    // and checked that its face can still be read

    const SheetDocument &m_document;
    FontSource *m_source = nullptr;
    int m_dpi = 96;
    QFont m_ownFont;
    std::vector<Style> m_styles;
    SheetGlyphs m_glyphs;
};
