#!/usr/bin/env python3
"""Makes the sample installer's payload files: two versions of a program
(deterministic bytes, the second with edits, an insertion and a moved
block) and the patch from the first to the second, in the engine's form.
The payload ships the first version and the patch; the installer extracts
the one and applies the other. Needs bsdiff and bspatch (scripts/install-deps.sh).

    make_payload.py
"""
import os
import random
import subprocess
import sys

here = os.path.dirname(os.path.abspath(__file__))
payload = os.path.join(here, 'payload')
tools = os.path.join(here, '..', '..', 'tools')


def versions():
    rng = random.Random(20261227)
    words = [bytes(rng.choice(b'abcdefghijklmnopqrstuvwxyz') for _ in range(rng.randint(2, 9))) for _ in range(400)]
    first = bytearray(b'SAMPLE PROGRAM version 1\n')
    while len(first) < 200000:
        first += rng.choice(words) + (b'\n' if rng.random() < 0.1 else b' ')
        if rng.random() < 0.05:
            first += bytes(rng.getrandbits(8) for _ in range(16))
    first = bytes(first)
    second = bytearray(first.replace(b'version 1', b'version 2', 1))
    for i in range(1000, len(second), 9000):
        second[i:i + 12] = b'[version 2] '
    second = bytes(second[:50000]) + b'A section new in version 2.\n' * 100 + bytes(second[50000:])
    second = second[:100000] + second[150000:160000] + second[100000:150000] + second[160000:]
    return first, second


def main():
    first, second = versions()
    os.makedirs(payload, exist_ok=True)
    with open(os.path.join(payload, 'program.bin'), 'wb') as f:
        f.write(first)
    second_path = os.path.join(here, 'program-2.bin')
    with open(second_path, 'wb') as f:
        f.write(second)
    subprocess.run([sys.executable, os.path.join(tools, 'make_patch.py'), os.path.join(payload, 'program.bin'),
                    second_path, os.path.join(payload, 'program.patch')], check=True)
    return 0


if __name__ == '__main__':
    sys.exit(main())
