#!/usr/bin/python3
# Writes the golden images of tests/controls/graphic_draw_test.cpp: graphics
# filled with a gradient of each kind (and with mirror, wrap, repeat and the
# good quality), each pixel worked out here by evaluating the fixed-point
# ramp of the legacy gradient fills directly (the combiner's set-up from the
# gradient's three points, the raw position of each kind, the spread, the
# colour lookup and its rounding), and a table of rectangle styles (fills,
# strokes inside the rectangle, a fill inset by half the stroke, borders),
# independently of the engine.
# Run with Debian's python3 (PIL):
#   /usr/bin/python3 tests/data/rendering/gen_graphic_golden.py
import math
import os
import struct

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))
SIZE = 48

WHITE = (255, 255, 255)
RED, GREEN, BLUE = (200, 0, 0), (0, 160, 0), (0, 0, 200)

# The ramp of every gradient scene: red at 0, green at 0.5, blue at 1,
# as the ramp text "0,255,0,0 / 0.5,0,255,0 / 1,0,0,255" gives them.
RAMP_TEXT = "0,255,0,0\n0.5,0,255,0\n1,0,0,255"
RAMP = [(0, 0xFFFF0000), (32767, 0xFF00FF00), (65535, 0xFF0000FF)]


def f32(x):
    return struct.unpack("f", struct.pack("f", x))[0]


def s32(x):
    x &= 0xFFFFFFFF
    return x - (1 << 32) if x & 0x80000000 else x


def cdiv(n, d):
    """C division: truncating toward zero."""
    q = abs(n) // abs(d)
    return q if (n >= 0) == (d >= 0) else -q


def crem(n, d):
    return n - cdiv(n, d) * d


def round_even_low32(x):
    if x != x or abs(x) >= 9.2e18:
        return 0
    return s32(int(round(x)))  # Python rounds ties to even


def magnitude(x):
    """|x| as an unsigned 32-bit value."""
    return (-x) & 0xFFFFFFFF if x < 0 else x


def d255(v):
    return (v + 128 + ((v + 128) >> 8)) >> 8


class Gradient:
    def __init__(self, kind, origin, primary, secondary, mirror=False, wrap=False, repeat=1, good=False):
        self.kind, self.mirror, self.wrap, self.repeat, self.good = kind, mirror, wrap, repeat, good
        self.origin, self.primary, self.secondary = origin, primary, secondary
        # The ramp as the drawing context hands it on: offset / 65535 in
        # single precision, back to 16 bits by truncation.
        self.ramp = []
        for off, colour in RAMP:
            stop = f32(f32(off) / f32(65535.0))
            self.ramp.append([int(f32(stop * f32(65535.0))), colour, 0])
        for i in range(1, len(self.ramp)):
            gap = self.ramp[i][0] - self.ramp[i - 1][0]
            self.ramp[i - 1][2] = (0xFF000000 // gap) if gap != 0 else 0xFF00
        self.ramp[-1][2] = 0xFF00
        # The combiner's set-up: gradient space in 65535ths of a unit.
        a, b = primary[0] - origin[0], primary[1] - origin[1]
        c, d = secondary[0] - origin[0], secondary[1] - origin[1]
        ox, oy = origin
        y0 = 0
        det = s32(c * b - d * a)
        self.usp = self.usr = self.vsp = self.vsr = self.ru = self.rv = 0
        if det != 0:
            self.usp = cdiv(s32(-65535 * d), det)
            self.usr = cdiv(s32(65535 * c), det)
            self.vsp = cdiv(s32(65535 * b), det)
            self.vsr = cdiv(s32(-65535 * a), det)
            self.ru = s32(cdiv(65535 * (c * (y0 - oy) + d * ox), det))
            self.rv = s32(cdiv(-65535 * (b * ox + a * (y0 - oy)), det))
        shift = 2 if good else 1
        self.ru = s32(self.ru + ((self.usp + self.usr) >> shift))
        self.rv = s32(self.rv + ((self.vsp + self.vsr) >> shift))

    def raw(self, u, v):
        k = self.kind
        if k == "linear":
            return u
        if k == "radial":
            s = float(u) * u + float(v) * v
            if not self.wrap and s > 4294836225.0:
                return 65536
            return round_even_low32(math.sqrt(s))
        if k == "conical":
            t = round_even_low32(math.atan2(v, u) * 256.0)
            if t < 0:
                t += 1608
            return (t * 10433) >> 8
        if k == "diamond":
            return s32(max(magnitude(u), magnitude(v)))
        if k == "spiral":
            t = round_even_low32(math.atan2(v, u) * 256.0)
            if t > 0:
                t -= 1608
            r = round_even_low32(math.sqrt(float(u) * u + float(v) * v))
            return crem(s32(r - ((t * 10433) >> 8)), 65535)
        if k == "xy":
            return s32((abs(u) * abs(v)) // 65535)
        if k == "sqrtxy":
            return round_even_low32(math.sqrt(float(abs(u)) * float(abs(v))))
        raise ValueError(k)

    def spread(self, p):
        n = self.repeat
        if not self.mirror:
            q = p & 0xFFFF if self.wrap else p
            if n >= 2 and 1 <= q <= 65534:
                q = (q * n) & 0xFFFF
            return q

        def mirrored(t):
            t &= 0xFFFFFFFF
            return 65535 - (t & 0xFFFF) if t & 0x10000 else t & 0xFFFF

        if self.wrap:
            return mirrored(p * n if n >= 2 else p)
        if p >= 65535:
            return p if n & 1 else -p
        if n >= 2 and p >= 1:
            return mirrored(p * n)
        return p

    def lookup(self, q):
        r = self.ramp
        if q <= r[0][0]:
            return r[0][1]
        if q >= r[-1][0]:
            return r[-1][1]
        i = 0
        while i + 1 < len(r) - 1 and q > r[i + 1][0]:
            i += 1
        t = (((q - r[i][0]) & 0xFFFFFFFF) * r[i][2] & 0xFFFFFFFF) >> 24
        c0, c1 = r[i][1], r[i + 1][1]
        out = 0
        for shift in (0, 8, 16, 24):
            a, b = (c0 >> shift) & 0xFF, (c1 >> shift) & 0xFF
            out |= d255(a * (255 - t) + b * t) << shift
        return out

    def sample(self, u, v):
        return self.lookup(self.spread(self.raw(s32(u), s32(v))))

    def pixel(self, x, y):
        ru = s32(self.ru + y * self.usr)
        rv = s32(self.rv + y * self.vsr)
        if not self.good:
            k = self.sample(ru + x * self.usp, rv + x * self.vsp)
        else:
            hp, hr = cdiv(self.usp, 2), cdiv(self.usr, 2)
            vp, vr = cdiv(self.vsp, 2), cdiv(self.vsr, 2)
            samples = []
            for row in range(2):
                for at in (2 * x, 2 * x + 1):
                    samples.append(self.sample(ru + row * hr + hp * at, rv + row * vr + vp * at))
            k = 0
            for shift in (0, 8, 16, 24):
                k |= (sum((s >> shift) & 0xFF for s in samples) >> 2) << shift
        return ((k >> 16) & 0xFF, (k >> 8) & 0xFF, k & 0xFF)


# The gradient scenes: (name, gradient). The graphic covers the canvas.
CENTRE = ((24, 24), (44, 24), (24, 44))
GRADIENTS = [
    ("linear", Gradient("linear", (4, 4), (44, 4), (4, 44))),
    ("radial", Gradient("radial", *CENTRE)),
    ("conical", Gradient("conical", *CENTRE)),
    ("diamond", Gradient("diamond", *CENTRE)),
    ("spiral", Gradient("spiral", *CENTRE)),
    ("xy", Gradient("xy", *CENTRE)),
    ("sqrtxy", Gradient("sqrtxy", *CENTRE)),
    ("linear_turned", Gradient("linear", (4, 44), (44, 4), (44, 44))),
    ("linear_mirror_repeat", Gradient("linear", (4, 4), (44, 4), (4, 44), mirror=True, repeat=3)),
    ("linear_wrap", Gradient("linear", (16, 4), (32, 4), (16, 20), wrap=True)),
    ("radial_mirror_wrap", Gradient("radial", (24, 24), (34, 24), (24, 34), mirror=True, wrap=True, repeat=2)),
    ("diamond_good", Gradient("diamond", (24, 24), (38, 20), (20, 38), good=True)),
]


def gradient_image(g):
    img = Image.new("RGBA", (SIZE, SIZE))
    for y in range(SIZE):
        for x in range(SIZE):
            img.putpixel((x, y), g.pixel(x, y) + (255,))
    return img


def fill(img, x, y, w, h, colour):
    for py in range(max(0, y), min(SIZE, y + h)):
        for px in range(max(0, x), min(SIZE, x + w)):
            img.putpixel((px, py), colour + (255,))


def ring(img, x, y, w, h, n, colour):
    fill(img, x, y, w, n, colour)
    fill(img, x, y + h - n, w, n, colour)
    fill(img, x, y, n, h, colour)
    fill(img, x + w - n, y, n, h, colour)


def rectangles():
    """The rectangle styles of GraphicDrawTest.RectangleStyles."""
    img = Image.new("RGBA", (SIZE, SIZE), WHITE + (255,))
    # Filled without a stroke: the rectangle in the back colour.
    fill(img, 2, 2, 20, 12, GREEN)
    # Stroked with 3: a ring of 3 inside the rectangle, in the fore colour.
    ring(img, 26, 2, 20, 12, 3, RED)
    # Filled and stroked with 4: the fill inset by half the stroke, then
    # the stroke over it.
    fill(img, 4, 20, 16, 8, GREEN)
    ring(img, 2, 18, 20, 12, 4, RED)
    # A border of 2: the fill inside it, the border in the border colour.
    fill(img, 28, 20, 16, 8, GREEN)
    ring(img, 26, 18, 20, 12, 2, BLUE)
    # A text-style graphic without a label and an unfilled one without a
    # stroke draw nothing.
    return img


def main():
    out = os.path.join(HERE, "golden")
    for name, g in GRADIENTS:
        gradient_image(g).save(os.path.join(out, "graphic_gradient_%s.png" % name))
    rectangles().save(os.path.join(out, "graphic_rectangles.png"))


if __name__ == "__main__":
    main()
