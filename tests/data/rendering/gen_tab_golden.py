#!/usr/bin/python3
# Writes the golden images of tests/controls/button_tabs_test.cpp: tabbed
# buttons in the Motif and Windows 95 looks, worked out here from the tab
# drawing rules, independently of the engine. The button (border width 2,
# every colour slot set) first fills the area below its row of tabs, inside
# its border, in the back colour; then each tab: the chosen one a face in
# the back colour with a top-colour edge up its left and along its top and
# a bottom-colour and black edge down its right; the others lower and
# narrower, filled in the shadow colour when the button has one (else the
# back colour), their left edge left out right of the chosen tab and their
# right edge left out left of it; then the pane below the row with a gap
# under the chosen tab. Texts are the test font's (every character 5 wide,
# ascent 8), each drawn by the test as one dot one pixel above its
# baseline start: the tab's text at its left plus 8; a disabled tab (its
# line beginning with "(", which is not shown or measured) engraved in the
# Windows 95 look, once in the top colour one pixel lower, then in the
# bottom colour. Lines are the graphics library's unantialiased hairlines,
# which run through the pixels' corners: a segment lights the pixels after
# its lower end up to its higher end, and a polyline's mitred joins light
# their corner pixel; which pixels a 45-degree corner step lights is that
# raster's own business, so the box each such step spans is left
# unchecked (magenta in the images).
# Run with Debian's python3 (PIL):
#   /usr/bin/python3 tests/data/rendering/gen_tab_golden.py
import os
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))

WHITE = (255, 255, 255)
BLACK = (0, 0, 0)
FORE, BACK, HILITE = (200, 0, 0), (0, 160, 0), (0, 0, 200)
BORDER, TOP, BOTTOM, SHADOW = (230, 200, 0), (0, 180, 180), (120, 60, 0), (100, 100, 100)
UNCHECKED = (255, 0, 255)
BW = 2
ASCENT = 8
CHAR_WIDTH = 5


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w, h), WHITE + (255,))
        self.unchecked = set()

    def put(self, x, y, colour):
        if 0 <= x < self.w and 0 <= y < self.h:
            self.img.putpixel((x, y), colour + (255,))

    def fill(self, x, y, w, h, colour):
        for py in range(y, y + h):
            for px in range(x, x + w):
                self.put(px, py, colour)

    def line(self, a, b, colour):
        (xa, ya), (xb, yb) = a, b
        dx, dy = xb - xa, yb - ya
        assert dx == 0 or dy == 0 or abs(dx) == abs(dy)
        n = max(abs(dx), abs(dy))
        sx = (dx > 0) - (dx < 0)
        sy = (dy > 0) - (dy < 0)
        if dx != 0 and dy != 0:
            for px in range(min(xa, xb), max(xa, xb) + 1):
                for py in range(min(ya, yb), max(ya, yb) + 1):
                    self.unchecked.add((px, py))
        if dx == 0 or dy == 0:
            for px in range(min(xa, xb) + (dx != 0), max(xa, xb) + 1):
                for py in range(min(ya, yb) + (dy != 0), max(ya, yb) + 1):
                    self.put(px, py, colour)
            return
        for i in range(n + 1):
            self.put(xa + i * sx, ya + i * sy, colour)

    def finish(self):
        for (px, py) in self.unchecked:
            self.put(px, py, UNCHECKED)
        return self

    def polyline(self, points, colour):
        for i in range(len(points) - 1):
            self.line(points[i], points[i + 1], colour)
        for p in points[1:-1]:
            self.put(p[0], p[1], colour)


def tabbed(c, t, tabs, chosen, own_shadow, windows):
    """chosen: 0-based index of the chosen tab."""
    tx, ty, tw, th = t
    # The fill below the row, inside the border.
    strip = ASCENT + 7
    c.fill(tx + BW, ty + BW + strip, tw - 2 * BW, th - 2 * BW - strip, BACK)
    H = ASCENT + 10
    y0 = ty + ASCENT + 4
    x = tx + 2
    gx, gw = tx + 2, -1  # no tab chosen: the pane's top runs whole
    for i, line in enumerate(tabs):
        disabled = line.startswith("(")
        shown = line[1:] if disabled else line
        w = CHAR_WIDTH * len(shown)
        if i == chosen:
            c.fill(x + 1, ty + 1, w + 16, H + 2, BACK)
            offset = 0
            c.polyline([(x, ty + H), (x, ty + 2), (x + 2, ty), (x + w + 12, ty)], TOP)
            c.line((x + w + 13, ty + 2), (x + w + 13, ty + H), BOTTOM)
            c.polyline([(x + w + 13, ty + 1), (x + w + 14, ty + 2), (x + w + 14, ty + H)], BLACK)
            gx, gw = x, w + 14
        else:
            c.fill(x + 3, ty + 2, w + 7, H - 3, SHADOW if own_shadow else BACK)
            offset = 2
            if i - 1 == chosen:
                c.polyline([(x + 3, ty + 3), (x + 4, ty + 2), (x + w + 11, ty + 2)], TOP)
            else:
                c.polyline([(x + 2, ty + H - 1), (x + 2, ty + 4), (x + 4, ty + 2), (x + w + 11, ty + 2)], TOP)
            if i + 1 != chosen:
                c.line((x + w + 12, ty + 4), (x + w + 12, ty + H - 1), BOTTOM)
                c.polyline([(x + w + 12, ty + 3), (x + w + 13, ty + 4), (x + w + 13, ty + H - 1)], BLACK)
        text_x, text_y = x + 8, y0 + offset
        if disabled:
            assert windows
            c.put(text_x, text_y + 1 - 1, TOP)
            c.put(text_x, text_y - 1, BOTTOM)
        else:
            c.put(text_x, text_y - 1, FORE)
        x += w + 12
    # The pane: the rest of the button below the row.
    py, ph = ty + H, th - H
    right, bottom = tx + tw, py + ph
    c.polyline([(tx + 2, bottom - 2), (tx + 2, py), (gx, py)], TOP)
    c.line((gx + gw + 1, py), (right - 2, py), TOP)
    c.polyline([(tx + 2, bottom - 2), (right - 2, bottom - 2), (right - 2, py + 1)], BOTTOM)
    c.polyline([(tx + 1, bottom - 1), (right - 1, bottom - 1), (right - 1, py + 1)], BLACK)


def motif():
    c = Canvas(100, 40)
    tabbed(c, (2, 2, 96, 36), ["Ab", "Cde", "Fg"], 2, True, False)
    return c


def windows95():
    c = Canvas(100, 40)
    tabbed(c, (2, 2, 96, 36), ["Ab", "(Cde", "Fg"], 0, False, True)
    return c


def main():
    out = os.path.join(HERE, "golden")
    os.makedirs(out, exist_ok=True)
    for name, scene in [("button_tabs_motif", motif), ("button_tabs_win95", windows95)]:
        scene().finish().img.save(os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
