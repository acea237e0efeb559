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
which the engine loads from its own folder when it opens a display, the
media module engine-gst.so, which it loads when it first plays a sound
(an engine built without either has none to ship), the PDF printer plug-in
zotpdfprinter.so, which it loads from its own folder when a script first
opens printing to a PDF file, and the browser helper
webextensions/browser-helper.so (WebKit's web-process extension, in a
folder of its own since WebKit loads every module of the folder it is
given), where the build has one. When
OUTPUT is ENGINE itself (the build marking its own
engine) nothing is stripped: the build keeps its engine's debug
information.

The engine's own "Answer Dialog" and "Ask Dialog" stacks (the scripts in
dialogs/ beside this file) become substacks of the capsule's main stack
unless the project has stacks of those names, so that answer and ask show
dialogs in a window; the stack writer make-stack does it, found in the
build beside ENGINE (tools/make-stack next to the engine's folder) or
named by $MAKE_STACK. A capsule that holds no main stack is embedded as it
is.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile
import zlib

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import make_capsule  # noqa: E402

DIALOG_STACKS = os.path.join(here, 'dialogs')
SIDE_FILE_MARK = 0x80000020
SECURITY_LIBRARY = 'zotsecurity.so'
WINDOW_MODULE = 'engine-gtk.so'
MEDIA_MODULE = 'engine-gst.so'
PDF_PRINTER = 'zotpdfprinter.so'
BROWSER_HELPER = os.path.join('webextensions', 'browser-helper.so')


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
    os.makedirs(os.path.dirname(target), exist_ok=True)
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


def capsule_sections(capsule):
    """The (type, body) sections of the project [capsule], or None when it
    is no capsule the engine would read."""
    try:
        plain = zlib.decompressobj(-15).decompress(capsule)
    except zlib.error:
        return None
    sections, at = [], 0
    while at + 4 <= len(plain):
        word, = struct.unpack_from('>I', plain, at)
        at += 4
        kind, length = (word >> 24) & 0x7F, word & 0xFFFFFF
        if word & 0x80000000:
            if at + 4 > len(plain):
                return None
            high, = struct.unpack_from('>I', plain, at)
            at += 4
            kind |= (high >> 8) << 7
            length |= (high & 0xFF) << 24
        if at + length > len(plain):
            return None
        sections.append((kind, plain[at:at + length]))
        at += length + (-(length + (8 if word & 0x80000000 else 4)) % 4)
        if kind == make_capsule.EPILOGUE:
            return sections
    return None


def add_dialog_stacks(capsule, make_stack, work):
    """[capsule] with the engine's dialog stacks added to its main stack by
    [make_stack] (the project's own stacks of those names are kept); None
    when the capsule holds no main stack to add them to; a text saying why
    not when it cannot be done."""
    sections = capsule_sections(capsule)
    stacks = [body for kind, body in sections or [] if kind == make_capsule.MAIN_STACK]
    if len(stacks) != 1 or not make_capsule.is_stack_file(stacks[0]):
        return None
    if not os.path.isfile(make_stack):
        return 'the stack writer not found: %s (set MAKE_STACK)' % make_stack
    given, made = os.path.join(work, 'given.stack'), os.path.join(work, 'with-dialogs.stack')
    with open(given, 'wb') as out:
        out.write(stacks[0])
    subprocess.run([make_stack, given, made, '--add-substacks', DIALOG_STACKS], check=True)
    with open(made, 'rb') as f:
        stack = f.read()
    if not make_capsule.is_stack_file(stack):
        return 'the stack writer made no stack file'
    return make_capsule.pack(make_capsule.plain_project(stack))


def main(argv, make_stack=None):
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
        if make_stack is None:
            make_stack = os.environ.get('MAKE_STACK') or os.path.join(
                os.path.dirname(os.path.dirname(os.path.abspath(engine))), 'tools', 'make-stack')
        with tempfile.TemporaryDirectory() as work:
            shipped = add_dialog_stacks(capsule, make_stack, work)
        if isinstance(shipped, str):
            return fail('cannot add the dialog stacks: %s' % shipped)
        if shipped is None:
            # Start-up will say what is wrong with it; it goes in unchanged.
            sys.stderr.write('embed_project.py: the capsule holds no main stack: embedded as it is, '
                             'without the dialog stacks\n')
        else:
            capsule = shipped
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
    # An engine built without windows or without sound has that module
    # not to ship.
    for module in (WINDOW_MODULE, MEDIA_MODULE, PDF_PRINTER):
        if os.path.isfile(os.path.join(os.path.dirname(os.path.abspath(engine)), module)):
            ship_library(engine, output, objcopy, module)
    # Nor one built without WebKitGTK a browser helper.
    if os.path.isfile(os.path.join(os.path.dirname(os.path.abspath(engine)), BROWSER_HELPER)):
        ship_library(engine, output, objcopy, BROWSER_HELPER)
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
