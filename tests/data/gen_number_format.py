#!/usr/bin/env python3
# Generates number_format.tsv: reals formatted under number formats, with the
# digits from Python's own "%0*.*f" (correctly rounded, independent of the C
# library) and the number format's trimming applied here.
# Columns: hex of the double, width, trailing, force, expected text.
# Usage: python3 gen_number_format.py > number_format.tsv
import struct

def fmt(x, width, trailing, force):
    if x < 0 and x >= -2.220446049250313e-15:
        x = 0.0
    s = '%0*.*f' % (width, trailing, x)
    if trailing:
        p = s.find('.')
        if p >= 0:
            limit = p + force
            while len(s) > limit + 1 and s[-1] == '0':
                s = s[:-1]
            if len(s) == p + 1:
                s = s[:-1]
    if s.startswith('-') and all(c in '0.' for c in s[1:]):
        s = s[1:]
    return s

formats = [(8, 6, 0), (4, 2, 0), (6, 4, 2), (4, 2, 2), (3, 0, 0), (1, 0, 0), (0, 0, 0),
           (10, 3, 1), (8, 15, 0), (20, 10, 5), (2, 1, 1), (12, 12, 12), (7, 6, 6)]
values = [0.0, -0.0, 1.0, -1.0, 3.0, 3.5, 1 / 3, 2 / 3, -1 / 3, -0.0000001, 2.0000004, 0.004,
          0.005, 0.015, 1.5, 2.5, 0.125, -2.5, 123456.789, 1e-7, -1e-15, -3e-15, 1e15, 1e20,
          -1e20, 0.1, 0.7, 99.995, 1e-300, 12345678901234.5, 4294967295.0, -2147483648.0,
          0.000123456789, 5e-324, 1.7976931348623157e308, 65535.999999, 7.0 / 9.0]
for x in values:
    for w, t, f in formats:
        print('%s\t%d\t%d\t%d\t%s' % (struct.pack('>d', x).hex(), w, t, f, fmt(x, w, t, f)))
