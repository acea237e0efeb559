#!/usr/bin/python3
# Writes the golden images of tests/text/field_draw_golden_test.cpp: fields
# without text drawn in the Motif look, each scene's pixels worked out here
# from the field drawing rules, independently of the engine. The border
# goes round the text frame grown by the border width (the frame is the
# rectangle inside the border width, less the shadow offset on both
# sides): a plain border in the border colour, or with the 3-D flag a
# sunken bevel (top and bottom colours exchanged) of the border width;
# then an opaque field fills its frame (inside a shown border) with its
# back colour; then the shadow strips below and right of the rectangle.
# A field without a shown border fills its frame grown by 2. The bevels,
# rings and fills are those of gen_object_golden.py.
# Run with Debian's python3 (PIL):
#   /usr/bin/python3 tests/data/rendering/gen_field_golden.py
import os

from gen_object_golden import canvas, fill, ring, simple_bevel

HERE = os.path.dirname(os.path.abspath(__file__))

# The colours the scenes give the field's slots: back, border, top,
# bottom, shadow.
BACK, BORDER = (0, 160, 0), (230, 200, 0)
TOP, BOTTOM, SHADOW = (0, 180, 180), (120, 60, 0), (100, 100, 100)


def grow(rect, n):
    x, y, w, h = rect
    return (x - n, y - n, w + 2 * n, h + 2 * n)


def field(img, rect, bw, three_d=False, shadow=0, show_border=True, opaque=True):
    x, y, w, h = rect
    frame = (x + bw, y + bw, w - 2 * bw, h - 2 * bw)
    if shadow > 0:
        frame = (frame[0], frame[1], frame[2] - shadow, frame[3] - shadow)
    if show_border and bw != 0:
        border = grow(frame, bw)
        if three_d:
            simple_bevel(img, border, bw, BOTTOM, TOP)
        else:
            ring(img, *border, bw, BORDER)
    if opaque:
        fill(img, *(frame if show_border else grow(frame, 2)), BACK)
    if shadow > 0:
        fill(img, x + shadow, y + h - shadow, w - shadow, shadow, SHADOW)
        fill(img, x + w - shadow, y + shadow, shadow, h - shadow, SHADOW)


def frames():
    img = canvas()
    field(img, (2, 2, 16, 10), 1)                # plain border of 1
    field(img, (20, 2, 18, 12), 3)               # plain border of 3
    field(img, (2, 16, 16, 10), 2, three_d=True) # sunken bevel of 2
    field(img, (20, 16, 16, 14), 1, shadow=4)    # shadow of 4
    field(img, (2, 30, 14, 8), 2, show_border=False)  # no border shown
    field(img, (24, 32, 12, 6), 1, opaque=False)      # transparent
    return img


def main():
    out = os.path.join(HERE, "golden")
    frames().save(os.path.join(out, "field_frames.png"))


if __name__ == "__main__":
    main()
