#!/usr/bin/env python3
"""Packs a stack file into a project capsule, the engine's project format.

    make_capsule.py STACKFILE OUTPUT

The capsule is a raw deflate stream (no zlib or gzip wrapper) of tagged
sections, each a big-endian header word (bit 31 clear: type in bits 24-30,
body length in bits 0-23; bit 31 set: a second word carries the type's and
the length's high bits), the body and zero padding to a multiple of four.
A project holds a prologue (type 1, one byte), the main stack (type 3, a
stack file), a digest (type 2: the MD5 of every decompressed byte before
the digest's header) and an epilogue (type 0, empty). The compressed bytes
are padded with zeros to a multiple of four and followed by four more.

Give OUTPUT to the engine as the ".dat" file beside it (the engine's path
followed by ".dat"), or embed it with embed_project.py.

This writer uses only Python's zlib and hashlib, so that the engine's
reader is checked against an independent implementation.
"""
import hashlib
import struct
import sys
import zlib

EPILOGUE, PROLOGUE, DIGEST, MAIN_STACK = 0, 1, 2, 3


def section(kind, body, long_form=False):
    """One section: header, body and padding."""
    if long_form or kind > 0x7F or len(body) > 0xFFFFFF:
        header = struct.pack('>II', 0x80000000 | ((kind & 0x7F) << 24) | (len(body) & 0xFFFFFF),
                             ((kind >> 7) << 8) | ((len(body) >> 24) & 0xFF))
    else:
        header = struct.pack('>I', (kind << 24) | len(body))
    out = header + body
    return out + b'\0' * (-len(out) % 4)


def plain_project(stack, digest=None):
    """The decompressed bytes of a project around [stack]; [digest] replaces
    the correct digest when given."""
    plain = section(PROLOGUE, b'\x01') + section(MAIN_STACK, stack)
    plain += section(DIGEST, digest if digest is not None else hashlib.md5(plain).digest())
    return plain + section(EPILOGUE, b'')


def pack(plain):
    """The capsule bytes of the decompressed [plain] bytes."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    packed = packer.compress(plain) + packer.flush()
    return packed + b'\0' * (-len(packed) % 4) + b'\0' * 4


def is_stack_file(data):
    """True when [data] begins as a stack file does: "ZOTH" and four version
    characters (digits and letters), or, in its first 255 bytes, the older
    text header's marker at the start of a line."""
    if data[:4] == b'ZOTH' and len(data) >= 8 and data[4:8].isalnum():
        return True
    head = data[:255].split(b'\0', 1)[0].lower()
    return b'\n# tessarin ' in head


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    try:
        with open(argv[1], 'rb') as source:
            stack = source.read()
    except OSError as error:
        sys.stderr.write('make_capsule.py: cannot read %s: %s\n' % (argv[1], error.strerror))
        return 1
    if not stack:
        sys.stderr.write('make_capsule.py: %s is empty, not a stack file\n' % argv[1])
        return 1
    if not is_stack_file(stack):
        sys.stderr.write('make_capsule.py: %s is not a stack file (it does not begin with "ZOTH" and a version;'
                         ' make one with make-stack)\n' % argv[1])
        return 1
    try:
        with open(argv[2], 'wb') as out:
            out.write(pack(plain_project(stack)))
    except OSError as error:
        sys.stderr.write('make_capsule.py: cannot write %s: %s\n' % (argv[2], error.strerror))
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
