#!/usr/bin/env python3
"""Draws the built-in avatar picture and writes it as platform/BuiltinAvatar.bmp.

48 x 48 pixels, 8 bits per pixel, a 256-entry colour table, uncompressed:
a smiling round face, lit from the upper left, on a light-grey background
(201, 201, 201) that covers about a third of the pixels, the bottom-left
one among them. Run it from the repository's top folder; the output is the
same byte for byte on every run.
"""
import math
import struct

SIZE = 48
GREY, OUTLINE, EYE, SHINE, CHEEK, MOUTH = 0, 65, 66, 67, 68, 69
FACE_FIRST, FACE_SHADES = 1, 64


def palette():
    colours = [(201, 201, 201)]
    for i in range(FACE_SHADES):  # warm yellow, light to shadow
        t = i / (FACE_SHADES - 1)
        colours.append((round(255 - 40 * t), round(226 - 90 * t), round(120 - 90 * t)))
    colours += [(120, 70, 20), (45, 35, 30), (250, 250, 250), (242, 140, 120), (150, 40, 40)]
    while len(colours) < 256:  # the rest of the table: a grey ramp, unused
        g = round((len(colours) - 70) * 255 / 185)
        colours.append((g, g, g))
    return colours


def pixel(x, y):
    """Colour index of the pixel at column x, row y counted from the top."""
    cx = cy = (SIZE - 1) / 2
    dx, dy = x - cx, y - cy
    r = math.hypot(dx, dy)
    if r > 22.0:
        return GREY
    if r > 20.5:
        return OUTLINE
    for ex in (-7.5, 7.5):  # eyes, with a highlight
        ox, oy = dx - ex, dy + 5
        if (ox / 2.6) ** 2 + (oy / 3.8) ** 2 <= 1:
            return SHINE if (ox + 0.8) ** 2 + (oy + 1.6) ** 2 <= 1.1 else EYE
    for ex in (-12.5, 12.5):  # cheeks
        if (dx - ex) ** 2 + ((dy - 4.5) / 0.7) ** 2 <= 6.5:
            return CHEEK
    mouth = math.hypot(dx, dy + 4)  # smile: the lower part of a ring
    if 11.0 <= mouth <= 13.0 and dy > 3.5:
        return MOUTH
    light = math.hypot(dx + 8, dy + 8) / 36  # lit from the upper left
    return FACE_FIRST + min(FACE_SHADES - 1, int(light * FACE_SHADES))


def bmp():
    table = b"".join(struct.pack("<BBBB", b, g, r, 0) for r, g, b in palette())
    rows = bytes(pixel(x, y) for y in reversed(range(SIZE)) for x in range(SIZE))
    offset = 14 + 40 + len(table)
    header = struct.pack("<2sIHHI", b"BM", offset + len(rows), 0, 0, offset)
    info = struct.pack("<IiiHHIIiiII", 40, SIZE, SIZE, 1, 8, 0, len(rows), 0, 0, 256, 0)
    return header + info + table + rows


if __name__ == "__main__":
    data = bmp()
    assert len(data) == 3382
    with open("platform/BuiltinAvatar.bmp", "wb") as out:
        out.write(data)
    grey = sum(1 for y in range(SIZE) for x in range(SIZE) if pixel(x, y) == GREY)
    print(f"wrote platform/BuiltinAvatar.bmp: {len(data)} bytes, background {grey / SIZE ** 2:.0%}")
