#!/usr/bin/python3
# Makes the image fixtures of tests/images and, beside each, the pixels
# PIL decodes from it: NAME.rgba holds width × height pixels as R, G, B, A
# bytes. Run with Debian's /usr/bin/python3 (python3-pil):
#     /usr/bin/python3 tests/data/images/gen_images.py tests/data/images
# PNG files are written by the encoder below, so that every colour type, bit
# depth, interlace and ancillary chunk can be had; JPEG and GIF files by PIL.
# index.tsv lists each file: name, kind, expected outcome and what to check.
# The files a reader must refuse lie in malformed/, each named after its
# fault.

import io
import os
import struct
import sys
import zlib

from PIL import Image, ImageOps

OUT = sys.argv[1]
INDEX = []


def chunk(kind, data, bad_crc=False):
    crc = zlib.crc32(kind + data) & 0xFFFFFFFF
    if bad_crc:
        crc ^= 0x1
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", crc)


def pack_row(samples, depth):
    if depth == 8:
        return bytes(samples)
    if depth == 16:
        return b"".join(struct.pack(">H", s) for s in samples)
    out, acc, bits = bytearray(), 0, 0
    for s in samples:
        acc = (acc << depth) | s
        bits += depth
        if bits == 8:
            out.append(acc)
            acc, bits = 0, 0
    if bits:
        out.append(acc << (8 - bits))
    return bytes(out)


ADAM7 = [(0, 0, 8, 8), (4, 0, 8, 8), (0, 4, 4, 8), (2, 0, 4, 4), (0, 2, 2, 4), (1, 0, 2, 2), (0, 1, 1, 2)]


def encode_png(width, height, colour_type, depth, rows, interlace=False, extra_before=(), extra_after=(),
               palette=None, bad_idat_crc=False, idat=None):
    channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
    raw = bytearray()
    if idat is not None:
        pass
    elif interlace:
        for x0, y0, dx, dy in ADAM7:
            xs = list(range(x0, width, dx))
            if not xs:
                continue
            for y in range(y0, height, dy):
                samples = []
                for x in xs:
                    samples += rows[y][x * channels:(x + 1) * channels]
                raw += b"\0" + pack_row(samples, depth)
    else:
        for y in range(height):
            raw += b"\0" + pack_row(rows[y], depth)
    data = b"\x89PNG\r\n\x1a\n"
    data += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, depth, colour_type, 0, 0, 1 if interlace else 0))
    for kind, body in extra_before:
        data += chunk(kind, body)
    if palette is not None:
        data += chunk(b"PLTE", bytes(palette))
    for kind, body in extra_after:
        data += chunk(kind, body)
    data += chunk(b"IDAT", idat if idat is not None else zlib.compress(bytes(raw)), bad_crc=bad_idat_crc)
    data += chunk(b"IEND", b"")
    return data


def pil_rgba(data):
    """PIL's decoding as RGBA bytes; 16-bit grey (mode I) by its high byte."""
    im = Image.open(io.BytesIO(data))
    im.load()
    if im.mode in ("I", "I;16", "I;16B"):
        transparency = im.info.get("transparency")
        px = list(im.getdata())
        out = bytearray()
        for v in px:
            g = (v >> 8) & 0xFF
            out += bytes((g, g, g, 0 if transparency is not None and v == transparency else 255))
        return im.size, bytes(out)
    return im.size, im.convert("RGBA").tobytes()


def write(name, data, rgba=None, kind="png", outcome="ok", note=""):
    # A file a reader must refuse (or may take either way) goes under
    # malformed/, named after the fault it holds.
    if outcome != "ok":
        os.makedirs(os.path.join(OUT, "malformed"), exist_ok=True)
        name = "malformed/" + name
    with open(os.path.join(OUT, name), "wb") as f:
        f.write(data)
    if rgba is not None:
        with open(os.path.join(OUT, name + ".rgba"), "wb") as f:
            f.write(rgba)
    INDEX.append((name, kind, outcome, note))


def sample_rows(width, height, channels, maximum, seed):
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            for c in range(channels):
                row.append(((x * 7 + y * 13 + c * 29 + seed) * 2654435761 >> 7) % (maximum + 1))
        rows.append(row)
    return rows


def make_pngs():
    w, h = 13, 11  # odd sizes: every Adam7 pass and partial bytes
    for interlace in (False, True):
        tag = "i" if interlace else "n"
        for colour_type, depths in ((0, (1, 2, 4, 8, 16)), (2, (8, 16)), (3, (1, 2, 4, 8)), (4, (8, 16)), (6, (8, 16))):
            for depth in depths:
                channels = {0: 1, 2: 3, 3: 1, 4: 2, 6: 4}[colour_type]
                maximum = (1 << depth) - 1
                palette = None
                if colour_type == 3:
                    entries = 1 << depth
                    palette = []
                    for i in range(entries):
                        palette += [(i * 37) & 255, (i * 91 + 20) & 255, (255 - i * 11) & 255]
                rows = sample_rows(w, h, channels, maximum, depth + colour_type)
                name = "ct%d_d%02d_%s.png" % (colour_type, depth, tag)
                data = encode_png(w, h, colour_type, depth, rows, interlace, palette=palette)
                write(name, data, pil_rgba(data)[1], note="flags=%s" % ("ta" if colour_type in (4, 6) else "--"))
    # Transparency chunks of each kind.
    pal = []
    for i in range(16):
        pal += [i * 16, 255 - i * 16, (i * 77) & 255]
    rows = sample_rows(w, h, 1, 15, 3)
    data = encode_png(w, h, 3, 4, rows, palette=pal, extra_after=[(b"tRNS", bytes([0, 128, 255, 64]))])
    write("trns_palette_partial.png", data, pil_rgba(data)[1], note="flags=ta")
    data = encode_png(w, h, 3, 4, rows, palette=pal, extra_after=[(b"tRNS", bytes([0]))])
    write("trns_palette_binary.png", data, pil_rgba(data)[1], note="flags=t-")
    data = encode_png(w, h, 3, 4, rows, palette=pal, extra_after=[(b"tRNS", bytes([255, 255]))])
    write("trns_palette_opaque.png", data, pil_rgba(data)[1], note="flags=--")
    grey = sample_rows(w, h, 1, 255, 5)
    grey[2][3] = 77
    data = encode_png(w, h, 0, 8, grey, extra_after=[(b"tRNS", struct.pack(">H", 77))])
    write("trns_grey8.png", data, pil_rgba(data)[1], note="flags=t-")
    rgb = sample_rows(w, h, 3, 255, 9)
    rgb[4][0:3] = [10, 20, 30]
    data = encode_png(w, h, 2, 8, rgb, extra_after=[(b"tRNS", struct.pack(">HHH", 10, 20, 30))])
    write("trns_rgb8.png", data, pil_rgba(data)[1], note="flags=t-")
    # Gamma: the file's gamma against a screen gamma of 2.2.
    for gamma in (45455, 100000, 25000, 70000):
        data = encode_png(w, h, 2, 8, rgb, extra_before=[(b"gAMA", struct.pack(">I", gamma))])
        write("gamma_%06d.png" % gamma, data, pil_rgba(data)[1], note="gamma=%d" % gamma)
    # sRGB and chromaticities take the gamma path too in this build.
    data = encode_png(w, h, 2, 8, rgb, extra_before=[(b"sRGB", b"\0"), (b"gAMA", struct.pack(">I", 45455))])
    write("srgb.png", data, pil_rgba(data)[1], note="gamma=45455")
    chrm = struct.pack(">8I", 31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000)
    data = encode_png(w, h, 2, 8, rgb, extra_before=[(b"cHRM", chrm), (b"gAMA", struct.pack(">I", 45455))])
    write("chrm.png", data, pil_rgba(data)[1], note="gamma=45455")
    # An ancillary chunk after the image data and text chunks.
    data = encode_png(w, h, 2, 8, rgb, extra_after=[(b"tEXt", b"Comment\0hello")])
    write("text_chunk.png", data, pil_rgba(data)[1])

    # Bad input.
    good = encode_png(w, h, 2, 8, rgb)
    write("bad_idat_crc.png", encode_png(w, h, 2, 8, rgb, bad_idat_crc=True), outcome="frames-fail")
    write("truncated_header.png", good[:20], outcome="header-fail")
    write("truncated_data.png", good[:len(good) - 30], outcome="frames-fail")
    write("huge_width.png", encode_png(1, 1, 2, 8, [[0, 0, 0]])[:16] + struct.pack(">IIBBBBB", 0x80000000, 1, 8, 2, 0, 0, 0)
          + b"\0\0\0\0", outcome="header-fail")
    # A decompression bomb: a 60000 × 60000 header over the first rows of
    # zeros (the whole would be 450 MB of rows in 440 KB).
    bomb = zlib.compress(b"\0" * (7501 * 64), 9)
    write("bomb_60000.png", encode_png(60000, 60000, 0, 1, [], idat=bomb), outcome="frames-fail", note="size=60000x60000")
    write("palette_empty.png", encode_png(w, h, 3, 8, sample_rows(w, h, 1, 0, 0), palette=[]), outcome="load-fail")
    write("palette_missing.png", encode_png(w, h, 3, 8, sample_rows(w, h, 1, 0, 0)), outcome="load-fail")
    # Indices past a 2-entry palette.
    data = encode_png(w, h, 3, 8, sample_rows(w, h, 1, 255, 1), palette=[1, 2, 3, 4, 5, 6])
    write("palette_short.png", data, outcome="any")


def save_pil(im, **options):
    buffer = io.BytesIO()
    im.save(buffer, **options)
    return buffer.getvalue()


def gradient(w, h, mode="RGB"):
    im = Image.new("RGB", (w, h))
    im.putdata([((x * 255) // max(w - 1, 1), (y * 255) // max(h - 1, 1), ((x + y) * 5) & 255) for y in range(h) for x in range(w)])
    return im.convert(mode)


def exif_with_orientation(value, big_endian):
    order = b"MM" if big_endian else b"II"
    e = ">" if big_endian else "<"
    tiff = order + struct.pack(e + "HI", 42, 8) + struct.pack(e + "H", 1) + struct.pack(e + "HHIHH", 274, 3, 1, value, 0) + struct.pack(e + "I", 0)
    return b"Exif\0\0" + tiff


def make_jpegs():
    im = gradient(37, 23)
    data = save_pil(im, format="JPEG", quality=90)
    write("rgb.jpg", data, Image.open(io.BytesIO(data)).convert("RGBA").tobytes(), kind="jpeg")
    data = save_pil(im, format="JPEG", quality=80, progressive=True)
    write("progressive.jpg", data, Image.open(io.BytesIO(data)).convert("RGBA").tobytes(), kind="jpeg")
    data = save_pil(im.convert("L"), format="JPEG", quality=90)
    write("grey.jpg", data, Image.open(io.BytesIO(data)).convert("RGBA").tobytes(), kind="jpeg")
    data = save_pil(gradient(33, 17).convert("RGB"), format="JPEG", quality=85, subsampling=0)
    write("rgb444.jpg", data, Image.open(io.BytesIO(data)).convert("RGBA").tobytes(), kind="jpeg")
    # CMYK with PIL's Adobe marker; expected colour from PIL's CMYK values by
    # k = 255 − K, channel = (255 − C) × k / 255.
    cmyk = Image.new("CMYK", (19, 13))
    cmyk.putdata([((x * 13) & 255, (y * 19) & 255, ((x + y) * 7) & 255, (x * y) & 127) for y in range(13) for x in range(19)])
    data = save_pil(cmyk, format="JPEG", quality=95)
    dec = Image.open(io.BytesIO(data))
    out = bytearray()
    for c, m, y, k in dec.getdata():
        kk = 255 - k
        out += bytes(((255 - c) * kk // 255, (255 - m) * kk // 255, (255 - y) * kk // 255, 255))
    write("cmyk_adobe.jpg", data, bytes(out), kind="jpeg")
    # The same file without its Adobe marker: the stored bytes (PIL's values
    # complemented) are taken as they are, giving C × K / 255 a channel.
    assert data[2:4] == b"\xff\xee" and data[6:11] == b"Adobe"
    plain = data[:2] + data[4 + (data[4] << 8 | data[5]):]
    out = bytearray()
    for c, m, y, k in dec.getdata():
        out += bytes((c * k // 255, m * k // 255, y * k // 255, 255))
    write("cmyk_plain.jpg", plain, bytes(out), kind="jpeg")
    # EXIF orientations, both byte orders; expected from PIL's transpose.
    base = gradient(20, 12)
    for value in range(1, 9):
        for big in (True, False):
            data = save_pil(base, format="JPEG", quality=92, exif=exif_with_orientation(value, big))
            dec = Image.open(io.BytesIO(data))
            rot = ImageOps.exif_transpose(dec)
            write("orient%d_%s.jpg" % (value, "mm" if big else "ii"), data, rot.convert("RGBA").tobytes(), kind="jpeg",
                  note="size=%dx%d" % rot.size)
    good = save_pil(base, format="JPEG", quality=92)
    write("truncated.jpg", good[: good.find(b"\xff\xda") + 40], kind="jpeg", outcome="frames-fail")
    write("truncated_header.jpg", good[:40], kind="jpeg", outcome="header-fail")
    # A header of 60000 × 60000 with no image data behind it.
    sof = good.find(b"\xff\xc0")
    huge = bytearray(good)
    huge[sof + 5:sof + 9] = struct.pack(">HH", 60000, 60000)
    write("huge.jpg", bytes(huge), kind="jpeg", outcome="frames-fail", note="size=60000x60000")


def make_gifs():
    # Three frames with delays and disposals; a transparent index.
    frames = []
    for i, colour in enumerate(((255, 0, 0), (0, 255, 0), (0, 0, 255))):
        im = Image.new("P", (16, 10), 0)
        im.putpalette([0, 0, 0] + list(colour) + [255, 255, 255] * 254)
        for y in range(2 + i, 8):
            for x in range(3 * i, 3 * i + 6):
                im.putpixel((x, y), 1)
        frames.append(im)
    data = save_pil(frames[0], format="GIF", save_all=True, append_images=frames[1:], duration=[70, 120, 250], loop=0,
                    disposal=[1, 2, 1], optimize=False)
    gif = Image.open(io.BytesIO(data))
    durations = []
    for n in range(gif.n_frames):
        gif.seek(n)
        durations.append(gif.info.get("duration", 0))
    gif.seek(0)
    write("animated.gif", data, gif.convert("RGBA").tobytes(), kind="gif",
          note="frames=%d;durations=%s" % (gif.n_frames, ",".join(str(d) for d in durations)))
    still = gradient(23, 9).convert("P", palette=Image.ADAPTIVE, colors=64)
    data = save_pil(still, format="GIF")
    write("still.gif", data, Image.open(io.BytesIO(data)).convert("RGBA").tobytes(), kind="gif", note="frames=1;durations=0")
    inter = gradient(21, 19).convert("P", palette=Image.ADAPTIVE, colors=32)
    data = save_pil(inter, format="GIF", interlace=True)
    write("interlaced.gif", data, Image.open(io.BytesIO(data)).convert("RGBA").tobytes(), kind="gif", note="frames=1;durations=0")
    write("truncated.gif", data[: len(data) // 2], kind="gif", outcome="frames-fail")
    write("truncated_header.gif", data[:9], kind="gif", outcome="header-fail")
    # Hand-made files: a screen of 60000 × 60000 over one pixel; no colour
    # table at all (every pixel transparent); an LZW code past the table.
    def gif(width, height, codes, table=True):
        head = b"GIF89a" + struct.pack("<HHBBB", width, height, 0x80 if table else 0, 0, 0)
        if table:
            head += bytes([0, 0, 0, 255, 0, 0])
        acc, bits, out = 0, 0, bytearray()
        for c in codes:
            acc |= c << bits
            bits += 3
        while bits > 0:
            out.append(acc & 255)
            acc >>= 8
            bits -= 8
        image = b"\x2c" + struct.pack("<HHHHB", 0, 0, 1, 1, 0) + b"\x02" + bytes([len(out)]) + bytes(out) + b"\0"
        return head + image + b"\x3b"
    write("screen_60000.gif", gif(60000, 60000, [4, 1, 5]), kind="gif", outcome="frames-fail", note="size=60000x60000")
    data = gif(1, 1, [4, 1, 5], table=False)
    write("no_palette.gif", data, bytes([0, 0, 0, 0]), kind="gif", note="frames=1;durations=0")
    write("lzw_out_of_range.gif", gif(1, 1, [4, 7, 5]), kind="gif", outcome="frames-fail")


os.makedirs(OUT, exist_ok=True)
make_pngs()
make_jpegs()
make_gifs()
with open(os.path.join(OUT, "index.tsv"), "w") as f:
    for row in INDEX:
        f.write("\t".join(row) + "\n")
