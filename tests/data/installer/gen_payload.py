#!/usr/bin/env python3
"""Generates the payload archives of the installer command tests.

  payload.zip   made by the zip tool: a text item stored, the base file of
                the binary patch fixture deflated with its patch item, an
                item inside a folder entry
  malformed/names_climbing_out_of_the_folder.zip
                Python's zipfile: item names that climb out of a folder
                ("../escape.txt", "/absolute.txt", "sub/../../up.txt") and
                one under a folder a test makes a symbolic link
                ("link/inside.txt")
  malformed/crc_mismatch.zip
                payload.zip with one byte of the deflated base item's data
                changed (its CRC-32 no longer matches)
  malformed/patch_item_cut_in_half.zip
                payload.zip's items with the patch item cut to half its size
  names.zip     Python's zipfile: "café.txt" (a UTF-8 name, general-purpose
                bit 11 set) and two items whose names differ only in case,
                "Readme.txt" and "README.TXT", with different contents
  onechar.zip   Python's zipfile: three items with one-character names, so
                that each central entry is 47 bytes
  large.zip     Python's zipfile: two deflated items above 1 MiB, "lines.bin"
                (the lines "line 0000000" to "line 0000999", 120 times) and
                "zeros.bin" (1,300,000 zero bytes and "end"), extracted
                together on two threads

Run from anywhere; writes beside this script. Needs zip.
"""
import os
import shutil
import subprocess
import sys
import tempfile
import zipfile

here = os.path.dirname(os.path.abspath(__file__))
patches = os.path.join(here, '..', 'patch')

work = tempfile.mkdtemp()
try:
    os.makedirs(os.path.join(work, 'docs'))
    with open(os.path.join(work, 'readme.txt'), 'wb') as f:
        f.write(b'Read me first.\n')
    with open(os.path.join(work, 'docs', 'guide.txt'), 'wb') as f:
        f.write(b'A guide inside a folder.\n' * 40)
    shutil.copy(os.path.join(patches, 'binary.old'), os.path.join(work, 'app.bin'))
    shutil.copy(os.path.join(patches, 'binary.patch'), os.path.join(work, 'app.patch'))
    for name in ['readme.txt', 'docs/guide.txt', 'app.bin', 'app.patch', 'docs']:
        os.utime(os.path.join(work, name), (1577934245, 1577934245))
    out = os.path.join(here, 'payload.zip')
    if os.path.exists(out):
        os.remove(out)
    subprocess.check_call(['zip', '-q', '-X', '-0', out, 'readme.txt'], cwd=work)
    subprocess.check_call(['zip', '-q', '-X', '-9', out, 'app.bin', 'app.patch', 'docs', 'docs/guide.txt'], cwd=work)
finally:
    shutil.rmtree(work)

stamp = (2020, 1, 2, 3, 4, 6)
with zipfile.ZipFile(os.path.join(here, 'malformed', 'names_climbing_out_of_the_folder.zip'), 'w', compression=zipfile.ZIP_DEFLATED) as z:
    for name in ['../escape.txt', '/absolute.txt', 'sub/../../up.txt', 'link/inside.txt']:
        z.writestr(zipfile.ZipInfo(name, stamp), ('written as ' + name + '\n').encode())

data = bytearray(open(os.path.join(here, 'payload.zip'), 'rb').read())
with zipfile.ZipFile(os.path.join(here, 'payload.zip')) as z:
    info = z.getinfo('app.bin')
    # The data starts after the local header's 30 bytes, name and extra field.
    start = info.header_offset
    name_length = int.from_bytes(data[start + 26:start + 28], 'little')
    extra_length = int.from_bytes(data[start + 28:start + 30], 'little')
    middle = start + 30 + name_length + extra_length + info.compress_size // 2
    items = {n: z.read(n) for n in z.namelist()}
data[middle] ^= 0x01
open(os.path.join(here, 'malformed', 'crc_mismatch.zip'), 'wb').write(bytes(data))

with zipfile.ZipFile(os.path.join(here, 'malformed', 'patch_item_cut_in_half.zip'), 'w', compression=zipfile.ZIP_DEFLATED) as z:
    for name in ['app.bin', 'app.patch']:
        body = items[name] if name != 'app.patch' else items[name][:len(items[name]) // 2]
        z.writestr(zipfile.ZipInfo(name, stamp), body, zipfile.ZIP_DEFLATED)

with zipfile.ZipFile(os.path.join(here, 'names.zip'), 'w', compression=zipfile.ZIP_DEFLATED) as z:
    for name in ['caf\u00e9.txt', 'Readme.txt', 'README.TXT']:
        z.writestr(zipfile.ZipInfo(name, stamp), ('written as ' + name + '\n').encode('utf-8'))

with zipfile.ZipFile(os.path.join(here, 'onechar.zip'), 'w', compression=zipfile.ZIP_STORED) as z:
    for name in ['a', 'b', 'c']:
        z.writestr(zipfile.ZipInfo(name, stamp), ('item ' + name + '\n').encode())

with zipfile.ZipFile(os.path.join(here, 'large.zip'), 'w', compression=zipfile.ZIP_DEFLATED) as z:
    z.writestr(zipfile.ZipInfo('lines.bin', stamp), b''.join(b'line %07d\n' % (i % 1000) for i in range(120000)),
               zipfile.ZIP_DEFLATED)
    z.writestr(zipfile.ZipInfo('zeros.bin', stamp), bytes(1300000) + b'end', zipfile.ZIP_DEFLATED)
