#!/usr/bin/env python3
"""Runs the sample installer the build made (samples/installer through
tools/make_installer.py) as a user would.

    sample_installer_test.py INSTALLER_DIR SAMPLE_DIR WORK_DIR

It must install the payload's files into the folder it is given, with
program.bin patched to version 2, report each step and exit 0; with a
damaged payload it must exit 1, say why, and leave what the folder held.
Every run has a time limit.
"""
import os
import shutil
import subprocess
import sys
import unittest
import zipfile

INSTALLER, SAMPLE, WORK = sys.argv[1], sys.argv[2], sys.argv[3]
TIME_LIMIT = 20


def read(path):
    with open(path, 'rb') as f:
        return f.read()


def run(folder, argument):
    return subprocess.run([os.path.join(folder, 'installer'), '-ui', argument], capture_output=True,
                          timeout=TIME_LIMIT)


class SampleInstaller(unittest.TestCase):
    def setUp(self):
        shutil.rmtree(WORK, ignore_errors=True)
        os.makedirs(WORK)

    def test_installs_and_patches(self):
        dest = os.path.join(WORK, 'installed')
        os.makedirs(dest)
        done = run(INSTALLER, dest)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        lines = done.stdout.decode().splitlines()
        self.assertEqual(lines[0], 'Installing into ' + dest)
        self.assertEqual(lines[1], 'Opened the payload')
        self.assertEqual(sorted(line.split(':')[0].strip() for line in lines if line.startswith('  item ')),
                         ['item docs/guide.txt', 'item license.txt', 'item program.bin', 'item program.patch',
                          'item readme.txt'])
        for name in ['docs/guide.txt', 'license.txt', 'program.bin', 'readme.txt']:
            self.assertIn('Extracted ' + name, lines)
        # The sub-folder is made before its item is extracted into it.
        self.assertLess(lines.index('Made the folder docs'), lines.index('Extracted docs/guide.txt'))
        self.assertEqual(lines[-2:], ['Patched program.bin to version 2', 'Done'])
        self.assertEqual(sorted(os.listdir(dest)), ['docs', 'license.txt', 'program.bin', 'readme.txt'])
        self.assertEqual(os.listdir(os.path.join(dest, 'docs')), ['guide.txt'])
        for name in ['docs/guide.txt', 'license.txt', 'readme.txt']:
            self.assertEqual(read(os.path.join(dest, name)), read(os.path.join(SAMPLE, 'payload', name)))
        self.assertEqual(read(os.path.join(dest, 'program.bin')), read(os.path.join(SAMPLE, 'program-2.bin')))

    def test_run_directly_it_makes_the_folder_it_installs_into(self):
        # Folders above it that are missing too; a file in the way stops it
        # with the reason, before any file is written.
        dest = os.path.join(WORK, 'new', 'deeper', 'installed')
        done = run(INSTALLER, dest)
        self.assertEqual(done.returncode, 0, done.stdout + done.stderr)
        self.assertIn('Made the install folder ' + dest, done.stdout.decode().splitlines())
        self.assertEqual(sorted(os.listdir(dest)), ['docs', 'license.txt', 'program.bin', 'readme.txt'])
        blocker = os.path.join(WORK, 'blocker')
        with open(blocker, 'w') as f:
            f.write('a file\n')
        done = run(INSTALLER, os.path.join(blocker, 'installed'))
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        self.assertEqual(done.stdout.decode().splitlines()[-1],
                         'Failed making the folder %s: a file of that name is there' % blocker)

    def test_a_damaged_payload_changes_nothing(self):
        # The archive's items are intact but a byte of program.bin's data is
        # changed: its checksum fails, and the old file stays.
        folder = os.path.join(WORK, 'damaged')
        shutil.copytree(INSTALLER, folder)
        payload = bytearray(read(os.path.join(folder, 'payload')))
        at = payload.find(b'program.bin') + len(b'program.bin') + 200
        payload[at] ^= 0xFF
        with open(os.path.join(folder, 'payload'), 'wb') as f:
            f.write(payload)
        dest = os.path.join(WORK, 'kept')
        os.makedirs(dest)
        with open(os.path.join(dest, 'program.bin'), 'wb') as f:
            f.write(b'the program already installed')
        done = run(folder, dest)
        self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
        self.assertEqual(done.stdout.decode().splitlines()[-1], 'Failed extracting program.bin: extract failed: '
                         "the item's data does not inflate (the payload is damaged)")
        self.assertEqual(read(os.path.join(dest, 'program.bin')), b'the program already installed')
        self.assertNotIn('program.patch', os.listdir(dest))
        self.assertEqual([name for name in os.listdir(dest) if name.startswith('.')], [])

    def with_payload(self, name, items):
        """A copy of the installer whose payload holds [items] (name, bytes),
        made by Python's zipfile."""
        folder = os.path.join(WORK, name)
        shutil.copytree(INSTALLER, folder)
        with zipfile.ZipFile(os.path.join(folder, 'payload'), 'w', compression=zipfile.ZIP_DEFLATED) as archive:
            for item, data in items:
                archive.writestr(item, data)
        return folder

    def test_names_and_links_that_leave_the_folder_make_nothing(self):
        # Each is refused before a folder or file is made anywhere: a name
        # that climbs out of the folder, and a path through a link planted
        # in it, to a folder elsewhere or to one that is not there.
        climbing = self.with_payload('climbing', [('readme.txt', b'read me\n'),
                                                  ('../escaped_dir/sub/file.txt', b'escaped\n')])
        through = self.with_payload('through', [('readme.txt', b'read me\n'), ('docs/sub/file.txt', b'linked\n')])
        elsewhere = os.path.join(WORK, 'elsewhere')
        os.makedirs(elsewhere)
        for installer, link in ((climbing, None), (through, elsewhere), (through, os.path.join(WORK, 'missing'))):
            dest = os.path.join(WORK, 'dest')
            shutil.rmtree(dest, ignore_errors=True)
            os.makedirs(dest)
            if link is not None:
                os.symlink(link, os.path.join(dest, 'docs'))
            done = run(installer, dest)
            self.assertEqual(done.returncode, 1, done.stdout + done.stderr)
            last = done.stdout.decode().splitlines()[-1]
            self.assertTrue(last.startswith('Failed checking the item '), last)
            self.assertEqual(os.listdir(dest), [] if link is None else ['docs'])
            self.assertEqual(os.listdir(elsewhere), [])
            self.assertFalse(os.path.exists(os.path.join(WORK, 'escaped_dir')))
            self.assertFalse(os.path.lexists(os.path.join(WORK, 'missing')))

    def test_without_a_folder_it_says_how_to_run_it(self):
        done = run(INSTALLER, '')
        self.assertEqual(done.returncode, 2)
        self.assertEqual(done.stdout.decode(), 'usage: installer FOLDER (the folder to install into)\n')


if __name__ == '__main__':
    unittest.main(argv=sys.argv[:1])
