#pragma once

#include "FontSource.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>

class FontFace;

// What a font's proof shows of one face, on screen (the proof window) and on paper (the Proof
// layout): its details, a waterfall of sizes, its features off and on, its axes and named
// instances, the languages it covers, then its characters by Unicode block and the glyphs only
// its layout features reach. No widgets; nothing here is held per character: the characters
// are handed over block by block (forEachCharacterBlock), so a face of 65,000 glyphs costs no
// more memory than a block.

// The waterfall's sizes, points.
inline constexpr std::array<int, 11> kWaterfallSizes{8, 9, 10, 11, 12, 14, 18, 24, 36, 48, 72};

struct ProofDetail
{
    QString label;   // "Version", "Units per em"
    QString value;
};

struct ProofFeature
{
    QString tag;      // "ss01", "smcp"
    QString name;     // the face's own name (stylistic sets, character variants), else the registered one
    QString sample;   // a text the feature changes, or the waterfall's text when none was found
    bool changesSample = false;   // whether shaping the sample with the feature on differs from off
    // HarfBuzz's spelling of the feature off and on ("ss01=0", "ss01=1").
    QByteArray off() const { return tag.toLatin1() + "=0"; }
    QByteArray on() const { return tag.toLatin1() + "=1"; }
};

struct ProofAxis
{
    QString tag;   // "wght"
    QString name;  // "Weight"
    double minimum = 0, defaultValue = 0, maximum = 0;
};

struct ProofInstance
{
    QString name;            // "Bold"
    int faceIndex = 0;       // the face index that stands for it (the instance in the high bits)
    QByteArray variations;   // its coordinates in HarfBuzz's spelling ("wght=700")
};

struct ProofLanguage
{
    QString tag;                 // "pl"
    QString name;                // "Polish"
    QList<char32_t> lacking;     // of its main letters (CLDR exemplars), in code order
    QList<char32_t> lackingAuxiliary;   // of its auxiliary letters
};

struct FontProof
{
    QString name;            // as asked
    FaceLocation face;       // the face proofed
    bool readable = false;   // FreeType or HarfBuzz could open it
    QList<ProofDetail> details;
    QString sample;          // the waterfall's text: the sample text, or the face's own-script line
    QList<ProofFeature> features;
    QList<ProofAxis> axes;
    QList<ProofInstance> instances;
    QStringList languages;   // covered, "en English" (fontconfig's tags)
    QList<ProofLanguage> nearlyCovered;
    int characterCount = 0;  // characters the face maps
};

// The proof of the face that stands for name, with text as the waterfall's sample (the face's
// own-script line where it cannot draw it). Reads the face's tables and fontconfig's coverage;
// never throws for an unreadable face (readable stays false, the details say what is known).
FontProof readFontProof(const QString &name, FontSource &source, const QString &text);
// The same for a face given by its location (file and index).
FontProof readFontProof(const QString &name, const FaceLocation &face, const FaceCoverage &coverage,
                        const QString &text);

// One Unicode block's characters that the face maps, in code order.
struct ProofCharacterBlock
{
    QString name;            // "Basic Latin"
    char32_t first = 0, last = 0;   // the block's range
    QList<char32_t> characters;
};
// Hands the face's characters to visit block by block, in code order; visit returns false to
// stop. Characters of no block ("No_Block") go together under "No Block".
void forEachCharacterBlock(const FontFace &face, const std::function<bool(const ProofCharacterBlock &)> &visit);

// A glyph that no character maps to but a layout feature reaches (HarfBuzz's substitution
// closure of the feature's lookups over the mapped glyphs).
struct ProofReachedGlyph
{
    quint32 glyph = 0;
    QString glyphName;   // the face's own name for it, if it has one
    QString feature;     // the first feature that reaches it
    // A character that shows it when shaped with the feature on; empty when no single character
    // does (ligatures, contextual forms): the glyph is then named only.
    QString text;
};
// Every such glyph, once, in glyph order, each with the first of features that reaches it.
QList<ProofReachedGlyph> featureOnlyGlyphs(const FontFace &face, const QList<ProofFeature> &features);

// The Unicode name of a character (ICU), "LATIN CAPITAL LETTER A"; for one without a name its
// code point, "U+E000".
QString characterName(char32_t code);
// The Unicode block of a character, "Basic Latin".
QString characterBlockName(char32_t code);
// "0041", "1F600": a code point as the characters pages show it.
QString codePointText(char32_t code);
// The registered name of an OpenType feature tag, "Small Capitals"; empty for one unknown.
QString registeredFeatureName(const QString &tag);
// The OS/2 table's embedding permissions (fsType) in words.
QString embeddingRightsText(quint16 fsType);
