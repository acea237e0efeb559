#!/usr/bin/python3
# Writes the golden images of tests/objects/object_draw_test.cpp: objects
# drawing their colour slots, patterns, borders, shadows, focus borders and
# bevels, each scene's pixels worked out here from the drawing rules of the
# objects (slot inheritance and defaults, the bevel polygons, the shadow
# and border rectangles), independently of the engine. Polygons fill the
# pixels whose centres lie inside them once moved by a quarter pixel; a
# border of width w is the ring of w pixels inside its rectangle; a tiled
# pattern's pixel is the tile's at the distance from its origin.
# Run with Debian's python3 (PIL):
#   /usr/bin/python3 tests/data/rendering/gen_object_golden.py
import os
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 40

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GRAY = (128, 128, 128)
HILITE = (0, 0, 128)  # the interface's hilite colour by default
ACCENT = (0, 0, 0)    # the interface's accent colour by default

# The colours the scenes give slots 0 to 7 and the extra ones.
SLOT_COLOURS = [(200, 0, 0), (0, 160, 0), (0, 0, 200), (230, 200, 0),
                (0, 180, 180), (120, 60, 0), (100, 100, 100), (200, 0, 200)]
RED, GREEN, BLUE, YELLOW = (200, 0, 0), (0, 160, 0), (0, 0, 200), (230, 200, 0)
NAVY, CYAN, ORANGE, BROWN = (0, 0, 100), (0, 180, 180), (240, 120, 0), (120, 60, 0)
GREY, MAGENTA = (100, 100, 100), (200, 0, 200)


def canvas():
    return Image.new("RGBA", (SIZE, SIZE), WHITE + (255,))


def fill(img, x, y, w, h, colour):
    for py in range(max(0, y), min(SIZE, y + h)):
        for px in range(max(0, x), min(SIZE, x + w)):
            img.putpixel((px, py), colour + (255,))


def ring(img, x, y, w, h, n, colour):
    """A border of width n inside (x, y, w, h)."""
    fill(img, x, y, w, n, colour)
    fill(img, x, y + h - n, w, n, colour)
    fill(img, x, y, n, h, colour)
    fill(img, x + w - n, y, n, h, colour)


def polygon(img, points, colour):
    """Pixels whose centre lies inside the polygon moved by (0.25, 0.25):
    sample (px + 0.25, py + 0.25) against the points as given."""
    n = len(points)
    for py in range(SIZE):
        ys = py + 0.25
        xs = []
        for i in range(n):
            (xa, ya), (xb, yb) = points[i], points[(i + 1) % n]
            if ya == yb:
                continue
            if min(ya, yb) <= ys < max(ya, yb):
                xs.append(xa + (ys - ya) * (xb - xa) / (yb - ya))
        xs.sort()
        for k in range(0, len(xs) - 1, 2):
            for px in range(SIZE):
                if xs[k] <= px + 0.25 < xs[k + 1]:
                    img.putpixel((px, py), colour + (255,))


def simple_bevel(img, rect, n, light, dark):
    x0, y0, w, h = rect
    x1, y1 = x0 + w, y0 + h
    polygon(img, [(x0, y0), (x1, y0), (x1, y0 + n), (x0 + n, y0 + n), (x0 + n, y1), (x0, y1)], light)
    polygon(img, [(x1, y1), (x0, y1), (x0 + n, y1 - n), (x1 - n, y1 - n), (x1 - n, y0 + n), (x1, y0)], dark)


def two_pixel_bevel(img, rect, a, b, c, d):
    x0, y0, w, h = rect
    x1, y1 = x0 + w, y0 + h
    polygon(img, [(x0 + 1, y0 + 1), (x1, y0 + 1), (x1, y0 + 2), (x0 + 2, y0 + 2), (x0 + 2, y1), (x0 + 1, y1)], a)
    polygon(img, [(x0 + 2, y0 + 2), (x1 - 1, y0 + 2), (x1 - 1, y0 + 3), (x0 + 3, y0 + 3), (x0 + 3, y1 - 1), (x0 + 2, y1 - 1)], b)
    polygon(img, [(x1 - 1, y1 - 1), (x0 + 1, y1 - 1), (x0 + 2, y1 - 2), (x1 - 2, y1 - 2), (x1 - 2, y0 + 2), (x1 - 1, y0 + 1)], c)
    polygon(img, [(x1, y1), (x0, y1), (x0 + 1, y1 - 1), (x1 - 1, y1 - 1), (x1 - 1, y0 + 1), (x1, y0)], d)


def slots():
    img = canvas()
    # Row 0: each slot's own colour.
    for i in range(8):
        fill(img, i * 5, 0, 4, 4, SLOT_COLOURS[i])
    # Row 1: reversed, back reads hilite, top bottom and bottom top.
    reads = [0, 2, 2, 3, 5, 4, 6, 7]
    for i in range(8):
        fill(img, i * 5, 5, 4, 4, SLOT_COLOURS[reads[i]])
    # Row 2: a field with no colour on the way: the defaults.
    defaults = [BLACK, WHITE, HILITE, BLACK, WHITE, BLACK, BLACK, ACCENT]
    for i in range(8):
        fill(img, i * 5, 10, 4, 4, defaults[i])
    # Row 3: the same, reversed.
    for i in range(8):
        fill(img, i * 5, 15, 4, 4, defaults[reads[i]])
    # Row 4 (Windows 95 look): a highlighted opaque control on a card with back cyan and
    # border orange: back white, border the card's; unhighlighted back the
    # card's; a button's default hilite is the accent colour.
    fill(img, 0, 20, 4, 4, WHITE)
    fill(img, 5, 20, 4, 4, ORANGE)
    fill(img, 10, 20, 4, 4, CYAN)
    fill(img, 15, 20, 4, 4, ACCENT)
    # Row 5: a disabled control's fore is gray over its card's; its own
    # fore colour stays; an enabled control in a disabled group is gray.
    fill(img, 0, 25, 4, 4, GRAY)
    fill(img, 5, 25, 4, 4, RED)
    fill(img, 10, 25, 4, 4, GRAY)
    return img


def tile(i, j):
    return (60 * i + 10, 60 * j + 10, 200)


def tiled(img, x, y, w, h, ox, oy):
    for py in range(y, y + h):
        for px in range(x, x + w):
            img.putpixel((px, py), tile((px - ox) % 4, (py - oy) % 4) + (255,))


def patterns():
    img = canvas()
    # The card's back pattern from the card's top-left (0, 0): a control of
    # a static group, and the card itself at the edge.
    tiled(img, 3, 3, 13, 13, 0, 0)
    # A control of a dynamic-layer group: from its own top-left.
    tiled(img, 21, 5, 13, 13, 21, 5)
    # A control with its own back pattern: from its own top-left.
    tiled(img, 5, 22, 11, 11, 5, 22)
    return img


def borders():
    img = canvas()
    # A transparent control with a 1-pixel border in blue.
    ring(img, 2, 2, 16, 10, 1, BLUE)
    # Opaque red with a border of 3 in green.
    fill(img, 20, 2, 18, 12, RED)
    ring(img, 20, 2, 18, 12, 3, GREEN)
    # Opaque yellow with a shadow of 3 in grey: the body shrinks by 3.
    fill(img, 2, 16, 13, 9, YELLOW)
    fill(img, 5, 25, 13, 3, GREY)
    fill(img, 15, 19, 3, 9, GREY)
    # Opaque cyan, shadow -4 in navy, border 1 in brown round the body.
    fill(img, 24, 22, 14, 8, CYAN)
    fill(img, 20, 18, 14, 4, NAVY)
    fill(img, 20, 22, 4, 4, NAVY)
    ring(img, 24, 22, 14, 8, 1, BROWN)
    # A focused control: the focus border of 2 round its rectangle grown by 2.
    ring(img, 2, 30, 16, 8, 2, MAGENTA)
    return img


def bevels_simple():
    img = canvas()
    simple_bevel(img, (2, 2, 16, 12), 3, YELLOW, NAVY)   # raised
    simple_bevel(img, (20, 2, 16, 12), 3, NAVY, YELLOW)  # sunken: exchanged
    simple_bevel(img, (2, 18, 16, 10), 5, YELLOW, NAVY)  # width 8, half of 10
    simple_bevel(img, (20, 18, 16, 12), 2, YELLOW, NAVY)  # Motif: simple at 2
    return img


def bevels_two_pixel():
    img = canvas()
    # Macintosh look; top yellow, bottom navy, back cyan.
    two_pixel_bevel(img, (2, 2, 16, 12), YELLOW, CYAN, NAVY, BLACK)   # etch 0
    two_pixel_bevel(img, (20, 2, 16, 12), GRAY, YELLOW, NAVY, BLACK)  # etch 1, opaque
    two_pixel_bevel(img, (2, 18, 16, 12), NAVY, BLACK, BLACK, YELLOW)  # etch 2
    two_pixel_bevel(img, (20, 18, 16, 12), BLACK, NAVY, CYAN, YELLOW)  # etch 3
    return img


def bevels_windows():
    img = canvas()
    # Windows 95 look, etch 2: the inner bottom-right band in the back
    # colour, a field's taken from its owner (orange).
    two_pixel_bevel(img, (2, 2, 16, 12), NAVY, BLACK, ORANGE, YELLOW)
    two_pixel_bevel(img, (20, 2, 16, 12), NAVY, BLACK, CYAN, YELLOW)
    # Width 3: the simple form.
    simple_bevel(img, (2, 18, 16, 12), 3, YELLOW, NAVY)
    return img


def main():
    out = os.path.join(HERE, "golden")
    os.makedirs(out, exist_ok=True)
    for name, scene in [("object_slots", slots), ("object_patterns", patterns), ("object_borders", borders),
                        ("object_bevels_simple", bevels_simple), ("object_bevels_two_pixel", bevels_two_pixel),
                        ("object_bevels_windows", bevels_windows)]:
        scene().save(os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
