#!/bin/sh
# Generates the payload archive fixtures with the standard zip tool (and
# Python's zipfile for what zip cannot make), and manifest.tsv: for every
# item of every archive, the name, method, CRC-32, compressed and
# uncompressed sizes as `unzip -Z -v` reports them, and the md5sum of the
# item's original bytes (folders: empty). The reader's tests compare
# against that manifest.
#   stored.zip     one item stored (zip -0)
#   deflated.zip   one item of 200,000 compressible bytes (several 64 KiB chunks)
#   empty.zip      an empty file
#   folders.zip    folder entries and a file inside them (zip -r)
#   multi.zip      three items, stored and deflated, with an archive comment
#   streamed.zip   zip writing to a pipe: local headers with data descriptors
#   zip64.zip      zip's forced 64-bit form (zip -fz)
#   noitems.zip    Python: an archive of no items (the end record alone)
#   bzip2.zip      Python: an item compressed with method 12
#   python.zip     Python: deflated items, one streamed through ZipFile.open, and a folder entry
set -e
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export TZ=UTC
cd "$work"

printf 'Hello, payload.\n' > hello.txt
python3 -c "
import sys
lines = ''.join('line %05d of the deflated item, %s\n' % (i, 'abcdefghij'[i % 10] * (i % 17)) for i in range(5000))
sys.stdout.write(lines[:200000])" > big.txt
: > empty.txt
mkdir -p dir/sub
printf 'inside a folder\n' > dir/sub/inner.txt
python3 -c "import sys; sys.stdout.buffer.write(bytes((i * 131 + 7) % 251 for i in range(3000)))" > c.bin
mkdir -p b && cp c.bin b/c.bin
printf 'first item\n' > a.txt
touch -d '2020-01-02 03:04:05' hello.txt big.txt empty.txt dir dir/sub dir/sub/inner.txt c.bin b b/c.bin a.txt

rm -f "$here"/*.zip
zip -q -X -0 "$here/stored.zip" hello.txt
zip -q -X -9 "$here/deflated.zip" big.txt
zip -q -X "$here/empty.zip" empty.txt
zip -q -X -r "$here/folders.zip" dir
zip -q -X -0 "$here/multi.zip" a.txt
zip -q -X -9 "$here/multi.zip" b/c.bin hello.txt
# unzip itself is misled by the stray signature: the manifest reads the
# archive as it was before the comment.
cp "$here/multi.zip" multi_plain.zip
printf 'PK\005\006 opens this comment: a stray end signature to skip over.\n' | zip -q -z "$here/multi.zip"
zip -q -X - a.txt big.txt | cat > "$here/streamed.zip"
zip -q -X -fz "$here/zip64.zip" hello.txt
python3 - "$here" <<'PY'
import sys, zipfile
here = sys.argv[1]
zipfile.ZipFile(here + '/noitems.zip', 'w').close()
with zipfile.ZipFile(here + '/bzip2.zip', 'w', compression=zipfile.ZIP_BZIP2) as z:
    z.writestr(zipfile.ZipInfo('packed.txt', (2020, 1, 2, 3, 4, 6)), 'bzip2 is not a method the reader decodes\n' * 20,
               zipfile.ZIP_BZIP2)
import os
os.makedirs('notes', exist_ok=True)
readme = b'written by zipfile\n' * 50
streamed = bytes(range(256)) * 40
open('notes/readme.txt', 'wb').write(readme)
open('notes/streamed.bin', 'wb').write(streamed)
with zipfile.ZipFile(here + '/python.zip', 'w', compression=zipfile.ZIP_DEFLATED) as z:
    z.writestr(zipfile.ZipInfo('notes/readme.txt', (2020, 1, 2, 3, 4, 6)), readme, zipfile.ZIP_DEFLATED)
    z.writestr(zipfile.ZipInfo('notes/empty/', (2020, 1, 2, 3, 4, 6)), b'')
    info = zipfile.ZipInfo('notes/streamed.bin', (2020, 1, 2, 3, 4, 6))
    info.compress_type = zipfile.ZIP_DEFLATED
    with z.open(info, 'w') as f:
        f.write(streamed)
PY
printf 'bzip2 is not a method the reader decodes\n%.0s' $(seq 20) > packed.txt

# The manifest, from unzip's own report of each archive.
out="$here/manifest.tsv"
: > "$out"
for z in stored deflated empty folders multi streamed zip64 noitems bzip2 python; do
  src="$here/$z.zip"
  [ "$z" = multi ] && src=multi_plain.zip
  unzip -Z -v "$src" | python3 -c "
import sys, hashlib, os
name = None
rows = []
lines = sys.stdin.read().split('\n')
for i, line in enumerate(lines):
    if line.startswith('Central directory entry #'):
        # The name is the first line after the rule that is not unzip's
        # note on bytes before the local header.
        j = i + 2
        while not lines[j].strip() or lines[j].strip().startswith('There are an extra'):
            j += 1
        name = lines[j].strip()
        row = {'name': name}
        rows.append(row)
    s = line.strip()
    if name is None:
        continue
    if s.startswith('compression method:'):
        row['method'] = '0' if 'stored' in s else ('8' if 'deflated' in s else 'other')
    elif s.startswith('32-bit CRC value (hex):'):
        row['crc'] = str(int(s.split(':')[1].strip(), 16))
    elif s.startswith('compressed size:'):
        row['csize'] = s.split(':')[1].split()[0]
    elif s.startswith('uncompressed size:'):
        row['usize'] = s.split(':')[1].split()[0]
for row in rows:
    path = row['name']
    md5 = '' if path.endswith('/') else hashlib.md5(open(path, 'rb').read()).hexdigest()
    print('\t'.join(['$z', row['name'], row['method'], row['crc'], row['csize'], row['usize'], md5]))
" >> "$out"
done
