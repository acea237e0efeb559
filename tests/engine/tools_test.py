#!/usr/bin/env python3
"""Runs the project tools as a user would, on good and on wrong input.

    tools_test.py ENGINE MAKE_STACK SOURCE_DIR WORK_DIR

An embedded app is shipped with the security library beside it, both
stripped, and can use it; the tools refuse a missing folder or file and a
file that is not a stack with one line of error and a non-zero status,
never a traceback or an empty project; the sample script's options are its
own.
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
        done = subprocess.run([app, '-ui'], capture_output=True, timeout=TIME_LIMIT)
        self.assertEqual((done.returncode, done.stdout, done.stderr), (0, b'16\n', b''))
        for shipped in (app, os.path.join(app_folder, 'zotsecurity.so'), os.path.join(app_folder, 'engine-gtk.so')):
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

    def test_make_stack_refuses_a_folder_that_is_not_there(self):
        out = os.path.join(WORK, 'empty.stack')
        done = subprocess.run([MAKE_STACK, os.path.join(WORK, 'missing'), out], capture_output=True,
                              timeout=TIME_LIMIT)
        self.assertNotEqual(done.returncode, 0)
        self.assertEqual(done.stderr.decode(), 'make-stack: %s: not a folder\n' % os.path.join(WORK, 'missing'))
        self.assertFalse(os.path.exists(out))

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
