#pragma once

#include "Failure.h"
#include "FontSource.h"

#include <QString>

#include <QList>

#include <array>
#include <functional>
#include <memory>

class QIODevice;
struct ReportBookmark;
struct ReportDocument;
struct ReportPage;

// What the PDF says about itself, and a way to follow and stop the writing.
struct PdfInfo
{
    QString title;     // document title
    QString creator;   // the program and its version
    // Called after each page is written with (pages written, pages in all); returning false
    // stops the writing (the function then fails with the reason "cancelled").
    std::function<bool(int, int)> pageWritten;
    // Set, when given, to how many faces were drawn from their outlines because their own font
    // programs could not be embedded (damaged, or of a format no subset is made of).
    int *facesDrawnAsOutlines = nullptr;
    // The face drawn instead of one that cannot be drawn, by style (2 × bold + italic): the
    // report's font source's (ReportDocument::substituteFaces); fontconfig's where empty.
    std::array<StyledFace, 4> substituteFaces;
};

// Writes recorded pages as a PDF to an open device, our own writer over HarfBuzz and libdeflate:
// every text is shaped in the face file it was recorded with (DrawnText::drawFace) and shown
// as glyphs of that face; each face is embedded once its last page is written (a subset made by
// HarfBuzz's subsetter for OpenType faces, a named instance of a variable font pinned at its
// coordinates, the whole font for Type 1 faces) and then closed, so memory stays flat however
// many fonts the report holds. Every text carries its typed characters, so it extracts and
// searches as typed in readers that reorder nothing as in those that do: glyphs are written in
// typed order (a right-to-left run from its right end), each code's ToUnicode characters come
// from HarfBuzz's clusters (a glyph drawn for other characters, the missing glyph included,
// gets a code of its own where the font allows one), glyphs standing for no characters are
// drawn as their outlines, and a left-to-right line's text is its ActualText too. A colour
// face (CBDT/CBLC, sbix, COLR) is drawn in its own colours as FreeType pictures its glyphs, one
// image per glyph written at its first use and shown again wherever it recurs, its text
// invisible over them in a Type 3 font of empty glyphs, a code per character. Synthetic
// bold is a stroked fill, synthetic italic a
// skewed text matrix (SyntheticStyle.h). The outline holds one entry per bookmark of the
// document. Page streams are deflated.
//
// Uses no Qt font, font database or pixmap: it can run off the GUI thread.
// Every write is checked: a failure's text is the reason alone (the device's, "cancelled", ...),
// for the caller to name its file with.
Outcome writeReportPdf(const ReportDocument &document, QIODevice &device, const PdfInfo &info);

// The same writer fed one finished page at a time, for a producer that hands its pages over as
// they are done instead of holding the whole report: each page is written (its content
// compressed on the writer's threads) before the next one comes, and a face is embedded and
// closed once a page no longer draws with it (a face drawn again later is embedded again), its
// colour pictures made for the size it is first drawn at. pageWritten hears (pages written, 0).
class PdfPageStream
{
public:
    PdfPageStream(double paperWidth, double paperHeight, QIODevice &device, const PdfInfo &info);
    ~PdfPageStream();
    PdfPageStream(const PdfPageStream &) = delete;
    PdfPageStream &operator=(const PdfPageStream &) = delete;

    Outcome addPage(const ReportPage &page);
    // The faces still open, the page tree, the outline (bookmarks name pages by index) and the
    // file's end. Nothing may be added after it.
    Outcome finish(const QList<ReportBookmark> &bookmarks);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
