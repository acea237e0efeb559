#!/bin/sh
# Writes legacy_encodings.tsv: texts in legacy encodings as iconv(1) writes
# them. Each row: the character-set code (the language codes) or "cp" and a
# Windows code page, the text's UTF-16LE in hex, and its bytes in hex.
# Run: sh gen_legacy_encodings.sh > legacy_encodings.tsv
row() {
  utf16=$(printf '%s' "$3" | iconv -f UTF-8 -t UTF-16LE | od -An -tx1 | tr -d ' \n')
  bytes=$(printf '%s' "$3" | iconv -f UTF-8 -t "$2" | od -An -tx1 | tr -d ' \n')
  printf '%s\t%s\t%s\n' "$1" "$utf16" "$bytes"
}
row 0 MACINTOSH "café naïve • ™ ß"
row 1 MACINTOSH "résumé Ωπ∑"
row 2 SHIFT_JIS "日本語のカナ"
row 3 BIG5 "中文字體"
row 4 EUC-KR "한국어"
row 5 CP1256 "عربي"
row 6 CP1255 "עברית"
row 7 MAC-CYRILLIC "Привет"
row 10 MAC-CYRILLIC "Київ"
row 11 MAC-CENTRALEUROPE "Łódź"
row 13 GB2312 "简体中文"
row 14 TIS-620 "ภาษาไทย"
row cp1252 CP1252 "€‚ƒ„…†‡ˆ‰Š‹Œ"
row cp1251 CP1251 "Москва"
row cp437 CP437 "░▒▓│┤╡ÇüéâäàåçêëèïîìÄÅ"
row cp850 CP437 "ÇüéâäàåçêëèïîìÄÅ"
row cp932 SHIFT_JIS "東京"
row cp1250 CP1250 "Přílišžluťoučký"
