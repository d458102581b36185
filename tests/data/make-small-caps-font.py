#!/usr/bin/python3
"""Writes the tests' small-caps font, TypeshelfSmallCaps.ttf: every letter of basic Latin as
a plain box, lower case smaller than capitals, a small-caps feature (smcp) that turns each small
letter into its capital, and an OS/2 family class of ornamentals, so the face is a display face
with small caps. Its name table carries a designer, a vendor, a licence and a licence URL.

    tests/data/make-small-caps-font.py [OUTPUT]

Needs python3-fonttools. The file is committed; run this again only to change it.
"""
import os
import string
import sys

from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UPM = 1000


def box(width, height):
    pen = TTGlyphPen(None)
    pen.moveTo((50, 0))
    pen.lineTo((50, height))
    pen.lineTo((width - 50, height))
    pen.lineTo((width - 50, 0))
    pen.closePath()
    return pen.glyph()


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "TypeshelfSmallCaps.ttf")
    chars = [chr(c) for c in range(0x21, 0x7f)]
    names = [".notdef", "space"] + ["g%02X" % ord(c) for c in chars]
    fb = FontBuilder(UPM, isTTF=True)
    fb.setupGlyphOrder(names)
    cmap = {0x20: "space"}
    cmap.update({ord(c): "g%02X" % ord(c) for c in chars})
    fb.setupCharacterMap(cmap)
    glyphs = {".notdef": box(500, 700), "space": TTGlyphPen(None).glyph()}
    for c in chars:
        glyphs["g%02X" % ord(c)] = box(500, 480 if c in string.ascii_lowercase else 700)
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics({n: (250, 0) if n == "space" else (500, 50) for n in names})
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({
        "familyName": "Typeshelf Small Caps",
        "styleName": "Regular",
        "version": "Version 1.000",
        "manufacturer": "Typeshelf Tests",
        "designer": "Typeshelf Test Designer",
        "licenseDescription": "This font is in the public domain. It exists for tests only.",
        "licenseInfoURL": "https://example.org/typeshelf-test-licence",
    })
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200,
                sFamilyClass=9 << 8, achVendID="TSHF", ulCodePageRange1=1)
    fb.setupPost()
    lines = ["languagesystem DFLT dflt;", "languagesystem latn dflt;", "feature smcp {"]
    lines += ["    sub g%02X by g%02X;" % (ord(c), ord(c.upper())) for c in string.ascii_lowercase]
    lines += ["} smcp;"]
    addOpenTypeFeaturesFromString(fb.font, "\n".join(lines))
    fb.save(out)


if __name__ == "__main__":
    main()
