#pragma once

#include "FontBlock.h"
#include "FontSource.h"

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>

#include <array>

// The page's rules, in inches. Letter paper is the page when no printer's paper is known.
inline constexpr QSizeF kLetterPaper(8.5, 11.0);   // portrait
inline constexpr double kPageMargin = 0.5;         // the text band's distance from each edge
// The height of a line in a font of the given size: 1.2 ems, that is 1.2 times the size in
// points, or size / 60 inches.
inline constexpr double kLineEms = 1.2;
constexpr double lineHeightInches(double points)
{
    return points / 60.0;
}

// The recorded pages of one report run. Generation (TBaseReport) records every drawn text with
// its font and position; every output (printer, PDF, preview, image, HTML) only replays these
// records, so all outputs show the same pages.

// One drawn run of text. Positions are inches from the top-left corner of the paper.
struct DrawnText
{
    QString text;            // never holds a tab: a tabbed text is recorded as one run per piece
    QString face;            // face name as the report asked for it (UseFont)
    QString family;          // the family Qt and HTML know it by: FaceInfo::qtFamily
    StyledFace drawFace;     // the face file every painted output draws with, and its synthetic style
    double size = 10;        // points
    bool bold = false;
    bool italic = false;
    QColor colour = Qt::black;
    double x = 0;            // left end of the text, or its centre when centred
    double baseline = 0;     // baseline y
    bool centred = false;    // DrawCentred: each output centres the run on x with its own metrics
    double descent = 0;      // the font's descent at this size (inches), for outputs placing lines by box
    double lineHeight = 0;   // the canvas's line height for this font (inches); 0: lineHeightInches(size)
    TextRole role = TextRole::Sample;   // frame text may borrow glyphs from other faces
    // The run goes on a left-to-right line begun before it (a family's sample after its label):
    // every output lays it out in that line's direction, whatever its own first letter.
    bool leftToRightLine = false;
    // Layout features the run is shaped with, in HarfBuzz's spelling ("ss01,-kern"); empty: the
    // face's defaults. A proof's feature samples and waterfall.
    QByteArray features;
};

// The face a painted output draws a text with: its recorded face, or for a text made by hand
// (recorded without one, by no canvas over a font source) the face fontconfig matches for its
// family and style.
StyledFace faceToDraw(const DrawnText &text);

struct ReportPage
{
    QList<DrawnText> texts;   // in drawing order
};

// A place in the report a reader can jump to (the PDF's outline): one per font block.
struct ReportBookmark
{
    QString title;
    int pageIndex = 0;        // from 0
    double top = 0;           // inches from the top of the paper
    int level = 0;            // 0: a font; 1: a part of its pages (a proof's sections)
};

// The page of the report: the paper of the report system's current printer, turned landscape,
// and the margins of the text band. Inches.
struct PaperGeometry
{
    double width = kLetterPaper.height();   // the long side
    double height = kLetterPaper.width();
    double marginLeft = kPageMargin, marginRight = kPageMargin, marginTop = kPageMargin, marginBottom = kPageMargin;

    double bottomLimit() const { return height - marginBottom; }
};

struct ReportDocument
{
    QString title;            // SystemPrinter.Title: PDF document title, HTML <title>, print job name
    double paperWidth = kLetterPaper.height();   // inches, landscape (width > height)
    double paperHeight = kLetterPaper.width();
    QList<ReportPage> pages;  // page 1 first
    QList<ReportBookmark> bookmarks;   // in report order
    QStringList fontsNotDrawn;         // fonts whose faces FreeType cannot draw: header note only
    // The report's font source's substitute (FontSource::substituteFace) in each style, for a
    // writer that meets a text whose face it cannot draw: index 2 × bold + italic.
    std::array<StyledFace, 4> substituteFaces;
    const StyledFace &substituteFace(bool bold, bool italic) const { return substituteFaces[2 * bold + italic]; }
};
