#!/usr/bin/env python3
"""Fails when a function is defined outside the folder its prefix names.

A prefix names the folder that holds its functions, as the table below
gives: a function whose name starts with a prefix of the table (followed by
a capital) is defined in one of that prefix's folders. The value-type
operations of the Interface module's property types (names ending in Parse,
Format, Free or IsEqualTo) are the exception: they live beside the property
tables that use them, on the floors below the Interface module.

Usage: check_prefixes.py SOURCE_ROOT
"""
import os
import re
import sys

# Each prefix and the folders its functions may be defined in.
PREFIX_FOLDERS = {
    'TsInterface': {'interface'},
    'TsStartup': {'startup'},
    'TsButton': {'controls'},
    'TsPasteboard': {'exec'},
    'TsNetwork': {'exec'},
    'TsFiles': {'exec'},
}
# The engine folders whose files are checked.
FOLDERS = ['foundation', 'system', 'graphics', 'script', 'rendering', 'objects', 'startup', 'network', 'text',
           'controls', 'images', 'exec', 'interface', 'commands', 'functions', 'platform']
# A definition at the start of a line: a return type, the name, its
# parameters, and no semicolon after them.
DEFINITION = re.compile(r'^[A-Za-z][^;(=]*?\b(Ts[A-Z][A-Za-z0-9_]*)\s*\([^;]*$')
VALUE_TYPE_OPERATION = re.compile(r'^TsInterface\w+(Parse|Format|Free|IsEqualTo)$')


def misplaced(root):
    found = []
    for folder in FOLDERS:
        top = os.path.join(root, folder)
        if not os.path.isdir(top):
            continue
        for dirpath, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith(('.cpp', '.h')):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding='utf-8', errors='replace') as f:
                    for number, line in enumerate(f, 1):
                        m = DEFINITION.match(line)
                        if not m:
                            continue
                        function = m.group(1)
                        for prefix, homes in PREFIX_FOLDERS.items():
                            if not re.match(prefix + '[A-Z]', function) or folder in homes:
                                continue
                            if VALUE_TYPE_OPERATION.match(function):
                                continue
                            found.append(f'{os.path.relpath(path, root)}:{number}: {function} belongs in '
                                         f'{" or ".join(sorted(homes))}/')
    return found


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    found = misplaced(sys.argv[1])
    for line in found:
        print(line)
    if found:
        print(f'{len(found)} function(s) outside the folder their prefix names')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
