#!/usr/bin/env python3
"""Fails when an engine source file includes a folder above its own floor.

Floors run one way: a folder includes only the folders below it (or on its
own floor), except the pairs on the allow-list beside this script. Each
line there is "from-folder to-folder" with a reason after a '#'.

Usage: check_includes.py SOURCE_ROOT [ALLOW_LIST]
"""
import os
import re
import sys

# The floor of each engine folder, lowest first.
FLOORS = {
    'foundation': 0,
    'system': 1,
    'script': 2,
    'objects': 3,
    'startup': 4, 'stacks': 4,
    'commands': 5, 'functions': 5, 'exec': 5,
    'interface': 6,
    'graphics': 7, 'rendering': 7, 'text': 7, 'controls': 7, 'images': 7, 'network': 7,
    'platform': 8,
    'engine': 9,
}
# Folders that may include foundation/ alone, whatever their floor.
FOUNDATION_ONLY = {'graphics', 'browser-helper'}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([A-Za-z_-]+)/')


def read_allow_list(path):
    allowed = set()
    with open(path, encoding='utf-8') as f:
        for line in f:
            line = line.split('#', 1)[0].split()
            if len(line) == 2:
                allowed.add((line[0], line[1]))
            elif line:
                raise SystemExit(f'{path}: bad line {line}')
    return allowed


def violations(root, allowed):
    found = []
    for folder in sorted(set(FLOORS) | FOUNDATION_ONLY):
        top = os.path.join(root, folder)
        if not os.path.isdir(top):
            continue
        for dirpath, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith(('.h', '.cpp', '.c')):
                    continue
                path = os.path.join(dirpath, name)
                with open(path, encoding='utf-8', errors='replace') as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = m.group(1)
                        if target == folder or (folder, target) in allowed:
                            continue
                        if folder in FOUNDATION_ONLY:
                            bad = target != 'foundation'
                        elif target in FLOORS:
                            bad = FLOORS[target] > FLOORS[folder]
                        else:
                            bad = False
                        if bad:
                            found.append(f'{os.path.relpath(path, root)}:{number}: {folder}/ includes {target}/')
    return found


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    root = sys.argv[1]
    allow_path = sys.argv[2] if len(sys.argv) > 2 else os.path.join(os.path.dirname(__file__), 'allowed_includes.txt')
    found = violations(root, read_allow_list(allow_path))
    for line in found:
        print(line)
    if found:
        print(f'{len(found)} include(s) run against the floors; move the code down or, for a designed pair, '
              f'add it to {allow_path} and to both READMEs')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
