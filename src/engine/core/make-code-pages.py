#!/usr/bin/env python3
"""Writes the plain runs' code page tables as a C++ header, from the system's iconv.

usage: make-code-pages.py OUTPUT.h

Each table gives the code point of the bytes 0x80-0xFF (the lower half is ASCII in every one of
these code pages); 0 stands for a byte that the code page leaves undefined. The tables are asked
of iconv rather than typed by hand, and a test holds them against Python's codecs.
"""

import subprocess
import sys

# The name the engine knows a code page by, and the name iconv knows it by.
CODE_PAGES = [
    ("windows-1252", "WINDOWS-1252"),
    ("iso-8859-1", "ISO-8859-1"),
    ("iso-8859-15", "ISO-8859-15"),
    ("cp437", "CP437"),
    ("cp850", "CP850"),
]


def upper_half(iconv_name):
    """The code points of 0x80-0xFF, one iconv run a byte: a byte iconv refuses is undefined."""
    points = []
    for byte in range(0x80, 0x100):
        run = subprocess.run(
            ["iconv", "-f", iconv_name, "-t", "UTF-32BE"],
            input=bytes([byte]),
            capture_output=True,
            check=False,
        )
        if run.returncode != 0 or len(run.stdout) != 4:
            points.append(0)
        else:
            points.append(int.from_bytes(run.stdout, "big"))
    return points


def identifier(name):
    return "".join(part.capitalize() for part in name.replace("-", " ").split())


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    lines = [
        "// Made at build time from iconv by make-code-pages.py: not to be edited.",
        "#pragma once",
        "",
        "#include <array>",
        "",
        "namespace parsetta::core::generated {",
        "",
    ]
    for name, iconv_name in CODE_PAGES:
        points = upper_half(iconv_name)
        if sum(1 for p in points if p) < 96:
            sys.exit(f"make-code-pages.py: iconv gave too little of {iconv_name}")
        rows = []
        for start in range(0, 128, 8):
            rows.append("    " + ", ".join(f"0x{p:04X}" for p in points[start : start + 8]) + ",")
        lines.append(f"// {name}: bytes 0x80-0xFF (0: undefined).")
        lines.append(f"inline constexpr std::array<char32_t, 128> {identifier(name)} = {{")
        lines.extend(rows)
        lines.append("};")
        lines.append("")
    lines.append("} // namespace parsetta::core::generated")
    with open(sys.argv[1], "w", encoding="ascii") as out:
        out.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
