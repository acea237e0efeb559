#!/usr/bin/python3
# Writes the golden images of tests/controls/scrollbar_draw_test.cpp:
# scrollbars drawn in the engine's looks, each scene's pixels worked out
# here from the scrollbar's drawing rules (the bar and its inner
# rectangle, the track in the shadow colour, the Windows 95 progress
# blocks of two thirds of the bar's height two pixels apart, the scale
# thumb of 30 pixels with its border ring and centre notch) and the
# geometry of its thumb, independently of the engine. A border of width w
# is the ring of w pixels inside its rectangle; a horizontal or vertical
# line of width 1 with square caps covers both its end pixels.
# Run with Debian's python3 (PIL):
#   /usr/bin/python3 tests/data/rendering/gen_scrollbar_golden.py
import os
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 40
WHITE = (255, 255, 255)

# The colours the scenes give the slots: back, hilite, border, top,
# bottom, shadow.
BACK, HILITE, BORDER = (0, 160, 0), (0, 0, 200), (230, 200, 0)
TOP, BOTTOM, SHADOW = (0, 180, 180), (120, 60, 0), (100, 100, 100)


def canvas():
    return Image.new("RGBA", (SIZE, SIZE), WHITE + (255,))


def fill(img, x, y, w, h, colour):
    for py in range(max(0, y), min(SIZE, y + h)):
        for px in range(max(0, x), min(SIZE, x + w)):
            img.putpixel((px, py), colour + (255,))


def ring(img, x, y, w, h, n, colour):
    fill(img, x, y, w, n, colour)
    fill(img, x, y + h - n, w, n, colour)
    fill(img, x, y, n, h, colour)
    fill(img, x + w - n, y, n, h, colour)


def inset(rect, n):
    x, y, w, h = rect
    return (x + n, y + n, w - 2 * n, h - 2 * n)


def progress_windows(img, rect, border, fraction):
    """A Windows 95 progress bar over 0..100: the inner rectangle in the
    shadow colour, blocks from one pixel inside it while a block starts
    before the fill's end, then the border ring."""
    inner = inset(rect, border)
    fill(img, *inner, SHADOW)
    bx, by, bw, bh = inset(inner, 1)
    end = bx + int(bw * fraction)
    block = 2 * bh // 3
    x = bx
    while x < end:
        fill(img, x, by, block, bh, HILITE)
        x += block + 2
    ring(img, *rect, border, BORDER)


def scale_thumb(img, thumb, horizontal):
    """The Motif scale thumb: back colour, a border ring of 2, and the
    notch across the thumb inset by 2 at its centre: a top-colour line
    from one pixel before it to its far edge, the bottom colour one pixel
    before that."""
    fill(img, *thumb, BACK)
    ring(img, *thumb, 2, BORDER)
    nx, ny, nw, nh = inset(thumb, 2)
    if horizontal:
        cx = nx + nw // 2
        fill(img, cx, ny - 1, 1, nh + 1, TOP)
        fill(img, cx - 1, ny - 1, 1, nh + 1, BOTTOM)
    else:
        cy = ny + nh // 2
        fill(img, nx - 1, cy, nw + 1, 1, TOP)
        fill(img, nx - 1, cy - 1, nw + 1, 1, BOTTOM)


def progress():
    img = canvas()
    # Half full and full, each 36 x 12 with a border of 2.
    progress_windows(img, (2, 2, 36, 12), 2, 0.5)
    progress_windows(img, (2, 20, 36, 12), 2, 1.0)
    return img


def scales():
    img = canvas()
    # A vertical scale (4, 2, 16, 36) at the middle of 0..100 with a
    # border of 2: the thumb lies in the bar inset by the border, 30 high,
    # its top 2 + 2 + (int)((32 - 30) x 0.5).
    bar = (4, 2, 16, 36)
    fill(img, *inset(bar, 2), SHADOW)
    scale_thumb(img, (6, 5, 12, 30), False)
    ring(img, *bar, 2, BORDER)
    return img


def horizontal_scale():
    # A horizontal scale (2, 12, 36, 16) at the end of 0..100 without a
    # border: its inner rectangle inset by the border width 2 in the
    # shadow colour, the thumb 30 wide at 2 + (int)((36 - 30) x 1).
    img = canvas()
    bar = (2, 12, 36, 16)
    fill(img, *inset(bar, 2), SHADOW)
    scale_thumb(img, (8, 12, 30, 16), True)
    return img


def scrollbar_track():
    # A Motif scroll bar (-20, 10, 80, 20) with a border of 2 over 0..100,
    # its thumb of 10 at 50: the arrows, squares of 16 at both ends of the
    # inner bar, lie outside the picture. Inside the border the bar is
    # (-18, 12, 76, 16): the track 76 + 1 - 32 = 45 long from -2; the
    # thumb (int)(45 x 10 / 100) = 4 long, less than 8, so 8 long and its
    # start -2 + (int)(50 x 45 / 100) moved back by (int)((10 + 50) x (8 -
    # 4) / 100): 18.
    img = canvas()
    bar = (-20, 10, 80, 20)
    fill(img, *inset(bar, 2), SHADOW)
    thumb = (18, 12, 8, 16)
    fill(img, *thumb, BACK)
    ring(img, *thumb, 2, BORDER)
    ring(img, *bar, 2, BORDER)
    return img


def main():
    out = os.path.join(HERE, "golden")
    os.makedirs(out, exist_ok=True)
    for name, scene in [("scrollbar_progress_windows", progress), ("scrollbar_scale_vertical", scales),
                        ("scrollbar_scale_horizontal", horizontal_scale), ("scrollbar_track_motif", scrollbar_track)]:
        scene().save(os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
