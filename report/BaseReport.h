#pragma once

#include "Failure.h"
#include "ReportDocument.h"

#include <QCoreApplication>
#include <QColor>
#include <QHash>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class FaceLibrary;
class FontSource;
class TRvSystem;

// What the run around generation is told, on the thread that generates (a producer thread in
// the window's run; the caller's own thread for the command line and tests):
//   - pageStarted(): a page begins; statusText is already "Generating page N".
//   - checkpoint(): after every drawn text and every page start (tests count them).
//   - cancelled(): true once "Cancel" was asked for (an atomic flag of the run). The canvas
//     reads it at every drawn text and page break; once it is true nothing more is drawn, the
//     body's walk ends, and generateReport() gives a failure of kind Cancelled: output nothing.
class GenerationMonitor
{
public:
    virtual ~GenerationMonitor() = default;
    virtual void pageStarted(int /*pageNumber*/, const QString & /*statusText*/) {}
    virtual void checkpoint() {}
    virtual bool cancelled() const { return false; }
};

class TBaseReport;

// Page frame callbacks, called by BreakPage (footer of the ending page, then header of the
// new one) and by generateReport() around the body.
struct ReportFrame
{
    std::function<void(TBaseReport &)> header, footer;
    QString statusFormat = QCoreApplication::translate("BaseReport", "Generating page %p");
    // Told each page as it is finished (its texts complete), on the generating thread, so an
    // output may take it while the next ones are drawn. Not told for a page of a run that stops.
    std::function<void(const ReportPage &page, int pageIndex)> pageFinished;
};

// The report canvas that the three handlers draw on. Inches throughout; the line model:
//   h = lineHeightInches(size) (1.2 × the point size), d = the font's descent at that size; where the
//   glyphs of the current font's lines (MeasureLineInk) reach above h − d or below d, the line
//   grows to hold them, so no line overprints another (and the page break counts in those
//   taller lines);
//   the current line's top is y + d − h, its bottom y + d; text stands on the baseline y;
//   each page starts with y = top margin + h − d, h and d from the font current then.
// The canvas records each page as a list of drawn texts (ReportDocument).
class TBaseReport
{
public:
    using Frame = ReportFrame;

    // faces: where descents and drawing families come from; nullptr falls back to Qt's metrics.
    // monitor: may be nullptr (no status, no events, never cancelled).
    TBaseReport(const PaperGeometry &paper, FontSource *faces = nullptr,
                GenerationMonitor *monitor = nullptr, ReportFrame frame = ReportFrame());
    ~TBaseReport();

    // --- the operations the handlers use
    // size <= 0: nothing at all. The role tells the outputs whether the texts drawn in it are
    // frame (page title, page number, font headers) or font samples.
    void UseFont(const QString &face, double size, TextRole role = TextRole::Sample);
    void UseBold(bool on);
    void UseItalic(bool on);
    // Texts drawn from now on (until UseFont or UseFaceFile with an empty file) are drawn from
    // this face file as it is, not from the face the font and style resolve to: a family's face
    // in the families view. Measured for MeasureLineInk too.
    void UseFaceFile(const StyledFace &face);
    void UseFontColor(const QColor &colour);
    // Layout features the texts drawn from now on are shaped with (DrawnText::features), until
    // UseFont.
    void UseFeatures(const QByteArray &features) { m_font.features = features; }
    void FitLineToFont();
    void AdvanceLine();                                // never begins a new page
    int RemainingLines() const;
    // lineStart: the text continues a left-to-right line begun there (after a label): its tab
    // stops count from there, and it is laid out in that line's direction (DrawnText::
    // leftToRightLine), a right-to-left sample as the middle of such a line. None: the text
    // begins its line at x.
    void DrawLeftAligned(const QString &text, double x, std::optional<double> lineStart = std::nullopt);
    // A label ahead of a sample on the current line (a family's face line: "Bold Italic: "),
    // which names the face rather than shows it: drawn at x in labelFont(), standing on the
    // current baseline. The line stays the current font's (height, descent, measured ink), as do
    // the texts drawn after it. The text after it starts at x + textWidth(labelFont(), label),
    // which the caller measures once for the line's room and place.
    void DrawLabel(const QString &label, double x);
    // The lines to come in the current font show this text in these styles: where their glyphs
    // reach beyond the line model's line, the lines refreshed from now on are tall enough to
    // hold them. UseFont forgets it.
    void MeasureLineInk(const QString &text, const QList<StyleSet> &styles);
    // The height of a line of the current font with the ink measured so far: the line model's
    // h, or more where the glyphs reach beyond it. Nothing moves.
    double MeasuredLineHeight() { return lineBox().first; }
    // The lowest a line may reach: the bottom of the text band.
    double BottomLimit() const { return m_paper.bottomLimit(); }
    void DrawCentred(const QString &text, double x);
    // A run that ends at `right`, in the current font (a right-to-left line starts at the right
    // end of its band, where it is read from).
    void DrawRightAligned(const QString &text, double right);
    // The drawn width of a text in the current font, inches.
    double TextWidth(const QString &text) { return textWidth(m_font, text); }
    void BreakPage();
    // Marks the current line as a place a reader can jump to (the PDF's outline), under a title.
    // level 1: an entry under the last one of level 0 (a part of a font's pages).
    void AddBookmark(const QString &title, int level = 0);
    // Why the face of a styled font cannot be drawn (FaceProblem.h), empty when it can; and a
    // font whose lines were left out for it, which the document lists.
    QString CannotDraw(const StyledFace &face);
    void NoteFontNotDrawn(const QString &name);
    // For a handler's long work between drawn texts: reads "Cancel" as a drawn text does.
    // False once the run has stopped (cancelled, or failed through Fail()): every operation
    // after that draws nothing, and the handler should return.
    bool Checkpoint();
    // Whether the run has stopped; the handlers' walks end when it has.
    bool Stopped() const { return m_stopped.has_value(); }
    // Stops the run with a failure (the body's "nothing to print"): nothing more is drawn and
    // generateReport() gives the failure.
    void Fail(const Failure &failure);
    // Why the run stopped, when it has.
    const std::optional<Failure> &stoppedBy() const { return m_stopped; }
    double PaperWidth() const { return m_paper.width; }
    double MarginLeft() const { return m_paper.marginLeft; }
    double MarginRight() const { return m_paper.marginRight; }
    int PageNumber() const { return m_pageNumber; }

    // --- state, for the run and for tests
    struct Font
    {
        QString face = frameFace();
        double size = 10;
        bool bold = false, italic = false, underline = false, strikeOut = false;
        QColor colour = Qt::black;
        TextRole role = TextRole::Frame;
        StyledFace faceFile;   // set by UseFaceFile
        QByteArray features;   // set by UseFeatures
    };
    const Font &currentFont() const { return m_font; }
    // The frame face, plain, at the current font's size and colour: the font of a label.
    Font labelFont() const;
    double y() const { return m_y; }
    double lineHeight() const { return m_h; }
    double lineDescent() const { return m_d; }
    const PaperGeometry &paper() const { return m_paper; }

    // Begins page 1 (status text, first line, header). generateReport() calls it; tests may too.
    void beginReport();
    // Ends the last page (footer) and hands over the pages.
    ReportDocument endReport(const QString &title);

    // The descent (inches) of a face at a size, as the canvas measures it.
    double descentOf(const QString &face, double size);
    // The width (inches) of a text in a font, measured at a fixed high resolution, the same
    // for every output. Used for the tab stops.
    double textWidth(const Font &font, const QString &text);

    // First tab stop lying more than 0.001 in beyond `end`, stops every 0.5 in from `origin`.
    static double nextTabStop(double origin, double end);

private:
    // How far glyphs reach above and below the baseline, ems.
    struct Ink { double ascent = 0, descent = 0; };
    Ink inkOf(const Font &font, const QString &text);
    // h and d of a line of the current font, its measured ink included.
    std::pair<double, double> lineBox();
    void refreshLine();
    void finishPage();
    void startPage();
    // False (and the run stopped) once "Cancel" was asked for or the run has failed.
    bool going();
    void afterDraw();
    // Records a text drawn in font on the current line (the current font's line box).
    void record(const Font &font, const QString &text, double x, bool centred, bool leftToRightLine = false);
    struct FaceData { QString family; double descentPerEm = 0.2; };
    const FaceData &faceData(const QString &face);
    StyledFace drawFace(const Font &font);

    PaperGeometry m_paper;
    FontSource *m_faces;
    GenerationMonitor *m_monitor;
    Frame m_frame;
    std::optional<Failure> m_stopped;
    Font m_font;
    double m_y = 0, m_h = 0, m_d = 0;
    Ink m_ink;
    // The last faces and texts shaped for their ink (a block's lines are measured before its
    // header is drawn and again after it).
    struct InkMemo { StyledFace face; QString text; Ink ink; };
    QList<InkMemo> m_inkMemo;
    int m_pageNumber = 0;
    QList<ReportPage> m_pages;
    QList<ReportBookmark> m_bookmarks;
    QStringList m_notDrawn;
    QHash<QString, FaceData> m_faceCache;
    // Sample texts and face files drawn so far: every font's lines of one text, and every line
    // of one face, share one copy of it.
    QSet<QString> m_sampleTexts;
    QSet<QString> m_faceFiles;
    std::unique_ptr<FaceLibrary> m_library;   // measures tabbed pieces with the faces drawn
};

// Runs generation for the report system on the calling thread: page 1 (header), OnPrint once,
// footer of the last page, measuring faces through the system's font source. Returns the
// recorded pages, or a failure: of kind Cancelled when the monitor reported "Cancel" (the
// caller then outputs nothing and shows no message), or the Failure a handler stopped the run
// with (NothingToPrint when no font has a block). No exception leaves it. Every caller (the window's run, the command line, benchmarks) takes the page
// from reportPaper() with the paper its report session knows for the current printer.
// pageFinished, when given, is told each page as it is finished (see ReportFrame).
Result<ReportDocument> generateReport(TRvSystem &system, const PaperGeometry &paper, GenerationMonitor &monitor,
                                      std::function<void(const ReportPage &, int)> pageFinished = {});

// The page from the report system's settings: the paper (any orientation, inches) turned
// landscape, margins from SystemPrinter. No paper known: kLetterPaper.
PaperGeometry reportPaper(const TRvSystem &system, std::optional<QSizeF> paperInches);
