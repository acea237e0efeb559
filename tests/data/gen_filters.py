#!/usr/bin/env python3
# Generates filters/encodings.tsv and filters/binary.tsv, the independent
# tables the Filters module's tests check against.
#
# encodings.tsv: hex of random bytes, their Base64 (Python's base64, with a
# line feed after every 72 characters and after a last full line) and their
# URL encoding (urllib.parse.quote_plus with "*" kept, "~" escaped and a
# line feed sent as "%0D%0A"). No byte is a carriage return, so decoding the
# URL text gives the bytes back.
#
# binary.tsv: a template, its values joined by "|", and the hex of
# Python's struct packing of them ("<" for machine order, ">" for big-endian).
import base64
import os
import random
import struct
import urllib.parse

here = os.path.join(os.path.dirname(os.path.abspath(__file__)), "filters")
rng = random.Random(20261226)


def wrap72(text):
    lines = [text[i:i + 72] for i in range(0, len(text), 72)]
    out = "\n".join(lines)
    if text and len(text) % 72 == 0:
        out += "\n"
    return out


def url(data):
    out = []
    for b in data:
        if b == 10:
            out.append("%0D%0A")
        elif b == ord("~"):
            out.append("%7E")
        else:
            out.append(urllib.parse.quote_plus(bytes([b]), safe="*"))
    return "".join(out)


with open(os.path.join(here, "encodings.tsv"), "w") as f:
    for n in [0, 1, 2, 3, 53, 54, 55, 108, 200, 1000]:
        for _ in range(2):
            data = bytes(rng.choice([b for b in range(256) if b != 13]) for _ in range(n))
            f.write("%s\t%s\t%s\n" % (data.hex(), wrap72(base64.b64encode(data).decode()).replace("\n", "\\n"), url(data)))

# (template, struct format, values)
rows = [
    ("c", "<b", [-5]), ("C", "<B", [200]), ("s", "<h", [-2]), ("S", "<H", [65000]),
    ("m", ">H", [65535]), ("n", ">h", [-300]), ("i", "<i", [-123456789]), ("I", "<I", [4000000000]),
    ("M", ">I", [3000000000]), ("N", ">i", [-1]), ("f", "<f", [1.5]), ("d", "<d", [-2.25e100]),
    ("c3", "<3b", [1, -1, 127]), ("n2S", ">hh", [1, 2]), ("C*", "<B", [7]), ("d2", "<2d", [0.1, 1e-300]),
    ("a5", "5s", ["ab"]), ("a2", "2s", ["abcdef"]), ("A4", None, ["xy"]), ("x3", "3x", ["0"]),
    ("a*", "3s", ["xyz"]), ("nNmM", ">hiHI", [-7, -70000, 7, 70000]), ("f", "<f", [3.0e38]),
]
# Generated rows: each numeric letter with a count of 4, over random values
# across the type's whole range and its two ends.
numeric = [
    ("c", "<b", -128, 127), ("C", "<B", 0, 255), ("s", "<h", -32768, 32767), ("S", "<H", 0, 65535),
    ("m", ">H", 0, 65535), ("n", ">h", -32768, 32767), ("i", "<i", -2**31, 2**31 - 1),
    ("I", "<I", 0, 2**32 - 1), ("M", ">I", 0, 2**32 - 1), ("N", ">i", -2**31, 2**31 - 1),
]
for letter, fmt, low, high in numeric:
    for _ in range(3):
        values = [low, high] + [rng.randint(low, high) for _ in range(2)]
        rng.shuffle(values)
        rows.append((letter + "4", fmt[0] + "4" + fmt[1], values))
for _ in range(3):
    # Doubles of every magnitude; floats from doubles that round to them.
    rows.append(("d4", "<4d", [rng.uniform(-1, 1) * 10 ** rng.randint(-300, 300) for _ in range(4)]))
    rows.append(("f4", "<4f", [rng.uniform(-1, 1) * 10 ** rng.randint(-30, 30) for _ in range(4)]))
# Letters mixed, machine order and big-endian side by side.
for _ in range(3):
    values = [rng.randint(-128, 127), rng.randint(0, 65535), rng.randint(-2**31, 2**31 - 1),
              rng.randint(0, 2**32 - 1), rng.randint(-32768, 32767)]
    rows.append(("cSiMn", None, values))

with open(os.path.join(here, "binary.tsv"), "w") as f:
    for template, fmt, values in rows:
        if template == "A4":
            packed = b"xy  "
        elif template == "n2S":
            # n twice big-endian, then S in machine order.
            packed = struct.pack(">hh", 1, 2) + struct.pack("<H", 3)
            values = [1, 2, 3]
        elif template == "cSiMn":
            c, S, i, M, n = values
            packed = struct.pack("<bHi", c, S, i) + struct.pack(">Ih", M, n)
        elif template == "x3":
            packed = struct.pack("3x")
        else:
            packed = struct.pack(fmt, *[v.encode() if isinstance(v, str) else v for v in values])
        f.write("%s\t%s\t%s\n" % (template, "|".join(str(v) for v in values), packed.hex()))
