#!/usr/bin/env python3
"""Draws the window icon from the built-in avatar at every size the desktop
asks for, as PNG files in app/icons/ (tressling-SIZE.png). Run it from the
repository's top folder; the output is the same byte for byte on every run."""
import struct
import zlib

import make_builtin_avatar as avatar

SIZES = (16, 24, 32, 48, 64, 72, 96, 128)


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
    for size in SIZES:
        with open(f"app/icons/tressling-{size}.png", "wb") as out:
            out.write(png(size))
