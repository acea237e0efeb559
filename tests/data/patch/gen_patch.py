#!/usr/bin/env python3
# Generates the patch fixtures from Debian's bsdiff and bspatch. For each
# case NAME it writes NAME.old (the base), NAME.patch (bsdiff's patch of
# NAME.old into the new file, carried into the engine's patch form) and
# NAME.new (what bspatch makes of NAME.old and bsdiff's own patch). The
# applier's tests apply NAME.patch to NAME.old and compare with NAME.new.
# The cases with an empty side are built by hand (see hand_made_cases).
#
# bsdiff's form: "BSDIFF40", then three 8-byte sign-and-magnitude
# little-endian numbers (the compressed control and difference lengths, the
# new size), then three bzip2 blocks: control triples of 8-byte numbers, the
# difference bytes, the extra bytes. The engine's form keeps the same
# triples and blocks uncompressed, under a header of four 32-bit big-endian
# signed lengths (control bytes, difference bytes, extra bytes, new size),
# each triple as three 32-bit big-endian signed integers.
import bz2, os, random, struct, subprocess, sys, tempfile

here = os.path.dirname(os.path.abspath(__file__))


def offtin(b):
    y = int.from_bytes(b[:7] + bytes([b[7] & 0x7F]), 'little')
    return -y if b[7] & 0x80 else y


def convert(bsdiff_patch):
    assert bsdiff_patch[:8] == b'BSDIFF40'
    control_length = offtin(bsdiff_patch[8:16])
    difference_length = offtin(bsdiff_patch[16:24])
    new_size = offtin(bsdiff_patch[24:32])
    at = 32
    control = bz2.decompress(bsdiff_patch[at:at + control_length])
    at += control_length
    difference = bz2.decompress(bsdiff_patch[at:at + difference_length])
    at += difference_length
    extra = bz2.decompress(bsdiff_patch[at:])
    triples = [offtin(control[i:i + 8]) for i in range(0, len(control), 8)]
    out = struct.pack('>4i', 4 * len(triples), len(difference), len(extra), new_size)
    out += b''.join(struct.pack('>i', v) for v in triples)
    return out + difference + extra


def cases():
    rng = random.Random(20261226)
    text = ''.join('Line %d of the base text, with some words to keep.\n' % i for i in range(200)).encode()
    edited = text.replace(b'Line 17 ', b'Line seventeen ').replace(b'words', b'WORDS', 30)
    edited = edited[:3000] + b'An inserted paragraph.\n' * 5 + edited[3500:]
    yield 'text', text, edited

    base = bytes(rng.getrandbits(8) for _ in range(8000))
    new = bytearray(base)
    for i in range(0, len(new), 97):  # scattered small edits
        new[i] = (new[i] + 1) % 256
    new = bytes(new[:2000]) + bytes(rng.getrandbits(8) for _ in range(700)) + bytes(new[5000:]) + bytes(new[2000:5000])
    yield 'binary', base, new



# bsdiff cannot map an empty file: the two cases with an empty side are
# built by hand, with the new file as expected output.
def hand_made_cases():
    rng = random.Random(7)
    # From nothing: one triple copying all 500 new bytes from the extra block.
    new = bytes(rng.getrandbits(8) for _ in range(500))
    yield 'from_empty', b'', struct.pack('>4i', 12, 0, len(new), len(new)) + struct.pack('>3i', 0, len(new), 0) + new, new
    # To nothing: no triples and a new size of 0.
    yield 'to_empty', bytes(rng.getrandbits(8) for _ in range(300)), struct.pack('>4i', 0, 0, 0, 0), b''


def main():
    with tempfile.TemporaryDirectory() as work:
        for name, old, new in cases():
            old_path, new_path = os.path.join(work, 'old'), os.path.join(work, 'new')
            diff_path, out_path = os.path.join(work, 'diff'), os.path.join(work, 'out')
            open(old_path, 'wb').write(old)
            open(new_path, 'wb').write(new)
            subprocess.run(['bsdiff', old_path, new_path, diff_path], check=True)
            subprocess.run(['bspatch', old_path, out_path, diff_path], check=True)
            made = open(out_path, 'rb').read()
            assert made == new, name
            open(os.path.join(here, name + '.old'), 'wb').write(old)
            open(os.path.join(here, name + '.new'), 'wb').write(made)
            open(os.path.join(here, name + '.patch'), 'wb').write(convert(open(diff_path, 'rb').read()))
    for name, old, patch, new in hand_made_cases():
        open(os.path.join(here, name + '.old'), 'wb').write(old)
        open(os.path.join(here, name + '.new'), 'wb').write(new)
        open(os.path.join(here, name + '.patch'), 'wb').write(patch)


if __name__ == '__main__':
    sys.exit(main())
