#!/bin/sh
# Regenerates the encoding fixtures with iconv: two UTF-8 samples and their
# forms in the byte encodings the engine converts (no byte-order marks).
set -e
cd "$(dirname "$0")"
printf 'Gr\303\274\303\237e, caf\303\251 e\314\201 \342\200\223 \344\270\255\346\226\207 \360\237\230\200 \316\251 \360\220\220\200!\n' > unicode.utf8
iconv -f UTF-8 -t UTF-16LE unicode.utf8 > unicode.utf16le
iconv -f UTF-8 -t UTF-16BE unicode.utf8 > unicode.utf16be
iconv -f UTF-8 -t UTF-32LE unicode.utf8 > unicode.utf32le
iconv -f UTF-8 -t UTF-32BE unicode.utf8 > unicode.utf32be
printf 'Caf\303\251 \303\204\303\226\303\234 \302\265 \316\251 \342\202\254 \357\254\201 \342\200\240 \303\277\r\n' > native.utf8
iconv -f UTF-8 -t MACINTOSH native.utf8 > native.macroman
