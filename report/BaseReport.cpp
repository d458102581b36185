#include "BaseReport.h"
#include "Messages.h"

#include "FaceProblem.h"

#include "FontSource.h"
#include "ReportSystem.h"
#include "TextShaper.h"

#include "SyntheticStyle.h"

#include <QFont>
#include <QFontMetricsF>

#include <hb.h>

#include <cmath>

namespace {

// Rounding slack for comparisons of positions built from sums of line heights.
constexpr double kSlack = 1e-9;
// Fonts are measured at this many pixels per em and scaled, so every output sees one width.
constexpr int kMeasurePixels = 1000;

} // namespace

TBaseReport::TBaseReport(const PaperGeometry &paper, FontSource *faces, GenerationMonitor *monitor,
                         Frame frame)
    : m_paper(paper), m_faces(faces), m_monitor(monitor), m_frame(std::move(frame)),
      m_library(std::make_unique<FaceLibrary>(4))
{
    refreshLine();
    m_y = m_paper.marginTop + m_h - m_d;
}

TBaseReport::~TBaseReport() = default;

// The reference points into m_faceCache, and a later insertion may move the entries: take what is
// needed before asking for another face.
const TBaseReport::FaceData &TBaseReport::faceData(const QString &face)
{
    auto it = m_faceCache.constFind(face);
    if (it != m_faceCache.constEnd())
        return *it;
    FaceData data;
    if (m_faces) {
        const FaceInfo info = m_faces->faceInfo(face);
        data.family = info.qtFamily.isEmpty() ? face : info.qtFamily;
        data.descentPerEm = info.descent;
    } else {
        // No font source: ask Qt (slower, and an unknown name may cost it a while).
        QFont font(face);
        font.setPixelSize(kMeasurePixels);
        data.family = face;
        // Pixels back to ems: a descent of 212 becomes 0.212, which descentOf() can scale to any
        // size.
        data.descentPerEm = QFontMetricsF(font).descent() / kMeasurePixels;
    }
    return *m_faceCache.insert(face, data);
}

double TBaseReport::descentOf(const QString &face, double size)
{
    // An em is `size` points and an inch is 72 points: 0.2 em at 36 points is 0.1 inch.
    return faceData(face).descentPerEm * size / 72.0;
}

StyledFace TBaseReport::drawFace(const Font &font)
{
    if (!font.faceFile.file.isEmpty())
        return font.faceFile;
    // The report's one way to fonts: the source it was given (a source without files draws
    // nothing from files, and widths fall back to Qt's metrics).
    return m_faces ? m_faces->styledFace(font.face, {font.bold, font.italic}) : StyledFace();
}

double TBaseReport::textWidth(const Font &font, const QString &text)
{
    if (text.isEmpty())
        return 0;
    const StyledFace face = drawFace(font);
    if (const std::shared_ptr<FontFace> opened = m_library->face(face.file, face.index))
        return opened->shape(text).width * font.size / 72.0;
    QFont qfont(faceData(font.face).family);
    qfont.setPixelSize(kMeasurePixels);
    qfont.setBold(font.bold);
    qfont.setItalic(font.italic);
    return QFontMetricsF(qfont).horizontalAdvance(text) / kMeasurePixels * font.size / 72.0;
}

double TBaseReport::nextTabStop(double origin, double end)
{
    constexpr double step = 0.5;
    // From origin 1, end 1.3 gives floor(0.602) + 1 = 1, the stop at 1.5. End 1.4995 gives
    // floor(1.001) + 1 = 2: the stop at 1.5 is too close, so 2.0 is taken.
    double k = std::floor((end + 0.001 - origin) / step + kSlack) + 1;
    if (k < 0)
        k = 0;
    return origin + k * step;
}

TBaseReport::Ink TBaseReport::inkOf(const Font &font, const QString &text)
{
    Ink ink;
    const StyledFace styled = drawFace(font);
    const std::shared_ptr<FontFace> face = m_library->face(styled.file, styled.index);
    if (!face || text.isEmpty())
        return ink;
    const double perUnit = 1.0 / face->unitsPerEm();
    const double stroke = styled.syntheticBold ? kSyntheticBoldStroke / 2 : 0.0;   // beyond the outline
    // No glyph of the face reaches past its bounding box: one that fits the line needs no shaping.
    const std::array<int, 4> &box = face->boundingBox();
    if (box[3] > box[1] && box[3] * perUnit + stroke <= kLineEms - faceData(font.face).descentPerEm
        && (box[3] - box[1]) * perUnit + 2 * stroke <= kLineEms)
        return ink;
    for (const InkMemo &memo : std::as_const(m_inkMemo)) {
        if (memo.face == styled && memo.text == text)
            return memo.ink;
    }
    const ShapedLine line = face->shape(text);
    // HarfBuzz's glyph boxes where it reads the face as stored; the outlines otherwise.
    hb_font_t *hbFont = face->hbFace() && face->namedInstance() < 0 ? hb_font_create(face->hbFace()) : nullptr;
    for (const ShapedGlyph &glyph : line.glyphs) {
        double top = 0, bottom = 0;
        hb_glyph_extents_t extents;
        if (hbFont && hb_font_get_glyph_extents(hbFont, glyph.glyph, &extents)) {
            top = extents.y_bearing * perUnit;
            bottom = -(extents.y_bearing + extents.height) * perUnit;
        } else {
            const QRectF bounds = face->outline(glyph.glyph).boundingRect();
            top = -bounds.top();
            bottom = bounds.bottom();
        }
        ink.ascent = std::max(ink.ascent, top + glyph.yOffset + stroke);
        ink.descent = std::max(ink.descent, bottom - glyph.yOffset + stroke);
    }
    if (hbFont)
        hb_font_destroy(hbFont);
    if (m_inkMemo.size() >= 8)
        m_inkMemo.removeFirst();
    m_inkMemo.append({styled, text, ink});
    return ink;
}

// Keeps the maximum over the styles and over earlier calls since UseFont(). m_h and m_d do not
// change here, only at the next refreshLine(). If a face file is set, the copied font carries it,
// and every style measures that same file.
void TBaseReport::MeasureLineInk(const QString &text, const QList<StyleSet> &styles)
{
    Font font = m_font;
    for (const StyleSet &style : styles) {
        font.bold = style.bold;
        font.italic = style.italic;
        const Ink ink = inkOf(font, text);
        m_ink.ascent = std::max(m_ink.ascent, ink.ascent);
        m_ink.descent = std::max(m_ink.descent, ink.descent);
    }
}

std::pair<double, double> TBaseReport::lineBox()
{
    double h = lineHeightInches(m_font.size);
    double d = descentOf(m_font.face, m_font.size);
    // Glyphs that reach past the line's top, or that would meet those of the next line of the
    // same font (tall scripts: Kufi and Nastaliq Arabic, stacked marks), would strike through
    // their neighbours: the line grows to hold them. A line whose glyphs fit keeps the model's
    // h and d exactly (a descender a little past d overprints nothing).
    const double above = m_ink.ascent * m_font.size / 72.0, below = m_ink.descent * m_font.size / 72.0;
    // At 36 points with h 0.6 and d 0.1, ink of 1.3 em above and 0.3 em below is 0.65 and 0.15
    // inch: 0.65 exceeds 0.5, so d becomes 0.15 and h 0.8. Neither value ever shrinks below the
    // model's.
    if (above > h - d || above + below > h) {
        const double room = std::max(h - d, above);
        d = std::max(d, below);
        h = room + d;
    }
    return {h, d};
}

void TBaseReport::refreshLine()
{
    std::tie(m_h, m_d) = lineBox();
}

void TBaseReport::UseFont(const QString &face, double size, TextRole role)
{
    // Written as a negation so that NaN is turned away as well.
    if (!(size > 0))
        return;
    // Bold, italic, colour and face file all return to their defaults, so they have to be set
    // after UseFont(), not before it.
    m_font = Font{};
    m_font.face = face;
    m_font.size = size;
    m_ink = Ink{};
    m_font.role = role;
}

void TBaseReport::UseBold(bool on) { m_font.bold = on; }
void TBaseReport::UseItalic(bool on) { m_font.italic = on; }
void TBaseReport::UseFaceFile(const StyledFace &face) { m_font.faceFile = face; }
void TBaseReport::UseFontColor(const QColor &colour) { m_font.colour = colour; }

void TBaseReport::FitLineToFont()
{
    // The top must be taken while m_h and m_d still describe the old font. With y 1.16, h 0.2 and
    // d 0.04 it is 1.0; a new h of 0.6 and d of 0.1 then put the baseline at 1.5.
    const double top = m_y + m_d - m_h;
    refreshLine();
    m_y = top + m_h - m_d;
}

void TBaseReport::AdvanceLine()
{
    // The step is the height of the font current now, not that of the line being left.
    refreshLine();
    m_y += m_h;
}

int TBaseReport::RemainingLines() const
{
    const double bottom = m_y + m_d;
    const double limit = m_paper.bottomLimit();
    if (bottom > limit + kSlack)
        return 0;
    // The current line counts too: with its bottom at 9, the limit at 10 and h 0.3, three more fit
    // below it and the result is 4. The slack keeps a quotient of 2.9999999999 from losing a line.
    return int(std::floor((limit - bottom) / m_h + kSlack)) + 1;
}

bool TBaseReport::going()
{
    if (m_stopped)
        return false;
    if (m_monitor && m_monitor->cancelled())
        m_stopped = Failure(Messages::reportCancelled(), FailureKind::Cancelled);
    return !m_stopped;
}

bool TBaseReport::Checkpoint()
{
    return going();
}

void TBaseReport::Fail(const Failure &failure)
{
    if (!m_stopped)
        m_stopped = failure;
}

void TBaseReport::afterDraw()
{
    if (m_monitor)
        m_monitor->checkpoint();
}

void TBaseReport::record(const Font &font, const QString &text, double x, bool centred, bool leftToRightLine)
{
    if (text.isEmpty() || m_pages.isEmpty())
        return;
    const FaceData &face = faceData(font.face);
    DrawnText drawn;
    drawn.text = text;
    if (font.role == TextRole::Sample)
        drawn.text = *m_sampleTexts.insert(text);
    drawn.face = font.face;
    drawn.family = face.family;
    drawn.drawFace = drawFace(font);
    if (!drawn.drawFace.file.isEmpty())
        drawn.drawFace.file = *m_faceFiles.insert(drawn.drawFace.file);
    drawn.size = font.size;
    drawn.bold = font.bold;
    drawn.italic = font.italic;
    drawn.colour = font.colour;
    drawn.x = x;
    drawn.baseline = m_y;
    drawn.centred = centred;
    const auto [lineHeight, lineDescent] = lineBox();
    drawn.descent = lineDescent;
    drawn.lineHeight = lineHeight;
    drawn.role = font.role;
    drawn.leftToRightLine = leftToRightLine;
    drawn.features = font.features;
    m_pages.last().texts.append(std::move(drawn));
}

void TBaseReport::DrawLeftAligned(const QString &text, double x, std::optional<double> lineStart)
{
    if (!going())
        return;
    const bool continued = lineStart.has_value();
    if (!text.contains(QLatin1Char('\t'))) {
        record(m_font, text, x, false, continued);
    } else {
        const double origin = lineStart.value_or(x);
        const QStringList pieces = text.split(QLatin1Char('\t'));
        double pos = x;
        for (int i = 0; i < pieces.size(); ++i) {
            if (i > 0)
                pos = nextTabStop(origin, pos);
            record(m_font, pieces.at(i), pos, false, continued);
            if (i + 1 < pieces.size())
                pos += textWidth(m_font, pieces.at(i));
        }
    }
    afterDraw();
}

TBaseReport::Font TBaseReport::labelFont() const
{
    Font label;   // the frame face, plain, in the frame role
    label.size = m_font.size;
    label.colour = m_font.colour;
    return label;
}

void TBaseReport::DrawLabel(const QString &label, double x)
{
    if (!going())
        return;
    record(labelFont(), label, x, false);
    afterDraw();
}

void TBaseReport::DrawRightAligned(const QString &text, double right)
{
    if (!going())
        return;
    // Recorded by its left end: every output places it alike, as a left-aligned run.
    record(m_font, text, right - textWidth(m_font, text), false);
    afterDraw();
}

void TBaseReport::DrawCentred(const QString &text, double x)
{
    if (!going())
        return;
    record(m_font, text, x, true);
    afterDraw();
}

void TBaseReport::AddBookmark(const QString &title, int level)
{
    if (m_pages.isEmpty())
        return;
    // The top of a line of the current font standing on the current baseline.
    m_bookmarks.append({title, int(m_pages.size()) - 1, std::max(0.0, m_y - lineHeightInches(m_font.size)),
                        m_bookmarks.isEmpty() ? 0 : std::clamp(level, 0, 1)});
}

void TBaseReport::finishPage()
{
    // A finished page takes no more texts: its list keeps no room to grow.
    if (m_pages.isEmpty())
        return;
    m_pages.last().texts.squeeze();
    if (m_frame.pageFinished && !m_stopped)
        m_frame.pageFinished(m_pages.last(), int(m_pages.size()) - 1);
}

void TBaseReport::startPage()
{
    finishPage();
    ++m_pageNumber;
    m_pages.append(ReportPage{});
    if (m_monitor) {
        QString status = m_frame.statusFormat;
        status.replace(QLatin1String("%p"), QString::number(m_pageNumber));
        m_monitor->pageStarted(m_pageNumber, status);
    }
    refreshLine();
    m_y = m_paper.marginTop + m_h - m_d;
    afterDraw();
    if (m_frame.header)
        m_frame.header(*this);
}

void TBaseReport::beginReport()
{
    m_pageNumber = 0;
    m_pages.clear();
    m_bookmarks.clear();
    m_sampleTexts.clear();
    m_faceFiles.clear();
    if (going())
        startPage();
}

void TBaseReport::BreakPage()
{
    if (!going())
        return;
    if (m_frame.footer)
        m_frame.footer(*this);
    // The footer's text may have been the last before "Cancel".
    if (going())
        startPage();
}

QString TBaseReport::CannotDraw(const StyledFace &face)
{
    // The reason is looked up only after the face failed to open. With no file there is nothing to
    // test, and the answer is empty as well.
    if (face.file.isEmpty() || m_library->face(face.file, face.index))
        return {};
    return whyFaceCannotBeDrawn(face.file, face.index);
}

void TBaseReport::NoteFontNotDrawn(const QString &name)
{
    if (!m_notDrawn.contains(name))
        m_notDrawn.append(name);
}

ReportDocument TBaseReport::endReport(const QString &title)
{
    if (m_frame.footer && going())
        m_frame.footer(*this);
    finishPage();
    ReportDocument document;
    document.title = title;
    document.paperWidth = m_paper.width;
    document.paperHeight = m_paper.height;
    document.pages = std::move(m_pages);
    document.bookmarks = std::move(m_bookmarks);
    document.fontsNotDrawn = std::move(m_notDrawn);
    if (m_faces) {
        for (const bool bold : {false, true})
            for (const bool italic : {false, true})
                document.substituteFaces[2 * bold + italic] = m_faces->substituteFace({bold, italic});
    }
    m_pages.clear();
    m_bookmarks.clear();
    m_notDrawn.clear();
    return document;
}

Result<ReportDocument> generateReport(TRvSystem &system, const PaperGeometry &paper, GenerationMonitor &monitor,
                                      std::function<void(const ReportPage &, int)> pageFinished)
{
    TBaseReport::Frame frame;
    frame.header = system.OnPrintHeader;
    frame.footer = system.OnPrintFooter;
    frame.pageFinished = std::move(pageFinished);
    if (!system.SystemFiler.StatusFormat.isEmpty())
        frame.statusFormat = system.SystemFiler.StatusFormat;
    TBaseReport canvas(paper, &system.session().fontSource(), &monitor, frame);
    // A failure thrown below the handlers (a font source's) ends the run here, as a value.
    try {
        canvas.beginReport();
        if (system.OnPrint && !canvas.Stopped())
            system.OnPrint(canvas);
    } catch (const Failure &failure) {
        canvas.Fail(failure);
    }
    ReportDocument document = canvas.endReport(system.SystemPrinter.Title);
    // "Cancel" asked for as the last page ended: the run still ends without output.
    canvas.Checkpoint();
    if (const std::optional<Failure> &stopped = canvas.stoppedBy())
        return *stopped;
    return document;
}

PaperGeometry reportPaper(const TRvSystem &system, std::optional<QSizeF> paperInches)
{
    PaperGeometry paper;
    const QSizeF size = paperInches && paperInches->width() > 0 && paperInches->height() > 0
        ? *paperInches : kLetterPaper;
    // Sorting the sides first makes the result independent of how the paper was given: both 8.5 ×
    // 11 and 11 × 8.5 become 11 wide and 8.5 high in landscape.
    const double longSide = std::max(size.width(), size.height());
    const double shortSide = std::min(size.width(), size.height());
    const bool landscape = system.SystemPrinter.Orientation == poLandScape;
    paper.width = landscape ? longSide : shortSide;
    paper.height = landscape ? shortSide : longSide;
    // Margins stay with their named edges; landscape does not rotate them.
    paper.marginLeft = system.SystemPrinter.MarginLeft;
    paper.marginRight = system.SystemPrinter.MarginRight;
    paper.marginTop = system.SystemPrinter.MarginTop;
    paper.marginBottom = system.SystemPrinter.MarginBottom;
    return paper;
}
