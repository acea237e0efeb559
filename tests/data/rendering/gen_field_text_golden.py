#!/usr/bin/python3
# Writes the box map of tests/text/field_golden_test.cpp: where the text of
# a table of fields may put ink, worked out from the field layout rules and
# HarfBuzz's advances (hb-shape from Debian's libharfbuzz-bin, on the same
# DejaVu Sans file at 12 pixels), independently of the engine. Each run of
# text gets a box of its own colour: from its left edge less one pixel to
# its right edge plus one (glyph bearings), over the whole height of its
# line. The test checks that every pixel the engine inks lies in a box and
# that every box wholly inside its field's frame (blue 200; 100 for one the
# frame cuts) holds ink; a box of green 1 or 2 is a red run, whose ink is
# red on white, every other run's grey (green 128 or 129); an odd green
# marks a run that ends in a glyph, whose ink reaches within 3 pixels of
# its box's right end. A second map holds the selection's
# hilite rectangle. Glyph pixels themselves are the font
# rasteriser's and are not compared.
#
# The fields are (x, y, 200, 100) with a border of 2 (not shown), margins
# of 8 and a fixed line height of 16. A line's left edge is the field's x
# plus the border less 2 plus the left margin; the layout width is the
# frame width (the width plus 4 less twice the border) less both margins,
# 184; a centred line starts (184 - w) / 2 (whole pixels, towards zero) in,
# a right aligned one 184 - w in. The first line's top is the field's y
# plus the border less 6 plus the top margin, each further line 16 below;
# a field scrolled by s draws every line s higher. A tab stop at t puts the
# text after the tab at the line's left edge plus t.
# Run with Debian's python3 (PIL):
#   /usr/bin/python3 tests/data/rendering/gen_field_text_golden.py
import json
import math
import os
import subprocess

from PIL import Image, ImageDraw

HERE = os.path.dirname(os.path.abspath(__file__))
FONTS = "/usr/share/fonts/truetype/dejavu/"
FONT = FONTS + "DejaVuSans.ttf"
BOLD = FONTS + "DejaVuSans-Bold.ttf"
OBLIQUE = FONTS + "DejaVuSans-Oblique.ttf"
UPEM = 2048
SIZE = 12
WIDTH, HEIGHT = 420, 220
LAYOUT_WIDTH = 184
LINE = 16


def advance(text, font=FONT):
    out = subprocess.run(["hb-shape", "--output-format=json", "--no-glyph-names", font, text],
                         check=True, capture_output=True, text=True).stdout
    return sum(g["ax"] for g in json.loads(out)) * SIZE / UPEM


def boxes():
    out = []

    def run(x, top, text, whole=True, font=FONT, red=False):
        w = advance(text, font)
        out.append((math.floor(x) - 1, top, math.ceil(x + w) + 1, top + LINE, whole, red, not text.endswith(" ")))
        return x + w

    # Field 1 at (0, 0): alignments and a tab stop at 60.
    left, top = 0 + 2 - 2 + 8, 0 + 2 - 6 + 8
    for i, (text, align) in enumerate([("left aligned", 0), ("centred line", 1), ("to the right", 2)]):
        w = advance(text)
        offset = 0 if align == 0 else int((LAYOUT_WIDTH - w) * 0.5) if align == 1 else int(LAYOUT_WIDTH - w)
        run(left + offset, top + i * LINE, text)
    run(left, top + 3 * LINE, "ab")
    run(left + 60, top + 3 * LINE, "cd")
    # Field 2 at (210, 0): lines "line 1" to "line 8" scrolled by 32; the
    # frame (inside the border) clips to y 2 .. 98.
    left, top = 210 + 2 - 2 + 8, 0 + 2 - 6 + 8 - 32
    for k in range(8):
        y = top + k * LINE
        if y + LINE <= 2 or y >= 98:
            continue
        run(left, y, "line %d" % (k + 1), y >= 2 and y + LINE <= 98)
    # Field 3 at (0, 110): runs of each style one after another (plain,
    # bold, oblique, underlined, red); a left-to-right paragraph with an
    # Arabic word, its runs in display order (the spaces beside the Arabic
    # word take the paragraph's direction); and "select me".
    left, top = 0 + 2 - 2 + 8, 110 + 2 - 6 + 8
    x = run(left, top, "plain ")
    x = run(x, top, "bold", font=BOLD)
    x = run(x, top, " italic", font=OBLIQUE)
    x = run(x, top, " under")
    run(x, top, " red", red=True)
    x = run(left, top + LINE, "abc ")
    x = run(x, top + LINE, ARABIC)
    run(x, top + LINE, " def")
    run(left, top + 2 * LINE, "select me")
    return out


ARABIC = "\u0633\u0644\u0627\u0645"


def selection():
    # "select" of field 3's third line selected: the hilite spans its
    # advance over the whole line.
    left, top = 0 + 2 - 2 + 8, 110 + 2 - 6 + 8 + 2 * LINE
    return (left, top, left + advance("select"), top + LINE)


def selection_scene():
    img = Image.new("RGB", (WIDTH, HEIGHT), (255, 255, 255))
    x0, y0, x1, y1 = selection()
    # Whole pixels inside the hilite in blue 200; the columns its
    # fractional ends may or may not cover in blue 100.
    ImageDraw.Draw(img).rectangle((math.floor(x0), y0, math.ceil(x1) - 1, y1 - 1), fill=(0, 0, 100))
    ImageDraw.Draw(img).rectangle((math.ceil(x0), y0, math.floor(x1) - 1, y1 - 1), fill=(0, 0, 200))
    return img


def scene():
    img = Image.new("RGB", (WIDTH, HEIGHT), (255, 255, 255))
    draw = ImageDraw.Draw(img)
    # Neighbouring boxes overlap by their bearings; a red run's box goes
    # below the others (its run starts with a space).
    numbered = sorted(enumerate(boxes()), key=lambda b: not b[1][5])
    for i, (x0, y0, x1, y1, whole, red, ends_inked) in numbered:
        green = (1 if red else 128) + (1 if ends_inked else 0)
        draw.rectangle((x0, y0, x1 - 1, y1 - 1), fill=(i + 1, green, 200 if whole else 100))
    return img


# The second table: list labels, a justified paragraph and tab stops of
# each alignment. The fields are as above. A list item's label is drawn at
# the line's left edge less the label width and its text that width in;
# without a list indent or a first indent the label width is the list
# step, eight times the width of a space rounded down (3.81 at 12: 24).
# A stored depth d (the second level has 1) moves the paragraph's left
# margin d steps in. Bullets are U+2022 (disc), U+25E6 (circle) and U+25AA
# (square); numbered labels count the items before of the same style and
# depth: "%d." for decimal, letters a to z for latin, roman numerals, each
# with a full stop. A justified paragraph is laid out as a left aligned
# one. Tab alignments place the text after a tab within the span from its
# stop to the next: left at the stop, centred at start + (end - start) / 2
# (whole pixels) less half its width, right at the next stop less its
# width; the last run of a line, right aligned, keeps the stop after it as
# its end.
STEP = 8 * math.floor(advance(" "))
TABS = (60, 120, 180)


def next_stop(x):
    for t in TABS:
        if t > x:
            return t
    step = TABS[-1] - TABS[-2]
    return TABS[-1] + step * ((x - TABS[-1]) // step + 1)


def list_boxes():
    out = []

    def run(x, top, text):
        w = advance(text)
        out.append((math.floor(x) - 1, top, math.ceil(x + w) + 1, top + LINE, True, False, True))

    def item(field_x, top, k, label, text, depth=0):
        left = field_x + 2 - 2 + 8 + depth * STEP
        run(left, top + k * LINE, label)
        run(left + STEP, top + k * LINE, text)

    top = 0 + 2 - 6 + 8
    for k, (label, text) in enumerate([("\u2022", "disc"), ("\u25e6", "circle"), ("\u25aa", "square"),
                                       ("1.", "one"), ("2.", "two")]):
        item(0, top, k, label, text)
    for k, (label, text) in enumerate([("a.", "lower"), ("b.", "latin"), ("A.", "upper"), ("i.", "roman"),
                                       ("ii.", "again")]):
        item(210, top, k, label, text)
    top = 110 + 2 - 6 + 8
    for k, (label, text) in enumerate([("I.", "upper"), ("II.", "roman"), ("III.", "third")]):
        item(0, top, k, label, text)
    item(0, top, 3, "1.", "deeper", depth=1)
    run(0 + 2 - 2 + 8, top + 4 * LINE, "justified as left")
    # Tab stops 60, 120 and 180: "a", "mid" centred and "end" right
    # aligned; "x", "right" and "more" right aligned.
    left = 210 + 2 - 2 + 8
    run(left, top, "a")
    w = advance("mid")
    run(left + 60 + (120 - 60) // 2 - w * 0.5, top, "mid")
    start = next_stop(math.ceil(60 + w))
    end = next_stop(math.ceil(start + advance("end")))
    run(left + end - advance("end"), top, "end")
    run(left, top + LINE, "x")
    w = advance("right")
    end = next_stop(math.ceil(60 + w))
    run(left + end - w, top + LINE, "right")
    start = next_stop(math.ceil(60 + w))
    end = next_stop(math.ceil(start + advance("more")))
    run(left + end - advance("more"), top + LINE, "more")
    return out


def list_scene():
    img = Image.new("RGB", (WIDTH, HEIGHT), (255, 255, 255))
    draw = ImageDraw.Draw(img)
    for i, (x0, y0, x1, y1, whole, red, ends_inked) in enumerate(list_boxes()):
        draw.rectangle((x0, y0, x1 - 1, y1 - 1), fill=(i + 1, 129, 200))
    return img


if __name__ == "__main__":
    list_scene().save(os.path.join(HERE, "golden", "field_text_lists.png"))
    scene().save(os.path.join(HERE, "golden", "field_text_boxes.png"))
    selection_scene().save(os.path.join(HERE, "golden", "field_text_selection.png"))
