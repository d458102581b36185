#pragma once

#include "Messages.h"
#include "CharacterSet.h"
#include "FontSource.h"
#include "SampleSettings.h"

#include <QString>

// What one font's block shows: its sample lines and what its header adds. One decision serves
// the sheet and the report, so both show the same lines for the same font.
struct FontSample
{
    enum class Kind
    {
        Text,            // the text as typed (the face covers it, or the user asked for it)
        TextLacking,     // the text with the few characters the face lacks left blank
        OwnScript,       // a line of the language the face covers, from the locale data
        OwnCharacters,   // the face's own characters in code order (no language covered)
        Hidden,          // "hide": the face cannot draw the whole text
    };

    Kind kind = Kind::Text;
    CharacterSet characters;   // the face's characters (for TextLacking)
    QString lacking;           // TextLacking: the characters missing, in the text's order
    QString language;          // OwnScript: the name of its script ("Thai", "Devanagari")
    QString line;              // OwnScript, OwnCharacters: the line drawn
    // A face that draws the text but is made for another script (a CJK, Arabic or Indic face that
    // also carries Latin) may add a line in that script, when asked for (addFaceScriptLine).
    QString scriptLine;
    QString scriptLanguage;    // the name of its script ("Japanese", "Arabic")

    // What a sample line shows, given the sample text as read for that line.
    QString lineText(const QString &text) const;
    // What the header adds after "-- Name -- (TrueType)"; empty when the text is shown as typed.
    QString headerNote() const;

private:
    QString kindNote() const;
};

// Most of the text: the face lacks at most this many of the text's distinct characters, and
// no more than a quarter of them. Below that the line says little about the text, and the
// face's own script shows it better.
constexpr int kMostlyCoveredLacking = 3;

// Decides the block for a face of the given coverage, sample text and choice. A coverage the
// source cannot tell shows the text as typed.
FontSample chooseFontSample(const FaceCoverage &coverage, const QString &text, MissingGlyphs missing);

// Gives a sample that shows the text (as typed or lacking a few characters) a line in the face's
// own script, when most of the face's letters are of a script the text has none of, from the
// languages of that script the face covers (a sentence where Pango has one the face covers, else
// letters). Other samples, and faces whose own script is the text's, stay as they are.
void addFaceScriptLine(FontSample &sample, const FaceCoverage &coverage, const QString &text);

// True when a line holds a character the face has no glyph for (benchmarks count such lines).
inline bool drawsMissingGlyph(const FaceCoverage &coverage, const QString &line)
{
    return coverage.known && !coverage.characters.containsAll(line);
}

// Why a report with "hide" is refused when no font can draw the whole text.
inline QString noFontDrawsTextMessage()
{
    return Messages::noFontDrawsText();
}

// The name as it stands, wrapped in first-strong isolate ... pop directional isolate when it
// holds right-to-left letters or direction controls, so that it cannot turn the line around
// it. Isolate controls inside the name are balanced first, so it cannot end the isolate early.
QString isolatedName(const QString &name);

// "-- Name -- (TrueType)" or "-- Name --" (the mark of the face actually drawn), then the
// sample's note, and a note naming the fallback face when nothing installed stands for the name.
QString fontHeaderText(const QString &name, const ProbeResult &probe, const FontSample &sample = {});

// A line of the script of the given language (fontconfig's tag, "th", "zh-cn") from ICU's
// exemplar characters, holding only characters of the set, at most as long as the default
// sample text; cased letters in pairs ("Aa Bb"), the others one by one, spaced when the face has
// a space. Empty when the locale data has no such language or the set covers none of its
// letters. languageName gets the name of the language's script ("Latin"), else the language's.
QString ownScriptLine(const QString &language, const CharacterSet &characters, QString *languageName = nullptr);

// A sentence of the language (fontconfig's tag) from Pango's sample strings, cut to whole words
// at most as long as the default sample text, when the set covers all of it; else empty. Pango's
// English fallback for languages it has no sentence of is no sample of them.
QString languageSample(const QString &language, const CharacterSet &characters);

// Whether the language is the one its script is most likely written in ("ar" for Arabic letters,
// not "ur"; "hi" for Devanagari), by ICU's likely subtags.
bool isScriptsOwnLanguage(const QString &language);

// Of the languages, those written in the script most of the set's letters belong to, when the
// text has no letter of that script; else none.
QStringList languagesWritingFaceScript(const QStringList &languages, const CharacterSet &characters,
                                       const QString &text);

// The languages the face gives its family name in (fontconfig's tags, "ko", "zh-tw"), English
// left out, from the face file's name table: what the face says of its own language. Empty for
// a face without a file or without translated names.
QStringList faceNameLanguages(const FaceCoverage &coverage);

// How well a language the face names itself in stands for a language tag: 3 the same tag, 2 the
// same language, script and region by ICU's likely subtags ("ko-kr" and "ko"), 1 the same
// language and script ("zh-hk" and "zh-tw", both Traditional Chinese), 0 not at all.
int languageMatch(const QString &named, const QString &language);

// Whether two languages are written in the same script by ICU's likely subtags, Japanese,
// Korean and both Chinese counting as one (their texts share the Han letters).
bool writtenAlike(const QString &language, const QString &other);

// Of the languages, those written in the script most of the set's letters belong to (a CJK
// face's Chinese, Japanese and Korean, not the English and Russian it also covers); all of them
// when the set holds no letters.
QStringList languagesOfFaceScript(const QStringList &languages, const CharacterSet &characters);

// The set's characters of the script most of its characters are letters of, in code order,
// spaced when it has a space, at most limit long; empty when that script is Latin or there is
// none (a symbol face).
QString faceScriptCharacters(const CharacterSet &characters, qsizetype limit);

// Whether most of the line's letters are of the script most of the set's characters are letters
// of (Han, kana and Hangul alike); true for a line without letters or a set without such a
// script (a symbol face). Benchmarks count the
// own-script samples for which it is false.
bool lineInFaceScript(const QString &line, const CharacterSet &characters);

// For a face that covers no language of the script most of its characters are letters of
// (other than Latin): a line of that script's letters, of the language it is most written in, the face has;
// else empty. languageName gets the script's name.
QString faceScriptLetters(const CharacterSet &characters, QString *languageName = nullptr);

// The sample of the first of the languages chosen (a "lang:" facet) that the face draws: the
// language's sentence (Pango's), else its letters (ICU's exemplars), named by the language
// ("[Greek sample]"); a sample of the text as typed when the face draws none of them.
FontSample chosenLanguageSample(const QStringList &languages, const CharacterSet &characters);

// For a face fontconfig gives no language of its own script: a sentence of the language the
// face's script is most written in, when most of the face's characters are letters of that
// script and the face covers the whole sentence; else empty. languageName gets the script's name.
QString scriptSentence(const CharacterSet &characters, QString *languageName = nullptr);
