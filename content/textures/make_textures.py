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



def coverage(inside, x, y, samples=4):
    """Fraction of the pixel's sample points for which inside(u, v) holds."""
    n = 0
    for i in range(samples):
        for j in range(samples):
            if inside(x + (i + 0.5) / samples, y + (j + 0.5) / samples):
                n += 1
    return n / (samples * samples)


def rounded_rect(size, radius):
    def inside(u, v):
        cx = min(max(u, radius), size - radius)
        cy = min(max(v, radius), size - radius)
        return (u - cx) ** 2 + (v - cy) ** 2 <= radius ** 2

    def px(x, y):
        return 255, 255, 255, 255 * coverage(inside, x, y)
    return px


def circle(size):
    def inside(u, v):
        return (u - size / 2) ** 2 + (v - size / 2) ** 2 <= (size / 2 - 0.5) ** 2

    def px(x, y):
        return 255, 255, 255, 255 * coverage(inside, x, y)
    return px


def crystal(size):
    """A cut gem seen from the front: a crown band over a pointed pavilion,
    each facet its own shade of cyan, with a glint."""
    s = float(size)
    top, girdle, tip = 0.16 * s, 0.40 * s, 0.94 * s
    left, right = 0.06 * s, 0.94 * s
    crown_l, crown_r = 0.28 * s, 0.72 * s

    def facet(u, v):
        if v < top or v > tip:
            return None
        if v <= girdle:
            t = (v - top) / (girdle - top)
            lo = crown_l + (left - crown_l) * t
            hi = crown_r + (right - crown_r) * t
            if u < lo or u > hi:
                return None
            third = (hi - lo) / 3
            return 0 if u < lo + third else (1 if u < lo + 2 * third else 2)
        t = (v - girdle) / (tip - girdle)
        lo = left + (s / 2 - left) * t
        hi = right + (s / 2 - right) * t
        if u < lo or u > hi:
            return None
        return 3 if u < s / 2 - (s / 2 - lo) * 0.35 else (4 if u < s / 2 + (hi - s / 2) * 0.35 else 5)

    shades = [(170, 240, 255), (220, 250, 255), (120, 215, 250), (60, 170, 235), (110, 205, 250), (40, 140, 215)]

    def px(x, y):
        cols = []
        for i in range(4):
            for j in range(4):
                f = facet(x + (i + 0.5) / 4, y + (j + 0.5) / 4)
                if f is not None:
                    cols.append(shades[f])
        if not cols:
            return 0, 0, 0, 0
        r = sum(c[0] for c in cols) / len(cols)
        g = sum(c[1] for c in cols) / len(cols)
        b = sum(c[2] for c in cols) / len(cols)
        glint = max(0.0, 1 - math.hypot(x - 0.36 * s, y - 0.26 * s) / (0.07 * s))
        r, g, b = r + (255 - r) * glint, g + (255 - g) * glint, b + (255 - b) * glint
        return r, g, b, 255 * len(cols) / 16
    return px


if __name__ == "__main__":
    write_png("ui_round.png", 64, 64, rounded_rect(64, 24))
    write_png("ui_circle.png", 64, 64, circle(64))
    write_png("crystal.png", 64, 64, crystal(64))
    for i, c in enumerate(PALETTES):
        write_png("palette_%d.png" % i, 4, 4, palette(c))
    for i, c in enumerate(FLOORS):
        write_png("floor_%d.png" % i, 64, 64, floor(c, i * 17))
