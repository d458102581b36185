#!/usr/bin/python3
"""Writes the tests' variable TrueType font, TypeshelfWeights-VF.ttf: one weight axis (100 to
900, default 400) and three named instances, Thin (100), Regular (400) and Black (900), whose
glyphs are bars of very different thickness and width, so a page drawn with the wrong instance
shows at once in its ink and its advances.

    tests/data/make-variable-font.py [OUTPUT]

Needs python3-fonttools. The file is committed; run this again only to change it.
"""
import os
import sys

from fontTools.designspaceLib import AxisDescriptor, DesignSpaceDocument, SourceDescriptor
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools import varLib

FAMILY = "Typeshelf Weights"
UPM = 1000
SIDE = 60          # side bearing
COUNTER = 360      # inner width of H and O
CAP = 700
STEMS = {100: 30, 400: 100, 900: 260}   # stem thickness per master weight
INSTANCES = [("Thin", 100), ("Regular", 400), ("Black", 900)]


def box(pen, x0, y0, x1, y1):
    pen.moveTo((x0, y0))
    pen.lineTo((x0, y1))
    pen.lineTo((x1, y1))
    pen.lineTo((x1, y0))
    pen.closePath()


def hole(pen, x0, y0, x1, y1):
    # Counter-clockwise: a hole in a clockwise contour.
    pen.moveTo((x0, y0))
    pen.lineTo((x1, y0))
    pen.lineTo((x1, y1))
    pen.lineTo((x0, y1))
    pen.closePath()


def master(weight):
    stem = STEMS[weight]
    glyphs, advances = {}, {}

    pen = TTGlyphPen(None)
    box(pen, 50, 0, 450, CAP)
    hole(pen, 100, 50, 400, CAP - 50)
    glyphs[".notdef"], advances[".notdef"] = pen.glyph(), 500

    pen = TTGlyphPen(None)
    glyphs["space"], advances["space"] = pen.glyph(), 250 + stem

    pen = TTGlyphPen(None)
    box(pen, SIDE, 0, SIDE + stem, CAP)
    glyphs["I"], advances["I"] = pen.glyph(), 2 * SIDE + stem

    right = SIDE + stem + COUNTER
    pen = TTGlyphPen(None)
    box(pen, SIDE, 0, SIDE + stem, CAP)
    box(pen, right, 0, right + stem, CAP)
    box(pen, SIDE + stem, (CAP - stem) // 2, right, (CAP + stem) // 2)
    glyphs["H"], advances["H"] = pen.glyph(), 2 * SIDE + 2 * stem + COUNTER

    pen = TTGlyphPen(None)
    box(pen, SIDE, 0, right + stem, CAP)
    hole(pen, SIDE + stem, stem, right, CAP - stem)
    glyphs["O"], advances["O"] = pen.glyph(), 2 * SIDE + 2 * stem + COUNTER

    # T: a composite of the I and a bar, so composite glyphs follow the instance too.
    pen = TTGlyphPen(None)
    box(pen, SIDE, CAP - stem, SIDE + COUNTER + stem, CAP)
    glyphs["bar"], advances["bar"] = pen.glyph(), 2 * SIDE + COUNTER + stem
    pen = TTGlyphPen({"I": glyphs["I"], "bar": glyphs["bar"]})
    pen.addComponent("bar", (1, 0, 0, 1, 0, 0))
    pen.addComponent("I", (1, 0, 0, 1, COUNTER // 2, 0))
    glyphs["T"], advances["T"] = pen.glyph(), 2 * SIDE + COUNTER + stem

    order = [".notdef", "space", "H", "I", "O", "T", "bar"]
    builder = FontBuilder(UPM, isTTF=True)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap({0x20: "space", ord("H"): "H", ord("I"): "I", ord("O"): "O", ord("T"): "T"})
    builder.setupGlyf({name: glyphs[name] for name in order})
    glyf = builder.font["glyf"]
    for name in order:
        glyf[name].recalcBounds(glyf)
    builder.setupHorizontalMetrics({name: (advances[name], getattr(glyf[name], "xMin", 0)) for name in order})
    builder.setupHorizontalHeader(ascent=900, descent=-200)
    builder.setupNameTable({"familyName": FAMILY, "styleName": "Regular",
                            "uniqueFontIdentifier": "TypeshelfWeights-Regular",
                            "fullName": FAMILY + " Regular", "psName": "TypeshelfWeights-Regular"})
    builder.setupOS2(sTypoAscender=900, sTypoDescender=-200, usWinAscent=900, usWinDescent=200,
                     sCapHeight=CAP, sxHeight=500, usWeightClass=weight)
    builder.setupPost()
    return builder.font


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                  "TypeshelfWeights-VF.ttf")
    doc = DesignSpaceDocument()
    axis = AxisDescriptor()
    axis.tag, axis.name, axis.minimum, axis.default, axis.maximum = "wght", "Weight", 100, 400, 900
    doc.addAxis(axis)
    for weight in STEMS:
        source = SourceDescriptor()
        source.font = master(weight)
        source.location = {"Weight": weight}
        source.name = f"master{weight}"
        doc.addSource(source)
    font, _, _ = varLib.build(doc, exclude=["STAT"])
    # Named instances, in the fvar table's order (fontconfig numbers them from 1).
    from fontTools.ttLib.tables._f_v_a_r import NamedInstance
    name = font["name"]
    font["fvar"].instances = []
    for style, weight in INSTANCES:
        instance = NamedInstance()
        instance.subfamilyNameID = name.addMultilingualName({"en": style}, mac=False)
        instance.postscriptNameID = name.addMultilingualName({"en": "TypeshelfWeights-" + style}, mac=False)
        instance.coordinates = {"wght": weight}
        font["fvar"].instances.append(instance)
    font.save(output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
