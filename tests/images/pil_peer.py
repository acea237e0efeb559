#!/usr/bin/python3
# An independent image peer for the image tests, over PIL (Debian's
# python3-pil): it decodes, writes and resizes images, exchanging pixels as
# raw files of width and height (32-bit little-endian) then RGBA bytes.
#
#   pil_peer.py decode IMAGE OUT.raw
#   pil_peer.py encode IN.raw MODE FORMAT OUT    (MODE: 1, L, P, RGB, RGBA)
#   pil_peer.py resize IN.raw WIDTH HEIGHT FILTER OUT.raw   (nearest, bilinear, bicubic, box)
import struct
import sys

from PIL import Image


def read_raw(path):
    with open(path, "rb") as f:
        data = f.read()
    width, height = struct.unpack("<II", data[:8])
    return Image.frombytes("RGBA", (width, height), data[8:])


def write_raw(image, path):
    image = image.convert("RGBA")
    with open(path, "wb") as f:
        f.write(struct.pack("<II", *image.size))
        f.write(image.tobytes())


def main(argv):
    command = argv[1]
    if command == "decode":
        write_raw(Image.open(argv[2]), argv[3])
    elif command == "encode":
        image = read_raw(argv[2])
        mode = argv[3]
        if mode == "P":
            image = image.convert("RGB").convert("P", palette=Image.ADAPTIVE, colors=16)
        elif mode != "RGBA":
            image = image.convert(mode)
        image.save(argv[5], format=argv[4])
    elif command == "resize":
        filters = {"nearest": Image.NEAREST, "bilinear": Image.BILINEAR,
                   "bicubic": Image.BICUBIC, "box": Image.BOX}
        image = read_raw(argv[2])
        write_raw(image.resize((int(argv[3]), int(argv[4])), filters[argv[5]]), argv[6])
    else:
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
