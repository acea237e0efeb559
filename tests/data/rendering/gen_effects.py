#!/usr/bin/python3
"""Makes the pictures and the expected frames of the visual effects.

    /usr/bin/python3 gen_effects.py [OUTPUT_FOLDER]

Writes effects/pictures/*.png (the old and new pictures the tests start
from) and, for every built-in effect and direction, the frames at t = 0,
d / 2 and d (effects/<effect>_<t>.png), and for the named transitions the
frame at time 1/2 or 3/4 (effects/transition_<case>.png). Each frame is composed
here with PIL from the effects' geometry, independently of the engine: the
surface is 144 x 80, filled with magenta outside the 136 x 72 effect area at
(5, 3), so a frame that draws outside its area shows.
"""
import math
import os
import sys

from PIL import Image

SURFACE_W, SURFACE_H = 144, 80
AX, AY, W, H = 5, 3, 136, 72
MAGENTA = (255, 0, 255)
D = 1000


def picture(kind):
    """The test pictures: blocks (varying both ways), columns (varying only
    across, for effects that squeeze vertically) and solid colours (for
    effects that squeeze both ways)."""
    image = Image.new('RGB', (W, H))
    px = image.load()
    for y in range(H):
        for x in range(W):
            if kind == 'from':
                px[x, y] = (40 * ((x // 8) % 6), 30 * ((y // 6) % 8), 90)
            elif kind == 'to':
                px[x, y] = (200, 36 * ((x // 12) % 7), 50 * ((y // 9) % 5))
            elif kind == 'from_columns':
                px[x, y] = (40 * ((x // 8) % 6), 120, 20)
            elif kind == 'to_columns':
                px[x, y] = (10, 36 * ((x // 12) % 7), 230)
            elif kind == 'from_solid':
                px[x, y] = (30, 60, 90)
            elif kind == 'to_solid':
                px[x, y] = (220, 180, 40)
            elif kind == 'mask':
                # Luminance rises to the right and downwards.
                v = (x * 255 // (W - 1) + y * 255 // (H - 1)) // 2
                px[x, y] = (v, v, v)
    return image


class Frame:
    def __init__(self, pictures):
        self.image = Image.new('RGB', (SURFACE_W, SURFACE_H), MAGENTA)
        self.pictures = pictures

    def composite(self, name, sx, sy, sw, sh, dx, dy, dw=None, dh=None):
        """Lays the source rectangle of a picture at (dx, dy) of the area,
        squeezed to dw x dh when given (nearest pixel), clipped to the area
        and to the picture."""
        dw = sw if dw is None else dw
        dh = sh if dh is None else dh
        if sw <= 0 or sh <= 0 or dw <= 0 or dh <= 0:
            return
        src = self.pictures[name].load()
        out = self.image.load()
        for j in range(dh):
            y = dy + j
            if y < 0 or y >= H:
                continue
            syy = sy + (j * sh) // dh if dh != sh else sy + j
            if syy < 0 or syy >= H:
                continue
            for i in range(dw):
                x = dx + i
                if x < 0 or x >= W:
                    continue
                sxx = sx + (i * sw) // dw if dw != sw else sx + i
                if sxx < 0 or sxx >= W:
                    continue
                out[AX + x, AY + y] = src[sxx, syy]

    def whole(self, name, dx=0, dy=0):
        self.composite(name, 0, 0, W, H, dx, dy)

    def squeezed(self, name, dx, dy, dw, dh):
        self.composite(name, 0, 0, W, H, dx, dy, dw, dh)

    def blend(self, name, alpha):
        """Source-over of an opaque picture at [alpha] over the whole area."""
        src = self.pictures[name].load()
        out = self.image.load()
        for y in range(H):
            for x in range(W):
                a = out[AX + x, AY + y]
                b = src[x, y]
                out[AX + x, AY + y] = tuple(int(round(b[k] * alpha + a[k] * (1 - alpha))) for k in range(3))


def f32(value):
    """A value rounded to single precision, as the effects compute p."""
    import struct
    return struct.unpack('f', struct.pack('f', value))[0]


def u16(value):
    return value & 0xFFFF


def s16(value):
    value &= 0xFFFF
    return value - 0x10000 if value >= 0x8000 else value


def effect_frame(effect, direction, t, pictures):
    f = Frame(pictures)
    w, h, d = W, H, D
    p = f32(t / d)
    src_from, src_to = 'from', 'to'
    if effect in ('shrink', 'stretch'):
        src_from, src_to = 'from_columns', 'to_columns'
    if effect == 'zoom':
        src_from, src_to = 'from_solid', 'to_solid'
    if effect == 'barn':
        if direction == 'close':
            P, Q = (w // 2) * t // d, (d - t) * w // d
            f.whole(src_to)
            f.composite(src_from, P, 0, Q, h, P, 0)
        else:
            P, Q = (w // 2) * (d - t) // d, t * w // d
            f.whole(src_from)
            f.composite(src_to, P, 0, Q, h, P, 0)
    elif effect == 'checkerboard':
        f.whole(src_from)
        S = s16(t * 128 // d)
        for n, c in enumerate(range(0, w, 64)):
            r = 0 if n % 2 == 0 else -64
            while r < h:
                f.composite(src_to, c, r, 64, S, c, r)
                r += 128
    elif effect == 'dissolve':
        f.whole(src_from)
        f.blend(src_to, p)
    elif effect == 'iris':
        if direction == 'close':
            Wd, Hd = int(f32(w * f32(1 - p))), int(f32(h * f32(1 - p)))
            u, v = int(f32((w // 2) * p)), int(f32((h // 2) * p))
            f.whole(src_to)
            f.composite(src_from, u, v, Wd, Hd, u, v)
        else:
            Wd, Hd = int(f32(w * p)), int(f32(h * p))
            u, v = int(f32((w // 2) * f32(1 - p))), int(f32((h // 2) * f32(1 - p)))
            f.whole(src_from)
            f.composite(src_to, u, v, Wd, Hd, u, v)
    elif effect in ('push', 'reveal', 'wipe'):
        size = h if direction in ('down', 'up') else w
        o = u16(size * t // d) if effect != 'wipe' else s16(size * t // d)
        if effect == 'push':
            F = {'down': (0, o), 'left': (-o, 0), 'right': (o, 0), 'up': (0, -o)}[direction]
            T = {'down': (0, o - h), 'left': (-o + w, 0), 'right': (o - w, 0), 'up': (0, -o + h)}[direction]
            f.whole(src_from, *F)
            f.whole(src_to, *T)
        elif effect == 'reveal':
            F = {'down': (0, o), 'left': (-o, 0), 'right': (o, 0), 'up': (0, -o)}[direction]
            f.whole(src_from, *F)
            part = {'down': (0, 0, w, o, 0, 0), 'left': (w - o, 0, o, h, w - o, 0),
                    'right': (0, 0, o, h, 0, 0), 'up': (0, h - o, w, o, 0, h - o)}[direction]
            f.composite(src_to, *part)
        else:
            if direction == 'down':
                f.composite(src_from, 0, o, w, h - o, 0, o)
                f.composite(src_to, 0, 0, w, o, 0, 0)
            elif direction == 'left':
                f.composite(src_from, 0, 0, w - o, h, 0, 0)
                f.composite(src_to, w - o, 0, o, h, w - o, 0)
            elif direction == 'right':
                f.composite(src_from, o, 0, w - o, h, o, 0)
                f.composite(src_to, 0, 0, o, h, 0, 0)
            else:
                f.composite(src_from, 0, 0, w, h - o, 0, 0)
                f.composite(src_to, 0, h - o, w, o, 0, h - o)
    elif effect == 'scroll':
        dx = dy = 0
        if direction == 'down':
            dy = int(f32(p * h)) - h
        elif direction == 'left':
            dx = w - int(f32(p * w))
        elif direction == 'right':
            dx = int(f32(p * w)) - w
        else:
            dy = h - int(f32(p * h))
        f.whole(src_from)
        f.whole(src_to, dx, dy)
    elif effect == 'shrink':
        s = t * h // d
        r = u16(h - s)
        off = {'bottom': h - r, 'center': (h - r) // 2}.get(direction, 0)
        f.squeezed(src_from, 0, off, w, r)
        if off > 0:
            f.composite(src_to, 0, 0, w, off, 0, 0)
        if off + r < h:
            f.composite(src_to, 0, off + r, w, h - off - r, 0, off + r)
    elif effect == 'stretch':
        s = u16(t * h // d)
        off = {'bottom': h - s, 'center': (h - s) // 2}.get(direction, 0)
        f.whole(src_from)
        f.squeezed(src_to, 0, off, w, s)
    elif effect == 'venetian':
        b = t * 64 // d
        f.whole(src_from)
        r = 0
        while r <= h:
            f.composite(src_to, 0, r, w, b, 0, r)
            r += 64
    elif effect == 'zoom':
        if direction in ('open', 'out'):
            Wd, Hd = int(f32(w * p)), int(f32(h * p))
            f.whole(src_from)
            f.squeezed(src_to, (w - Wd) // 2, (h - Hd) // 2, Wd, Hd)
        else:
            Wd, Hd = int(f32(w * f32(1 - p))), int(f32(h * f32(1 - p)))
            f.whole(src_to)
            f.squeezed(src_from, (w - Wd) // 2, (h - Hd) // 2, Wd, Hd)
    return f.image


# (file name, effect, direction)
EFFECTS = [
    ('barn_open', 'barn', 'open'), ('barn_close', 'barn', 'close'),
    ('checkerboard', 'checkerboard', ''), ('dissolve', 'dissolve', ''),
    ('iris_open', 'iris', 'open'), ('iris_close', 'iris', 'close'),
] + [('%s_%s' % (e, d), e, d) for e in ('push', 'reveal', 'scroll', 'wipe') for d in ('down', 'left', 'right', 'up')] + [
    ('shrink_top', 'shrink', 'top'), ('shrink_center', 'shrink', 'center'), ('shrink_bottom', 'shrink', 'bottom'),
    ('stretch_top', 'stretch', 'top'), ('stretch_center', 'stretch', 'center'), ('stretch_bottom', 'stretch', 'bottom'),
    ('venetian', 'venetian', ''), ('zoom_open', 'zoom', 'open'), ('zoom_close', 'zoom', 'close'),
]


def round_half_away(value):
    return int(math.floor(value + 0.5)) if value >= 0 else -int(math.floor(-value + 0.5))


def transition_frame(name, params, p, pictures):
    f = Frame(pictures)
    w, h = W, H
    if name == 'Dissolve':
        f.whole('from')
        f.blend('to', f32(p))
    elif name in ('Push', 'Reveal'):
        angle = params.get('angle', 0.0)
        rad = angle * math.pi / 180.0
        ux, uy = math.cos(rad), -math.sin(rad)
        length = abs(w * ux) + abs(h * uy)
        dx, dy = round_half_away(p * length * ux), round_half_away(p * length * uy)
        ex, ey = round_half_away(length * ux), round_half_away(length * uy)
        f.whole('to')
        f.whole('from', dx, dy)
        if name == 'Push':
            f.whole('to', dx - ex, dy - ey)
    elif name == 'Wipe':
        angle = params.get('angle', 0.0)
        rad = angle * math.pi / 180.0
        ux, uy = math.cos(rad), -math.sin(rad)
        corners = [0, w * ux, h * uy, w * ux + h * uy]
        limit = min(corners) + p * (max(corners) - min(corners))
        f.whole('from')
        for j in range(h):
            for i in range(w):
                if (i + 0.5) * ux + (j + 0.5) * uy <= limit:
                    f.composite('to', i, j, 1, 1, i, j)
    elif name == 'Iris':
        cx, cy = params.get('center', (w / 2.0, h / 2.0))
        reach = max(math.hypot(x - cx, y - cy) for x in (0, w) for y in (0, h))
        radius = p * reach
        f.whole('from')
        for j in range(h):
            for i in range(w):
                dx, dy = i + 0.5 - cx, j + 0.5 - cy
                if dx * dx + dy * dy < radius * radius:
                    f.composite('to', i, j, 1, 1, i, j)
    elif name == 'Zoom':
        cx, cy = params.get('center', (w / 2.0, h / 2.0))
        left, right = round_half_away(cx * (1 - p)), round_half_away(cx + p * (w - cx))
        top, bottom = round_half_away(cy * (1 - p)), round_half_away(cy + p * (h - cy))
        f.whole('from_solid')
        f.squeezed('to_solid', left, top, right - left, bottom - top)
    elif name == 'Blinds':
        band = int(params.get('width', 16))
        rows = int(math.floor(p * band))
        f.whole('from')
        for r in range(0, h, band):
            f.composite('to', 0, r, w, min(rows, h - r), 0, r)
    elif name == 'BarnDoor':
        cx, cy = params.get('center', (w / 2.0, h / 2.0))
        rad = params.get('angle', 0.0) * math.pi / 180.0
        ux, uy = math.cos(rad), -math.sin(rad)
        reach = max(abs((x - cx) * ux + (y - cy) * uy) for x in (0, w) for y in (0, h))
        limit = p * reach
        f.whole('from')
        for j in range(h):
            row = (j + 0.5 - cy) * uy
            for i in range(w):
                if abs((i + 0.5 - cx) * ux + row) < limit:
                    f.composite('to', i, j, 1, 1, i, j)
    elif name == 'Checkerboard':
        cell = int(params.get('width', 32))
        even = int(math.floor(min(p * 2.0, 1.0) * cell))
        odd = int(math.floor(max(p * 2.0 - 1.0, 0.0) * cell))
        f.whole('from')
        for row, r in enumerate(range(0, h, cell)):
            for column, c in enumerate(range(0, w, cell)):
                rows = even if (row + column) % 2 == 0 else odd
                f.composite('to', c, r, min(cell, w - c), min(rows, h - r), c, r)
    elif name == 'Mask':
        mask = pictures['mask'].load()
        f.whole('from')
        for j in range(h):
            for i in range(w):
                r, g, b = mask[i, j]
                if (r * 299 + g * 587 + b * 114) // 1000 < p * 256.0:
                    f.composite('to', i, j, 1, 1, i, j)
    return f.image


# (file name, transition, parameters): every frame at time 1/2.
TRANSITIONS = [
    ('dissolve', 'Dissolve', {}),
    ('push_0', 'Push', {}), ('push_90', 'Push', {'angle': 90.0}), ('push_30', 'Push', {'angle': 30.0}),
    ('reveal_180', 'Reveal', {'angle': 180.0}), ('reveal_270', 'Reveal', {'angle': 270.0}),
    ('wipe_0', 'Wipe', {}), ('wipe_90', 'Wipe', {'angle': 90.0}), ('wipe_30', 'Wipe', {'angle': 30.0}),
    ('wipe_135', 'Wipe', {'angle': 135.0}),
    ('iris', 'Iris', {}), ('iris_corner', 'Iris', {'center': (20.0, 10.0)}),
    ('zoom', 'Zoom', {}), ('zoom_corner', 'Zoom', {'center': (100.0, 60.0)}),
    ('blinds_10', 'Blinds', {'width': 10.0}), ('mask', 'Mask', {}),
    ('barn_door', 'BarnDoor', {}), ('barn_door_60', 'BarnDoor', {'angle': 60.0, 'center': (30.0, 20.0)}),
]
# Frames at time 3/4, where both halves of a checkerboard show.
TRANSITIONS_LATE = [
    ('checkerboard_20', 'Checkerboard', {'width': 20.0}),
]


def main():
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), 'effects')
    os.makedirs(os.path.join(out, 'pictures'), exist_ok=True)
    kinds = ['from', 'to', 'from_columns', 'to_columns', 'from_solid', 'to_solid', 'mask']
    pictures = {kind: picture(kind) for kind in kinds}
    for kind, image in pictures.items():
        image.save(os.path.join(out, 'pictures', kind + '.png'), optimize=True)
    for file_name, effect, direction in EFFECTS:
        for label, t in (('0', 0), ('half', D // 2), ('1', D)):
            effect_frame(effect, direction, t, pictures).save(os.path.join(out, '%s_%s.png' % (file_name, label)), optimize=True)
    for file_name, name, params in TRANSITIONS:
        transition_frame(name, params, 0.5, pictures).save(os.path.join(out, 'transition_%s.png' % file_name), optimize=True)
    for file_name, name, params in TRANSITIONS_LATE:
        transition_frame(name, params, 0.75, pictures).save(os.path.join(out, 'transition_%s.png' % file_name), optimize=True)


if __name__ == '__main__':
    main()
