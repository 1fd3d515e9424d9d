#!/usr/bin/env python3
"""Draws the window icon from the built-in avatar at the sizes given on the
command line, as PNG files in app/icons/ (tressling-SIZE.png). The build
keeps the list of sizes: run `cmake --build build --target icons`. The output
is the same byte for byte on every run."""
import struct
import sys
import zlib

import make_builtin_avatar as avatar


def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))


def png(size):
    colours = avatar.palette()
    rows = b""
    for y in range(size):
        row = b"\x00"
        for x in range(size):
            index = avatar.pixel(x * avatar.SIZE // size, y * avatar.SIZE // size)
            r, g, b = colours[index]
            row += bytes((r, g, b, 0 if index == avatar.GREY else 255))  # the grey is see-through
        rows += row
    header = struct.pack(">IIBBBBB", size, size, 8, 6, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows, 9)) + chunk(b"IEND", b"")


if __name__ == "__main__":
    for size in map(int, sys.argv[1:]):
        with open(f"app/icons/tressling-{size}.png", "wb") as out:
            out.write(png(size))
