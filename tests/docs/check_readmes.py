#!/usr/bin/env python3
"""Fails when a folder's README no longer maps the folder's files.

    check_readmes.py SOURCE_ROOT

The maps are the README.md of every top-level folder, of every folder
directly under tests/ and of any other folder that holds one (folders named
bad_trees below SOURCE_ROOT, which hold deliberately wrong trees, are left
out). A map's entries are its list lines that begin with file names in
backquotes ("- `a.h`, `a.cpp` what they do"); a name is a path below the
map's folder, a folder ending in "/", or a pattern with "*". Every source
file (.cpp, .h, .py, .sh) must have an entry in the nearest map above it:
its own name or path, a pattern it matches, or a folder it lies in. The
check fails when a map is missing, when a source file has no entry, or when
an entry names nothing that exists. The top README's Layout section must
name every top-level folder, and only folders that exist. Anywhere in a
README, a path in backquotes that starts with a top-level folder of the tree
("tests/script/x_test.cpp", "scripts/run-tests.sh") must name something that
exists, from the tree's root or from the README's folder; capitals that
stand for a name ("tests/scripts/NAME.cases") are patterns, not paths.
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


def covers(names, path):
    """Whether one of [names] is an entry for [path], relative to the map's folder."""
    for name in names:
        if name.endswith('/'):
            if path.startswith(name):
                return True
        elif fnmatch.fnmatch(path, name) if '*' in name else name == path:
            return True
    return False


def top_folders(root):
    return sorted(d for d in os.listdir(root)
                  if os.path.isdir(os.path.join(root, d)) and not d.startswith('.')
                  and not d.startswith('build'))


def walk(root):
    """(folder, files) of every folder below the top-level ones, relative to [root]."""
    for top in top_folders(root):
        for parent, dirs, files in os.walk(os.path.join(root, top)):
            dirs[:] = sorted(d for d in dirs if d != 'bad_trees' and not d.startswith('.'))
            yield os.path.relpath(parent, root), sorted(files)


def map_folders(root):
    """The folders, relative to [root], that must hold a map."""
    folders = set(top_folders(root))
    tests = os.path.join(root, 'tests')
    if os.path.isdir(tests):
        folders.update(os.path.join('tests', d) for d in os.listdir(tests)
                       if os.path.isdir(os.path.join(tests, d)))
    folders.update(folder for folder, files in walk(root) if 'README.md' in files)
    return sorted(folders)


def check_maps(root):
    problems = []
    maps = {}
    for folder in map_folders(root):
        readme = os.path.join(folder, 'README.md')
        if not os.path.exists(os.path.join(root, readme)):
            problems.append('%s is missing' % readme)
            continue
        with open(os.path.join(root, readme), encoding='utf-8') as f:
            maps[folder] = entry_names(f.read().splitlines())
        for name in maps[folder]:
            if not exists(os.path.join(root, folder), name):
                problems.append('%s names %s, which does not exist' % (readme, name))
    for parent, files in walk(root):
        for file in files:
            if not file.endswith(SOURCES):
                continue
            folder = parent
            while folder not in maps and os.path.dirname(folder):
                folder = os.path.dirname(folder)
            if folder not in maps:
                continue  # its map is missing, which is reported above
            path = os.path.relpath(os.path.join(parent, file), folder)
            if not covers(maps[folder], path):
                problems.append('%s does not name %s' % (os.path.join(folder, 'README.md'), path))
    return problems


# A path in backquotes anywhere in a README's text, and the capitals that
# stand for a name in a pattern ("tests/scripts/NAME.cases").
QUOTED = re.compile(r'`([^`\s]+)`')
PLACEHOLDER = re.compile(r'\b(NAME|NN)[_.]|NAME$')


def check_quoted_paths(root):
    """Problems of the README paths from the root that name nothing."""
    tops = set(top_folders(root))
    problems = []
    readmes = ['README.md'] + [os.path.join(f, 'README.md') for f, files in walk(root) if 'README.md' in files]
    for readme in readmes:
        path = os.path.join(root, readme)
        if not os.path.exists(path):
            continue
        with open(path, encoding='utf-8') as f:
            text = f.read()
        for name in sorted(set(QUOTED.findall(text))):
            if '/' not in name or not PATH.match(name) or name.split('/', 1)[0] not in tops:
                continue
            if PLACEHOLDER.search(name):
                continue
            if not exists(root, name) and not exists(os.path.join(root, os.path.dirname(readme)), name):
                problems.append('%s names %s, which does not exist' % (readme, name))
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
    problems = check_layout(root) + check_maps(root) + check_quoted_paths(root)
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == '__main__':
    sys.exit(main())
