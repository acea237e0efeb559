#!/usr/bin/env python3
# Generates project.capsule, a project capsule made with Python's zlib and
# hashlib, and project.tsv: for each section in order, its type, its body
# length, the md5 of its body and the md5 of every decompressed byte before
# its header (the digest the reader must hand over with it; zeros for the
# first section).
#
# Decompressed form: each section is a big-endian header word (bit 31
# clear: type in bits 24-30, length in bits 0-23), the body, then zero
# padding to a multiple of four. The sections are a prologue (type 1, one
# byte), a stand-in main stack (type 3, 70,001 bytes: several input
# buffers, an odd length), a digest (type 2: the MD5 of all bytes before
# its header) and an epilogue (type 0, empty). The compressed input is a
# raw deflate stream, padded with zeros to a multiple of four and followed
# by four more zero bytes, which the reader never gives its decompressor.
import hashlib, os, random, struct, zlib

here = os.path.dirname(os.path.abspath(__file__))


def section(kind, body):
    out = struct.pack('>I', (kind << 24) | len(body)) + body
    return out + b'\0' * (-len(out) % 4)


rng = random.Random(5104)
stack = bytes(rng.choice(b'stack record bytes \0\1\2') for _ in range(70001))
plain = b''
rows = []
for kind, body in [(1, b'\x07'), (3, stack), (2, None), (0, b'')]:
    # No section has completed before the first: its digest is all zeros.
    before = hashlib.md5(plain).hexdigest() if plain else '0' * 32
    if body is None:
        body = hashlib.md5(plain).digest()
    rows.append('%d\t%d\t%s\t%s' % (kind, len(body), hashlib.md5(body).hexdigest(), before))
    plain += section(kind, body)

packer = zlib.compressobj(9, zlib.DEFLATED, -15)
packed = packer.compress(plain) + packer.flush()
packed += b'\0' * (-len(packed) % 4) + b'\0' * 4
open(os.path.join(here, 'project.capsule'), 'wb').write(packed)
open(os.path.join(here, 'project.tsv'), 'w').write('\n'.join(rows) + '\n')
