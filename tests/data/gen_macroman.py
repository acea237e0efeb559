#!/usr/bin/env python3
# Writes macroman.tsv: for every native (MacRoman) byte its Unicode value as
# python's mac_roman codec and glibc's iconv MACINTOSH give it, the native
# bytes of its lowercase and uppercase forms, and the Windows-1252 value of
# the bytes 0x80-0x9F. Run: python3 gen_macroman.py > macroman.tsv
import subprocess
import sys


def native_of(text, byte):
    # The native byte of a single-character case mapping, else the byte itself.
    if len(text) != 1:
        return byte
    try:
        return text.encode("mac_roman")[0]
    except UnicodeEncodeError:
        return byte


def main():
    every = bytes(range(256))
    converted = subprocess.run(["iconv", "-f", "MACINTOSH", "-t", "UTF-32BE"],
                               input=every, capture_output=True, check=True).stdout
    iconv_values = [int.from_bytes(converted[i * 4:i * 4 + 4], "big") for i in range(256)]
    out = sys.stdout
    out.write("# byte\tunicode(python mac_roman)\tunicode(iconv MACINTOSH)"
              "\tlower native\tupper native\twindows-1252 (- unassigned, . outside 80-9F)\n")
    for byte in range(256):
        char = bytes([byte]).decode("mac_roman")
        if 0x80 <= byte <= 0x9F:
            try:
                cp1252 = "%04X" % ord(bytes([byte]).decode("cp1252"))
            except UnicodeDecodeError:
                cp1252 = "-"
        else:
            cp1252 = "."
        out.write("%02X\t%04X\t%04X\t%02X\t%02X\t%s\n" % (
            byte, ord(char), iconv_values[byte],
            native_of(char.lower(), byte), native_of(char.upper(), byte), cp1252))


main()
