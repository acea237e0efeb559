#!/usr/bin/env python3
"""Makes a patch in the engine's form from two versions of a file.

    make_patch.py OLD NEW OUTPUT
    make_patch.py --convert BSDIFF_PATCH OUTPUT

Runs Debian's bsdiff on the pair, carries its patch into the form the
installer's "_internal payload patch" command applies, and checks the
result: bspatch's output of the same patch must equal NEW. Put OUTPUT into
the payload beside OLD. With --convert, a patch bsdiff already made is
carried into the engine's form.

bsdiff's form: "BSDIFF40", three 8-byte sign-and-magnitude little-endian
numbers (the compressed control and difference lengths, the new size), then
three bzip2 blocks: control triples of 8-byte numbers, the difference
bytes, the extra bytes. The engine's form keeps the same triples and blocks
uncompressed (the payload archive compresses them) under a header of four
32-bit big-endian signed lengths (control bytes, difference bytes, extra
bytes, new size), each triple as three 32-bit big-endian signed integers.
Files of 2 GiB or more do not fit it. bsdiff cannot read an empty file.
"""
import bz2
import os
import struct
import subprocess
import sys
import tempfile


def offtin(b):
    y = int.from_bytes(b[:7] + bytes([b[7] & 0x7F]), 'little')
    return -y if b[7] & 0x80 else y


def convert(bsdiff_patch):
    """The engine's form of a patch in bsdiff's form."""
    if bsdiff_patch[:8] != b'BSDIFF40':
        raise ValueError('not a bsdiff patch')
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
    for value in triples + [4 * len(triples), len(difference), len(extra), new_size]:
        if not -2**31 <= value < 2**31:
            raise ValueError('the files are too large for the engine\'s patch form')
    out = struct.pack('>4i', 4 * len(triples), len(difference), len(extra), new_size)
    out += b''.join(struct.pack('>i', v) for v in triples)
    return out + difference + extra


def fail(message):
    """One line on the error stream, and the status of a failure."""
    sys.stderr.write('make_patch.py: %s\n' % message)
    return 1


def main(argv):
    if len(argv) != 4:
        sys.stderr.write(__doc__)
        return 2
    if argv[1] == '--convert':
        if not os.path.isfile(argv[2]):
            return fail('not a file: %s' % argv[2])
        with open(argv[2], 'rb') as f:
            patch = convert(f.read())
        with open(argv[3], 'wb') as out:
            out.write(patch)
        return 0
    old, new, output = argv[1:]
    for path in (old, new):
        if not os.path.isfile(path):
            return fail('not a file: %s' % path)
    with tempfile.TemporaryDirectory() as work:
        diff = os.path.join(work, 'patch')
        check = os.path.join(work, 'check')
        subprocess.run(['bsdiff', old, new, diff], check=True)
        subprocess.run(['bspatch', old, check, diff], check=True)
        with open(check, 'rb') as a, open(new, 'rb') as b:
            if a.read() != b.read():
                return fail('bspatch did not rebuild NEW')
        with open(diff, 'rb') as f:
            patch = convert(f.read())
    with open(output, 'wb') as out:
        out.write(patch)
    return 0


def run(argv):
    """main, with what goes wrong outside said in one line."""
    try:
        return main(argv)
    except ValueError as error:
        return fail(str(error))
    except OSError as error:
        return fail('%s: %s' % (error.filename or error.strerror, error.strerror))
    except subprocess.CalledProcessError as error:
        return fail('%s failed with status %d' % (error.cmd[0], error.returncode))


if __name__ == '__main__':
    sys.exit(run(sys.argv))
