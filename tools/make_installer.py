#!/usr/bin/env python3
"""Makes an installer from a project folder and a built engine.

    make_installer.py PROJECT OUTPUT [BUILD]

PROJECT is a folder of stack scripts with the payload beside them:
  stack.script  the main stack's script; its startUp handler drives the
                installation with the "_internal" commands
  card1.script, card2.script ...  the scripts of its cards, when wanted
                (make-stack's folder form; the stack is named after PROJECT)
  payload/      the files to ship; every file below it becomes an item of
                the payload archive under its path relative to payload/
                (make patch items with make_patch.py)

BUILD is the build folder (default build/ beside this folder) holding the
engine (engine/engine) and the stack writer (tools/make-stack).

OUTPUT becomes a folder holding "installer" (a copy of the engine with the
project, the main stack packed into a capsule, in its "__PROJECT" section,
stripped; the engine's "Answer Dialog" and "Ask Dialog" stacks join the
main stack as embed_project.py says), "zotsecurity.so" (the security library
the engine loads from its own folder, stripped), "engine-gtk.so" (the window
system module the engine loads from its own folder when it opens a display,
stripped), "engine-gst.so" (the media module it loads when it first plays a
sound, stripped; none when the engine was built without GStreamer),
"zotpdfprinter.so" (the PDF printer plug-in the engine loads from its own
folder to print to PDF files, stripped), "webextensions/browser-helper.so" (the browser helper, WebKit's web-process
extension, stripped; where the build has one) and "payload" (the zip archive
that "_internal payload open" opens when it is given no path: the file named
"payload" beside the engine). Ship them together.

Run it as `OUTPUT/installer -ui ARGUMENTS`: the arguments become $1, $2 ...
for the scripts.
"""
import os
import subprocess
import sys
import tempfile
import zipfile

here = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, here)
import embed_project  # noqa: E402
import make_capsule  # noqa: E402


def make_payload(folder, output):
    """A zip archive of every file below [folder], names relative to it, in
    sorted order with a fixed time, so that the same files give the same
    archive."""
    with zipfile.ZipFile(output, 'w', compression=zipfile.ZIP_DEFLATED, compresslevel=9) as archive:
        for root, dirs, files in os.walk(folder):
            dirs.sort()
            for name in sorted(files):
                path = os.path.join(root, name)
                item = os.path.relpath(path, folder).replace(os.sep, '/')
                info = zipfile.ZipInfo(item, (2020, 1, 1, 0, 0, 0))
                info.compress_type = zipfile.ZIP_DEFLATED
                info.external_attr = (os.stat(path).st_mode & 0xFFFF) << 16
                with open(path, 'rb') as f:
                    archive.writestr(info, f.read())


def fail(message):
    """One line on the error stream, and the status of a failure."""
    sys.stderr.write('make_installer.py: %s\n' % message)
    return 1


def main(argv):
    if len(argv) not in (3, 4):
        sys.stderr.write(__doc__)
        return 2
    project, output = argv[1], argv[2]
    build = argv[3] if len(argv) == 4 else os.path.join(here, '..', 'build')
    engine = os.path.join(build, 'engine', 'engine')
    make_stack = os.path.join(build, 'tools', 'make-stack')
    payload = os.path.join(project, 'payload')
    for path, what in ((os.path.join(project, 'stack.script'), 'stack.script'), (payload, 'payload/'),
                       (engine, 'the engine'), (make_stack, 'the stack writer')):
        if not os.path.exists(path):
            return fail('%s not found: %s' % (what, path))
    os.makedirs(output, exist_ok=True)
    with tempfile.TemporaryDirectory() as work:
        stack = os.path.join(work, 'main.stack')
        subprocess.run([make_stack, project, stack], check=True)
        with open(stack, 'rb') as f:
            stack_bytes = f.read()
        if not make_capsule.is_stack_file(stack_bytes):
            return fail('the stack writer made no stack file from %s' % project)
        capsule = make_capsule.pack(make_capsule.plain_project(stack_bytes))
        capsule_path = os.path.join(work, 'project.capsule')
        with open(capsule_path, 'wb') as f:
            f.write(capsule)
        status = embed_project.main(['embed_project.py', engine, os.path.join(output, 'installer'), capsule_path],
                                    make_stack=make_stack)
    if status != 0:
        return status
    make_payload(payload, os.path.join(output, 'payload'))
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
