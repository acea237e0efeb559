#!/usr/bin/python3
# Writes the golden images of tests/controls/button_draw_test.cpp: buttons
# of each style and state drawn in the Motif look, without labels, each
# scene's pixels worked out here from the button drawing rules (the working
# rectangle clear of the shadow, the fill inside the border width in the
# back colour, or the hilite colour when hilited with hiliteFill; the raised
# bevel of the border width, sunken when hilited with hiliteBorder; the
# default ring as a sunken bevel and a border of half the border width four
# pixels out; the shadow below and right), independently of the engine.
# Check boxes: a 13-pixel box at the left margin, centred down the button,
# raised, sunken when hilited, its inside in the back colour (the hilite
# colour when hilited); a hilited one with hiliteBorder also has the raised
# bevel round the whole button. The bevels, rings and fills are those of
# gen_object_golden.py.
# Run with Debian's python3 (PIL):
#   /usr/bin/python3 tests/data/rendering/gen_button_golden.py
import os

from gen_object_golden import canvas, fill, ring, simple_bevel

HERE = os.path.dirname(os.path.abspath(__file__))

# The colours the scenes give the button's slots: fore, back, hilite,
# border, top, bottom, shadow.
FORE, BACK, HILITE = (200, 0, 0), (0, 160, 0), (0, 0, 200)
BORDER, TOP, BOTTOM, SHADOW = (230, 200, 0), (0, 180, 180), (120, 60, 0), (100, 100, 100)
BW = 2      # the border width
OFFSET = 4  # the shadow offset


def inside(rect, n):
    x, y, w, h = rect
    return (x + n, y + n, w - 2 * n, h - 2 * n)


def styles():
    img = canvas()
    # Standard: the back colour inside the border, a raised bevel.
    a = (2, 2, 16, 10)
    fill(img, *inside(a, BW), BACK)
    simple_bevel(img, a, BW, TOP, BOTTOM)
    # Standard, hilited: the hilite colour, a sunken bevel (top and bottom
    # exchanged).
    b = (20, 2, 16, 10)
    fill(img, *inside(b, BW), HILITE)
    simple_bevel(img, b, BW, BOTTOM, TOP)
    # Shadow: the face shrinks by the offset, the shadow fills the strips
    # below and to the right, then the bevel goes round the face.
    c = (2, 16, 16, 14)
    face = (c[0], c[1], c[2] - OFFSET, c[3] - OFFSET)
    fill(img, *inside(face, BW), BACK)
    fill(img, c[0] + OFFSET, c[1] + c[3] - OFFSET, c[2] - OFFSET, OFFSET, SHADOW)
    fill(img, c[0] + c[2] - OFFSET, c[1] + OFFSET, OFFSET, c[3] - OFFSET, SHADOW)
    simple_bevel(img, face, BW, TOP, BOTTOM)
    # Opaque: the back colour over the whole rectangle, no frame.
    fill(img, 22, 18, 14, 8, BACK)
    # Transparent (22, 30, 14, 8): nothing at all.
    return img


def states():
    img = canvas()
    # The default button: the ring four pixels out (a sunken bevel of 1
    # under a border of 1, which covers it), then the button itself.
    d = (6, 6, 16, 10)
    out = (d[0] - 4, d[1] - 4, d[2] + 8, d[3] + 8)
    simple_bevel(img, out, BW // 2, BOTTOM, TOP)
    ring(img, *out, BW // 2, BORDER)
    fill(img, *inside(d, BW), BACK)
    simple_bevel(img, d, BW, TOP, BOTTOM)
    # Armed by auto-arm without a border: the back colour over the whole
    # rectangle and the raised bevel of the arm border.
    e = (4, 26, 16, 10)
    fill(img, *e, BACK)
    simple_bevel(img, e, BW, TOP, BOTTOM)
    # Disabled: without a label, drawn as the standard button.
    f = (24, 26, 14, 10)
    fill(img, *inside(f, BW), BACK)
    simple_bevel(img, f, BW, TOP, BOTTOM)
    return img


LM = 4  # the left margin


def check(img, t, hilited):
    x, y, w, h = t
    box = (x + LM, y + (h - 13) // 2, 13, 13)
    if hilited:
        simple_bevel(img, t, BW, TOP, BOTTOM)
        simple_bevel(img, box, 2, BOTTOM, TOP)
        fill(img, *inside(box, 2), HILITE)
    else:
        simple_bevel(img, box, 2, TOP, BOTTOM)
        fill(img, *inside(box, 2), BACK)


def indicators():
    # Radio buttons are checked pixel by pixel in the test, away from the
    # notches of their bevels, where a plain fill's sampling decides alone.
    img = canvas()
    check(img, (2, 2, 17, 16), False)
    check(img, (21, 2, 17, 16), True)
    check(img, (2, 21, 17, 18), False)
    return img


def main():
    out = os.path.join(HERE, "golden")
    os.makedirs(out, exist_ok=True)
    for name, scene in [("button_motif_styles", styles), ("button_motif_states", states),
                        ("button_motif_indicators", indicators)]:
        scene().save(os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
