#!/bin/sh
# Generates digests.tsv: for each length, the md5sum and sha1sum of the
# bytes (i * 7 + 3) mod 256 for i = 0 .. length-1. The digest tests feed the
# same bytes in uneven pieces and compare.
set -e
out="$(dirname "$0")/digests.tsv"
: > "$out"
for n in 0 1 55 56 57 63 64 65 100 119 120 1000 65537 300007; do
  md5=$(python3 -c "import sys; sys.stdout.buffer.write(bytes((i*7+3)%256 for i in range($n)))" | md5sum | cut -d' ' -f1)
  sha=$(python3 -c "import sys; sys.stdout.buffer.write(bytes((i*7+3)%256 for i in range($n)))" | sha1sum | cut -d' ' -f1)
  printf '%s\t%s\t%s\n' "$n" "$md5" "$sha" >> "$out"
done
