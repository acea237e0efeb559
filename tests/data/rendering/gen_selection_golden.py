#!/usr/bin/python3
# Writes the golden image of tests/objects/control_selection_draw_test.cpp:
# the selection handles of three controls, worked out here from the
# handle rules: eight squares of side 8, or of a third of the smaller side
# (rounded down) when that is below 8 and the smaller side exceeds 11, else
# of 3; at the corners, the middles of the edges and the middles of the
# sides, (w - c) / 2 and (h - c) / 2 rounded down. A control whose location
# is locked has its handles stippled: in each square only the pixels whose
# column and row within the square differ in parity are filled.
# Run with Debian's python3 (PIL):
#   /usr/bin/python3 tests/data/rendering/gen_selection_golden.py
import os
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 40
WHITE = (255, 255, 255)
SELECTION = (200, 0, 0)

# The controls: rectangle and whether the location is locked.
CONTROLS = [((2, 2, 30, 12), False), ((4, 18, 20, 20), True), ((30, 20, 8, 10), False)]


def side(w, h):
    smaller = min(w, h)
    c = 8
    if smaller // 3 < c:
        c = smaller // 3 if smaller > 11 else 3
    return c


def handles(x, y, w, h):
    c = side(w, h)
    lefts = [x, x + (w - c) // 2, x + w - c, x, x + w - c, x, x + (w - c) // 2, x + w - c]
    tops = [y, y, y, y + (h - c) // 2, y + (h - c) // 2, y + h - c, y + h - c, y + h - c]
    return [(lefts[i], tops[i], c) for i in range(8)]


def scene():
    img = Image.new("RGBA", (SIZE, SIZE), WHITE + (255,))
    for (x, y, w, h), locked in CONTROLS:
        for hx, hy, c in handles(x, y, w, h):
            for py in range(c):
                for px in range(c):
                    if locked and ((px ^ py) & 1) == 0:
                        continue
                    if 0 <= hx + px < SIZE and 0 <= hy + py < SIZE:
                        img.putpixel((hx + px, hy + py), SELECTION + (255,))
    return img


if __name__ == "__main__":
    out = os.path.join(HERE, "golden")
    os.makedirs(out, exist_ok=True)
    scene().save(os.path.join(out, "control_selection_handles.png"))
