#pragma once

#include <QByteArray>
#include <QPainterPath>
#include <QSet>

#include <map>

// Font files made ready for embedding in a PDF, where no library does it.

// The parts of a Type 1 font file as a PDF embeds them: clear text, encrypted part, trailer.
struct Type1Parts
{
    QByteArray data;
    qsizetype clear = 0, encrypted = 0, trailer = 0;
};

// Splits a Type 1 font file (PFB, or PFA with a binary or hexadecimal encrypted part).
bool splitType1(const QByteArray &file, Type1Parts &parts);

// Leaves only the charstrings of the named glyphs (and .notdef) in a Type 1 font; anything it
// cannot follow (an unusual layout, accented glyphs built from others) keeps the whole font.
// True when the font was made a subset.
bool subsetType1(Type1Parts &parts, const QSet<QByteArray> &keep);

// Makes each glyph of a CID-keyed CFF inside an OpenType font its own CID (CID = glyph id), in
// place: readers differ on whether a PDF code selects such a glyph by CID or by glyph id, and
// with both equal every reader finds the same glyph. False when the font is not laid out as
// expected.
bool identityCharset(QByteArray &font);

// A CID-keyed bare CFF font (a PDF's CIDFontType0C) drawing the given outlines (ems, y down, as
// FontFace::outline gives them) at the given CIDs, at 1000 units an em; CID 0 is blank unless
// given. For a face whose own program cannot be embedded: its glyphs drawn as they are.
struct OutlineGlyph
{
    QPainterPath path;
    int width = 0;   // advance, 1000 units an em
};
QByteArray outlineFont(const QByteArray &name, const std::map<quint32, OutlineGlyph> &glyphs);
