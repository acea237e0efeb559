#!/usr/bin/python3
# Writes the source and golden images of tests/images/image_draw_test.cpp:
# image controls drawing a 4 x 3 PNG on a white card at its own size, scaled
# by two with normal quality (each pixel repeated), turned by 90 and 180
# degrees, flipped each way, and at blend level 50. The pixels are worked
# out here from the drawing rules: normal quality takes the nearest source
# pixel; a positive angle turns the picture counter-clockwise on the screen
# about its centre, the control taking the turned size; a flip mirrors the
# picture in place; straight colour over white is c * a + 255 * (1 - a);
# blend level 50 draws at opacity 50 * 255 / 100 = 127.
# Run with Debian's python3 (PIL):
#   /usr/bin/python3 tests/data/rendering/gen_image_golden.py
import os
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 40, 20

SOURCE = [(255, 0, 0, 255), (0, 255, 0, 255), (0, 0, 255, 255), (255, 255, 0, 255),
          (10, 20, 30, 255), (0, 0, 0, 0), (200, 100, 50, 128), (255, 255, 255, 255),
          (1, 2, 3, 255), (4, 5, 6, 255), (7, 8, 9, 255), (90, 80, 70, 255)]


def source_png():
    im = Image.new("RGBA", (4, 3))
    im.putdata(SOURCE)
    return im


def over_white(pixel, opacity=255):
    r, g, b, a = pixel
    a = a * opacity / 255.0
    return tuple(int(round(c * a / 255.0 + 255 * (1 - a / 255.0))) for c in (r, g, b)) + (255,)


def place(canvas, x0, y0, w, h, sample, opacity=255):
    """Pixel (x, y) of a w x h control at (x0, y0) shows sample(x, y)."""
    for y in range(h):
        for x in range(w):
            canvas.putpixel((x0 + x, y0 + y), over_white(sample(x, y), opacity))


def main():
    src = source_png()
    src.save(os.path.join(HERE, "image_source.png"))
    decoded = Image.open(os.path.join(HERE, "image_source.png")).convert("RGBA")
    px = lambda x, y: decoded.getpixel((x, y))
    canvas = Image.new("RGBA", (W, H), (255, 255, 255, 255))
    place(canvas, 1, 1, 4, 3, px)                                   # own size
    place(canvas, 7, 1, 8, 6, lambda x, y: px(x // 2, y // 2))      # twice the size, nearest
    place(canvas, 17, 1, 3, 4, lambda x, y: px(3 - y, x))           # 90 degrees counter-clockwise
    place(canvas, 22, 1, 4, 3, lambda x, y: px(3 - x, 2 - y))       # 180 degrees
    place(canvas, 28, 1, 4, 3, lambda x, y: px(3 - x, y))           # flipped horizontally
    place(canvas, 34, 1, 4, 3, lambda x, y: px(x, 2 - y))           # flipped vertically
    place(canvas, 1, 10, 4, 3, px, opacity=127)                     # blend level 50
    canvas.save(os.path.join(HERE, "golden", "image_draw.png"))


if __name__ == "__main__":
    main()
