#!/usr/bin/env python3
# Generates the projects of tests/startup/startup_flow_test.cpp with
# tools/make_capsule.py (Python's zlib and hashlib only). Their main stack
# is a stack file whose record is the tests' stand-in form: after the tag 3,
# a big-endian 16-bit length and that many bytes of card script (no card
# when 0), then the end byte 0.
#   flow_project.capsule   a card script that sets the global gStarted
#   flow_nocard.capsule    a stack without a card
import os
import struct
import sys

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(here, '..', '..', '..', 'tools'))
import make_capsule  # noqa: E402


def stack_file(card_script):
    body = card_script.encode('utf-8')
    return b'ZOTH7000\x01\x02\x00\x00\x03' + struct.pack('>H', len(body)) + body + b'\x00'


script = 'on startUp\n  global gStarted\n  put "yes" into gStarted\nend startUp\n'
for name, stack in [('flow_project', stack_file(script)), ('flow_nocard', stack_file(''))]:
    with open(os.path.join(here, name + '.capsule'), 'wb') as out:
        out.write(make_capsule.pack(make_capsule.plain_project(stack)))
