#!/usr/bin/env python3
"""Runs the project tools as a user would, on good and on wrong input.

    tools_test.py ENGINE MAKE_STACK SOURCE_DIR WORK_DIR

An embedded app is shipped with the security library beside it, both
stripped, and can use it; the tools refuse a missing folder or file, a file
that is not a stack, a capsule that is none and misnamed scripts with one
line of error saying why and a non-zero status, never a traceback or an
empty project; the sample script's options are its own, and it builds only
what the sample needs.
"""
import os
import shutil
import subprocess
import sys
import unittest

ENGINE, MAKE_STACK, SOURCE, WORK = (os.path.abspath(path) for path in sys.argv[1:5])
TOOLS = os.path.join(SOURCE, 'tools')
TIME_LIMIT = 30


def tool(name, *args):
    """Runs the Python tool [name]; (status, stdout, stderr)."""
    done = subprocess.run([sys.executable, os.path.join(TOOLS, name), *args], capture_output=True,
                          timeout=TIME_LIMIT)
    return done.returncode, done.stdout.decode(), done.stderr.decode()


def sections(path):
    """The section names of the ELF file at [path], as readelf lists them."""
    listing = subprocess.run(['readelf', '-S', '-W', path], capture_output=True, check=True).stdout.decode()
    return [line.split(']')[1].split()[0] for line in listing.splitlines() if line.strip().startswith('[') and
            ']' in line and line.split(']')[1].split()]


class Tools(unittest.TestCase):
    def setUp(self):
        shutil.rmtree(WORK, ignore_errors=True)
        os.makedirs(WORK)

    def test_an_embedded_app_ships_the_security_library_stripped(self):
        project = os.path.join(WORK, 'crypto')
        os.makedirs(project)
        with open(os.path.join(project, 'stack.script'), 'w') as f:
            f.write('on startUp\n  put the number of chars of randomBytes(16)\n  quit 0\nend startUp\n')
        stack = os.path.join(WORK, 'crypto.stack')
        capsule = os.path.join(WORK, 'crypto.capsule')
        subprocess.run([MAKE_STACK, project, stack], check=True, capture_output=True, timeout=TIME_LIMIT)
        self.assertEqual(tool('make_capsule.py', stack, capsule)[0], 0)
        app_folder = os.path.join(WORK, 'app')
        os.makedirs(app_folder)
        app = os.path.join(app_folder, 'myapp')
        self.assertEqual(tool('embed_project.py', ENGINE, app, capsule)[0], 0)
        self.assertTrue(os.path.isfile(os.path.join(app_folder, 'zotsecurity.so')))
        # The window system module goes with it, for runs with a display.
        self.assertTrue(os.path.isfile(os.path.join(app_folder, 'engine-gtk.so')))
        # And the media module, for sound.
        self.assertTrue(os.path.isfile(os.path.join(app_folder, 'engine-gst.so')))
        # And the PDF printer plug-in, for printing to PDF files.
        self.assertTrue(os.path.isfile(os.path.join(app_folder, 'zotpdfprinter.so')))
        # And the browser helper, where the build made one, in its own folder.
        helper = os.path.join('webextensions', 'browser-helper.so')
        shipped_helper = [os.path.join(app_folder, helper)] if os.path.isfile(
            os.path.join(os.path.dirname(ENGINE), helper)) else []
        for path in shipped_helper:
            self.assertTrue(os.path.isfile(path))
        done = subprocess.run([app, '-ui'], capture_output=True, timeout=TIME_LIMIT)
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, b'16\n', b''))
        for shipped in [app, os.path.join(app_folder, 'zotsecurity.so'), os.path.join(app_folder, 'engine-gtk.so'),
                        os.path.join(app_folder, 'engine-gst.so'), os.path.join(app_folder, 'zotpdfprinter.so')] + shipped_helper:
            names = sections(shipped)
            self.assertFalse([name for name in names if name.startswith('.debug') or name == '.symtab'], shipped)
        self.assertIn('__PROJECT', sections(app))
        self.assertLess(os.path.getsize(app), os.path.getsize(ENGINE))
        # The build's own engine, marked in place, keeps its debug information.
        self.assertIn('.debug_info', sections(ENGINE))

    def test_wrong_input_is_said_in_one_line(self):
        missing = os.path.join(WORK, 'missing')
        not_stack = os.path.join(WORK, 'notes.txt')
        with open(not_stack, 'w') as f:
            f.write('some notes, not a stack\n')
        out = os.path.join(WORK, 'out')
        cases = [
            ('make_capsule.py', missing, out),
            ('make_capsule.py', not_stack, out),
            ('embed_project.py', missing, out),
            ('embed_project.py', ENGINE, out, missing),
            ('make_patch.py', missing, not_stack, out),
            ('make_patch.py', '--convert', missing, out),
            ('make_patch.py', '--convert', not_stack, out),
            ('make_installer.py', missing, out),
        ]
        for case in cases:
            status, stdout, stderr = tool(*case)
            self.assertNotEqual(status, 0, case)
            self.assertNotIn('Traceback', stderr, case)
            self.assertEqual(len(stderr.splitlines()), 1, (case, stderr))
            self.assertTrue(stderr.startswith(case[0] + ': '), (case, stderr))
            self.assertFalse(os.path.exists(out), case)

    def test_wrong_projects_are_refused_with_the_reason(self):
        # Each refusal names the input and why it is not what the tool
        # takes, in one line, and writes nothing.
        def write(name, data):
            path = os.path.join(WORK, name)
            with open(path, 'wb') as f:
                f.write(data)
            return path
        sys.path.insert(0, TOOLS)
        import make_capsule
        stack = write('real.stack', b'ZOTH7000\x01\x02\x00\x00\x03\x00')
        empty = write('empty.bin', b'')
        noise = write('noise.bin', b'\xfe\xed\xfa\xce' * 8)
        capsule = make_capsule.pack(make_capsule.plain_project(b'ZOTH7000' + bytes(range(256)) * 8))
        cut = write('cut.capsule', capsule[:len(capsule) // 2 & ~3])
        trailing = write('trailing.capsule', capsule + b'\0' * 8)
        text = write('notes.txt', b'some notes, not a stack\n')
        out = os.path.join(WORK, 'out')
        cases = [
            (('make_capsule.py', empty, out), '%s is empty, not a stack file' % empty),
            (('make_capsule.py', text, out),
             '%s is not a stack file (it does not begin with "ZOTH" and a version; make one with make-stack)' % text),
            (('embed_project.py', text, out), '%s is not an executable (no ELF file)' % text),
            (('embed_project.py', ENGINE, out, empty), '%s is empty' % empty),
            (('embed_project.py', ENGINE, out, stack),
             '%s is a stack file, not a capsule (pack it with make_capsule.py first)' % stack),
            (('embed_project.py', ENGINE, out, noise), '%s is not a project capsule (its data does not inflate)' % noise),
            (('embed_project.py', ENGINE, out, cut), '%s is not a whole project capsule (it is cut short)' % cut),
            (('embed_project.py', ENGINE, out, trailing), '%s has data after the end of its project' % trailing),
        ]
        for case, why in cases:
            with self.subTest(case[0] + ' ' + why):
                status, _, stderr = tool(*case)
                self.assertEqual((status, stderr), (1, '%s: %s\n' % (case[0], why)))
                self.assertFalse(os.path.exists(out))

    def test_the_installer_maker_names_everything_it_writes(self):
        status, _, usage = tool('make_installer.py')
        self.assertEqual(status, 2)
        for name in ('"installer"', '"zotsecurity.so"', '"engine-gtk.so"', '"engine-gst.so"', '"zotpdfprinter.so"',
                     '"webextensions/browser-helper.so"', '"payload"'):
            self.assertIn(name, usage)

    def test_make_stack_refuses_misnamed_scripts_and_gaps(self):
        def folder(name, files):
            path = os.path.join(WORK, name)
            os.makedirs(path)
            for file_name in files:
                with open(os.path.join(path, file_name), 'w') as f:
                    f.write('on startUp\n  put 1\nend startUp\n')
            return path
        cases = [
            ('capital', ['Stack.script', 'card1.script'], 'Stack.script: the stack\'s script must be named stack.script'),
            ('upper', ['STACK.SCRIPT'], 'STACK.SCRIPT: the stack\'s script must be named stack.script'),
            ('gap', ['stack.script', 'card1.script', 'card3.script'],
             'card3.script: there is no card2.script (cards are numbered from 1 with no gap)'),
            ('no first', ['card2.script'], 'card2.script: there is no card1.script (cards are numbered from 1 with no gap)'),
            ('zero', ['card01.script'], 'card01.script: not a name make-stack reads (stack.script, card1.script,'
                                        ' card2.script ...)'),
            ('card capital', ['stack.script', 'Card1.script'], 'Card1.script: not a name make-stack reads'
                                                               ' (stack.script, card1.script, card2.script ...)'),
            ('other', ['stack.script', 'main.script'], 'main.script: not a name make-stack reads (stack.script,'
                                                       ' card1.script, card2.script ...)'),
        ]
        for name, files, why in cases:
            with self.subTest(name):
                path = folder(name, files)
                out = os.path.join(WORK, name + '.stack')
                done = subprocess.run([MAKE_STACK, path, out], capture_output=True, timeout=TIME_LIMIT)
                self.assertEqual((done.returncode, done.stderr.decode()), (1, 'make-stack: %s/%s\n' % (path, why)))
                self.assertFalse(os.path.exists(out))
        # Well-named scripts, cards past ten included, make a stack.
        good = folder('good', ['stack.script'] + ['card%d.script' % n for n in range(1, 12)] + ['notes.txt'])
        done = subprocess.run([MAKE_STACK, good, good + '.stack'], capture_output=True, timeout=TIME_LIMIT)
        self.assertEqual((done.returncode, done.stderr), (0, b''))

    def test_make_stack_refuses_a_folder_that_is_not_there(self):
        out = os.path.join(WORK, 'empty.stack')
        done = subprocess.run([MAKE_STACK, os.path.join(WORK, 'missing'), out], capture_output=True,
                              timeout=TIME_LIMIT)
        self.assertNotEqual(done.returncode, 0)
        self.assertEqual(done.stderr.decode(), 'make-stack: %s: not a folder\n' % os.path.join(WORK, 'missing'))
        self.assertFalse(os.path.exists(out))

    def test_the_sample_script_builds_only_what_the_sample_needs(self):
        # CMake and the package check are stand-ins that only note how they
        # were called; the build folder is the real one's engine and tools,
        # so the installer is made and runs for real, into a folder it makes.
        stubs = os.path.join(WORK, 'stubs')
        os.makedirs(stubs)
        calls = os.path.join(WORK, 'cmake-calls')
        for name, body in (('cmake', 'echo "$*" >> "%s"\n' % calls),
                           ('dpkg-query', 'echo "install ok installed"\n')):
            with open(os.path.join(stubs, name), 'w') as f:
                f.write('#!/bin/sh\n' + body)
            os.chmod(os.path.join(stubs, name), 0o755)
        build = os.path.join(WORK, 'build')
        os.makedirs(build)
        os.symlink(os.path.dirname(ENGINE), os.path.join(build, 'engine'))
        os.symlink(os.path.dirname(MAKE_STACK), os.path.join(build, 'tools'))
        dest = os.path.join(WORK, 'installed', 'here')
        done = subprocess.run(['sh', os.path.join(SOURCE, 'scripts', 'run-sample.sh'), dest], capture_output=True,
                              timeout=TIME_LIMIT * 4, cwd=WORK,
                              env=dict(os.environ, PATH=stubs + os.pathsep + os.environ['PATH'], BUILD_DIR=build,
                                       BUILD_JOBS='2'))
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        with open(calls) as f:
            builds = [line.split() for line in f if line.startswith('--build')]
        self.assertEqual(builds, [['--build', build, '--parallel', '2', '--target', 'engine', 'zotsecurity',
                                   'ts_platform_gtk_module', 'make-stack']])
        self.assertEqual(done.stdout.decode().splitlines()[-1], 'Done')
        self.assertEqual(sorted(os.listdir(dest)), ['docs', 'license.txt', 'program.bin', 'readme.txt'])

    def test_the_sample_script_has_options_of_its_own(self):
        script = os.path.join(SOURCE, 'scripts', 'run-sample.sh')
        for option in ('-h', '--help'):
            done = subprocess.run(['sh', script, option], capture_output=True, timeout=TIME_LIMIT, cwd=WORK)
            self.assertEqual(done.returncode, 0)
            self.assertTrue(done.stdout.decode().startswith('usage: sh scripts/run-sample.sh [FOLDER]\n'))
        for arguments in (['-x'], ['--prefix=here'], ['a', 'b']):
            done = subprocess.run(['sh', script, *arguments], capture_output=True, timeout=TIME_LIMIT, cwd=WORK)
            self.assertEqual(done.returncode, 2, arguments)
            self.assertTrue(done.stderr.decode().startswith('run-sample.sh: '), arguments)
        self.assertEqual(os.listdir(WORK), [])


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1])
