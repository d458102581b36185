#!/usr/bin/python3
"""Writes the tests' font for a font's proof, TypeshelfProof-VF.ttf: a variable TrueType font
with one weight axis (100 to 900, default 400), named instances Light (300) and Bold (700), and
layout features whose effect a shaper's glyph ids show:
  - ss01 "Barred O": O becomes O.barred, a glyph no character maps to;
  - rvrn, by the weight: from 600 up O becomes O.heavy (a glyph only the axis reaches);
  - kern: a pair adjustment between T and O.
Glyphs are bars of very different thickness per weight, so the advances change with the axis.

    tests/data/make-proof-font.py [OUTPUT]

Needs python3-fonttools. The file is committed; run this again only to change it.
"""
import os
import sys

from fontTools.designspaceLib import AxisDescriptor, DesignSpaceDocument, SourceDescriptor
from fontTools.feaLib.builder import addOpenTypeFeaturesFromString
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools import varLib
from fontTools.varLib.featureVars import addFeatureVariations

FAMILY = "Typeshelf Proof"
UPM = 1000
SIDE = 60
COUNTER = 360
CAP = 700
STEMS = {100: 30, 400: 100, 900: 260}
INSTANCES = [("Light", 300), ("Bold", 700)]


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


def master(weight):
    stem = STEMS[weight]
    right = SIDE + stem + COUNTER
    wide = 2 * SIDE + 2 * stem + COUNTER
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

    pen = TTGlyphPen(None)
    box(pen, SIDE, 0, SIDE + stem, CAP)
    box(pen, right, 0, right + stem, CAP)
    box(pen, SIDE + stem, (CAP - stem) // 2, right, (CAP + stem) // 2)
    glyphs["H"], advances["H"] = pen.glyph(), wide

    pen = TTGlyphPen(None)
    box(pen, SIDE, 0, right + stem, CAP)
    hole(pen, SIDE + stem, stem, right, CAP - stem)
    glyphs["O"], advances["O"] = pen.glyph(), wide

    # O with a bar through its counter (ss01).
    pen = TTGlyphPen(None)
    box(pen, SIDE, 0, right + stem, CAP)
    hole(pen, SIDE + stem, stem, right, (CAP - stem) // 2)
    hole(pen, SIDE + stem, (CAP + stem) // 2, right, CAP - stem)
    glyphs["O.barred"], advances["O.barred"] = pen.glyph(), wide

    # O without a counter, for the heavy weights (rvrn).
    pen = TTGlyphPen(None)
    box(pen, SIDE, 0, right + stem, CAP)
    glyphs["O.heavy"], advances["O.heavy"] = pen.glyph(), wide

    pen = TTGlyphPen(None)
    box(pen, SIDE, CAP - stem, SIDE + COUNTER + stem, CAP)
    box(pen, SIDE + COUNTER // 2, 0, SIDE + COUNTER // 2 + stem, CAP - stem)
    glyphs["T"], advances["T"] = pen.glyph(), 2 * SIDE + COUNTER + stem

    order = [".notdef", "space", "H", "I", "O", "T", "O.barred", "O.heavy"]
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
                            "uniqueFontIdentifier": "TypeshelfProof-Regular",
                            "fullName": FAMILY + " Regular", "psName": "TypeshelfProof-Regular",
                            "version": "Version 1.000", "designer": "Typeshelf tests",
                            "manufacturer": "Typeshelf",
                            "licenseDescription": "This font is free to use for any purpose.",
                            "licenseInfoURL": "https://example.org/licence"})
    builder.setupOS2(sTypoAscender=900, sTypoDescender=-200, usWinAscent=900, usWinDescent=200,
                     sCapHeight=CAP, sxHeight=500, usWeightClass=weight, fsType=0x0008,
                     achVendID="TYPS")
    builder.setupPost()
    return builder.font


def main():
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                                  "TypeshelfProof-VF.ttf")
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
    addOpenTypeFeaturesFromString(font, """
        languagesystem DFLT dflt;
        languagesystem latn dflt;
        feature ss01 {
            featureNames { name "Barred O"; };
            sub O by O.barred;
        } ss01;
        feature kern {
            pos T O -80;
        } kern;
    """)
    # Weights from 600 (0.4 of the way from the default to the maximum) draw the heavy O.
    addFeatureVariations(font, [([{"wght": (0.4, 1.0)}], {"O": "O.heavy"})], featureTag="rvrn")
    from fontTools.ttLib.tables._f_v_a_r import NamedInstance
    name = font["name"]
    font["fvar"].instances = []
    for style, weight in INSTANCES:
        instance = NamedInstance()
        instance.subfamilyNameID = name.addMultilingualName({"en": style}, mac=False)
        instance.postscriptNameID = name.addMultilingualName({"en": "TypeshelfProof-" + style}, mac=False)
        instance.coordinates = {"wght": weight}
        font["fvar"].instances.append(instance)
    font.save(output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
