#!/usr/bin/python3
# Writes the golden image of tests/rendering/tile_cache_golden_test.cpp: a
# window of 64 x 48 pixels cached in tiles of 16, worked out here from the
# layers alone: opaque rectangles laid back to front, and a blue sprite
# blended source-over at opacity 128 of 255 (each channel
# src * a + dst * (1 - a), rounded). Run with Debian's python3 (PIL):
#   /usr/bin/python3 tests/data/rendering/gen_tiles.py
import os
from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
W, H = 64, 48


def rect(img, x0, y0, w, h, colour, opacity=255):
    for y in range(max(0, y0), min(H, y0 + h)):
        for x in range(max(0, x0), min(W, x0 + w)):
            under = img.getpixel((x, y))
            a = opacity / 255.0
            img.putpixel((x, y), tuple(int(round(c * a + u * (1 - a))) for c, u in zip(colour, under[:3])) + (255,))


def scene():
    img = Image.new("RGBA", (W, H), (255, 255, 255, 255))  # the opaque background
    rect(img, 4, 4, 30, 20, (255, 0, 0))                   # scenery behind the sprite
    rect(img, 20, 10, 30, 30, (0, 0, 255), 128)            # the sprite
    rect(img, 40, 30, 20, 14, (0, 128, 0))                 # scenery in front of it
    return img


if __name__ == "__main__":
    out = os.path.join(HERE, "golden")
    os.makedirs(out, exist_ok=True)
    scene().save(os.path.join(out, "tile_cache_scene.png"))
