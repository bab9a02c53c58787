#!/usr/bin/env python3
"""Builds data/Fonts/QuorvexMarks.ttf, the small font of the response marks.

Questionnaire documents mark their choices with letters in a symbol font whose family name the
documents store ("Wingdings"): "m" an option circle, "q" a check box, "v" a choice-group diamond
and "t" the small diamond of older scales. This font draws those four letters with glyphs of our
own under our own family name, "Quorvex Marks"; the program maps the stored family name to it
through Qt's font substitution. Besides the marks the font holds only the space; other characters
in the family are drawn by the fonts Qt falls back to.

Usage: make-marks-font.py [OUTPUT]        writes the font (default: data/Fonts/QuorvexMarks.ttf)
       make-marks-font.py --check FILE    exits 1 when FILE differs from what this script builds

Needs python3-fonttools (scripts/install-deps.sh installs it). The output is the same bytes on
every run: the font's dates are fixed.
"""

from __future__ import annotations

import io
import math
import sys
from pathlib import Path

try:
    from fontTools.fontBuilder import FontBuilder
    from fontTools.pens.ttGlyphPen import TTGlyphPen
except ImportError:
    print("make-marks-font.py needs python3-fonttools (scripts/install-deps.sh installs it)", file=sys.stderr)
    sys.exit(77)  # the test that runs the check reads 77 as skipped

FAMILY = "Quorvex Marks"
STYLE = "Regular"
UNITS_PER_EM = 1000
ASCENT = 800
DESCENT = 200
# 2024-01-01 00:00:00 in seconds since 1904-01-01, the font format's epoch.
FIXED_DATE = 3786825600
ROOT = Path(__file__).resolve().parent.parent
DEFAULT_OUTPUT = ROOT / "data" / "Fonts" / "QuorvexMarks.ttf"

MARK_WIDTH = 850
SPACE_WIDTH = 300


def circle(pen: TTGlyphPen, cx: float, cy: float, r: float, clockwise: bool) -> None:
    """A circle of eight quadratic arcs; TrueType fills clockwise contours."""
    steps = 8
    off = r / math.cos(math.pi / steps)
    sign = -1 if clockwise else 1

    def point(radius: float, index: float) -> tuple[int, int]:
        angle = sign * index * 2 * math.pi / steps
        return (round(cx + radius * math.cos(angle)), round(cy + radius * math.sin(angle)))

    pen.moveTo(point(r, 0))
    for k in range(steps):
        pen.qCurveTo(point(off, k + 0.5), point(r, k + 1) if k + 1 < steps else point(r, 0))
    pen.closePath()


def polygon(pen: TTGlyphPen, points: list[tuple[int, int]]) -> None:
    pen.moveTo(points[0])
    for p in points[1:]:
        pen.lineTo(p)
    pen.closePath()


def option_circle():
    pen = TTGlyphPen(None)
    circle(pen, 425, 330, 330, clockwise=True)
    circle(pen, 425, 330, 262, clockwise=False)
    return pen.glyph()


def check_box():
    pen = TTGlyphPen(None)
    polygon(pen, [(90, 0), (90, 670), (760, 670), (760, 0)])  # clockwise
    polygon(pen, [(158, 68), (692, 68), (692, 602), (158, 602)])  # counter-clockwise
    return pen.glyph()


def diamond(cx: int, cy: int, half: int):
    pen = TTGlyphPen(None)
    polygon(pen, [(cx, cy + half), (cx + half, cy), (cx, cy - half), (cx - half, cy)])  # clockwise
    return pen.glyph()


def not_def():
    pen = TTGlyphPen(None)
    polygon(pen, [(50, 0), (50, 700), (450, 700), (450, 0)])
    polygon(pen, [(100, 50), (400, 50), (400, 650), (100, 650)])
    return pen.glyph()


def blank():
    return TTGlyphPen(None).glyph()


def build() -> bytes:
    marks = {
        "m": ("optionCircle", option_circle(), MARK_WIDTH),
        "q": ("checkBox", check_box(), MARK_WIDTH),
        "v": ("groupDiamond", diamond(425, 330, 330), MARK_WIDTH),
        "t": ("smallDiamond", diamond(300, 300, 200), 600),
    }
    glyphs = {".notdef": not_def()}
    metrics = {".notdef": 500}
    cmap = {}
    order = [".notdef"]
    entries = [(" ", ("space", blank(), SPACE_WIDTH))] + list(marks.items())
    for char, (name, glyph, width) in entries:
        glyphs[name] = glyph
        metrics[name] = width
        cmap[ord(char)] = name
        order.append(name)

    fb = FontBuilder(UNITS_PER_EM, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap(cmap)
    fb.setupGlyf(glyphs)
    glyf = fb.font["glyf"]
    fb.setupHorizontalMetrics({name: (metrics[name], getattr(glyf[name], "xMin", 0)) for name in order})
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT)
    fb.setupNameTable(
        {
            "familyName": FAMILY,
            "styleName": STYLE,
            "uniqueFontIdentifier": "Quorvex Marks Regular 1.000",
            "fullName": f"{FAMILY} {STYLE}",
            "psName": "QuorvexMarks-Regular",
            "version": "Version 1.000",
            "copyright": "Glyphs drawn for the Quorvex survey suite.",
        }
    )
    fb.setupOS2(
        sTypoAscender=ASCENT,
        sTypoDescender=-DESCENT,
        sTypoLineGap=0,
        usWinAscent=ASCENT,
        usWinDescent=DESCENT,
        achVendID="QRVX",
        ulUnicodeRange1=1,  # Basic Latin
        ulCodePageRange1=1,  # Latin 1
    )
    fb.setupPost()
    fb.setupHead(unitsPerEm=UNITS_PER_EM, created=FIXED_DATE, modified=FIXED_DATE)
    fb.font["head"].created = FIXED_DATE
    fb.font["head"].modified = FIXED_DATE
    out = io.BytesIO()
    fb.save(out)
    return out.getvalue()


def main(argv: list[str]) -> int:
    if len(argv) >= 2 and argv[0] == "--check":
        built = build()
        current = Path(argv[1]).read_bytes()
        if built != current:
            print(f"{argv[1]} differs from what scripts/make-marks-font.py builds", file=sys.stderr)
            return 1
        return 0
    output = Path(argv[0]) if argv else DEFAULT_OUTPUT
    output.parent.mkdir(parents=True, exist_ok=True)
    output.write_bytes(build())
    print(f"wrote {output}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
