#!/usr/bin/python3
"""Writes the tests' two colour fonts, one of each colour format FreeType draws besides the
CBDT/CBLC bitmaps of Noto Color Emoji:

  TypeshelfColourLayers.ttf   "Typeshelf Colour Layers", COLR (version 0) layers over a CPAL
                              palette
  TypeshelfColourBitmaps.ttf  "Typeshelf Colour Bitmaps", sbix PNG pictures in strikes of 40,
                              180 and 400 pixels to the em (so the strike nearest above a size
                              is neither the smallest nor the largest for most print sizes)

Both draw the same two pictures, in colours no other test font has: "A" a blue square with a
red square inside it (the red layer over the blue), "B" a green square; "x" is a plain outline
in both (drawn in the text's colour). "G" is a picture of far more than 256 colours in the sbix
font (red growing to the right, green downwards, in 32 steps each way) and a plain square in the COLR font. Squares
stand on the baseline, 0.7 em each way, 0.05 em from the pen; advances are 0.8 em (space 0.3 em).

    tests/data/make-colour-fonts.py [FOLDER]

Needs python3-fonttools. The files are committed; run this again only to change them.
"""
import os
import struct
import sys
import zlib

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import newTable
from fontTools.ttLib.tables.sbixGlyph import Glyph as SbixGlyph
from fontTools.ttLib.tables.sbixStrike import Strike as SbixStrike

UPM = 1000
ADVANCE = 800
SPACE = 300
# Each holds bytes a PDF literal string must escape ("(" 40, ")" 41, "\\" 92, CR 13, LF 10),
# so a picture written with these colours as a palette shows whether they were.
BLUE = (40, 92, 220)
RED = (230, 41, 13)
GREEN = (10, 170, 92)
STRIKES = (40, 180, 400)
# Squares in font units: (left, bottom, right, top).
OUTER = (50, 0, 750, 700)
INNER = (225, 175, 575, 525)


def square(box):
    """A pen holding a clockwise square (ink), to which further contours can be added."""
    x0, y0, x1, y1 = box
    pen = TTGlyphPen(None)
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()
    return pen


def base_font(family, extra_glyphs):
    """The glyphs both fonts share, plus `extra_glyphs` (name -> glyph), as a FontBuilder."""
    empty = TTGlyphPen(None).glyph()
    notdef = square((50, 0, 450, 700))
    x0, y0, x1, y1 = (100, 50, 400, 650)   # counter-clockwise: a hole
    notdef.moveTo((x0, y0))
    notdef.lineTo((x1, y0))
    notdef.lineTo((x1, y1))
    notdef.lineTo((x0, y1))
    notdef.closePath()
    glyphs = {".notdef": notdef.glyph(), "space": empty, "A": square(OUTER).glyph(),
              "B": square(OUTER).glyph(), "G": square(OUTER).glyph(), "x": square((100, 0, 500, 500)).glyph()}
    glyphs.update(extra_glyphs)
    order = list(glyphs)
    builder = FontBuilder(UPM, isTTF=True)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap({0x20: "space", ord("A"): "A", ord("B"): "B", ord("G"): "G", ord("x"): "x"})
    builder.setupGlyf(glyphs)
    glyf = builder.font["glyf"]
    for name in order:
        glyf[name].recalcBounds(glyf)
    advances = {name: ADVANCE for name in order}
    advances["space"] = SPACE
    advances[".notdef"] = 500
    builder.setupHorizontalMetrics({name: (advances[name], getattr(glyf[name], "xMin", 0)) for name in order})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    ps = family.replace(" ", "") + "-Regular"
    builder.setupNameTable({"familyName": family, "styleName": "Regular", "uniqueFontIdentifier": ps,
                            "fullName": family + " Regular", "psName": ps})
    builder.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200,
                     sCapHeight=700, sxHeight=500)
    builder.setupPost()
    return builder


def layers_font(path):
    builder = base_font("Typeshelf Colour Layers",
                        {"A.outer": square(OUTER).glyph(), "A.inner": square(INNER).glyph()})
    builder.setupCPAL([[tuple(c / 255 for c in colour) + (1.0,) for colour in (BLUE, RED, GREEN)]])
    # Bottom layer first; B's one layer is its own outline.
    builder.setupCOLR({"A": [("A.outer", 0), ("A.inner", 1)], "B": [("B", 2)]}, version=0)
    builder.save(path)


def png(width, height, pixel):
    """An RGBA PNG whose pixel (x, y from the top) is pixel(x, y)."""
    rows = b"".join(b"\0" + b"".join(bytes(pixel(x, y)) for x in range(width)) for y in range(height))

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b""))


def picture(ppem, name):
    """The picture of glyph A, B or G at ppem pixels to the em."""
    scale = ppem / UPM
    size = round((OUTER[2] - OUTER[0]) * scale)
    i0 = round((INNER[0] - OUTER[0]) * scale)
    i1 = round((INNER[2] - OUTER[0]) * scale)

    block = max(1, size // 32)   # 32 steps each way: about a thousand colours, in few bytes

    def pixel(x, y):
        if name == "G":
            steps = (size - 1) // block
            return (255 * (x // block) // steps, 255 * (y // block) // steps, 128, 255)
        if name == "A":
            return (RED if i0 <= x < i1 and i0 <= y < i1 else BLUE) + (255,)
        return GREEN + (255,)

    return png(size, size, pixel)


def bitmaps_font(path):
    builder = base_font("Typeshelf Colour Bitmaps", {})
    sbix = newTable("sbix")
    for ppem in STRIKES:
        strike = SbixStrike(ppem=ppem, resolution=72)
        for name in ("A", "B", "G"):
            # Offsets from the lower left of the glyph's outline box (FreeType's reading, and
            # Apple's), which is where the picture's lower left belongs.
            strike.glyphs[name] = SbixGlyph(glyphName=name, graphicType="png ", imageData=picture(ppem, name),
                                            originOffsetX=0, originOffsetY=0)
        sbix.strikes[ppem] = strike
    builder.font["sbix"] = sbix
    builder.save(path)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.dirname(os.path.abspath(__file__))
    layers_font(os.path.join(folder, "TypeshelfColourLayers.ttf"))
    bitmaps_font(os.path.join(folder, "TypeshelfColourBitmaps.ttf"))
    return 0


if __name__ == "__main__":
    sys.exit(main())
