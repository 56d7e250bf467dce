#!/usr/bin/env python3
"""Holds the plain runs' code page tables, which the build asks of iconv, against Python's codecs.

usage: check-code-pages.py CodePageTables.h
"""

import re
import sys

# The table's name in the header, and the codec that Python knows the code page by.
CODECS = {
    "Windows1252": "windows-1252",
    "Iso88591": "iso-8859-1",
    "Iso885915": "iso-8859-15",
    "Cp437": "cp437",
    "Cp850": "cp850",
}


def main():
    header = open(sys.argv[1], encoding="ascii").read()
    failures = []
    for table, codec in CODECS.items():
        found = re.search(table + r" = \{(.*?)\};", header, re.S)
        if not found:
            failures.append(f"{table}: not in the header")
            continue
        points = [int(value, 16) for value in re.findall(r"0x[0-9A-F]+", found.group(1))]
        if len(points) != 128:
            failures.append(f"{table}: {len(points)} entries, not 128")
            continue
        for offset, point in enumerate(points):
            byte = bytes([0x80 + offset])
            try:
                expected = ord(byte.decode(codec))
            except UnicodeDecodeError:
                expected = 0
            if point != expected:
                failures.append(f"{codec} 0x{byte[0]:02X}: table U+{point:04X}, codec U+{expected:04X}")
    for failure in failures:
        print(failure)
    print(f"{len(CODECS)} code pages checked against Python's codecs: "
          + ("differences found" if failures else "the same"))
    sys.exit(1 if failures else 0)


if __name__ == "__main__":
    main()
