#!/usr/bin/python3
# Writes colour_emoji.ttf beside this script: a tiny COLR/CPAL font (the colour format
# of Segoe UI Emoji) whose U+1F600 and U+1F980 are a red square behind a smaller blue
# one, so that a screenshot can tell colour layers from a one-colour glyph.
# Needs Debian's python3-fonttools (installed by scripts/setup-debian.sh).
import os

from fontTools.colorLib.builder import buildCOLR, buildCPAL
from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen


def square(left, bottom, right, top):
    pen = TTGlyphPen(None)
    pen.moveTo((left, bottom))
    pen.lineTo((left, top))
    pen.lineTo((right, top))
    pen.lineTo((right, bottom))
    pen.closePath()
    return pen.glyph()


names = [".notdef", "face", "crab", "red", "blue"]
builder = FontBuilder(1000, isTTF=True)
builder.setupGlyphOrder(names)
builder.setupCharacterMap({0x1F600: "face", 0x1F980: "crab"})
outer = square(50, -100, 950, 800)
inner = square(300, 150, 700, 550)
builder.setupGlyf({".notdef": square(100, 0, 500, 700), "face": outer, "crab": outer, "red": outer, "blue": inner})
builder.setupHorizontalMetrics({name: (1000, 50) for name in names})
builder.setupHorizontalHeader(ascent=800, descent=-200)
builder.setupNameTable({"familyName": "Quillnote Colour Test", "styleName": "Regular"})
builder.setupOS2(sTypoAscender=800, sTypoDescender=-200, usWinAscent=800, usWinDescent=200)
builder.setupPost()
layers = [("red", 0), ("blue", 1)]
builder.font["COLR"] = buildCOLR({"face": layers, "crab": layers}, version=0)
builder.font["CPAL"] = buildCPAL([[(1.0, 0.0, 0.0, 1.0), (0.0, 0.0, 1.0, 1.0)]])
builder.save(os.path.join(os.path.dirname(os.path.abspath(__file__)), "colour_emoji.ttf"))
