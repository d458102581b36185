#pragma once

#include "FontSample.h"
#include "FontSource.h"
#include "SampleSettings.h"
#include "StyleChoice.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

// What a text of a block is there for. Frame texts (headers, page titles, page numbers, the
// view's own font) must stay readable, so an output may draw their characters from other faces;
// sample texts show what their face holds and nothing else.
enum class TextRole : quint8
{
    Frame,
    Sample,
};

// The face the frame is asked for: font headers, page titles and page numbers.
inline QString frameFace()
{
    return QStringLiteral("Arial");
}

// One text of a block: one line of the sheet and of a report page.
struct BlockText
{
    QString text;
    QString face;             // the name it is asked for in
    StyleSet style;
    StyledFace drawFace;      // the face file every output draws it with (sample texts)
    TextRole role = TextRole::Sample;
    bool scriptLine = false;  // the line in the face's own script: it does not follow the sample text
    // The families view: the style name of the family's face this line shows ("Bold Italic"),
    // which starts the line (faceLineText) as its label; the sample after the label is drawn
    // in drawFace itself, as it is. Empty for a style variant of the font's name.
    QString faceStyle;

    // The label that starts the line ("Bold Italic: "), empty when none: a family's face line
    // (not its script line). A label names the face rather than shows it, so every output
    // draws it in the frame face; the rest of the text is the sample.
    QString label() const;
    QString sampleText() const { return text.mid(label().size()); }
    bool operator==(const BlockText &) const = default;
};

// The label of a families-view line: the face's style name.
inline QString faceLineLabel(const QString &style)
{
    return style + QStringLiteral(": ");
}

// A line of the families view: the face's style name, then the sample.
inline QString faceLineText(const QString &style, const QString &text)
{
    return faceLineLabel(style) + text;
}

inline QString BlockText::label() const
{
    return faceStyle.isEmpty() || scriptLine ? QString() : faceLineLabel(faceStyle);
}

// One font's block, as the sheet, the report and the command line show it: a header naming the
// font with the TrueType mark of the face drawn and every note, then the sample lines. Sizes and
// colours are the output's: the sheet draws in the chosen size and colour, a page in black with
// the header at 10 points.
struct FontBlock
{
    QString name;
    ProbeResult probe;        // TrueType mark, character set, fallback face
    FontSample sample;        // which text the lines show, and why
    BlockText header;         // in the frame face
    // With SampleSettings::detailsLines, the face's details (fontDetailsLine) for a line under
    // the header, in the frame face; empty text otherwise.
    BlockText details;
    QList<BlockText> lines;   // in order; none when no style is chosen
};

// The sample lines of a font for a sample decision and settings: one per style variant of the
// style choice, each with the face file that draws that style, then the sample's line in the
// face's own script, if any, in the first of those styles. In the families view
// (SampleSettings::families) the name is a typographic family and there is one line per face
// that the find words and the facets (tested on facets, when given) keep, each drawn in that
// face as it is, whatever the style choice, then the script line in the first of them.
QList<BlockText> sampleLines(const QString &name, const FontSample &sample, const SampleSettings &settings,
                             FontSource &source, const FacetTable *facets = nullptr);

// The block of one font (or family) for the settings, or none when the "hide" choice leaves the
// font out. The font costs one probe. A failure of the source passes on.
std::optional<FontBlock> fontBlock(const QString &name, const SampleSettings &settings, FontSource &source,
                                   const FacetTable *facets = nullptr);

// The blocks of a list of names, in its order, each made by fontBlock(), and how many fonts the
// "hide" choice left out.
struct FontBlockList
{
    SampleSettings settings;  // what the blocks were made for
    QList<FontBlock> blocks;
    int hidden = 0;

    bool isEmpty() const { return blocks.isEmpty(); }
};

// Thousands of fonts take a moment: pace, when given, runs after every 64 fonts (to let a
// window's events run, or to stop the walk by throwing).
FontBlockList fontBlocks(const QStringList &names, const SampleSettings &settings, FontSource &source,
                         const std::function<void()> &pace = {}, const FacetTable *facets = nullptr);
