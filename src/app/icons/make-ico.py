#!/usr/bin/env python3
"""Wraps PNG pictures into one Windows icon file, each picture an image of its own size.

usage: make-ico.py OUT.ico PICTURE.png...
"""
import struct
import sys


def png_size(data):
    # The IHDR chunk follows the 8-byte signature: length, type, width, height.
    if data[:8] != b"\x89PNG\r\n\x1a\n" or data[12:16] != b"IHDR":
        raise SystemExit("not a PNG picture")
    return struct.unpack(">II", data[16:24])


def main():
    out, pictures = sys.argv[1], [open(p, "rb").read() for p in sys.argv[2:]]
    header = struct.pack("<HHH", 0, 1, len(pictures))
    offset = len(header) + 16 * len(pictures)
    entries, images = b"", b""
    for data in pictures:
        width, height = png_size(data)
        # 0 stands for 256 pixels; 32 bits a pixel.
        entries += struct.pack("<BBBBHHII", width % 256, height % 256, 0, 0, 1, 32,
                               len(data), offset + len(images))
        images += data
    with open(out, "wb") as ico:
        ico.write(header + entries + images)


main()
