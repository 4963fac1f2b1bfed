#!/usr/bin/python3
# Makes the tiny fonts the PDF writer's tests embed (run with Debian's python3-fonttools; the files are
# committed, so the tests do not need it). Every glyph is a plain box; only the font's form matters:
#   QuillonTestCff.otf         CFF outlines, embedding allowed
#   QuillonTestRestricted.ttf  TrueType outlines, fsType 2 (restricted licence: no embedding)
#   QuillonTestWhole.ttf       TrueType outlines, fsType 0x0100 (embedding allowed, no subsetting)
#   QuillonTestBoth.otf/.ttf   one family with CFF and with TrueType outlines
import os
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.t2CharStringPen import T2CharStringPen
from fontTools.pens.ttGlyphPen import TTGlyphPen

HERE = os.path.dirname(os.path.abspath(__file__))
GLYPHS = [".notdef", "space", "A", "B", "C"]
CMAP = {0x20: "space", 0x41: "A", 0x42: "B", 0x43: "C"}
ADVANCE = 600


def box(pen, inset):
    pen.moveTo((50 + inset, 0))
    pen.lineTo((550 - inset, 0))
    pen.lineTo((550 - inset, 700 - inset))
    pen.lineTo((50 + inset, 700 - inset))
    pen.closePath()


def build(file_name, family, cff, fs_type):
    fb = FontBuilder(1000, isTTF=not cff)
    fb.setupGlyphOrder(GLYPHS)
    fb.setupCharacterMap(CMAP)
    metrics = {name: (ADVANCE, 50) for name in GLYPHS}
    metrics["space"] = (ADVANCE, 0)
    if cff:
        charstrings = {}
        for i, name in enumerate(GLYPHS):
            pen = T2CharStringPen(ADVANCE, None)
            if name != "space":
                box(pen, i * 20)
            charstrings[name] = pen.getCharString()
        fb.setupCFF(family.replace(" ", ""), {"FullName": family}, charstrings, {})
    else:
        glyphs = {}
        for i, name in enumerate(GLYPHS):
            pen = TTGlyphPen(None)
            if name != "space":
                box(pen, i * 20)
            glyphs[name] = pen.glyph()
        fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=800, descent=-200)
    fb.setupNameTable({"familyName": family, "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200, fsType=fs_type,
                xAvgCharWidth=ADVANCE, usWeightClass=400)
    fb.setupPost()
    fb.save(os.path.join(HERE, file_name))


build("QuillonTestCff.otf", "Quillon Test Cff", True, 0)
build("QuillonTestRestricted.ttf", "Quillon Test Restricted", False, 2)
build("QuillonTestWhole.ttf", "Quillon Test Whole", False, 0x0100)
build("QuillonTestBoth.otf", "Quillon Test Both", True, 0)
build("QuillonTestBoth.ttf", "Quillon Test Both", False, 0)
