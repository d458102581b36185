#pragma once

#include "Defaults.h"

#include <QCoreApplication>
#include <QRgb>
#include <QString>
#include <QList>
#include <QStringList>

#include <optional>

// What to do with a font that cannot draw the sample text with its own glyphs.
enum class MissingGlyphs
{
    OwnScript,   // show a sample in the script the font covers (the default)
    Text,        // show the text anyway, boxes and all
    Hide,        // leave the font out of the sheet and the report
};

// Colour of sample text. Automatic follows the desktop's window-text colour on screen and is
// black on paper.
struct SampleColor
{
    bool automatic = true;
    QRgb rgb = 0;
    bool operator==(const SampleColor &) const = default;
};

// The settings that the sheet, the report and the command line share, read from the main
// window's controls at the moment of use (or from the command line) and passed on as one value.
struct SampleSettings
{
    // The sizes a user may choose. A size typed into the window is read as typed (the spin
    // field corrects it when it loses focus); the command line refuses sizes outside the range.
    static constexpr int kMinSize = 6;
    static constexpr int kMaxSize = 72;
    static constexpr int kDefaultSize = kDefaultFontSize;

    bool printerMode = false;
    QString printerName;              // the chosen printer's name in printer mode
    int size = kDefaultSize;          // points
    int styleChoice = kDefaultStyleChoice;
    SampleColor color;
    QString text = defaultSampleText();
    MissingGlyphs missing = MissingGlyphs::OwnScript;
    // Fonts that draw the text but are made for another script also show a line in that script.
    bool scriptLine = false;
    QString filter;                   // the find field's words; empty shows every font
    QString where;                    // the facets chosen, as FacetQuery::text() writes them
    QString namesFrom;                // the file of names the list was narrowed to, if any
    // One block per typographic family, its lines the family's faces (screen fonts), instead
    // of one block per name.
    bool families = false;
    // Only the fonts the user marked (the window's "Marked" choice): the blocks whose names
    // marked holds, letter case ignored.
    bool markedOnly = false;
    QStringList marked;
    // The report prints a line of each font's details (file name, format, version, licence)
    // under its header.
    bool detailsLines = false;
    // The Compare layout's sizes, in points, one group of lines each, in this order.
    QList<int> compareSizes{12, 24, 48};

    bool operator==(const SampleSettings &) const = default;

    static bool sizeInRange(int points) { return points >= kMinSize && points <= kMaxSize; }
};

// "own", "text", "hide" as the command line spells the choice.
inline std::optional<MissingGlyphs> missingGlyphsFromName(const QString &name)
{
    if (name == QLatin1String("own")) return MissingGlyphs::OwnScript;
    if (name == QLatin1String("text")) return MissingGlyphs::Text;
    if (name == QLatin1String("hide")) return MissingGlyphs::Hide;
    return std::nullopt;
}

// The status line's count: "N Fonts", or "N of M Fonts" while a filter or the "hide" choice
// leaves fonts out.
inline QString fontCountText(int shown, int total, bool narrowed)
{
    return narrowed ? QCoreApplication::translate("SampleSettings", "%1 of %2 Fonts").arg(shown).arg(total)
                    : QCoreApplication::translate("SampleSettings", "%1 Fonts").arg(shown);
}

// The count with the "hide" choice: how many fonts of the list draw the whole text, and how
// many the sheet shows (those of them the find text leaves).
inline QString drawingFontCountText(int shown, int drawing, int total)
{
    return QCoreApplication::translate("SampleSettings", "%1 shown, %2 of %3 Fonts draw the text").arg(shown).arg(drawing).arg(total);
}

// What the sheet says when the find text leaves no font.
inline QString noFontMatchesText(const QString &findText)
{
    return QCoreApplication::translate("SampleSettings", "No font matches \"%1\"").arg(findText.simplified());
}
