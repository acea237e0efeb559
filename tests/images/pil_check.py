#!/usr/bin/python3
# Reads an image the engine wrote with PIL (Debian's /usr/bin/python3 has
# python3-pil) and compares its pixels with the R, G, B, A bytes the engine
# wrote beside it:
#     pil_check.py IMAGE EXPECTED.rgba
# Prints one line: format, mode, size, dpi, frame count, the largest channel
# difference and the number of differing pixels (alpha 0 pixels compare by
# alpha alone).

import sys

from PIL import Image

image = Image.open(sys.argv[1])
image.load()
expected = open(sys.argv[2], "rb").read()
got = image.convert("RGBA").tobytes()
largest, differing = 0, 0
if len(got) != len(expected):
    largest, differing = 999, -1
else:
    for i in range(0, len(got), 4):
        a, b = got[i:i + 4], expected[i:i + 4]
        if a[3] == 0 and b[3] == 0:
            continue
        d = max(abs(x - y) for x, y in zip(a, b))
        if d:
            differing += 1
            largest = max(largest, d)
dpi = image.info.get("dpi")
dpi_text = "%d,%d" % (round(dpi[0]), round(dpi[1])) if dpi else "none"
print("format=%s mode=%s size=%dx%d dpi=%s frames=%d largest=%d differing=%d" % (
    image.format, image.mode, image.size[0], image.size[1], dpi_text, getattr(image, "n_frames", 1), largest, differing))
