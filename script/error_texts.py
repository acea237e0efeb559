#!/usr/bin/env python3
"""Writes the table of error descriptions from script/error_codes.h.

    error_texts.py ERROR_CODES_H OUTPUT

Every "constexpr Parse_errors NAME = N; // text" and "constexpr Exec_errors
NAME = N; // text" line gives the description of parse or execution error
N; two names of one number join their texts with "; ". The output is C++
source included by error_texts.cpp: two arrays sorted by number.
"""
import re
import sys

LINE = re.compile(r'^constexpr (Parse_errors|Exec_errors) (k\w+) = (\d+);\s*(?://\s*(.*))?$')


def c_string(text):
    """[text] as a C string literal of plain ASCII (other characters escaped)."""
    out = []
    for byte in text.encode('utf-8'):
        char = chr(byte)
        if char in '\\"':
            out.append('\\' + char)
        elif 32 <= byte < 127:
            out.append(char)
        else:
            out.append('\\%03o' % byte)
    return '"' + ''.join(out) + '"'


def main():
    source, output = sys.argv[1], sys.argv[2]
    tables = {'Parse_errors': {}, 'Exec_errors': {}}
    with open(source, encoding='utf-8') as header:
        for line in header:
            match = LINE.match(line.rstrip('\n'))
            if match is None:
                continue
            kind, _name, number, text = match.groups()
            texts = tables[kind].setdefault(int(number), [])
            text = (text or '').strip()
            if text and text not in texts:
                texts.append(text)
    lines = ['// Made by error_texts.py from error_codes.h; not edited by hand.']
    for kind, array in (('Parse_errors', 's_parse_texts'), ('Exec_errors', 's_exec_texts')):
        lines.append('static const TsErrorText %s[] = {' % array)
        for number in sorted(tables[kind]):
            lines.append('    {%d, %s},' % (number, c_string('; '.join(tables[kind][number]))))
        lines.append('};')
    text = '\n'.join(lines) + '\n'
    try:
        with open(output, encoding='utf-8') as old:
            if old.read() == text:
                return 0
    except OSError:
        pass
    with open(output, 'w', encoding='utf-8') as out:
        out.write(text)
    return 0


if __name__ == '__main__':
    sys.exit(main())
