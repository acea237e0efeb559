#!/usr/bin/python3
# Writes the golden images of tests/objects/card_draw_test.cpp: cards
# drawing their borders (plain, 3-D and the three-shade border of a menu
# stack under the Macintosh look) and their back patterns over their
# stack's, and groups drawing their borders with and without a label set
# into the top edge. Each picture is worked out here from the drawing
# rules of cards and groups, independently of the engine: a border of
# width w is the ring of w pixels inside its rectangle; a polygon fills the
# pixels whose centres lie inside it once moved by a quarter pixel; a line
# of width 0 covers every pixel from its first point to its last.
# Run with Debian's python3 (PIL):
#   /usr/bin/python3 tests/data/rendering/gen_card_golden.py
import os
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
GRAY = (128, 128, 128)
MAC_SHADE = (0x70, 0x70, 0x70)  # the outer shade of the Macintosh card border
GREEN = (0, 160, 0)
BLUE = (0, 0, 200)
RED = (200, 0, 0)
YELLOW = (230, 200, 0)
NAVY = (0, 0, 100)
MAGENTA = (200, 0, 200)

# The test's font: ascent 8, each character 5 wide.
ASCENT = 8
CHAR_WIDTH = 5
LABEL_OFFSET = 6


class Canvas:
    def __init__(self, w, h, colour=WHITE):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w, h), colour + (255,))

    def put(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.img.putpixel((x, y), colour + (255,))

    def fill(self, x, y, w, h, colour):
        for py in range(y, y + h):
            for px in range(x, x + w):
                self.put(px, py, colour)

    def ring(self, x, y, w, h, n, colour):
        self.fill(x, y, w, n, colour)
        self.fill(x, y + h - n, w, n, colour)
        self.fill(x, y, n, h, colour)
        self.fill(x + w - n, y, n, h, colour)

    def line(self, a, b, colour):
        """Axis-aligned line of width 0 from a to b, both ends included."""
        (xa, ya), (xb, yb) = a, b
        assert xa == xb or ya == yb
        for px in range(min(xa, xb), max(xa, xb) + 1):
            for py in range(min(ya, yb), max(ya, yb) + 1):
                self.put(px, py, colour)

    def polyline(self, points, colour):
        for i in range(len(points) - 1):
            self.line(points[i], points[i + 1], colour)

    def polygon(self, points, colour):
        n = len(points)
        for py in range(self.h):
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
                for px in range(self.w):
                    if xs[k] <= px + 0.25 < xs[k + 1]:
                        self.put(px, py, colour)

    def bevel(self, rect, n, light, dark):
        x0, y0, w, h = rect
        x1, y1 = x0 + w, y0 + h
        self.polygon([(x0, y0), (x1, y0), (x1, y0 + n), (x0 + n, y0 + n), (x0 + n, y1), (x0, y1)], light)
        self.polygon([(x1, y1), (x0, y1), (x0 + n, y1 - n), (x1 - n, y1 - n), (x1 - n, y0 + n), (x1, y0)], dark)

    def save(self, name):
        self.img.save(os.path.join(HERE, "golden", name + ".png"))


CARD_W, CARD_H = 20, 14


def card_border_plain():
    # Back green, showBorder, border width 2 in blue, no 3-D.
    c = Canvas(CARD_W, CARD_H)
    c.fill(0, 0, CARD_W, CARD_H, GREEN)
    c.ring(0, 0, CARD_W, CARD_H, 2, BLUE)
    return c


def card_border_3d():
    # Motif look: the raised bevel of the card's width 2, top yellow and
    # bottom navy.
    c = Canvas(CARD_W, CARD_H)
    c.fill(0, 0, CARD_W, CARD_H, GREEN)
    c.bevel((0, 0, CARD_W, CARD_H), 2, YELLOW, NAVY)
    return c


def card_border_mac():
    # Macintosh look, pulldown stack, border width 1 in blue: the border of
    # the card one pixel narrower and lower, then white, gray and the outer
    # shade.
    W, H = CARD_W, CARD_H
    c = Canvas(W, H)
    c.fill(0, 0, W, H, GREEN)
    c.ring(0, 0, W - 1, H - 1, 1, BLUE)
    c.polyline([(1, H - 3), (1, 1), (W - 3, 1)], WHITE)
    c.polyline([(2, H - 3), (W - 3, H - 3), (W - 3, 2)], GRAY)
    c.polyline([(2, H - 1), (W - 1, H - 1), (W - 1, 2)], MAC_SHADE)
    return c


def card_border_inside():
    # The same card redrawn within a dirty rectangle three pixels from
    # every edge: only that rectangle's background, no border.
    c = Canvas(CARD_W, CARD_H)
    c.fill(3, 3, CARD_W - 7, CARD_H - 7, GREEN)
    return c


def card_back_patterns():
    # The card's pattern lets its right half through, the stack's its lower
    # half: black first, the stack's blue rows, the card's red columns.
    c = Canvas(16, 16)
    for y in range(16):
        for x in range(16):
            if x % 4 < 2:
                c.put(x, y, RED)
            elif y % 4 < 2:
                c.put(x, y, BLUE)
            else:
                c.put(x, y, BLACK)
    return c


GROUP = (2, 2, 36, 24)  # x, y, width, height of the labelled groups
LABEL = "Ab"


def label_layout(width):
    """R's edges, L and the gap's end for a group of border [width]."""
    x, y, w, h = GROUP
    half = ASCENT >> 1
    top, left = y + half, x
    bottom, right = top + (h - half), x + w
    L = x + LABEL_OFFSET + width
    return top, left, bottom, right, L, L + CHAR_WIDTH * len(LABEL) + 4


def six_points(width):
    top, left, bottom, right, L, end = label_layout(width)
    b = width // 2
    return [(L, top), (left, top), (left, bottom - b - 1), (right - b - 1, bottom - b - 1), (right - b - 1, top),
            (end, top)]


def group_label(three_d):
    # Border width 2 (b = 1): the six-point outline once, then the five
    # segments once; in the border colour (blue), or with 3-D the outline
    # in the bottom colour (navy) and the segments in the top (yellow).
    c = Canvas(40, 30)
    top, left, bottom, right, L, end = label_layout(2)
    w, b = 2, 1
    c.polyline(six_points(2), NAVY if three_d else BLUE)
    second = YELLOW if three_d else BLUE
    for a, z in [((L, top + b), (left + b, top + b)), ((left + b, top + w), (left + b, bottom - 1 - w)),
                 ((left, bottom - 1), (right - 1, bottom - 1)), ((right - 1, bottom - b - 1), (right - 1, top)),
                 ((right - 1 - w, top + b), (end, top + b))]:
        c.line(a, z, second)
    return c


def group_label_thin():
    # Border width 1 (b = 0) with 3-D: P0-P1-P2 and P4-P5 in the bottom
    # colour, then P2-P3-P4 in the top colour.
    c = Canvas(40, 30)
    p = six_points(1)
    c.polyline(p[0:3], NAVY)
    c.polyline(p[4:6], NAVY)
    c.polyline(p[2:5], YELLOW)
    return c


def group_plain():
    # Without the label layout: a border of 2 in blue; the sunken bevel
    # (Motif: top-left in the bottom colour, navy); a group with showName
    # but neither name nor label: the plain border along its rectangle.
    c = Canvas(40, 30)
    c.ring(2, 2, 16, 12, 2, BLUE)
    c.bevel((20, 2, 16, 12), 2, NAVY, YELLOW)
    c.ring(2, 16, 16, 12, 2, BLUE)
    # An opaque group fills its rectangle with its back before its border.
    c.fill(20, 16, 16, 12, MAGENTA)
    c.ring(20, 16, 16, 12, 2, BLUE)
    return c


def main():
    os.makedirs(os.path.join(HERE, "golden"), exist_ok=True)
    card_border_plain().save("card_border_plain")
    card_border_3d().save("card_border_3d")
    card_border_mac().save("card_border_mac")
    card_border_inside().save("card_border_inside")
    card_back_patterns().save("card_back_patterns")
    group_label(False).save("group_label")
    group_label(True).save("group_label_3d")
    group_label_thin().save("group_label_thin")
    group_plain().save("group_plain")


if __name__ == "__main__":
    main()
