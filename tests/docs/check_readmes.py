#!/usr/bin/env python3
"""Fails when a folder's README no longer maps the folder's files.

    check_readmes.py SOURCE_ROOT

The maps are the README.md of every top-level folder, of every folder
directly under tests/ and of any other folder that holds one (folders named
bad_trees below SOURCE_ROOT, which hold deliberately wrong trees, are left
out). A map's entries are its list lines that begin with file names in
backquotes ("- `a.h`, `a.cpp` what they do"); a name may be a path below
the folder, a folder ending in "/", or a pattern with "*". The check fails
when a map is missing, when a source file of the folder (.cpp, .h, .py,
.sh) has no entry, or when an entry names nothing that exists. The top
README's Layout section must name every top-level folder, and only folders
that exist.
"""
import fnmatch
import os
import re
import sys

SOURCES = ('.cpp', '.h', '.py', '.sh')
ENTRY = re.compile(r'^- ((?:`[^`]+`(?:, | and )?)+)')
NAME = re.compile(r'`([^`]+)`')
PATH = re.compile(r'^[A-Za-z0-9_.*+-]+(/[A-Za-z0-9_.*+-]+)*/?$')


def entry_names(lines):
    """The file names the entries of [lines] begin with."""
    names = []
    for line in lines:
        match = ENTRY.match(line)
        if not match:
            continue
        for name in NAME.findall(match.group(1)):
            if PATH.match(name) and ('.' in name or '/' in name):
                names.append(name)
    return names


def exists(folder, name):
    """Whether [name] of a map in [folder] names something that is there."""
    path = os.path.join(folder, name.rstrip('/'))
    if '*' in name:
        parent, pattern = os.path.split(path)
        return os.path.isdir(parent) and any(fnmatch.fnmatch(f, pattern) for f in os.listdir(parent))
    return os.path.isdir(path) if name.endswith('/') else os.path.exists(path)


def covers(names, file):
    """Whether one of [names] is an entry for [file] of the map's folder."""
    return any(fnmatch.fnmatch(file, n) if '*' in n else n == file for n in names)


def top_folders(root):
    return sorted(d for d in os.listdir(root)
                  if os.path.isdir(os.path.join(root, d)) and not d.startswith('.')
                  and not d.startswith('build'))


def map_folders(root):
    """The folders, relative to [root], that must hold a map."""
    folders = set(top_folders(root))
    tests = os.path.join(root, 'tests')
    if os.path.isdir(tests):
        folders.update(os.path.join('tests', d) for d in os.listdir(tests)
                       if os.path.isdir(os.path.join(tests, d)))
    for top in top_folders(root):
        for parent, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = [d for d in dirs if d != 'bad_trees' and not d.startswith('.')]
            if 'README.md' in files:
                folders.add(os.path.relpath(parent, root))
    return sorted(folders)


def check_folder(root, folder):
    problems = []
    path = os.path.join(root, folder)
    readme = os.path.join(path, 'README.md')
    shown = os.path.join(folder, 'README.md')
    if not os.path.exists(readme):
        return ['%s is missing' % shown]
    with open(readme, encoding='utf-8') as f:
        names = entry_names(f.read().splitlines())
    for name in names:
        if not exists(path, name):
            problems.append('%s names %s, which does not exist' % (shown, name))
    for file in sorted(os.listdir(path)):
        if os.path.isfile(os.path.join(path, file)) and file.endswith(SOURCES) and not covers(names, file):
            problems.append('%s does not name %s' % (shown, file))
    return problems


def check_layout(root):
    readme = os.path.join(root, 'README.md')
    if not os.path.exists(readme):
        return []
    with open(readme, encoding='utf-8') as f:
        text = f.read()
    match = re.search(r'^## Layout\n(.*?)(?=^## |\Z)', text, re.M | re.S)
    if not match:
        return ['README.md has no Layout section']
    names = entry_names(match.group(1).splitlines())
    problems = ['README.md Layout names %s, which does not exist' % n
                for n in names if not exists(root, n)]
    problems += ['README.md Layout does not name %s/' % d
                 for d in top_folders(root) if d + '/' not in names]
    return problems


def main():
    if len(sys.argv) != 2:
        raise SystemExit(__doc__)
    root = sys.argv[1]
    problems = check_layout(root)
    for folder in map_folders(root):
        problems += check_folder(root, folder)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
