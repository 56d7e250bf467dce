#!/usr/bin/env python3
"""Prints the colours of pixels of a screenshot written by xwd, one RRGGBB line a pixel.

usage: xwd-pixel.py SCREENSHOT.xwd X,Y...
"""
import struct
import sys


def main():
    data = open(sys.argv[1], "rb").read()
    # The file's header: 25 big-endian words, then the window's name and the colour map.
    (header_size, _version, _format, _depth, width, height, _xoffset, byte_order, _unit,
     _bit_order, _pad, bits_per_pixel, bytes_per_line, _class, red, green, blue, _bits,
     _entries, colours, *_window) = struct.unpack(">25I", data[:100])
    pixels = header_size + 12 * colours
    size = bits_per_pixel // 8
    order = "little" if byte_order == 0 else "big"
    for point in sys.argv[2:]:
        x, y = (int(n) for n in point.split(","))
        if not (0 <= x < width and 0 <= y < height):
            raise SystemExit(f"{point} is outside the {width}x{height} screenshot")
        at = pixels + y * bytes_per_line + x * size
        value = int.from_bytes(data[at:at + size], order)
        shift = lambda mask: (value & mask) // (mask & -mask)
        print(f"{shift(red):02x}{shift(green):02x}{shift(blue):02x}")


main()
