#!/usr/bin/python3
"""Writes the small faces of every kind that the tests of faces drawn as themselves use:

    TypeshelfWoff.woff, TypeshelfWoff2.woff2
        the printable ASCII of DejaVu Sans (fonts-dejavu-core) under the family names
        "Typeshelf Woff" and "Typeshelf Woff2", in the two web containers (WOFF 1 packs each
        table with zlib, WOFF2 with Brotli after transforming glyf and loca)
    TypeshelfBitmap.otb
        "Typeshelf Bitmap": an OpenType face of monochrome bitmaps only (EBDT/EBLC, no
        outlines), strikes of 12 and 16 pixels to the em, every printable ASCII character
        a frame with the character's code in dots, so that lines of it can be told apart
    versions/1/TypeshelfVersions.ttf, versions/2/TypeshelfVersions.ttf
        "Typeshelf Versions" Regular twice: version 1.000 and version 2.000, one folder each
    TypeshelfNamesake.ttf
        "Typeshelf Namesake", another design whose name table also gives its family as
        "Typeshelf Versions" (in a second language), as Noto Rashi Hebrew's files give
        "Noto Serif Hebrew"; of version 1.000, so that fontconfig gives version 2.000 of
        Typeshelf Versions for that name
    TypeshelfGraphite.ttf
        "Typeshelf Graphite": outlines with a Graphite table (Silf), as Awami Nastaliq has

    tests/data/make-face-fixtures.py [FOLDER]       (tests/data/faces/ when not given)

Needs python3-fonttools and python3-brotli. The files are committed; run this again only to
change them.
"""
import os
import sys

from fontTools import subset
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable
from fontTools.misc import xmlReader
from fontTools.ttLib.tables.DefaultTable import DefaultTable

DEJAVU = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
ASCII = range(0x20, 0x7F)


def rename(font, family, postscript):
    names = font["name"]
    for record in list(names.names):
        if record.nameID in (1, 16):
            record.string = family
        elif record.nameID == 4:
            record.string = family
        elif record.nameID == 6:
            record.string = postscript
        elif record.nameID == 3:
            record.string = postscript + " fixture"
        elif record.nameID in (17, 21, 22):
            names.removeNames(nameID=record.nameID)


def web_fonts(folder):
    for family, flavor, file in (("Typeshelf Woff", "woff", "TypeshelfWoff.woff"),
                                 ("Typeshelf Woff2", "woff2", "TypeshelfWoff2.woff2")):
        font = TTFont(DEJAVU)
        options = subset.Options()
        options.layout_features = ["kern", "liga"]
        options.name_IDs = ["*"]
        options.hinting = False
        subsetter = subset.Subsetter(options)
        subsetter.populate(unicodes=ASCII)
        subsetter.subset(font)
        rename(font, family, family.replace(" ", "") + "-Regular")
        font.flavor = flavor
        font.save(os.path.join(folder, file))


def glyph_name(code):
    return "space" if code == 0x20 else "uni%04X" % code


def bitmap_rows(code, width, height):
    """A frame around the character's code in dots, two rows of four bits."""
    rows = []
    for y in range(height):
        bits = 0
        for x in range(width):
            on = x == 0 or x == width - 2 or y == 1 or y == height - 1
            inner_x, inner_y = x - 1, y - 2
            if 0 <= inner_x < 4 and inner_y in (2, 5):
                bit = inner_x + (4 if inner_y == 5 else 0)
                on = bool(code >> bit & 1)
            if on and code != 0x20:
                bits |= 1 << (7 - x)
        rows.append(bits)
    return rows


def bitmap_face(folder):
    order = [".notdef"] + [glyph_name(c) for c in ASCII]
    builder = FontBuilder(1024, isTTF=False)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap({c: glyph_name(c) for c in ASCII})
    builder.setupHorizontalMetrics({name: (512, 0) for name in order})
    builder.setupHorizontalHeader(ascent=768, descent=-256)
    builder.setupNameTable({"familyName": "Typeshelf Bitmap", "styleName": "Regular",
                            "uniqueFontIdentifier": "TypeshelfBitmap-Regular fixture",
                            "fullName": "Typeshelf Bitmap", "psName": "TypeshelfBitmap-Regular"})
    builder.setupOS2(sTypoAscender=768, sTypoDescender=-256, usWinAscent=768, usWinDescent=256,
                     ulCodePageRange1=1)
    builder.setupPost()
    font = builder.font
    font["maxp"] = newTable("maxp")
    font["maxp"].tableVersion = 0x00005000
    font["maxp"].numGlyphs = len(order)
    ebdt, eblc = ['<EBDT><header version="2.0"/>'], ['<EBLC><header version="2.0"/>']
    for index, ppem in enumerate((12, 16)):
        width, height, ascent = ppem // 2, ppem, ppem * 3 // 4
        ebdt.append('<strikedata index="%d">' % index)
        for name, code in [(".notdef", 0x7F)] + [(glyph_name(c), c) for c in ASCII]:
            rows = "".join('<row value="%s"/>' % format(bits, "08b")[:width] for bits in bitmap_rows(code, width, height))
            ebdt.append('<ebdt_bitmap_format_1 name="%s"><SmallGlyphMetrics><height value="%d"/><width value="%d"/>'
                        '<BearingX value="0"/><BearingY value="%d"/><Advance value="%d"/></SmallGlyphMetrics>'
                        '<bitwiseimagedata bitDepth="1" width="%d" height="%d">%s</bitwiseimagedata>'
                        '</ebdt_bitmap_format_1>' % (name, height, width, ascent, width, width, height, rows))
        ebdt.append("</strikedata>")
        metrics = "".join('<%s value="%d"/>' % pair for pair in (
            ("ascender", ascent), ("descender", ascent - height), ("widthMax", width), ("caretSlopeNumerator", 1),
            ("caretSlopeDenominator", 0), ("caretOffset", 0), ("minOriginSB", 0), ("minAdvanceSB", 0),
            ("maxBeforeBL", ascent), ("minAfterBL", ascent - height), ("pad1", 0), ("pad2", 0)))
        eblc.append('<strike index="%d"><bitmapSizeTable>' % index
                    + '<sbitLineMetrics direction="hori">%s</sbitLineMetrics>' % metrics
                    + '<sbitLineMetrics direction="vert">%s</sbitLineMetrics>' % metrics
                    + '<colorRef value="0"/><startGlyphIndex value="0"/><endGlyphIndex value="%d"/>' % (len(order) - 1)
                    + '<ppemX value="%d"/><ppemY value="%d"/><bitDepth value="1"/><flags value="1"/>' % (ppem, ppem)
                    + '</bitmapSizeTable><eblc_index_sub_table_1 imageFormat="1" firstGlyphIndex="0" lastGlyphIndex="%d">'
                    % (len(order) - 1)
                    + "".join('<glyphLoc name="%s"/>' % name for name in order)
                    + "</eblc_index_sub_table_1></strike>")
    ebdt.append("</EBDT>")
    eblc.append("</EBLC>")
    xml = os.path.join(folder, "bitmap-tables.ttx")
    with open(xml, "w") as out:
        out.write('<?xml version="1.0" encoding="UTF-8"?><ttFont sfntVersion="\\x00\\x01\\x00\\x00">'
                  + "".join(eblc) + "".join(ebdt) + "</ttFont>")
    xmlReader.XMLReader(xml, font).read()
    os.remove(xml)
    font.sfntVersion = "\x00\x01\x00\x00"
    font.save(os.path.join(folder, "TypeshelfBitmap.otb"))


def outline_face(path, family, version, stroke, extra_family=None, graphite=False):
    def box(pen, x0, y0, x1, y1):
        pen.moveTo((x0, y0))
        pen.lineTo((x0, y1))
        pen.lineTo((x1, y1))
        pen.lineTo((x1, y0))
        pen.closePath()

    glyphs = {}
    for name in (".notdef", "space") + tuple(chr(c) for c in range(ord("A"), ord("Z") + 1)):
        pen = TTGlyphPen(None)
        if name != "space":
            box(pen, 50, 0, 550, 700)
            # Each version its own stroke, so a line of one is never the other's.
            box(pen, 100, 100 + stroke * 100, 500, 150 + stroke * 100)
        glyphs[name] = pen.glyph()
    order = list(glyphs)
    builder = FontBuilder(1000, isTTF=True)
    builder.setupGlyphOrder(order)
    builder.setupCharacterMap({0x20: "space", **{ord(n): n for n in order if len(n) == 1}})
    builder.setupGlyf(glyphs)
    builder.setupHorizontalMetrics({n: (600 if n != "space" else 300, 50) for n in order})
    builder.setupHorizontalHeader(ascent=800, descent=-200)
    names = {"familyName": family, "styleName": "Regular", "uniqueFontIdentifier": "%s %d fixture" % (family, version),
             "fullName": family + " Regular", "psName": family.replace(" ", "") + "-Regular",
             "version": "Version %d.000" % version}
    if extra_family:
        names = {**{k: {"en": v} for k, v in names.items()}}
        names["familyName"]["de"] = extra_family
    builder.setupNameTable(names)
    builder.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200, ulCodePageRange1=1)
    builder.setupPost()
    builder.font["head"].fontRevision = float(version)
    if graphite:
        # A Graphite table's header alone: what marks a face whose shaping browsers may lack.
        silf = DefaultTable("Silf")
        silf.data = bytes.fromhex("00030000") + bytes(4) + bytes.fromhex("0000")
        builder.font["Silf"] = silf
    os.makedirs(os.path.dirname(path), exist_ok=True)
    builder.save(path)


def main():
    folder = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "faces")
    web_fonts(folder)
    bitmap_face(folder)
    for version in (1, 2):
        outline_face(os.path.join(folder, "versions", str(version), "TypeshelfVersions.ttf"), "Typeshelf Versions",
                     version, version)
    outline_face(os.path.join(folder, "TypeshelfNamesake.ttf"), "Typeshelf Namesake", 1, 3, "Typeshelf Versions")
    outline_face(os.path.join(folder, "TypeshelfGraphite.ttf"), "Typeshelf Graphite", 1, 4, graphite=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
