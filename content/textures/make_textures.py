#!/usr/bin/env python3
"""Writes the game's generated textures (plain PNG, no libraries needed).

Run from anywhere: python3 content/textures/make_textures.py
The PNGs it writes are committed; run it again after changing a colour.
"""
import math
import os
import struct
import zlib

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(name, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            r, g, b, a = pixel(x, y)
            rows += bytes((clamp(r), clamp(g), clamp(b), clamp(a)))

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    png = b"\x89PNG\r\n\x1a\n"
    png += chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += chunk(b"IDAT", zlib.compress(bytes(rows), 9))
    png += chunk(b"IEND", b"")
    with open(os.path.join(HERE, name), "wb") as f:
        f.write(png)


def clamp(v):
    return max(0, min(255, int(round(v))))


def hex_rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


# Brick colours, one per palette (level number mod 5).
PALETTES = ["#ff8a65", "#4fc3f7", "#9ccc65", "#ba68c8", "#ffb74d"]

# Floor tiles: a soft tint with a faint raised edge, so the grid reads
# without lines.
FLOORS = ["#f4f1ea", "#eef3f7", "#f1f5ec", "#f6eff3", "#f5f2e6"]


def palette(color):
    r, g, b = hex_rgb(color)

    def px(x, y):
        return r, g, b, 255
    return px


def floor(color, seed):
    r, g, b = hex_rgb(color)

    def px(x, y):
        u = (x + 0.5) / 64.0
        v = (y + 0.5) / 64.0
        edge = min(u, v, 1 - u, 1 - v)
        # Lighter rim, then a gentle dip towards the middle.
        rim = 10 if edge < 0.06 else (4 if edge < 0.1 else 0)
        dip = -6 * (1 - min(1.0, edge / 0.5))
        grain = 2.0 * math.sin((x * 12.9898 + y * 78.233 + seed) * 0.37)
        k = rim + dip * -0.5 + grain
        return r + k, g + k, b + k, 255
    return px



if __name__ == "__main__":
    for i, c in enumerate(PALETTES):
        write_png("palette_%d.png" % i, 4, 4, palette(c))
    for i, c in enumerate(FLOORS):
        write_png("floor_%d.png" % i, 64, 64, floor(c, i * 17))
