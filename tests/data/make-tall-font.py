#!/usr/bin/python3
"""Writes the tests' tall TrueType font, TypeshelfTall.ttf: a face whose ascent (1.5 em) and
descent (0.7 em) together exceed a report line of 1.2 em, as the ascenders and descenders of
Kufi or Nastaliq Arabic do, and whose glyphs H, I, O and T fill that extent to within 0.04 em,
so any line that overprints another shows at once in a page picture (lines that only touch
share no pixel).

    tests/data/make-tall-font.py [OUTPUT]

Needs python3-fonttools. The file is committed; run this again only to change it.
"""
import os
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

FAMILY = "Typeshelf Tall"
UPM = 1000
ASCENT = 1500
DESCENT = 700
SIDE = 60
STEM = 120
COUNTER = 300
INSET = 40


def box(pen, x0, y0, x1, y1):
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()


def hole(pen, x0, y0, x1, y1):
    pen.moveTo((x0, y0))
    pen.lineTo((x1, y0))
    pen.lineTo((x1, y1))
    pen.lineTo((x0, y1))
    pen.closePath()


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                  "TypeshelfTall.ttf")
    top, bottom = ASCENT - INSET, -DESCENT + INSET
    right = SIDE + STEM + COUNTER
    wide = 2 * SIDE + 2 * STEM + COUNTER
    glyphs, advances = {}, {}

    pen = TTGlyphPen(None)
    box(pen, 50, 0, 450, 700)
    hole(pen, 100, 50, 400, 650)
    glyphs[".notdef"], advances[".notdef"] = pen.glyph(), 500

    glyphs["space"], advances["space"] = TTGlyphPen(None).glyph(), 300

    pen = TTGlyphPen(None)
    box(pen, SIDE, bottom, SIDE + STEM, top)
    glyphs["I"], advances["I"] = pen.glyph(), 2 * SIDE + STEM

    pen = TTGlyphPen(None)
    box(pen, SIDE, bottom, SIDE + STEM, top)
    box(pen, right, bottom, right + STEM, top)
    box(pen, SIDE + STEM, 300, right, 300 + STEM)
    glyphs["H"], advances["H"] = pen.glyph(), wide

    pen = TTGlyphPen(None)
    box(pen, SIDE, bottom, right + STEM, top)
    hole(pen, SIDE + STEM, bottom + STEM, right, top - STEM)
    glyphs["O"], advances["O"] = pen.glyph(), wide

    pen = TTGlyphPen(None)
    box(pen, SIDE, top - STEM, right + STEM, top)
    box(pen, SIDE + (COUNTER + STEM) // 2, bottom, SIDE + (COUNTER + STEM) // 2 + STEM, top - STEM)
    glyphs["T"], advances["T"] = pen.glyph(), wide

    order = [".notdef", "space", "H", "I", "O", "T"]
    builder = FontBuilder(UPM, isTTF=True)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap({0x20: "space", ord("H"): "H", ord("I"): "I", ord("O"): "O", ord("T"): "T"})
    builder.setupGlyf({name: glyphs[name] for name in order})
    glyf = builder.font["glyf"]
    for name in order:
        glyf[name].recalcBounds(glyf)
    builder.setupHorizontalMetrics({name: (advances[name], getattr(glyf[name], "xMin", 0)) for name in order})
    builder.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    builder.setupNameTable({"familyName": FAMILY, "styleName": "Regular",
                            "uniqueFontIdentifier": "TypeshelfTall-Regular",
                            "fullName": FAMILY + " Regular", "psName": "TypeshelfTall-Regular"})
    builder.setupOS2(sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0,
                     usWinAscent=ASCENT, usWinDescent=DESCENT, sCapHeight=ASCENT, sxHeight=700,
                     ulCodePageRange1=1)
    builder.setupPost()
    builder.save(output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
