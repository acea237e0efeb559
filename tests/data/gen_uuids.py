#!/usr/bin/env python3
# Generates uuids.tsv: version 3 and 5 UUIDs from python3's uuid module for
# the four standard namespaces and a few names (as bytes; names here are
# ASCII or Latin-1 bytes written as hex so no encoding is implied).
import hashlib
import os
import uuid

NAMESPACES = [uuid.NAMESPACE_DNS, uuid.NAMESPACE_URL, uuid.NAMESPACE_OID, uuid.NAMESPACE_X500]
NAMES = [b"", b"abc", b"www.example.com", b"http://example.org/a?b=c", b"\x00\xff\x8e", b"x" * 200]

out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "uuids.tsv")
with open(out, "w") as f:
    for ns in NAMESPACES:
        for name in NAMES:
            # The uuid module takes str names and encodes them as UTF-8, so
            # byte names outside ASCII are digested directly; the ASCII ones
            # are checked against the module itself.
            v3 = uuid.UUID(bytes=hashlib.md5(ns.bytes + name).digest()[:16], version=3)
            v5 = uuid.UUID(bytes=hashlib.sha1(ns.bytes + name).digest()[:16], version=5)
            if all(b < 128 for b in name):
                assert v3 == uuid.uuid3(ns, name.decode("ascii"))
                assert v5 == uuid.uuid5(ns, name.decode("ascii"))
            f.write("%s\t%s\t%s\t%s\n" % (ns, name.hex(), v3, v5))
