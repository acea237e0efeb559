#!/usr/bin/env python3
"""A second decoder of the classic stack picture compression, written from
the format's description alone and kept simple (bit lists, no tables), so
that the engine's decoder can be checked against it pixel for pixel.

  hc_woba.py cases COUNT SEED   prints COUNT random cases, one a line:
                                width height stream-hex plane-hex
"""

import random
import sys


def row_bytes(width):
    return ((width + 31) // 32) * 4


def bits_of(row):
    return [(b >> (7 - i)) & 1 for b in row for i in range(8)]


def bytes_of(bits):
    out = bytearray(len(bits) // 8)
    for i, bit in enumerate(bits):
        if bit:
            out[i // 8] |= 0x80 >> (i % 8)
    return out


def row_at(out, rb, index):
    if index < 0:
        return bytearray(rb)
    return out[index * rb:(index + 1) * rb]


def transform(out, rb, index, kind):
    """Applies row transform `kind` to row `index` of `out` in place."""
    row = bytearray(out[index * rb:(index + 1) * rb])
    if kind == 0x88 and index > 0:
        for i in range(2, rb):
            row[i] ^= row[i - 2]
    elif kind == 0x8F and index > 0:
        for i in range(1, rb):
            row[i] ^= row[i - 1]
    elif kind == 0x8A and index > 0:
        above = row_at(out, rb, index - 1)
        row = bytearray(a ^ b for a, b in zip(row, above))
    elif kind == 0x8B and index > 0:
        above = row_at(out, rb, index - 2)
        row = bytearray(a ^ b for a, b in zip(row, above))
    elif kind in (0x8C, 0x8D):
        bits = bits_of(row)
        for i in range(1, len(bits)):
            bits[i] ^= bits[i - 1]
        row = bytes_of(bits)
        if kind == 0x8D and index > 0:
            above = row_at(out, rb, index - 1)
            row = bytearray(a ^ b for a, b in zip(row, above))
    elif kind == 0x8E:
        bits = bits_of(row)
        for i in range(2, len(bits), 2):
            bits[i] ^= bits[i - 2]
            bits[i + 1] ^= bits[i - 1]
        row = bytes_of(bits)
        if index > 0:
            above = row_at(out, rb, index - 2)
            row = bytearray(a ^ b for a, b in zip(row, above))
    out[index * rb:(index + 1) * rb] = row


def decode(data, width, height, pattern=None):
    """Decodes one plane; answers (plane of height rows, pattern after)."""
    pattern = list(pattern or [0xAA, 0x55] * 4)
    rb = row_bytes(width)
    if rb == 0:
        return bytearray(), pattern
    limit = (height + 64) * rb
    end = height * rb
    out = bytearray()
    pos = 0
    repeat = 1
    kind = 0x89
    pat = 0

    def put(values):
        # Answers False when the extra rows are full.
        room = limit - len(out)
        out.extend(values[:room])
        return len(values) <= room

    while len(out) < end:
        if pos >= len(data):
            break
        op = data[pos]
        pos += 1
        if op == 0:
            if pos >= len(data):
                break
            op = data[pos]
            pos += 1
        before = len(out)
        if op < 0x80 or op >= 0xC0:
            if op < 0x80:
                zeros, copy = op & 15, op >> 4
            elif op < 0xE0:
                zeros, copy = 0, (op & 31) * 8
            else:
                zeros, copy = (op & 31) * 16, 0
            if copy > len(data) - pos:
                break
            ok = put(bytes(zeros)) and put(data[pos:pos + copy])
            pos += copy
            if not ok:
                break
            if len(out) != before and len(out) % rb == 0:
                transform(out, rb, len(out) // rb - 1, kind)
        elif op <= 0x86:
            rows = 1 if op == 0x80 else repeat
            if op == 0x83:
                if pos >= len(data):
                    break
                pattern[pat] = data[pos]
                pos += 1
            stop = False
            for _ in range(rows):
                if op == 0x80:
                    if rb > len(data) - pos:
                        stop = True
                        break
                    ok = put(data[pos:pos + rb])
                    pos += rb
                elif op == 0x81:
                    ok = put(bytes(rb))
                elif op == 0x82:
                    ok = put(bytes([0xFF]) * rb)
                elif op in (0x83, 0x84):
                    ok = put(bytes([pattern[pat]]) * rb)
                    pat = (pat + 1) % 8
                else:
                    back = rb * (1 if op == 0x85 else 2)
                    ok = True
                    for _ in range(rb):
                        at = len(out) - back
                        if not put(bytes([out[at] if at >= 0 else 0])):
                            ok = False
                            break
                if not ok:
                    stop = True
                    break
            if stop:
                break
            repeat = 1
        elif op == 0x87 or 0x90 <= op <= 0x9F:
            break
        elif op <= 0x8F:
            kind = op
            repeat = 1
        else:
            repeat = op & 31
    out.extend(bytes(max(0, end - len(out))))
    return out[:end], pattern


def random_stream(rng, width, height):
    """A stream that uses every opcode, mostly well-formed."""
    rb = row_bytes(width)
    ops = bytearray()
    for _ in range(rng.randint(1, height * 3 + 4)):
        choice = rng.random()
        if choice < 0.25:
            z, d = rng.randint(0, 15), rng.randint(0, 7)
            if z == 0 and d == 0:
                z = 1
            ops.append((d << 4) | z)
            ops.extend(rng.getrandbits(8) for _ in range(d))
        elif choice < 0.35:
            ops.append(0x80)
            ops.extend(rng.getrandbits(8) for _ in range(rb))
        elif choice < 0.5:
            ops.append(rng.choice([0x81, 0x82, 0x84, 0x85, 0x86]))
        elif choice < 0.55:
            ops.extend([0x83, rng.getrandbits(8)])
        elif choice < 0.7:
            ops.append(rng.randint(0x88, 0x8F))
        elif choice < 0.78:
            ops.append(rng.randint(0xA0, 0xA4))
        elif choice < 0.88:
            n = rng.randint(0, 3)
            ops.append(0xC0 | n)
            ops.extend(rng.getrandbits(8) for _ in range(n * 8))
        elif choice < 0.95:
            ops.append(0xE0 | rng.randint(0, 2))
        elif choice < 0.98:
            ops.extend([0x00, rng.choice([0x81, 0x82, 0x12])])
            if ops[-1] == 0x12:
                ops.append(rng.getrandbits(8))
        else:
            ops.append(rng.choice([0x87, 0x90, 0x9F]))
    return bytes(ops)


def main(argv):
    if len(argv) == 4 and argv[1] == "cases":
        rng = random.Random(int(argv[3]))
        for _ in range(int(argv[2])):
            width = rng.choice([1, 16, 32, 33, 64, 100, 200])
            height = rng.randint(1, 24)
            stream = random_stream(rng, width, height)
            plane, _ = decode(stream, width, height)
            print(width, height, stream.hex() or "-", plane.hex() or "-")
        return 0
    print(__doc__, file=sys.stderr)
    return 2


if __name__ == "__main__":
    sys.exit(main(sys.argv))
