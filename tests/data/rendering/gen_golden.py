#!/usr/bin/python3
# Writes the golden images of tests/rendering/graphics_context_golden_test.cpp:
# each scene's expected pixels worked out here from the drawing rules (pixel
# centres, insets by half the line width, pattern origins, nine-part
# placement), independently of the engine. Run with Debian's python3 (PIL):
#   /usr/bin/python3 tests/data/rendering/gen_golden.py
import os
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 32
WHITE = (255, 255, 255, 255)


def canvas():
    return Image.new("RGBA", (SIZE, SIZE), WHITE)


def fill(img, x0, y0, x1, y1, colour):
    """Pixels x0 <= x < x1, y0 <= y < y1."""
    for y in range(max(0, y0), min(SIZE, y1)):
        for x in range(max(0, x0), min(SIZE, x1)):
            img.putpixel((x, y), colour + (255,))


def shapes():
    img = canvas()
    # fillrect (2, 2, 12, 8): exactly its pixels.
    fill(img, 2, 2, 14, 10, (255, 0, 0))
    # drawrect (16, 2, 12, 8) with width 0: the one-pixel outline through
    # the centres of the outermost pixels.
    for x in range(16, 28):
        fill(img, x, 2, x + 1, 3, (0, 0, 0))
        fill(img, x, 9, x + 1, 10, (0, 0, 0))
    for y in range(2, 10):
        fill(img, 16, y, 17, y + 1, (0, 0, 0))
        fill(img, 27, y, 28, y + 1, (0, 0, 0))
    # drawrect (2, 14, 12, 12) inside, width 4, mitred: the stroke of
    # (4, 16, 8, 8) covers 2..14 by 14..26 less 6..10 by 18..22.
    fill(img, 2, 14, 14, 26, (0, 128, 0))
    fill(img, 6, 18, 10, 22, (255, 255, 255))
    # fillrect (16, 14, 12, 12) inside with width 4: (18, 16, 8, 8).
    fill(img, 18, 16, 26, 24, (0, 0, 255))
    # drawline (2, 29) to (29, 29), width 1, square caps: 2..30 by 29..30.
    fill(img, 2, 29, 30, 30, (128, 0, 128))
    # fillrects (29, 2, 2, 2) and (29, 6, 2, 2).
    fill(img, 29, 2, 31, 4, (255, 128, 0))
    fill(img, 29, 6, 31, 8, (255, 128, 0))
    # fillpolygon (20, 27) (28, 27) (28, 31) (20, 31), moved by a quarter
    # pixel: the centres 20.5 .. 27.5 by 27.5 .. 30.5.
    fill(img, 20, 27, 28, 31, (0, 128, 128))
    return img


def tile(i, j):
    """The 4 by 4 pattern tile's pixel at column i, row j."""
    return (60 * i + 10, 60 * j + 10, 200)


def patterns():
    img = canvas()
    # Three fills of the same tile with origins (0, 0), (1, 2) and (-3, 5):
    # user point p shows the tile pixel at p minus the origin, modulo 4.
    for (x0, y0, x1, y1, ox, oy) in ((0, 0, 16, 16, 0, 0), (16, 0, 32, 16, 1, 2), (0, 16, 32, 32, -3, 5)):
        for y in range(y0, y1):
            for x in range(x0, x1):
                img.putpixel((x, y), tile((x - ox) % 4, (y - oy) % 4) + (255,))
    return img


def scaled():
    img = canvas()
    # At device scale 2, fillrect (1, 1, 6, 3) covers device 2..14 by 2..8.
    fill(img, 2, 2, 14, 8, (255, 0, 0))
    # A 2 by 2 tile at scale 1 fills (0, 8, 16, 8): each tile pixel is one
    # user unit, two device pixels.
    colours = {(0, 0): (0, 0, 0), (1, 0): (255, 255, 0), (0, 1): (0, 255, 255), (1, 1): (255, 0, 255)}
    for y in range(16, 32):
        for x in range(0, 32):
            img.putpixel((x, y), colours[((x // 2) % 2, (y // 2) % 2)] + (255,))
    return img


def nine_part_source(i, j):
    """The 6 by 6 source image: corners, edges and middle told apart."""
    def band(v):
        return 0 if v < 2 else (1 if v < 4 else 2)
    return (40 + 100 * band(i), 40 + 100 * band(j), 30 * ((i + j) % 2))


def images():
    img = canvas()
    # The 6 by 6 image drawn whole with its corner at (2, 2).
    for j in range(6):
        for i in range(6):
            img.putpixel((2 + i, 2 + j), nine_part_source(i, j) + (255,))
    # Source point (1, 1) placed at (10, 2), limited to 3 by 2: the image's
    # corner lands at (9, 1) and only 10..13 by 2..4 shows.
    for y in range(2, 4):
        for x in range(10, 13):
            img.putpixel((x, y), nine_part_source(x - 9, y - 1) + (255,))
    # The nine-part image with centre (2, 2, 2, 2) at scale 2 about (16, 8):
    # 12 by 12, corners 2 by 2 as they are, the middle stretched to 8 by 8.
    def source_coordinate(d):
        if d < 2:
            return d
        if d < 10:
            return 2 + (d - 2) // 4
        return d - 6
    for y in range(12):
        for x in range(12):
            img.putpixel((16 + x, 8 + y), nine_part_source(source_coordinate(x), source_coordinate(y)) + (255,))
    return img


def main():
    out = os.path.join(HERE, "golden")
    os.makedirs(out, exist_ok=True)
    for name, scene in (("shapes", shapes), ("patterns", patterns), ("scaled", scaled), ("images", images)):
        scene().save(os.path.join(out, name + ".png"))


if __name__ == "__main__":
    main()
