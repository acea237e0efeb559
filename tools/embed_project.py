#!/usr/bin/env python3
"""Writes a project into the "__PROJECT" section of an engine executable.

    embed_project.py ENGINE OUTPUT [CAPSULE]

OUTPUT becomes a copy of ENGINE (it may be ENGINE itself) whose section
holds the capsule: a little-endian word L = 4 + the capsule's length, then
the capsule's bytes. Without CAPSULE the section holds only the word
0x80000020, which tells start-up to read the ".dat" file beside the
executable instead. Needs objcopy (binutils).

What is shipped is stripped of its symbols and debug information: OUTPUT,
and the security library
zotsecurity.so, which the engine loads from its own folder at run time (for
encrypt, randomBytes and the like) and which is copied from beside ENGINE
to beside OUTPUT; and likewise the window system module engine-gtk.so,
which the engine loads from its own folder when it opens a display. When
OUTPUT is ENGINE itself (the build marking its own
engine) nothing is stripped: the build keeps its engine's debug
information.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_capsule  # noqa: E402

SIDE_FILE_MARK = 0x80000020
SECURITY_LIBRARY = 'zotsecurity.so'
WINDOW_MODULE = 'engine-gtk.so'


def fail(message):
    """One line on the error stream, and the status of a failure."""
    sys.stderr.write('embed_project.py: %s\n' % message)
    return 1


def ship_library(engine, output, objcopy, name=SECURITY_LIBRARY):
    """Copies the library [name] beside [engine] to beside [output],
    stripped, replacing an older copy in one step."""
    source = os.path.join(os.path.dirname(os.path.abspath(engine)), name)
    target = os.path.join(os.path.dirname(os.path.abspath(output)), name)
    if os.path.exists(target) and os.path.samefile(source, target):
        return
    staged = target + '.shipping'
    subprocess.run([objcopy, '--strip-unneeded', source, staged], check=True)
    os.replace(staged, target)


def capsule_fault(capsule):
    """Why the bytes [capsule] are no project capsule, or None: a capsule
    is a raw deflate stream that ends before its last four bytes."""
    if not capsule:
        return 'is empty'
    if make_capsule.is_stack_file(capsule):
        return 'is a stack file, not a capsule (pack it with make_capsule.py first)'
    inflater = zlib.decompressobj(-15)
    try:
        inflater.decompress(capsule[:-4])
    except zlib.error:
        return 'is not a project capsule (its data does not inflate)'
    if not inflater.eof or len(capsule) % 4 != 0:
        return 'is not a whole project capsule (it is cut short)'
    if len(inflater.unused_data) > 3:
        return 'has data after the end of its project'
    return None


def main(argv):
    if len(argv) not in (3, 4):
        sys.stderr.write(__doc__)
        return 2
    engine, output = argv[1], argv[2]
    if not os.path.isfile(engine):
        return fail('the engine not found: %s' % engine)
    with open(engine, 'rb') as f:
        if f.read(4) != b'\x7fELF':
            return fail('%s is not an executable (no ELF file)' % engine)
    library = os.path.join(os.path.dirname(os.path.abspath(engine)), SECURITY_LIBRARY)
    if not os.path.isfile(library):
        return fail('%s not found beside the engine: %s' % (SECURITY_LIBRARY, library))
    if len(argv) == 4:
        try:
            with open(argv[3], 'rb') as f:
                capsule = f.read()
        except OSError as error:
            return fail('cannot read %s: %s' % (argv[3], error.strerror))
        fault = capsule_fault(capsule)
        if fault is not None:
            return fail('%s %s' % (argv[3], fault))
        if len(capsule) + 4 >= 0x80000000:
            return fail('the capsule is too large to embed; use a .dat file')
        section = struct.pack('<I', len(capsule) + 4) + capsule
    else:
        section = struct.pack('<I', SIDE_FILE_MARK)
    objcopy = os.environ.get('OBJCOPY', 'objcopy')
    in_place = os.path.exists(output) and os.path.samefile(engine, output)
    with tempfile.TemporaryDirectory() as folder:
        payload = os.path.join(folder, 'project.bin')
        staged = os.path.join(folder, 'engine')
        with open(payload, 'wb') as out:
            out.write(section)
        shutil.copy2(engine, staged)
        subprocess.run([objcopy] + ([] if in_place else ['--strip-all']) +
                       ['--remove-section=__PROJECT', '--add-section', '__PROJECT=' + payload,
                        '--set-section-flags', '__PROJECT=noload,readonly', staged], check=True)
        # Replaced in one step, so a running copy of OUTPUT is not disturbed.
        shutil.move(staged, output + '.embedding')
        os.replace(output + '.embedding', output)
    ship_library(engine, output, objcopy)
    # An engine built without windows has no module to ship.
    if os.path.isfile(os.path.join(os.path.dirname(os.path.abspath(engine)), WINDOW_MODULE)):
        ship_library(engine, output, objcopy, WINDOW_MODULE)
    return 0


def run(argv):
    """main, with what goes wrong outside said in one line."""
    try:
        return main(argv)
    except OSError as error:
        return fail('%s: %s' % (error.filename or error.strerror, error.strerror))
    except subprocess.CalledProcessError as error:
        return fail('%s failed with status %d' % (error.cmd[0], error.returncode))


if __name__ == '__main__':
    sys.exit(run(sys.argv))
