#pragma once

#include "TextShaper.h"

#include <QChar>
#include <QList>
#include <QString>

#include <functional>

struct ReportPage;

// What a line of text becomes in a PDF, before any operator is written: which glyphs are shown
// as text standing for which characters, where, visibly or not, and which are drawn as their
// outlines. A pure plan of the shaped line and a few facts of its face, so that every rule of
// how a line reads back in a PDF reader can be tested without a file.

// Which direction most letters of a page have (poppler gives every line of a page in that
// direction): left to right, right to left, or both about as often.
enum class PageDirection { LeftToRight, RightToLeft, Both };

PageDirection pageDirection(const ReportPage &page);

// The mark of a line's own direction (U+200E, U+200F) for the end of its text, where it stands
// on a page of the other direction and its last character is not of its own (a full stop, a
// bracket, a character beyond U+FFFF); null elsewhere. poppler takes the neutral characters at
// the end of such a line to its start; a mark of the line's own direction keeps them at the end.
QChar closingMark(const QString &text, bool rightToLeft, PageDirection page);

// One code of the line's glyph array, in typed order: a glyph as text standing for its
// characters, visible or invisible (3 Tr).
struct LinePiece
{
    quint32 glyph = 0;
    QString characters;
    double target = 0;          // the pen's place, ems from the line's start
    double yOffset = 0;
    bool keepRise = false;      // stands on the rise of the piece before it
    int width = -1;             // the code's advance in 1/1000 em; -1: the glyph's own
    bool invisible = false;
    double stretch = 0;         // > 0: invisible, stretched to this many times its width
    bool companion = false;     // invisible codes of the companion font...
    double room = 0;            // ...over this many ems
};

// A glyph drawn as its outline (or, for a colour face, its picture) instead of text; ems from
// the line's start.
struct LineOutline
{
    quint32 glyph = 0;
    double x = 0, y = 0;
};

// The facts of a face the plan needs.
struct LinePlanFace
{
    std::function<double(quint32)> advance;   // a glyph's own advance, ems
    // Codes given freely, each with a width of its own (a TrueType face's above its glyph count,
    // a Type 1 face's in order of use).
    bool freeCodes = false;
    // Characters the face's own codes cannot carry go to invisible codes of a companion font (a
    // CFF face, whose codes are its glyph ids).
    bool companions = false;
};

struct LinePlan
{
    QList<LinePiece> pieces;
    QList<LineOutline> outlines;
};

// Pen positions of the glyphs in visual order, ems from the line's start.
QList<double> penPositions(const ShapedLine &line);

// The plan of a shaped line of `text`. readBackFromGlyphs: the line has right-to-left runs and
// is read back from its glyphs (no ActualText); mark: closingMark() of the line.
LinePlan planLine(const ShapedLine &line, const QString &text, const LinePlanFace &face, bool readBackFromGlyphs,
                  QChar mark);
