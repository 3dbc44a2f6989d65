#!/usr/bin/python3
"""Writes the game's generated textures: the floor tiles, the brick palettes
and two plain UI shapes. Pictures drawn by hand (icons, buttons, panels, the
crystal) are SVG sources under content/art instead (tools/make_art.py).

Run from anywhere: /usr/bin/python3 content/textures/make_textures.py
Needs Pillow (Debian package python3-pil) to write the PNGs. The PNGs are
committed; run it again after changing a colour.
"""
import math
import os

from PIL import Image

HERE = os.path.dirname(os.path.abspath(__file__))


def write_png(name, width, height, pixel):
    data = bytearray()
    for y in range(height):
        for x in range(width):
            data += bytes(clamp(c) for c in pixel(x, y))
    Image.frombytes("RGBA", (width, height), bytes(data)).save(os.path.join(HERE, name), optimize=True)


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


if __name__ == "__main__":
    write_png("ui_round.png", 64, 64, rounded_rect(64, 24))
    write_png("ui_circle.png", 64, 64, circle(64))
    for i, c in enumerate(PALETTES):
        write_png("palette_%d.png" % i, 4, 4, palette(c))
    for i, c in enumerate(FLOORS):
        write_png("floor_%d.png" % i, 64, 64, floor(c, i * 17))
