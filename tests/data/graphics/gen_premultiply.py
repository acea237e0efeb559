#!/usr/bin/env python3
# Writes premultiply.png, an 8-bit RGBA PNG of unpremultiplied pixels (every
# alpha value against a set of channel values), and premultiply.tsv, each
# pixel's unpremultiplied ARGB word beside its premultiplied word, computed
# here as round(c * a / 255) with exact integers. Only the standard library
# is used (zlib and struct).
import struct
import zlib

CHANNELS = [0, 1, 2, 64, 127, 128, 129, 200, 254, 255]
WIDTH = 16
pixels = []
for a in range(256):
    for i, c in enumerate(CHANNELS):
        pixels.append((c, CHANNELS[(i + 3) % len(CHANNELS)], CHANNELS[(i + 7) % len(CHANNELS)], a))
while len(pixels) % WIDTH:
    pixels.append((0, 0, 0, 0))
height = len(pixels) // WIDTH


def premultiply(c, a):
    return (c * a * 2 + 255) // 510  # round half up of c * a / 255


raw = b""
for y in range(height):
    raw += b"\x00" + b"".join(bytes(p) for p in pixels[y * WIDTH:(y + 1) * WIDTH])


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


png = b"\x89PNG\r\n\x1a\n"
png += chunk(b"IHDR", struct.pack(">IIBBBBB", WIDTH, height, 8, 6, 0, 0, 0))
png += chunk(b"IDAT", zlib.compress(raw, 9))
png += chunk(b"IEND", b"")
with open("premultiply.png", "wb") as f:
    f.write(png)

with open("premultiply.tsv", "w") as f:
    for r, g, b, a in pixels:
        word = (a << 24) | (r << 16) | (g << 8) | b
        pre = (a << 24) | (premultiply(r, a) << 16) | (premultiply(g, a) << 8) | premultiply(b, a)
        f.write("%08X\t%08X\n" % (word, pre))
