#!/usr/bin/env python3
"""Writes classic card-stack files of our own for the importer's tests, from
the format's description: every block kind, format versions 1 and 2, a few
cards with buttons, fields and pictures, a resource fork with an icon, a
cursor, a sound and a resource that is not converted, in the raw, MacBinary
and BinHex 4.0 containers.

  gen_hc_stacks.py stacks DIR      writes the test stacks into DIR
  gen_hc_stacks.py pictures VERSION prints the sample stack's pictures, one a
                                   line: id width height pixels (B black,
                                   W white, . clear)
  gen_hc_stacks.py bmaps SEED N    prints N picture blocks, one a line:
                                   version block-hex width height pixels
                                   (pixels: B black, W white, . clear)
  gen_hc_stacks.py big PATH CARDS  writes a stack of CARDS cards, each with
                                   a picture of its own
"""

import os
import random
import struct
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import hc_woba  # noqa: E402


def u16(v):
    return struct.pack(">H", v & 0xFFFF)


def u32(v):
    return struct.pack(">I", v & 0xFFFFFFFF)


def block(kind, body_after_header, block_id=0, size=None):
    """A block: size, type, id, then the body from offset 12."""
    data = bytearray(u32(0) + kind + u32(block_id) + body_after_header)
    data[0:4] = u32(len(data) if size is None else size)
    return bytes(data)


def put(buf, offset, data):
    if len(buf) < offset + len(data):
        buf.extend(bytes(offset + len(data) - len(buf)))
    buf[offset:offset + len(data)] = data


# Blocks ------------------------------------------------------------------

def stak_block(version, width, height, script):
    b = bytearray(1536)
    put(b, 4, b"STAK")
    put(b, 108, bytes([version]))
    put(b, 440, u16(height))
    put(b, 442, u16(width))
    put(b, 1536, script + b"\0")
    b.extend(bytes((-len(b)) % 2 + 2))
    b[0:4] = u32(len(b))
    return bytes(b)


def plain_block(kind, length=64, block_id=0):
    b = bytearray(length)
    put(b, 4, kind)
    put(b, 8, u32(block_id))
    b[0:4] = u32(length)
    return bytes(b)


def ftbl_block(fonts):
    b = bytearray(24)
    put(b, 4, b"FTBL")
    put(b, 18, u16(len(fonts)))
    for font_id, name in fonts:
        entry = u16(font_id) + name + b"\0"
        entry += bytes(2 * ((len(name) + 4) // 2) - len(entry))
        b.extend(entry)
    b[0:4] = u32(len(b))
    return bytes(b)


def stbl_block(styles):
    b = bytearray(26)
    put(b, 4, b"STBL")
    put(b, 18, u16(len(styles)))
    for style_id, font_id, text_style, size in styles:
        e = bytearray(24)
        put(e, 0, u16(style_id))
        put(e, 10, u16(font_id))
        put(e, 12, u16(text_style))
        put(e, 14, u16(size))
        b.extend(e)
    b[0:4] = u32(len(b))
    return bytes(b)


def list_block(version, entry_size):
    b = bytearray(48)
    put(b, 4, b"LIST")
    put(b, 24 if version == 1 else 28, u16(entry_size))
    b[0:4] = u32(len(b))
    return bytes(b)


def page_block(entry_size, entries, extra=0):
    """entries: (card id, flags byte); ids at 24 + 4*(e//4)*k, flags at 28 + e*k."""
    n = len(entries)
    length = max(24 + 4 * (entry_size // 4) * (n - 1) + 4, 28 + entry_size * (n - 1) + 1) if n else 24
    b = bytearray(length + extra)
    put(b, 4, b"PAGE")
    for k, (card_id, flags) in enumerate(entries):
        put(b, 24 + 4 * (entry_size // 4) * k, u32(card_id))
        put(b, 28 + entry_size * k, bytes([flags]))
    b[0:4] = u32(len(b))
    return bytes(b)


def part_record(p):
    r = bytearray(30)
    put(r, 2, u16(p["id"]))
    put(r, 4, bytes([p["type"], p.get("flags_a", 0)]))
    top, left, bottom, right = p["rect"]
    put(r, 6, u16(top) + u16(left) + u16(bottom) + u16(right))
    put(r, 14, bytes([p.get("flags_b", 0), p.get("style", 0)]))
    put(r, 16, u16(p.get("title_width", 0)))
    put(r, 18, u16(p.get("icon", 0)))
    put(r, 21, bytes([p.get("align", 0)]))
    put(r, 22, u16(p.get("font", 0)) + u16(p.get("size", 12)) + u16(p.get("text_style", 0xFFFF)) +
        u16(p.get("height", 16)))
    r.extend(p.get("name", b"") + b"\0" + b"\0" + p.get("script", b"") + b"\0")
    if len(r) % 2:
        r.append(0)
    r[0:2] = u16(len(r))
    return bytes(r)


def content_record(version, part_id, text, runs=()):
    if version == 1:
        return u16(part_id) + text + b"\0"
    if runs:
        s = 2 + 4 * len(runs)
        body = u16(0x8000 | s) + b"".join(u16(o) + u16(st) for o, st in runs) + text
    else:
        body = b"\0" + text
    rec = u16(part_id) + u16(len(body)) + body
    if len(body) % 2:
        rec += b"\0"
    return rec


def card_block(version, is_card, c):
    v2 = version == 2
    if is_card:
        offs = dict(bitmap=16 if v2 else 12, flags=20 if v2 else 18, bkgd=36 if v2 else 32,
                    parts=40 if v2 else 36, texts=48 if v2 else 44, first=54 if v2 else 50)
    else:
        offs = dict(bitmap=16 if v2 else 12, flags=20 if v2 else 18, parts=36 if v2 else 32,
                    texts=44 if v2 else 40, first=50 if v2 else 46)
    b = bytearray(offs["first"])
    put(b, 4, b"CARD" if is_card else b"BKGD")
    put(b, 8, u32(c["id"]))
    put(b, offs["bitmap"], u32(c.get("bitmap", 0)))
    put(b, offs["flags"], bytes([c.get("flags", 0)]))
    if is_card:
        put(b, offs["bkgd"], u32(c["bkgd"]))
    parts = c.get("parts", [])
    texts = c.get("texts", [])
    put(b, offs["parts"], u16(len(parts)))
    put(b, offs["texts"], u16(len(texts)))
    for p in parts:
        b.extend(part_record(p))
    for t in texts:
        b.extend(content_record(version, t[0], t[1], t[2] if len(t) > 2 else ()))
    b.extend(c.get("name", b"") + b"\0" + c.get("script", b"") + b"\0")
    if len(b) % 2:
        b.append(0)
    b[0:4] = u32(len(b))
    return bytes(b)


def rows_stream(rows, rb):
    """Compresses whole rows: zero and black rows, repeats of the row above,
    rows as XOR deltas under transform 8A, and raw rows."""
    out = bytearray()
    prev = None
    transform = 0x89
    for row in rows:
        if row == bytes(rb):
            out.append(0x81)
        elif row == b"\xff" * rb:
            out.append(0x82)
        elif prev is not None and row == prev:
            out.append(0x85)
        elif prev is not None and rb % 8 == 0:
            if transform != 0x8A:
                out.append(0x8A)
                transform = 0x8A
            delta = bytes(a ^ b for a, b in zip(row, prev))
            out.append(0xC0 | (rb // 8))
            out.extend(delta)
        else:
            out.append(0x80)
            out.extend(row)
        prev = row
    return bytes(out)


def bmap_block(version, bmap_id, image_rect, image_stream, mask_rect=None, mask_stream=b""):
    shift = 4 if version == 2 else 0
    b = bytearray(60 + shift)
    put(b, 4, b"BMAP")
    put(b, 8, u32(bmap_id))
    mr = mask_rect or (0, 0, 0, 0)
    put(b, 28 + shift, b"".join(u16(v) for v in mr))
    put(b, 36 + shift, b"".join(u16(v) for v in image_rect))
    put(b, 52 + shift, u32(len(mask_stream)))
    b.extend(mask_stream)
    b.extend(image_stream)
    b[0:4] = u32(len(b))
    return bytes(b)


def widen(rect):
    top, left, bottom, right = rect
    wl = (left // 32) * 32
    return wl, top, ((right - wl + 31) // 32) * 32, bottom - top


def picture(rng, width_px, height_px):
    """Random rows of a plane: a mix of blank, black, repeated and noisy rows."""
    rb = hc_woba.row_bytes(width_px)
    rows = []
    for y in range(height_px):
        c = rng.random()
        if c < 0.2:
            rows.append(bytes(rb))
        elif c < 0.3:
            rows.append(b"\xff" * rb)
        elif c < 0.45 and rows:
            rows.append(rows[-1])
        else:
            rows.append(bytes(rng.getrandbits(8) for _ in range(rb)))
    return rows


def expected_pixels(image_rect, image_plane, mask_rect, mask_plane):
    """The pixels a picture becomes: B black, W white (masked in), . clear."""
    il, it, iw, ih = widen(image_rect)
    if mask_plane is not None:
        ml, mt, mw, mh = widen(mask_rect)
        left, top = min(il, ml), min(it, mt)
        right, bottom = max(il + iw, ml + mw), max(it + ih, mt + mh)
    else:
        left, top, right, bottom = il, it, il + iw, it + ih
    out = []

    def bit(plane, width, x, y):
        rb = hc_woba.row_bytes(width)
        return (plane[y * rb + x // 8] >> (7 - x % 8)) & 1

    for y in range(top, bottom):
        for x in range(left, right):
            black = il <= x < il + iw and it <= y < it + ih and bit(image_plane, iw, x - il, y - it)
            opaque = black
            if mask_plane is not None and ml <= x < ml + mw and mt <= y < mt + mh:
                opaque = opaque or bit(mask_plane, mw, x - ml, y - mt)
            out.append("B" if black else "W" if opaque else ".")
    return right - left, bottom - top, "".join(out)


# Resources -----------------------------------------------------------------

def resource_fork(resources):
    """resources: list of (type, id, name or None, data)."""
    data = bytearray()
    refs = {}
    for rtype, rid, name, payload in resources:
        refs.setdefault(rtype, []).append((rid, name, len(data)))
        data.extend(u32(len(payload)) + payload)
    types = list(refs)
    type_list = bytearray(u16(len(types) - 1))
    ref_lists = bytearray()
    names = bytearray()
    ref_offset = 2 + 8 * len(types)
    for t in types:
        type_list.extend(t + u16(len(refs[t]) - 1) + u16(ref_offset + len(ref_lists)))
        for rid, name, offset in refs[t]:
            name_offset = 0xFFFF
            if name is not None:
                name_offset = len(names)
                names.extend(bytes([len(name)]) + name)
            ref_lists.extend(u16(rid) + u16(name_offset) + b"\0" + u32(offset)[1:] + u32(0))
    map_body = bytearray(28)
    put(map_body, 24, u16(28))
    put(map_body, 26, u16(28 + len(type_list) + len(ref_lists)))
    map_body.extend(type_list + ref_lists + names)
    header = u32(256) + u32(256 + len(data)) + u32(len(data)) + u32(len(map_body))
    fork = bytearray(header + bytes(240) + data + map_body)
    return bytes(fork)


def sound_format1(samples, rate, note):
    b = bytearray(42)
    put(b, 0, u16(1))
    put(b, 16, u32(20))
    put(b, 24, u32(len(samples)))
    put(b, 28, u16(rate))
    put(b, 40, bytes([0, note & 0xFF]))
    b.extend(samples)
    return bytes(b)


# Containers ----------------------------------------------------------------

def macbinary(name, data, rsrc):
    h = bytearray(128)
    h[1] = len(name)
    put(h, 2, name)
    put(h, 65, b"STAK" + b"WILD")
    put(h, 83, u32(len(data)) + u32(len(rsrc)))
    out = bytearray(h + data)
    out.extend(bytes((-len(data)) % 128))
    out.extend(rsrc)
    out.extend(bytes((-len(rsrc)) % 128))
    return bytes(out)


ALPHABET = b"!\"#$%&'()*+,-012345689@ABCDEFGHIJKLMNPQRSTUVXYZ[`abcdefhijklmpqr"


def binhex(name, data, rsrc):
    raw = bytearray(bytes([len(name)]) + name + b"\0" + b"STAK" + b"WILD" + u16(0) + u32(len(data)) +
                    u32(len(rsrc)) + u16(0))
    raw.extend(data + u16(0) + rsrc + u16(0))
    # Runs of three or more become byte, 0x90, count; 0x90 itself is 0x90 0.
    rle = bytearray()
    i = 0
    while i < len(raw):
        b = raw[i]
        if b == 0x90:
            rle.extend(b"\x90\x00")
            i += 1
            continue
        n = 1
        while i + n < len(raw) and raw[i + n] == b and n < 255:
            n += 1
        if n >= 3:
            rle.extend(bytes([b, 0x90, n]))
        else:
            rle.extend(bytes([b]) * n)
        i += n
    rle.extend(bytes((-len(rle)) % 3))
    chars = bytearray()
    for k in range(0, len(rle), 3):
        v = (rle[k] << 16) | (rle[k + 1] << 8) | rle[k + 2]
        chars.extend(ALPHABET[(v >> s) & 63] for s in (18, 12, 6, 0))
    # Lines of 63 characters: breaks fall inside groups of four, which must
    # not matter.
    lines = [bytes(chars[k:k + 63]) for k in range(0, len(chars), 63)]
    return b"(This file must be converted with BinHex 4.0)\r\n:" + b"\r\n".join(lines) + b":\r\n"


# The test stacks -------------------------------------------------------------

# The pixels of the sample stack's pictures by version: (id, width, height,
# pixels) as expected_pixels gives them, filled in by sample_stack.
SAMPLE_PICTURES = {}


def sample_stack(version, unknown_block=True):
    """The stack the tests check field by field (see hc_import_test.cpp)."""
    rng = random.Random(45 + version)
    e = 8
    blocks = [stak_block(version, 640, 400, b"on openStack\r  if x \xad y then beep\rend openStack")]
    blocks.append(plain_block(b"MAST", 64))
    blocks.append(list_block(version, e))
    blocks.append(plain_block(b"FREE", 32))
    blocks.append(plain_block(b"PRNT", 40))
    blocks.append(plain_block(b"PRST", 40))
    blocks.append(plain_block(b"PRFT", 40))
    blocks.append(ftbl_block([(3, b"Geneva"), (20, b"Times")]))
    blocks.append(stbl_block([(1, 20, 0x0100, 18)]))
    # Pictures: the background's with a mask, the first card's without.
    img_rect, mask_rect = (0, 0, 20, 64), (2, 8, 12, 40)
    il, it, iw, ih = widen(img_rect)
    ml, mt, mw, mh = widen(mask_rect)
    bg_stream = rows_stream(picture(rng, iw, ih), iw // 8)
    bg_mask_stream = rows_stream(picture(rng, mw, mh), mw // 8)
    blocks.append(bmap_block(version, 3000, img_rect, bg_stream, mask_rect, bg_mask_stream))
    card_rect = (10, 40, 30, 100)
    cl, ct, cw, ch = widen(card_rect)
    card_stream = rows_stream(picture(rng, cw, ch), cw // 8)
    blocks.append(bmap_block(version, 3001, card_rect, card_stream))
    # The pixels each picture must become, from the independent decoder.
    bg_mask_plane, pattern = hc_woba.decode(bg_mask_stream, mw, mh)
    bg_plane, _ = hc_woba.decode(bg_stream, iw, ih, pattern)
    card_plane, _ = hc_woba.decode(card_stream, cw, ch)
    SAMPLE_PICTURES[version] = [(3000,) + expected_pixels(img_rect, bg_plane, mask_rect, bg_mask_plane),
                                (3001,) + expected_pixels(card_rect, card_plane, None, None)]
    runs = [(0, 1)] if version == 2 else []
    blocks.append(card_block(version, False, {
        "id": 2000, "bitmap": 3000, "flags": 0x40, "name": b"Main bg", "script": b"on x\rend x",
        "parts": [
            {"id": 1, "type": 2, "rect": (10, 20, 29, 119), "style": 7, "flags_b": 0x20, "name": b"Title"},
            {"id": 2, "type": 1, "rect": (50, 20, 69, 99), "style": 1, "icon": 1000, "flags_b": 0x10,
             "name": b"Next", "script": b"on mouseUp\r  go next\rend mouseUp"},
        ],
        "texts": [(1, b"shared text")],
    }))
    blocks.append(card_block(version, True, {
        "id": 100, "bkgd": 2000, "bitmap": 3001, "flags": 0x20, "name": b"First", "script": b"on y\rend y",
        "parts": [
            {"id": 3, "type": 2, "rect": (100, 10, 139, 209), "style": 2, "font": 3, "size": 9,
             "text_style": 0x0100, "flags_a": 0x01, "name": b"Notes"},
            {"id": 4, "type": 1, "rect": (150, 10, 169, 109), "style": 5, "align": 1, "icon": 1000,
             "flags_b": 0x10, "name": b"Check"},
        ],
        "texts": [(0x10000 - 3, b"Line one\rLine two", runs), (0x10000 - 4, b"\x01"), (1, b"Card 100 title")],
    }))
    blocks.append(card_block(version, True, {
        "id": 101, "bkgd": 2000, "flags": 0x08, "name": b"Second",
        "parts": [{"id": 5, "type": 3, "rect": (0, 0, 9, 9), "name": b"odd"}],
    }))
    blocks.append(card_block(version, True, {"id": 102, "bkgd": 2000, "name": b"Third"}))
    blocks.append(card_block(version, True, {"id": 103, "bkgd": 2000, "name": b"Fourth"}))
    if unknown_block:
        blocks.append(plain_block(b"XTRA", 16))
    # Two pages: the first full to its end, the second ended by a zero id.
    blocks.append(page_block(e, [(103, 0), (100, 0)]))
    blocks.append(page_block(e, [(101, 0x10), (0, 0), (102, 0)]))
    blocks.append(plain_block(b"TAIL", 16))
    data = b"".join(blocks)
    icon = bytes(rng.getrandbits(8) for _ in range(128))
    cursor = bytes(rng.getrandbits(8) for _ in range(64)) + u16(3) + u16(5)
    rsrc = resource_fork([
        (b"ICON", 1000, b"hand", icon),
        (b"CURS", 200, b"cross", cursor),
        (b"snd ", 5, b"beep", sound_format1(bytes([0x80, 0x00, 0xFF, 0x7F]), 22254, 72)),
        (b"STR ", 7, b"hello", b"\x05hello"),
    ])
    return data, rsrc


def buttons_stack():
    """Buttons of each kind the importer maps (see hc_open_test.cpp): a
    pop-up with its menu lines, a radio button of a family hilited on one
    card, a disabled hidden icon button and a background check box whose
    hilite is shared."""
    e = 8
    blocks = [stak_block(2, 400, 300, b""), list_block(2, e)]
    blocks.append(card_block(2, False, {
        "id": 10, "name": b"bg",
        "parts": [{"id": 1, "type": 1, "rect": (200, 10, 219, 109), "style": 5, "flags_b": 0x40,
                   "name": b"Shared"}],
    }))
    blocks.append(card_block(2, True, {
        "id": 20, "bkgd": 10, "name": b"One",
        "parts": [
            {"id": 2, "type": 1, "rect": (10, 10, 29, 149), "style": 11, "title_width": 40, "icon": 2,
             "align": 1, "name": b"Choice"},
            {"id": 3, "type": 1, "rect": (40, 10, 59, 109), "style": 6, "flags_b": 0x93, "icon": 1000,
             "align": 1, "name": b"Radio", "script": b"on mouseUp\r  set the uHit of me to 7\rend mouseUp"},
            {"id": 4, "type": 1, "rect": (70, 10, 109, 59), "style": 3, "flags_a": 0x81, "flags_b": 0x10,
             "icon": 1000, "name": b"Pict"},
        ],
        "texts": [(0x10000 - 2, b"Red\rGreen\rBlue"), (0x10000 - 3, b"\x01")],
    }))
    blocks.append(card_block(2, True, {"id": 21, "bkgd": 10, "name": b"Two"}))
    blocks.append(page_block(e, [(20, 0), (21, 0)]))
    blocks.append(plain_block(b"TAIL", 16))
    return b"".join(blocks)


def write_stacks(folder):
    os.makedirs(folder, exist_ok=True)
    for version in (1, 2):
        data, rsrc = sample_stack(version)
        with open(os.path.join(folder, "raw%d.stak" % version), "wb") as f:
            f.write(data)
        with open(os.path.join(folder, "macbinary%d.bin" % version), "wb") as f:
            f.write(macbinary(b"Home MB", data, rsrc))
        clean, rsrc = sample_stack(version, unknown_block=False)
        with open(os.path.join(folder, "binhex%d.hqx" % version), "wb") as f:
            f.write(binhex(b"Home BH", clean, rsrc))
    # An unknown block is refused in the BinHex form.
    data, rsrc = sample_stack(2)
    with open(os.path.join(folder, "binhex_unknown.hqx"), "wb") as f:
        f.write(binhex(b"Home BH", data, rsrc))
    with open(os.path.join(folder, "buttons2.stak"), "wb") as f:
        f.write(buttons_stack())


def bmap_cases(seed, count):
    rng = random.Random(seed)
    for _ in range(count):
        version = rng.choice([1, 2])
        top, left = rng.randint(0, 40), rng.randint(0, 100)
        image_rect = (top, left, top + rng.randint(1, 30), left + rng.randint(1, 90))
        il, it, iw, ih = widen(image_rect)
        image = picture(rng, iw, ih)
        use_random = rng.random() < 0.5
        stream = hc_woba.random_stream(rng, iw, ih) if use_random else rows_stream(image, iw // 8)
        mask_rect, mask_stream, mask_plane = None, b"", None
        pattern = None
        if rng.random() < 0.6:
            mtop, mleft = rng.randint(0, 40), rng.randint(0, 100)
            mask_rect = (mtop, mleft, mtop + rng.randint(1, 30), mleft + rng.randint(1, 90))
            ml, mt, mw, mh = widen(mask_rect)
            mask_stream = rows_stream(picture(rng, mw, mh), mw // 8)
            mask_plane, pattern = hc_woba.decode(mask_stream, mw, mh)
        image_plane, _ = hc_woba.decode(stream, iw, ih, pattern)
        block_bytes = bmap_block(version, 7, image_rect, stream, mask_rect, mask_stream)
        w, h, pixels = expected_pixels(image_rect, image_plane, mask_rect, mask_plane)
        print(version, block_bytes.hex(), w, h, pixels or "-")


def big_stack(path, cards):
    rng = random.Random(1000)
    e = 8
    blocks = [stak_block(2, 512, 342, b""), list_block(2, e)]
    blocks.append(card_block(2, False, {"id": 2, "name": b"bg", "parts": [
        {"id": 1, "type": 2, "rect": (10, 10, 29, 200), "name": b"Title"}]}))
    rows = picture(rng, 512, 342)
    for k in range(cards):
        cid = 1000 + k
        rows[k % 342] = bytes(rng.getrandbits(8) for _ in range(64))
        blocks.append(bmap_block(2, 100000 + k, (0, 0, 342, 512), rows_stream(rows, 64)))
        blocks.append(card_block(2, True, {"id": cid, "bkgd": 2, "bitmap": 100000 + k,
                                           "name": b"card %d" % k, "texts": [(1, b"text of card %d" % k)]}))
    for start in range(0, cards, 100):
        blocks.append(page_block(e, [(1000 + k, 0) for k in range(start, min(cards, start + 100))]))
    blocks.append(plain_block(b"TAIL", 16))
    with open(path, "wb") as f:
        f.write(b"".join(blocks))


def main(argv):
    if len(argv) == 3 and argv[1] == "stacks":
        write_stacks(argv[2])
        return 0
    if len(argv) == 4 and argv[1] == "bmaps":
        bmap_cases(int(argv[2]), int(argv[3]))
        return 0
    if len(argv) == 3 and argv[1] == "pictures":
        sample_stack(int(argv[2]))
        for picture_id, w, h, pixels in SAMPLE_PICTURES[int(argv[2])]:
            print(picture_id, w, h, pixels)
        return 0
    if len(argv) == 4 and argv[1] == "big":
        big_stack(argv[2], int(argv[3]))
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
