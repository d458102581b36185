#pragma once

#include <QList>
#include <QStringList>

#include <memory>

struct _FcCharSet;
struct _FcLangSet;
struct _FcPattern;

// The characters a face has glyphs for: fontconfig's character set of the face, shared and
// never changed once made, so copies are cheap and the font source's cache can hand it out.
class CharacterSet
{
public:
    CharacterSet() = default;   // no characters
    // A set of the given characters (fake font sources, tests).
    static CharacterSet fromCodes(const QList<char32_t> &codes);
    // Shares a set fontconfig made: takes a reference of its own (FcCharSetCopy).
    static CharacterSet shared(_FcCharSet *set);

    bool contains(char32_t code) const;
    bool containsAll(const QString &text) const;
    int count() const;
    // The first characters of the set in code order that stand for themselves on a line:
    // no controls, spaces, format characters or marks that need a base.
    QList<char32_t> printable(int limit) const;
    // Its pictographs shown as emoji by default (Unicode's Emoji_Presentation: faces, animals,
    // not the keycap bases "#", "*" and the digits), in code order, at most limit of them.
    QList<char32_t> pictographs(int limit) const;
    _FcCharSet *fcCharSet() const { return m_set.get(); }

private:
    std::shared_ptr<_FcCharSet> m_set;
};

// What a font source knows of a face's coverage.
struct FaceCoverage
{
    // False when the source cannot tell (a source without character sets): the text is then
    // shown as typed. A face whose character set cannot be read is known and covers nothing.
    bool known = false;
    CharacterSet characters;
    QStringList languages;   // fontconfig's language tags the face covers ("en", "th", "zh-cn")
    // Or, from a fontconfig source, its language set, read into tags only when asked for
    // (most faces cover the text and never need them); valid while the source lives.
    const _FcLangSet *languageSet = nullptr;
    // From a fontconfig source, the face's own pattern (weight, width, slant, format...), for
    // the facets fontconfig answers alone; valid while the source lives.
    const _FcPattern *pattern = nullptr;

    QStringList languageTags() const;
};

// Whether the face draws the whole text, as the "hide" choice of missing glyphs asks: a face
// whose coverage the source cannot tell is taken to; a known face has a glyph for every
// character of the text that needs one.
bool drawsWholeText(const FaceCoverage &coverage, const QString &text);

// The characters of a text, as code points.
QList<char32_t> codePoints(const QString &text);

// True for characters a sample line needs no glyph for: spaces, controls, format characters.
bool needsNoGlyph(char32_t code);
