#!/usr/bin/env python3
"""Fails when an engine source file includes a file of a higher floor.

The floors, lowest first, are those of the design: a folder includes files
of its own floor and of the floors below, never above (and of a floor's
two libraries built one on the other, the lower never includes the
upper). A lower floor calls
up only through the hooks it declares in its hook header (script/hooks.h),
which includes nothing above either. The allow-list beside this script
names single include lines, "from-file to-file" with a reason after a '#';
it is empty and should stay so.

Usage: check_includes.py SOURCE_ROOT [ALLOW_LIST]
"""
import os
import re
import sys

# The floor of each engine folder, lowest first.
FLOORS = [['foundation'], ['system', 'graphics'], ['script', 'rendering'],
          ['objects', 'startup', 'network'], ['text', 'controls', 'images'],
          ['exec', 'interface'], ['commands', 'functions'], ['platform'],
          ['engine', 'tools', 'browser-helper', 'bench']]
FLOOR = {folder: n for n, folders in enumerate(FLOORS) for folder in folders}
# Folders that may include foundation/ alone, whatever their floor.
FOUNDATION_ONLY = {'graphics', 'browser-helper'}
# Libraries of one floor built one on the other: the first folder of each
# pair never includes the second (the commands use the functions' chunks;
# the functions never reach a command).
SAME_FLOOR_ONE_WAY = {('functions', 'commands')}

INCLUDE = re.compile(r'^\s*#\s*include\s*"([^"]+)"')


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


def resolve(root, dirpath, name):
    """The included file relative to [root], beside the includer first."""
    for base in (dirpath, root):
        candidate = os.path.normpath(os.path.join(base, name))
        if os.path.exists(candidate):
            return os.path.relpath(candidate, root)
    return name


def violations(root, allowed):
    found = []
    for folder in sorted(FLOOR):
        top = os.path.join(root, folder)
        if not os.path.isdir(top):
            continue
        for dirpath, _, files in os.walk(top):
            for name in sorted(files):
                if not name.endswith(('.h', '.cpp', '.c')):
                    continue
                path = os.path.join(dirpath, name)
                source = os.path.relpath(path, root)
                with open(path, encoding='utf-8', errors='replace') as f:
                    for number, line in enumerate(f, 1):
                        m = INCLUDE.match(line)
                        if not m:
                            continue
                        target = resolve(root, dirpath, m.group(1))
                        target_folder = target.split(os.sep)[0]
                        if target_folder == folder or target_folder not in FLOOR:
                            continue
                        if (source, target) in allowed:
                            continue
                        if (folder, target_folder) in SAME_FLOOR_ONE_WAY:
                            found.append(f'{source}:{number}: includes {target} ({folder} lies below '
                                         f'{target_folder} on floor {FLOOR[folder]})')
                            continue
                        if folder in FOUNDATION_ONLY:
                            bad = target_folder != 'foundation'
                        else:
                            bad = FLOOR[target_folder] > FLOOR[folder]
                        if bad:
                            found.append(f'{source}:{number}: includes {target} (floor {FLOOR[target_folder]} '
                                         f'above floor {FLOOR[folder]})')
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
        print(f'{len(found)} include(s) run against the floors; move the code to its floor or call up through '
              f'the lower floor\'s hook header')
        return 1
    return 0


if __name__ == '__main__':
    sys.exit(main())
