#!/usr/bin/env python3
"""Writes a project into the "__PROJECT" section of an engine executable.

    embed_project.py ENGINE OUTPUT [CAPSULE]

OUTPUT becomes a copy of ENGINE (it may be ENGINE itself) whose section
holds the capsule: a little-endian word L = 4 + the capsule's length, then
the capsule's bytes. Without CAPSULE the section holds only the word
0x80000020, which tells start-up to read the ".dat" file beside the
executable instead. Needs objcopy (binutils).
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

SIDE_FILE_MARK = 0x80000020


def main(argv):
    if len(argv) not in (3, 4):
        sys.stderr.write(__doc__)
        return 2
    engine, output = argv[1], argv[2]
    if len(argv) == 4:
        capsule = open(argv[3], 'rb').read()
        if len(capsule) + 4 >= 0x80000000:
            sys.stderr.write('embed_project.py: the capsule is too large to embed; use a .dat file\n')
            return 1
        section = struct.pack('<I', len(capsule) + 4) + capsule
    else:
        section = struct.pack('<I', SIDE_FILE_MARK)
    objcopy = os.environ.get('OBJCOPY', 'objcopy')
    with tempfile.TemporaryDirectory() as folder:
        payload = os.path.join(folder, 'project.bin')
        staged = os.path.join(folder, 'engine')
        with open(payload, 'wb') as out:
            out.write(section)
        shutil.copy2(engine, staged)
        subprocess.run([objcopy, '--remove-section=__PROJECT', '--add-section', '__PROJECT=' + payload,
                        '--set-section-flags', '__PROJECT=noload,readonly', staged], check=True)
        # Replaced in one step, so a running copy of OUTPUT is not disturbed.
        shutil.move(staged, output + '.embedding')
        os.replace(output + '.embedding', output)
    return 0


if __name__ == '__main__':
    sys.exit(main(sys.argv))
