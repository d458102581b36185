#pragma once

// How a face is made bold or italic when the family has no such face of its own. Every output
// (sheet, preview, PDF) applies the same amounts, so a synthetic style looks the same on paper
// and on screen.

// Synthetic bold: the outlines are filled and stroked with a line this wide, as a fraction of
// the em (the PDF's "fill, then stroke" text mode; a painter strokes the glyph path likewise).
constexpr double kSyntheticBoldStroke = 1.0 / 30.0;

// Synthetic italic: x is shifted by this fraction of y above the baseline (about 11 degrees).
constexpr double kSyntheticSlant = 0.2;
