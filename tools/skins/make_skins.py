#!/usr/bin/env python3
"""Builds the skin content: SVG sources, their PNGs, meshes, materials,
particle and model templates, and the skin catalogue template.

    python3 tools/skins/make_skins.py        (from the repository root)

SVGs are written to content/art/skins/ and rasterised with rsvg-convert
(librsvg); everything it writes is committed, so the game needs neither
this tool nor librsvg to run. Run it again after changing a skin here.
"""
import json
import math
import os
import random
import subprocess
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
CONTENT = os.path.join(ROOT, "content")
ART = os.path.join(CONTENT, "art", "skins")
TEXTURES = os.path.join(CONTENT, "textures")
MESHES = os.path.join(CONTENT, "meshes")
MATERIALS = os.path.join(CONTENT, "materials")
TEMPLATES = os.path.join(CONTENT, "templates")
ANIMATIONS = os.path.join(CONTENT, "animations")

TEX = 128   # brick textures
ICON = 192  # store icons

# ---------------------------------------------------------------------------
# Colour helpers


def rgb(h):
    h = h.lstrip("#")
    return tuple(int(h[i:i + 2], 16) for i in (0, 2, 4))


def hexc(c):
    return "#%02x%02x%02x" % tuple(max(0, min(255, int(round(v)))) for v in c)


def mix(a, b, t):
    a, b = rgb(a), rgb(b)
    return hexc(tuple(a[i] + (b[i] - a[i]) * t for i in range(3)))


def shade(a, f):
    return mix(a, "#000000", 1 - f) if f < 1 else mix(a, "#ffffff", f - 1)


def unit(h):
    r, g, b = rgb(h)
    return [round(r / 255, 4), round(g / 255, 4), round(b / 255, 4), 1]


# ---------------------------------------------------------------------------
# Brick texture patterns: each returns the SVG body of a TEX x TEX tile that
# repeats seamlessly (brick sides show the tile wrapped).


def p_solid(c1, c2):
    return (f'<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="{shade(c1, 1.12)}"/>'
            f'<stop offset="1" stop-color="{c1}"/></linearGradient></defs><rect width="128" height="128" fill="url(#g)"/>'
            f'<circle cx="34" cy="30" r="16" fill="{c2}" opacity="0.25"/>')


def p_stripes(c1, c2, w=16, angle=45):
    body = f'<rect width="128" height="128" fill="{c1}"/><g transform="rotate({angle} 64 64)">'
    for x in range(-256, 256, w * 2):
        body += f'<rect x="{x}" y="-128" width="{w}" height="384" fill="{c2}"/>'
    return body + "</g>"


def p_dots(c1, c2, r=9, step=32):
    body = f'<rect width="128" height="128" fill="{c1}"/>'
    for y in range(0, 129, step):
        for x in range(0, 129, step):
            off = step // 2 if (y // step) % 2 else 0
            body += f'<circle cx="{(x + off) % 144}" cy="{y}" r="{r}" fill="{c2}"/>'
    return body


def p_checks(c1, c2, n=4):
    s = 128 // n
    body = f'<rect width="128" height="128" fill="{c1}"/>'
    for y in range(n):
        for x in range(n):
            if (x + y) % 2:
                body += f'<rect x="{x * s}" y="{y * s}" width="{s}" height="{s}" fill="{c2}"/>'
    return body


def p_waves(c1, c2, n=4):
    body = f'<rect width="128" height="128" fill="{c1}"/>'
    h = 128 / n
    for i in range(n):
        y = i * h + h / 2
        d = f"M0 {y} " + " ".join(f"Q{16 + 32 * k} {y - 10} {32 + 32 * k} {y} T{64 + 32 * k} {y}" for k in range(0, 4, 2))
        body += f'<path d="{d}" stroke="{c2}" stroke-width="{h / 3:.1f}" fill="none" stroke-linecap="round"/>'
    return body


def p_zigzag(c1, c2, n=4):
    body = f'<rect width="128" height="128" fill="{c1}"/>'
    h = 128 / n
    for i in range(n):
        y = i * h + h / 2
        pts = " ".join(f"{x * 16},{y + (8 if x % 2 else -8)}" for x in range(9))
        body += f'<polyline points="{pts}" stroke="{c2}" stroke-width="7" fill="none" stroke-linejoin="round"/>'
    return body


def p_plaid(c1, c2, c3):
    body = f'<rect width="128" height="128" fill="{c1}"/>'
    for x in (16, 80):
        body += f'<rect x="{x}" y="0" width="32" height="128" fill="{c2}" opacity="0.55"/>'
        body += f'<rect x="0" y="{x}" width="128" height="32" fill="{c2}" opacity="0.55"/>'
    for x in (30, 94):
        body += f'<rect x="{x}" y="0" width="4" height="128" fill="{c3}" opacity="0.8"/>'
        body += f'<rect x="0" y="{x}" width="128" height="4" fill="{c3}" opacity="0.8"/>'
    return body


def p_wood(c1, c2):
    rnd = random.Random(7)
    body = f'<rect width="128" height="128" fill="{c1}"/>'
    for i in range(14):
        y = i * 9.14 + rnd.uniform(-2, 2)
        amp = rnd.uniform(2, 5)
        d = f"M0 {y:.1f} C32 {y + amp:.1f} 96 {y - amp:.1f} 128 {y:.1f}"
        body += f'<path d="{d}" stroke="{c2}" stroke-width="{rnd.uniform(1.5, 3.5):.1f}" fill="none" opacity="0.7"/>'
    body += f'<ellipse cx="80" cy="60" rx="9" ry="5" fill="none" stroke="{c2}" stroke-width="2.5"/>'
    return body


def p_marble(c1, c2):
    rnd = random.Random(3)
    body = f'<rect width="128" height="128" fill="{c1}"/>'
    for i in range(6):
        x0 = rnd.uniform(0, 128)
        d = f"M{x0:.0f} 0 C{rnd.uniform(0,128):.0f} 40 {rnd.uniform(0,128):.0f} 80 {x0:.0f} 128"
        body += f'<path d="{d}" stroke="{c2}" stroke-width="{rnd.uniform(1, 4):.1f}" fill="none" opacity="0.6"/>'
    return body


def p_camo(c1, c2, c3):
    rnd = random.Random(11)
    body = f'<rect width="128" height="128" fill="{c1}"/>'
    for c in (c2, c3):
        for _ in range(7):
            x, y = rnd.uniform(0, 128), rnd.uniform(0, 128)
            for dx in (-128, 0, 128):
                for dy in (-128, 0, 128):
                    body += (f'<ellipse cx="{x + dx:.0f}" cy="{y + dy:.0f}" rx="{rnd.uniform(10, 20):.0f}" '
                             f'ry="{rnd.uniform(7, 13):.0f}" fill="{c}"/>')
    return body


def p_stars(c1, c2):
    rnd = random.Random(5)
    body = (f'<defs><radialGradient id="g"><stop offset="0" stop-color="{shade(c1, 1.5)}"/>'
            f'<stop offset="1" stop-color="{c1}"/></radialGradient></defs><rect width="128" height="128" fill="url(#g)"/>')
    for _ in range(40):
        body += f'<circle cx="{rnd.uniform(0,128):.0f}" cy="{rnd.uniform(0,128):.0f}" r="{rnd.uniform(0.6, 2.2):.1f}" fill="{c2}"/>'
    body += f'<path d="M92 26 l3 9 9 3 -9 3 -3 9 -3 -9 -9 -3 9 -3z" fill="{c2}"/>'
    return body


def p_honeycomb(c1, c2):
    body = f'<rect width="128" height="128" fill="{c1}"/>'
    r = 16
    h = r * math.sqrt(3)
    for row in range(-1, 6):
        for col in range(-1, 6):
            cx = col * 1.5 * r * 1.0 + 0
            cy = row * h + (h / 2 if col % 2 else 0)
            pts = " ".join(f"{cx + (r - 2) * math.cos(a):.1f},{cy + (r - 2) * math.sin(a):.1f}"
                           for a in [k * math.pi / 3 for k in range(6)])
            body += f'<polygon points="{pts}" fill="{c2}" stroke="{shade(c2, 0.8)}" stroke-width="1.5"/>'
    return body


def p_spots(c1, c2, c3):
    rnd = random.Random(9)
    body = f'<rect width="128" height="128" fill="{c1}"/>'
    for _ in range(14):
        x, y, r = rnd.uniform(0, 128), rnd.uniform(0, 128), rnd.uniform(5, 9)
        body += f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r + 3:.0f}" fill="none" stroke="{c3}" stroke-width="3.5" stroke-dasharray="7 4"/>'
        body += f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r - 1:.0f}" fill="{c2}"/>'
    return body


def p_melon(c1, c2):
    body = f'<rect width="128" height="128" fill="{c1}"/>'
    for y in range(0, 128, 21):
        body += f'<path d="M0 {y} Q32 {y + 5} 64 {y} T128 {y}" stroke="{c2}" stroke-width="7" fill="none"/>'
    return body


def p_metal(c1, c2):
    body = (f'<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="{shade(c1, 1.35)}"/>'
            f'<stop offset="0.5" stop-color="{c1}"/><stop offset="1" stop-color="{shade(c1, 0.75)}"/></linearGradient></defs>'
            f'<rect width="128" height="128" fill="url(#g)"/>')
    for y in range(0, 128, 32):
        for x in range(0, 128, 32):
            off = 16 if (y // 32) % 2 else 0
            body += (f'<path d="M{x + off + 6} {y + 20} l10 -10 3 3 -10 10z" fill="{c2}" opacity="0.55"/>')
    return body


def p_lava(c1, c2, c3):
    rnd = random.Random(13)
    body = f'<rect width="128" height="128" fill="{c1}"/>'
    for _ in range(9):
        x, y = rnd.uniform(0, 128), rnd.uniform(0, 128)
        d = f"M{x:.0f} {y:.0f} l{rnd.uniform(-30,30):.0f} {rnd.uniform(-30,30):.0f} l{rnd.uniform(-30,30):.0f} {rnd.uniform(-30,30):.0f}"
        body += f'<path d="{d}" stroke="{c2}" stroke-width="6" fill="none" stroke-linecap="round"/>'
        body += f'<path d="{d}" stroke="{c3}" stroke-width="2" fill="none" stroke-linecap="round"/>'
    return body


def p_aurora(c1, c2, c3):
    return (f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{c1}"/>'
            f'<stop offset="0.5" stop-color="{c2}"/><stop offset="1" stop-color="{c3}"/></linearGradient></defs>'
            f'<rect width="128" height="128" fill="url(#g)"/>'
            f'<path d="M0 40 Q32 10 64 40 T128 40" stroke="#ffffff" stroke-width="5" fill="none" opacity="0.35"/>'
            f'<path d="M0 88 Q32 58 64 88 T128 88" stroke="#ffffff" stroke-width="3" fill="none" opacity="0.25"/>')


def p_circuit(c1, c2):
    rnd = random.Random(17)
    body = f'<rect width="128" height="128" fill="{c1}"/>'
    for _ in range(12):
        x, y = rnd.randrange(0, 128, 16), rnd.randrange(0, 128, 16)
        x2, y2 = x + rnd.choice([-32, 32]), y + rnd.choice([-32, 32])
        body += f'<polyline points="{x},{y} {x2},{y} {x2},{y2}" stroke="{c2}" stroke-width="3" fill="none"/>'
        body += f'<circle cx="{x2}" cy="{y2}" r="4" fill="{c2}"/>'
    return body


def p_grid(c1, c2):
    body = f'<rect width="128" height="128" fill="{c1}"/>'
    for x in range(0, 129, 32):
        body += f'<rect x="{x - 2}" y="0" width="4" height="128" fill="{c2}"/><rect x="0" y="{x - 2}" width="128" height="4" fill="{c2}"/>'
    return body


def p_facets(c1, c2, c3):
    body = f'<rect width="128" height="128" fill="{c1}"/>'
    pts = [(0, 0), (64, 0), (128, 0), (0, 64), (64, 64), (128, 64), (0, 128), (64, 128), (128, 128)]
    tris = [(0, 1, 4), (1, 2, 4), (2, 5, 4), (5, 8, 4), (8, 7, 4), (7, 6, 4), (6, 3, 4), (3, 0, 4)]
    for i, t in enumerate(tris):
        c = [c2, c3, shade(c1, 1.3), c1][i % 4]
        body += '<polygon points="%s" fill="%s" opacity="0.85"/>' % (" ".join(f"{pts[k][0]},{pts[k][1]}" for k in t), c)
    return body


def p_rainbow(colors):
    body = ""
    h = 128 / len(colors)
    for i, c in enumerate(colors):
        body += f'<rect x="0" y="{i * h:.1f}" width="128" height="{h + 0.5:.1f}" fill="{c}"/>'
    return body


def p_scales(c1, c2):
    body = f'<rect width="128" height="128" fill="{c1}"/>'
    for row in range(-1, 9):
        for col in range(-1, 9):
            cx = col * 16 + (8 if row % 2 else 0)
            cy = row * 16
            body += f'<path d="M{cx - 8} {cy} a8 8 0 0 0 16 0" fill="{c2}" stroke="{shade(c2, 0.7)}" stroke-width="1.5"/>'
    return body


def p_flowers(c1, c2, c3):
    body = f'<rect width="128" height="128" fill="{c1}"/>'
    for (x, y) in [(32, 32), (96, 96), (96, 32), (32, 96), (64, 64)]:
        for k in range(5):
            a = k * 2 * math.pi / 5
            body += f'<circle cx="{x + 8 * math.cos(a):.1f}" cy="{y + 8 * math.sin(a):.1f}" r="6" fill="{c2}"/>'
        body += f'<circle cx="{x}" cy="{y}" r="4" fill="{c3}"/>'
    return body


def p_tiger(c1, c2):
    body = f'<rect width="128" height="128" fill="{c1}"/>'
    for y in range(8, 128, 22):
        body += f'<path d="M0 {y} Q20 {y + 8} 40 {y + 2} Q30 {y + 12} 0 {y + 10}z" fill="{c2}"/>'
        body += f'<path d="M128 {y + 10} Q100 {y + 2} 84 {y + 9} Q104 {y + 16} 128 {y + 18}z" fill="{c2}"/>'
    return body


def p_peacock(c1, c2, c3):
    body = f'<rect width="128" height="128" fill="{c1}"/>'
    for (x, y) in [(32, 32), (96, 32), (64, 88), (0, 88), (128, 88)]:
        body += f'<ellipse cx="{x}" cy="{y}" rx="18" ry="24" fill="{c2}"/><ellipse cx="{x}" cy="{y + 4}" rx="10" ry="13" fill="{c3}"/>'
        body += f'<ellipse cx="{x}" cy="{y + 6}" rx="5" ry="6" fill="#1a237e"/>'
    return body


def p_plastic(c1):
    return (f'<defs><linearGradient id="g" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{shade(c1, 1.15)}"/>'
            f'<stop offset="1" stop-color="{c1}"/></linearGradient></defs><rect width="128" height="128" fill="url(#g)"/>')


def p_crate(c1, c2):
    return (f'<rect width="128" height="128" fill="{c1}"/>'
            f'<rect x="6" y="6" width="116" height="116" fill="none" stroke="{c2}" stroke-width="10"/>'
            f'<path d="M10 10 L118 118 M118 10 L10 118" stroke="{c2}" stroke-width="9"/>'
            + "".join(f'<rect x="0" y="{y}" width="128" height="1.5" fill="{c2}" opacity="0.4"/>' for y in range(20, 128, 24)))


def p_ice(c1, c2):
    return (f'<defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1"><stop offset="0" stop-color="#ffffff"/>'
            f'<stop offset="1" stop-color="{c1}"/></linearGradient></defs><rect width="128" height="128" fill="url(#g)"/>'
            f'<path d="M20 108 L60 20 M50 118 L100 30" stroke="{c2}" stroke-width="4" opacity="0.6"/>'
            f'<path d="M14 24 l10 0 M19 19 l0 10" stroke="#ffffff" stroke-width="3"/>')


def p_drum(c1, c2):
    return (f'<rect width="128" height="128" fill="{c1}"/>'
            + "".join(f'<path d="M{x} 0 L{x + 32} 64 L{x} 128" stroke="{c2}" stroke-width="4" fill="none"/>' for x in (0, 64))
            + f'<rect y="0" width="128" height="10" fill="{c2}"/><rect y="118" width="128" height="10" fill="{c2}"/>')


def p_die_atlas(face, pip):
    """3 x 2 atlas of die faces 1..6 (see the die mesh)."""
    pips = {1: [(0, 0)], 2: [(-1, -1), (1, 1)], 3: [(-1, -1), (0, 0), (1, 1)],
            4: [(-1, -1), (1, -1), (-1, 1), (1, 1)], 5: [(-1, -1), (1, -1), (0, 0), (-1, 1), (1, 1)],
            6: [(-1, -1), (1, -1), (-1, 0), (1, 0), (-1, 1), (1, 1)]}
    body = f'<rect width="384" height="256" fill="{face}"/>'
    for n in range(1, 7):
        ox, oy = ((n - 1) % 3) * 128 + 64, ((n - 1) // 3) * 128 + 64
        body += f'<rect x="{ox - 60}" y="{oy - 60}" width="120" height="120" rx="22" fill="{shade(face, 1.06)}"/>'
        for (x, y) in pips[n]:
            col = "#e53935" if n == 1 and pip != "#ffffff" else pip
            r = 15 if n == 1 else 11
            body += f'<circle cx="{ox + x * 32}" cy="{oy + y * 32}" r="{r}" fill="{col}"/>'
    return body


# ---------------------------------------------------------------------------
# The catalogue. Each brick skin: name, pattern body, particle colour, and
# for some: cost, mesh, custom actions.

P = []  # pages of brick skins


def brick(name, body, color, **kw):
    return dict(name=name, body=body, color=color, **kw)


P.append(("Normal", [  # common
    brick("Coral", p_stripes("#ff8a65", "#ffab91"), "#ff7043"),
    brick("Mint", p_dots("#80cbc4", "#e0f2f1"), "#26a69a"),
    brick("Sky", p_solid("#64b5f6", "#ffffff"), "#2196f3"),
    brick("Lemon", p_checks("#fff176", "#ffee58"), "#fdd835"),
    brick("Lavender", p_waves("#b39ddb", "#d1c4e9"), "#7e57c2"),
    brick("Peach", p_dots("#ffcc80", "#fff3e0", 6, 21), "#ffa726"),
    brick("Teal", p_zigzag("#26a69a", "#b2dfdb"), "#00897b"),
    brick("Rose", p_plaid("#f48fb1", "#ec407a", "#ffffff"), "#ec407a"),
    brick("Lime", p_stripes("#aed581", "#dcedc8", 10, -45), "#7cb342"),
]))
P.append(("Normal", [  # rare
    brick("Oak", p_wood("#c68a52", "#8d5a2b"), "#a1662f", cost=2000),
    brick("Marble", p_marble("#f5f5f5", "#90a4ae"), "#b0bec5"),
    brick("Camo", p_camo("#7d8c5a", "#4e5d35", "#a5a57a"), "#6b7b45"),
    brick("Denim", p_stripes("#3f64a8", "#4b72b8", 4, 30), "#3f51b5"),
    brick("Candy", p_stripes("#ffffff", "#ef5350", 12, 45), "#ef5350", cost=2000),
    brick("Galaxy", p_stars("#311b92", "#ffffff"), "#7c4dff"),
    brick("Honey", p_honeycomb("#ffb300", "#ffca28"), "#ffa000"),
    brick("Leopard", p_spots("#f6c177", "#b06d1f", "#3e2723"), "#d39040"),
    brick("Melon", p_melon("#66bb6a", "#2e7d32"), "#43a047"),
]))
P.append(("SpecialSkin", [  # chest prizes
    brick("Gold", p_metal("#ffc107", "#fff8e1"), "#ffca28"),
    brick("Steel", p_metal("#90a4ae", "#eceff1"), "#b0bec5"),
    brick("Lava", p_lava("#3e2723", "#ff5722", "#ffeb3b"), "#ff5722"),
    brick("Aurora", p_aurora("#1a237e", "#00bfa5", "#76ff03"), "#1de9b6"),
    brick("Circuit", p_circuit("#1b5e20", "#aeea00"), "#aeea00"),
    brick("Neon", p_grid("#12002b", "#ff2bd6"), "#ff2bd6"),
    brick("Amethyst", p_facets("#8e24aa", "#ce93d8", "#6a1b9a"), "#ab47bc"),
    brick("Rainbow", p_rainbow(["#ef5350", "#ffa726", "#ffee58", "#66bb6a", "#42a5f5", "#7e57c2"]), "#ffffff"),
    brick("Opal", p_aurora("#e1f5fe", "#f8bbd0", "#b2ebf2"), "#f8bbd0"),
]))
P.append(("SpecialOffer", [  # legendary: ad offers and purchases
    brick("Dragon", p_scales("#2e7d32", "#66bb6a"), "#43a047", iap="kerf.skin.dragon"),
    brick("Emerald", p_facets("#00c853", "#b9f6ca", "#00796b"), "#00e676", iap="kerf.skin.emerald"),
    brick("Ruby", p_facets("#d50000", "#ff8a80", "#8e0000"), "#ff1744", iap="kerf.skin.ruby"),
    brick("Sapphire", p_facets("#2962ff", "#82b1ff", "#0d47a1"), "#448aff", iap="kerf.skin.sapphire"),
    brick("Obsidian", p_lava("#121212", "#4a148c", "#e040fb"), "#7c4dff", iap="kerf.skin.obsidian"),
    brick("Sakura", p_flowers("#fce4ec", "#f48fb1", "#fff59d"), "#f06292", iap="kerf.skin.sakura"),
    brick("Tiger", p_tiger("#ff9800", "#212121"), "#ff9800", iap="kerf.skin.tiger"),
    brick("Peacock", p_peacock("#004d40", "#26a69a", "#80deea"), "#1de9b6", iap="kerf.skin.peacock"),
    brick("Cosmos", p_stars("#0d0221", "#ffd740"), "#ffd740", iap="kerf.skin.cosmos"),
]))
P.append(("MeshSkin", [  # watch an advert
    brick("Ivory Die", p_plastic("#fafafa"), "#eeeeee", mesh="skin_die", actions="Dice", die=("#fafafa", "#212121")),
    brick("Night Die", p_plastic("#263238"), "#546e7a", mesh="skin_die", actions="Dice", die=("#263238", "#ffffff")),
    brick("Puzzle Cube", p_plastic("#ffffff"), "#ffeb3b", mesh="skin_puzzle", actions="Rubik"),
    brick("Toy Red", p_plastic("#e53935"), "#e53935", mesh="skin_toy", actions="Lego", second="#1e88e5"),
    brick("Toy Sun", p_plastic("#fdd835"), "#fdd835", mesh="skin_toy", actions="Lego", second="#43a047"),
    brick("Gem", p_facets("#00b8d4", "#84ffff", "#006064"), "#18ffff", mesh="skin_gem"),
    brick("Drum", p_drum("#c62828", "#ffd54f"), "#c62828", mesh="skin_drum"),
    brick("Crate", p_crate("#c49a6c", "#7b5a36"), "#a1887f", mesh="skin_crate"),
    brick("Ice Cube", p_ice("#81d4fa", "#e1f5fe"), "#b3e5fc", mesh="skin_crate", actions="TrailReplace"),
]))
P.append(("Premium", [None, None, None, None,
                      brick("Prism", p_aurora("#ff80ab", "#b388ff", "#80d8ff"), "#ea80fc", actions="Premium"),
                      None, None, None, None]))

SAWS = [  # name, mesh, colour, hub colour, slice speed, cost, animator
    ("Classic", "saw", "#c0c8d0", None, 0.1, 0, None),
    ("Copper", "skin_saw_gear", "#d98c4a", "#5d4037", 0.12, 300, "bool"),
    ("Mint Star", "skin_saw_star", "#4db6ac", "#004d40", 0.1, 300, "float"),
    ("Shuriken", "skin_saw_shuriken", "#546e7a", "#eceff1", 0.14, 500, "bool"),
    ("Daisy", "skin_saw_flower", "#fff176", "#ff8f00", 0.1, 500, "float"),
    ("Ruby Gear", "skin_saw_gear", "#e53935", "#ffcdd2", 0.12, 800, "bool"),
    ("Laser Red", "skin_saw_laser", "#ff1744", None, 0.2, 1000, "laser"),
    ("Violet Star", "skin_saw_star", "#9575cd", "#ede7f6", 0.1, 800, "float"),
    ("Gold", "skin_saw_gear", "#ffc107", "#fff8e1", 0.15, 1500, "bool"),
    ("Ice Flower", "skin_saw_flower", "#81d4fa", "#e1f5fe", 0.1, 600, "float"),
    ("Laser Blue", "skin_saw_laser", "#2979ff", None, 0.2, 1200, "laser"),
    ("Night Shuriken", "skin_saw_shuriken", "#263238", "#ff5252", 0.16, 900, "bool"),
    ("Lime Gear", "skin_saw_gear", "#9ccc65", "#33691e", 0.12, 700, "float"),
    ("Coral Star", "skin_saw_star", "#ff8a65", "#bf360c", 0.1, 700, "bool"),
    ("Laser Green", "skin_saw_laser", "#00e676", None, 0.2, 1500, "laser"),
    ("Rose Flower", "skin_saw_flower", "#f48fb1", "#880e4f", 0.1, 900, "float"),
    ("Steel Shuriken", "skin_saw_shuriken", "#b0bec5", "#37474f", 0.14, 1000, "bool"),
    ("Cosmic Gear", "skin_saw_gear", "#311b92", "#ffd740", 0.18, 2000, "float"),
]

TRAILS = [  # name, colour, size, lifetime, speed, gravity, rate, coloured, cost
    ("Sparkle", "#fff59d", 0.18, 0.5, 0.6, -1.0, 10, False, 200),
    ("Smoke", "#b0bec5", 0.35, 0.7, 0.3, -0.8, 6, False, 200),
    ("Flame", "#ff7043", 0.28, 0.4, 1.2, -4.0, 12, False, 300),
    ("Bubbles", "#81d4fa", 0.2, 0.8, 0.4, -2.0, 5, False, 300),
    ("Confetti", "#f06292", 0.14, 0.9, 2.5, 6.0, 14, False, 400),
    ("Skin Tint", "#ffffff", 0.3, 0.45, 0.3, 0.0, 8, True, 400),
    ("Snow", "#ffffff", 0.12, 1.0, 0.8, 1.5, 10, False, 500),
    ("Leaves", "#9ccc65", 0.2, 0.9, 1.0, 3.0, 6, False, 500),
    ("Stardust", "#b388ff", 0.1, 1.2, 0.4, -0.3, 16, False, 600),
    ("Comet", "#ffd740", 0.4, 0.3, 0.1, 0.0, 10, False, 600),
    ("Ink", "#37474f", 0.3, 0.6, 0.2, 0.0, 8, False, 700),
    ("Hearts", "#ff4081", 0.22, 0.7, 1.2, -2.5, 6, False, 700),
    ("Sea Foam", "#a7ffeb", 0.26, 0.6, 0.8, -1.0, 9, False, 800),
    ("Embers", "#ffab40", 0.1, 0.8, 1.5, -3.0, 14, False, 800),
    ("Glow Tint", "#ffffff", 0.45, 0.3, 0.0, 0.0, 10, True, 900),
    ("Pollen", "#fff176", 0.08, 1.4, 0.6, -0.5, 18, False, 900),
    ("Frost", "#e1f5fe", 0.2, 0.5, 0.2, 0.0, 12, False, 1000),
    ("Neon", "#18ffff", 0.16, 0.35, 0.0, 0.0, 16, False, 1200),
]


# ---------------------------------------------------------------------------
# Writing


def svg_doc(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" '
            f'width="{w}" height="{h}" viewBox="0 0 {w} {h}">{body}</svg>\n')


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w") as f:
        f.write(text)


pending = []  # (svg path, png path)


def art(name, w, h, body):
    svg = os.path.join(ART, name + ".svg")
    write(svg, svg_doc(w, h, body))
    pending.append((svg, os.path.join(TEXTURES, name + ".png")))


def rasterise():
    for svg, png in pending:
        subprocess.run(["rsvg-convert", "-o", png, svg], check=True)


def tile_bg(c_top, c_bottom, glow=None):
    s = (f'<defs><linearGradient id="bg" x1="0" y1="0" x2="0" y2="1"><stop offset="0" stop-color="{c_top}"/>'
         f'<stop offset="1" stop-color="{c_bottom}"/></linearGradient></defs>'
         f'<rect x="4" y="4" width="184" height="184" rx="34" fill="url(#bg)"/>')
    if glow:
        s += f'<circle cx="96" cy="92" r="70" fill="{glow}" opacity="0.35"/>'
    return s


def iso_cube(body, extra_top="", lift=0, h=50):
    """An isometric brick whose three faces show the texture body."""
    top = f"matrix({60 / 128:.5f} {-30 / 128:.5f} {60 / 128:.5f} {30 / 128:.5f} 36 {70 - lift})"
    left = f"matrix({60 / 128:.5f} {30 / 128:.5f} 0 {h / 128:.5f} 36 {70 - lift})"
    right = f"matrix({60 / 128:.5f} {-30 / 128:.5f} 0 {h / 128:.5f} 96 {100 - lift})"
    clip = '<clipPath id="unit"><rect width="128" height="128"/></clipPath>'
    s = f'<defs>{clip}</defs>'
    s += f'<ellipse cx="96" cy="{160 - lift // 2}" rx="62" ry="14" fill="#000000" opacity="0.18"/>'
    for m, dark in ((left, 0.18), (right, 0.34), (top, 0.0)):
        s += f'<g transform="{m}"><g clip-path="url(#unit)">{body}</g>'
        if dark:
            s += f'<rect width="128" height="128" fill="#000000" opacity="{dark}"/>'
        s += '</g>'
    y0 = 70 - lift
    s += (f'<path d="M36 {y0} L96 {y0 - 30} L156 {y0} L96 {y0 + 30} Z M96 {y0 + 30} L96 {y0 + 30 + h}" '
          f'fill="none" stroke="#ffffff" stroke-opacity="0.55" stroke-width="2.5" stroke-linejoin="round"/>')
    return s + extra_top


# Upper right: the store tile shows its price along the foot, and a locked
# skin is never marked new, whose badge takes this corner otherwise.
LOCK_BADGE = ('<circle cx="150" cy="42" r="30" fill="#5c6680"/>'
              '<rect x="136" y="38" width="28" height="22" rx="4" fill="#ffffff"/>'
              '<path d="M142 38 v-6 a8 8 0 0 1 16 0 v6" fill="none" stroke="#ffffff" stroke-width="5"/>')


def locked(body):
    """The skin as it will look, greyed and faded, with a lock badge."""
    return ('<defs><filter id="grey"><feColorMatrix type="saturate" values="0.15"/></filter></defs>'
            f'<g filter="url(#grey)" opacity="0.75">{body}</g>' + LOCK_BADGE)


def locked_cube():
    grey = '<rect width="128" height="128" fill="#8a94a6"/>'
    q = ('<circle cx="96" cy="92" r="26" fill="#ffffff" opacity="0.92"/>'
         '<text x="96" y="108" font-family="DejaVu Sans" font-weight="bold" font-size="44" '
         'text-anchor="middle" fill="#5c6680">?</text>')
    return iso_cube(grey) + q


PAGE_TILES = {  # tile gradient per page kind
    "Normal": ("#ffffff", "#e3ecf7", None), "Normal2": ("#fff8e6", "#ffe2a8", None),
    "SpecialSkin": ("#f3e5ff", "#cfa8ff", "#ffffff"), "SpecialOffer": ("#fff3c4", "#ffb74d", "#fff59d"),
    "MeshSkin": ("#e0f7fa", "#80deea", None), "Premium": ("#fce4ec", "#f48fb1", "#ffffff"),
}


def studs():
    s = ""
    for (x, y) in [(78, 60), (114, 60), (96, 51), (96, 69)]:
        pass
    for (x, y) in [(66, 70), (96, 55), (126, 70), (96, 85)]:
        s += (f'<ellipse cx="{x}" cy="{y + 2}" rx="11" ry="6" fill="#000000" opacity="0.25"/>'
              f'<rect x="{x - 11}" y="{y - 6}" width="22" height="8" fill="#000000" opacity="0.12"/>'
              f'<ellipse cx="{x}" cy="{y - 6}" rx="11" ry="6" fill="#ffffff" opacity="0.35"/>')
    return s


def write_brick_art():
    records = []
    for page_index, (kind, skins) in enumerate(P):
        tile_kind = "Normal2" if (kind == "Normal" and page_index == 1) else kind
        c1, c2, glow = PAGE_TILES[tile_kind]
        for slot, s in enumerate(skins):
            index = page_index * 9 + slot
            if s is None:
                records.append(dict(index=index, type="Empty"))
                continue
            key = "skin_brick_%02d" % index
            art(key, TEX, TEX, s["body"])
            extra = studs() if s.get("mesh") == "skin_toy" else ""
            body = s["body"]
            if s.get("die"):
                face, pip = s["die"]
                body = (f'<rect width="128" height="128" fill="{face}"/>'
                        + "".join(f'<circle cx="{x}" cy="{y}" r="13" fill="{pip}"/>' for x, y in [(34, 34), (64, 64), (94, 94)]))
            if s.get("mesh") == "skin_puzzle":
                cols = ["#ffffff", "#ffeb3b", "#e53935", "#ff9800", "#1e88e5", "#43a047"]
                body = '<rect width="128" height="128" fill="#212121"/>' + "".join(
                    f'<rect x="{4 + 42 * (i % 3)}" y="{4 + 42 * (i // 3)}" width="36" height="36" rx="6" fill="{cols[(i * 5 + 1) % 6]}"/>'
                    for i in range(9))
            art(key + "_icon", ICON, ICON, tile_bg(c1, c2, glow) + iso_cube(body, extra))
            art(key + "_locked", ICON, ICON, tile_bg("#eef1f6", "#c9d1de") + locked(iso_cube(body, extra)))
            records.append(dict(index=index, type=kind, key=key, **s))
    # The default skin keeps the level's palette; its icon shows a plain brick.
    art("skin_brick_default_icon", ICON, ICON,
        tile_bg("#ffffff", "#e3ecf7") + iso_cube(p_plastic("#ff8a65")))
    return records


def saw_svg(mesh, color, hub):
    hub = hub or shade(color, 0.6)
    cx = cy = 96
    s = ""
    if mesh == "skin_saw_laser":
        s += (f'<circle cx="96" cy="96" r="62" fill="none" stroke="{color}" stroke-width="14" opacity="0.35"/>'
              f'<circle cx="96" cy="96" r="62" fill="none" stroke="#ffffff" stroke-width="4"/>'
              f'<circle cx="96" cy="96" r="62" fill="none" stroke="{color}" stroke-width="8" stroke-dasharray="18 10"/>'
              f'<circle cx="96" cy="96" r="16" fill="#37474f"/><circle cx="96" cy="96" r="7" fill="{color}"/>')
        return s
    teeth = {"saw": 14, "skin_saw_gear": 10, "skin_saw_star": 6, "skin_saw_shuriken": 4, "skin_saw_flower": 8}[mesh]
    pts = []
    for i in range(teeth * 2):
        a = i * math.pi / teeth
        if mesh == "skin_saw_star" or mesh == "skin_saw_shuriken":
            r = 70 if i % 2 == 0 else (34 if mesh == "skin_saw_star" else 22)
        elif mesh == "skin_saw_gear":
            r = 68 if i % 2 == 0 else 56
        else:
            r = 70 if i % 2 == 0 else 58
        pts.append((cx + r * math.sin(a), cy - r * math.cos(a)))
    if mesh == "skin_saw_flower":
        for i in range(teeth):
            a = i * 2 * math.pi / teeth
            s += f'<circle cx="{cx + 44 * math.sin(a):.1f}" cy="{cy - 44 * math.cos(a):.1f}" r="24" fill="{color}" stroke="{shade(color, 0.75)}" stroke-width="3"/>'
    else:
        s += '<polygon points="%s" fill="%s" stroke="%s" stroke-width="3" stroke-linejoin="round"/>' % (
            " ".join(f"{x:.1f},{y:.1f}" for x, y in pts), color, shade(color, 0.7))
    s += f'<circle cx="96" cy="96" r="26" fill="{hub}"/><circle cx="96" cy="96" r="9" fill="#ffffff" opacity="0.85"/>'
    s += f'<path d="M60 70 A44 44 0 0 1 96 52" stroke="#ffffff" stroke-width="6" fill="none" opacity="0.5" stroke-linecap="round"/>'
    return s


def write_saw_art():
    for i, (name, mesh, color, hub, *_rest) in enumerate(SAWS):
        key = "skin_saw_%02d" % i
        art(key + "_icon", ICON, ICON, tile_bg("#eceff1", "#b0bec5") + saw_svg(mesh, color, hub))
        art(key + "_locked", ICON, ICON, tile_bg("#eef1f6", "#c9d1de") + locked(saw_svg(mesh, color, hub)))
    for k in range(4):  # laser textures cycled on the laser material
        body = '<rect width="128" height="128" fill="#000000"/>'
        for j in range(8):
            x = (j * 16 + k * 4) % 128
            body += f'<rect x="{x}" y="0" width="6" height="128" fill="#ffffff" opacity="{0.4 + 0.6 * ((j + k) % 2)}"/>'
        art("skin_laser_%d" % k, TEX, TEX, body)


def trail_svg(color, tint, shape="dot"):
    """A small brick sliding right, its trail sweeping in behind it."""
    rnd = random.Random(sum(rgb(color)) + len(shape))
    s = ""
    c = color
    for i in range(22):
        t = i / 21
        x = 26 + t * 96
        y = 122 - 22 * math.sin(t * math.pi * 0.9) + rnd.uniform(-7, 7) * (1 - t)
        r = 3 + 10 * t
        op = 0.2 + 0.75 * t
        if tint:
            c = ["#ff8a65", "#ffd54f", "#81c784", "#64b5f6", "#ba68c8"][i % 5]
        if shape == "heart":
            s += (f'<path transform="translate({x:.0f} {y:.0f}) scale({r / 10:.2f})" d="M0 4 C-10 -4 -6 -12 0 -6 '
                  f'C6 -12 10 -4 0 4z" fill="{c}" opacity="{op:.2f}"/>')
        elif shape == "star":
            s += (f'<path transform="translate({x:.0f} {y:.0f}) scale({r / 10:.2f})" d="M0 -10 L3 -3 10 0 3 3 0 10 '
                  f'-3 3 -10 0 -3 -3z" fill="{c}" opacity="{op:.2f}"/>')
        elif shape == "leaf":
            s += (f'<ellipse cx="{x:.0f}" cy="{y:.0f}" rx="{r:.1f}" ry="{r / 2:.1f}" fill="{c}" opacity="{op:.2f}" '
                  f'transform="rotate({rnd.uniform(0, 180):.0f} {x:.0f} {y:.0f})"/>')
        else:
            s += f'<circle cx="{x:.0f}" cy="{y:.0f}" r="{r:.1f}" fill="{c}" opacity="{op:.2f}"/>'
    cube = iso_cube(p_plastic("#ffffff"))
    s += f'<g transform="translate(92 58) scale(0.52)">{cube}</g>'
    return s


TRAIL_SHAPES = {"Sparkle": "star", "Stardust": "star", "Hearts": "heart", "Leaves": "leaf", "Confetti": "leaf",
                "Snow": "star", "Frost": "star"}


def write_trail_art():
    night = ("#5c6bc0", "#1a237e")
    for i, (name, color, *_rest) in enumerate(TRAILS):
        tint = _rest[5]
        key = "skin_trail_%02d" % i
        shape = TRAIL_SHAPES.get(name, "dot")
        art(key + "_icon", ICON, ICON, tile_bg(*night) + trail_svg(color, tint, shape))
        art(key + "_locked", ICON, ICON, tile_bg("#6a7394", "#2f3553") + locked(trail_svg(color, tint, shape)))
    art("skin_trail_default_icon", ICON, ICON, tile_bg(*night) + trail_svg("#eceff1", False))


# ---------------------------------------------------------------------------
# Meshes (Wavefront OBJ with vertex colours: "v x y z r g b")


class Obj:
    def __init__(self):
        self.v, self.vt, self.vn, self.f = [], [], [], []

    def vert(self, p, uv, n, c=(1, 1, 1)):
        self.v.append((*p, *c))
        self.vt.append(uv)
        self.vn.append(n)
        return len(self.v)

    def quad(self, a, b, c, d, n, uvs=((0, 0), (1, 0), (1, 1), (0, 1)), col=(1, 1, 1)):
        ids = [self.vert(p, uv, n, col) for p, uv in zip((a, b, c, d), uvs)]
        self.f.append((ids[0], ids[1], ids[2]))
        self.f.append((ids[0], ids[2], ids[3]))

    def tri(self, a, b, c, n, col=(1, 1, 1), uvs=((0, 0), (1, 0), (0.5, 1))):
        ids = [self.vert(p, uv, n, col) for p, uv in zip((a, b, c), uvs)]
        self.f.append(tuple(ids))

    def box(self, lo, hi, col=(1, 1, 1), uv_of=None):
        x0, y0, z0 = lo
        x1, y1, z1 = hi
        faces = [
            ((x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0), (0, 1, 0)),
            ((x0, y0, z1), (x0, y0, z0), (x1, y0, z0), (x1, y0, z1), (0, -1, 0)),
            ((x1, y0, z0), (x1, y1, z0), (x1, y1, z1), (x1, y0, z1), (1, 0, 0)),
            ((x0, y0, z1), (x0, y1, z1), (x0, y1, z0), (x0, y0, z0), (-1, 0, 0)),
            ((x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1), (0, 0, 1)),
            ((x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0), (0, 0, -1)),
        ]
        for i, (a, b, c, d, n) in enumerate(faces):
            uvs = uv_of(i) if uv_of else [box_uv(p, n) for p in (a, b, c, d)]
            self.quad(a, b, c, d, n, uvs, col)

    def save(self, name):
        lines = ["# made by tools/skins/make_skins.py"]
        lines += ["v %.4f %.4f %.4f %.3f %.3f %.3f" % v for v in self.v]
        lines += ["vt %.4f %.4f" % t for t in self.vt]
        lines += ["vn %.4f %.4f %.4f" % n for n in self.vn]
        lines += ["f %d/%d/%d %d/%d/%d %d/%d/%d" % (a, a, a, b, b, b, c, c, c) for a, b, c in self.f]
        write(os.path.join(MESHES, name + ".obj"), "\n".join(lines) + "\n")


def box_uv(p, n):
    ax = [abs(v) for v in n]
    if ax[1] >= ax[0] and ax[1] >= ax[2]:
        return (p[0] + 0.5, p[2] + 0.5)
    if ax[0] >= ax[2]:
        return (p[2] + 0.5, p[1] + 0.5)
    return (p[0] + 0.5, p[1] + 0.5)


def mesh_die():
    o = Obj()
    h = 0.42
    # faces in box order: top 1, bottom 6, east 3, west 4, north 2, south 5
    numbers = [1, 6, 3, 4, 2, 5]

    def uv_of(i):
        n = numbers[i] - 1
        u0, v0 = (n % 3) / 3, 1 - (n // 3 + 1) / 2
        e = 0.01
        return [(u0 + e, v0 + e), (u0 + 1 / 3 - e, v0 + e), (u0 + 1 / 3 - e, v0 + 0.5 - e), (u0 + e, v0 + 0.5 - e)]
    o.box((-h, -h, -h), (h, h, h), uv_of=uv_of)
    o.save("skin_die")


def mesh_puzzle():
    o = Obj()
    cols = {(0, 1, 0): (1, 1, 1), (0, -1, 0): (1, 0.92, 0.23), (1, 0, 0): (0.9, 0.22, 0.21),
            (-1, 0, 0): (1, 0.6, 0), (0, 0, 1): (0.12, 0.53, 0.9), (0, 0, -1): (0.26, 0.63, 0.28)}
    s, gap = 0.3, 0.012
    o.box((-0.45, 0.0, -0.45), (0.45, 0.9, 0.45), col=(0.1, 0.1, 0.1))
    for n, c in cols.items():
        for i in range(3):
            for j in range(3):
                a = -0.45 + i * s + gap * 3
                b = -0.45 + j * s + gap * 3
                w = s - gap * 6
                if n[1]:
                    y = 0.9 + 0.004 if n[1] > 0 else -0.004
                    pts = [(a, y, b), (a, y, b + w), (a + w, y, b + w), (a + w, y, b)]
                    if n[1] < 0:
                        pts = pts[::-1]
                elif n[0]:
                    x = 0.454 * n[0]
                    pts = [(x, b + 0.45, a), (x, b + 0.45 + w, a), (x, b + 0.45 + w, a + w), (x, b + 0.45, a + w)]
                    if n[0] < 0:
                        pts = pts[::-1]
                else:
                    z = 0.454 * n[2]
                    pts = [(a, b + 0.45, z), (a + w, b + 0.45, z), (a + w, b + 0.45 + w, z), (a, b + 0.45 + w, z)]
                    if n[2] < 0:
                        pts = pts[::-1]
                o.quad(*pts, n, col=c)
    o.save("skin_puzzle")


def cylinder(o, cx, cz, y0, y1, r, seg=16, col=(1, 1, 1), cap=True):
    for i in range(seg):
        a0, a1 = 2 * math.pi * i / seg, 2 * math.pi * (i + 1) / seg
        p0 = (cx + r * math.cos(a0), cz + r * math.sin(a0))
        p1 = (cx + r * math.cos(a1), cz + r * math.sin(a1))
        n = (math.cos((a0 + a1) / 2), 0, math.sin((a0 + a1) / 2))
        o.quad((p1[0], y0, p1[1]), (p1[0], y1, p1[1]), (p0[0], y1, p0[1]), (p0[0], y0, p0[1]), n,
               uvs=((i / seg, 0), (i / seg, 1), ((i + 1) / seg, 1), ((i + 1) / seg, 0)), col=col)
        if cap:
            o.tri((cx, y1, cz), (p1[0], y1, p1[1]), (p0[0], y1, p0[1]), (0, 1, 0), col=col,
                  uvs=((0.5, 0.5), (0.5 + 0.5 * math.cos(a1), 0.5 + 0.5 * math.sin(a1)),
                       (0.5 + 0.5 * math.cos(a0), 0.5 + 0.5 * math.sin(a0))))
        if cap == "both":
            o.tri((cx, y0, cz), (p0[0], y0, p0[1]), (p1[0], y0, p1[1]), (0, -1, 0), col=col,
                  uvs=((0.5, 0.5), (0.5 + 0.5 * math.cos(a0), 0.5 + 0.5 * math.sin(a0)),
                       (0.5 + 0.5 * math.cos(a1), 0.5 + 0.5 * math.sin(a1))))


def mesh_toy():
    o = Obj()
    o.box((-0.47, 0.0, -0.47), (0.47, 0.6, 0.47))
    for x in (-0.22, 0.22):
        for z in (-0.22, 0.22):
            cylinder(o, x, z, 0.6, 0.72, 0.13, col=(1.05, 1.05, 1.05))
    o.save("skin_toy")


def mesh_gem():
    o = Obj()
    seg, r0, r1 = 8, 0.47, 0.3
    for i in range(seg):
        a0, a1 = 2 * math.pi * (i + 0.5) / seg, 2 * math.pi * (i + 1.5) / seg
        b0 = (r0 * math.cos(a0), r0 * math.sin(a0))
        b1 = (r0 * math.cos(a1), r0 * math.sin(a1))
        t0 = (r1 * math.cos(a0), r1 * math.sin(a0))
        t1 = (r1 * math.cos(a1), r1 * math.sin(a1))
        am = (a0 + a1) / 2
        n = (math.cos(am), 0, math.sin(am))
        o.quad((b1[0], 0, b1[1]), (b1[0], 0.45, b1[1]), (b0[0], 0.45, b0[1]), (b0[0], 0, b0[1]), n,
               uvs=((i / seg, 0), (i / seg, 0.6), ((i + 1) / seg, 0.6), ((i + 1) / seg, 0)))
        n2 = (math.cos(am) * 0.6, 0.8, math.sin(am) * 0.6)
        o.quad((b1[0], 0.45, b1[1]), (t1[0], 0.72, t1[1]), (t0[0], 0.72, t0[1]), (b0[0], 0.45, b0[1]), n2,
               uvs=((i / seg, 0.6), (i / seg, 1), ((i + 1) / seg, 1), ((i + 1) / seg, 0.6)), col=(1.1, 1.1, 1.1))
        o.tri((0, 0.72, 0), (t1[0], 0.72, t1[1]), (t0[0], 0.72, t0[1]), (0, 1, 0), col=(1.2, 1.2, 1.2))
    o.save("skin_gem")


def mesh_drum():
    o = Obj()
    cylinder(o, 0, 0, 0.0, 0.66, 0.46, seg=24)
    cylinder(o, 0, 0, 0.66, 0.7, 0.4, seg=24, col=(1.3, 1.3, 1.3))
    o.save("skin_drum")


def mesh_crate():
    o = Obj()
    o.box((-0.46, 0.0, -0.46), (0.46, 0.74, 0.46))
    o.save("skin_crate")


def blade(name, teeth, r_out, r_in, style):
    # Thick enough to read edge on from the level camera; the hub stands out
    # of both faces, dark, so the blade's centre shows whatever its colour.
    o = Obj()
    half = 0.065
    pts = []
    for i in range(teeth * 2):
        a = i * math.pi / teeth
        r = r_out if i % 2 == 0 else r_in
        pts.append((r * math.sin(a), r * math.cos(a)))
    # top and bottom fans, then the rim
    for sgn, n in ((1, (0, 1, 0)), (-1, (0, -1, 0))):
        for i in range(len(pts)):
            p0, p1 = pts[i], pts[(i + 1) % len(pts)]
            a = (0, sgn * half, 0)
            b = (p0[0], sgn * half, p0[1])
            c = (p1[0], sgn * half, p1[1])
            uv = lambda p: (0.5 + p[0], 0.5 + p[2])
            if sgn > 0:
                o.tri(a, c, b, n, uvs=(uv(a), uv(c), uv(b)))
            else:
                o.tri(a, b, c, n, uvs=(uv(a), uv(b), uv(c)))
    for i in range(len(pts)):
        p0, p1 = pts[i], pts[(i + 1) % len(pts)]
        dx, dz = p1[0] - p0[0], p1[1] - p0[1]
        ln = math.hypot(dx, dz) or 1
        n = (dz / ln, 0, -dx / ln)
        o.quad((p0[0], -half, p0[1]), (p0[0], half, p0[1]), (p1[0], half, p1[1]), (p1[0], -half, p1[1]), n,
               col=(1.15, 1.15, 1.15))
    cylinder(o, 0, 0, -0.115, 0.115, 0.12, seg=16, col=(0.35, 0.35, 0.4), cap="both")
    o.save(name)


def mesh_laser():
    # A glowing ring with a bright outer edge: a thin ring would vanish edge on.
    o = Obj()
    seg = 32
    r0, r1, half = 0.1, 0.42, 0.05
    for i in range(seg):
        a0, a1 = 2 * math.pi * i / seg, 2 * math.pi * (i + 1) / seg
        for sgn in (1, -1):
            p = [(r0 * math.sin(a0), r0 * math.cos(a0)), (r1 * math.sin(a0), r1 * math.cos(a0)),
                 (r1 * math.sin(a1), r1 * math.cos(a1)), (r0 * math.sin(a1), r0 * math.cos(a1))]
            pts = [(x, sgn * half, z) for x, z in p]
            uvs = ((i / seg, 0), (i / seg, 1), ((i + 1) / seg, 1), ((i + 1) / seg, 0))
            if sgn > 0:
                o.quad(pts[0], pts[3], pts[2], pts[1], (0, 1, 0), uvs=(uvs[0], uvs[3], uvs[2], uvs[1]))
            else:
                o.quad(*pts, (0, -1, 0), uvs=uvs)
        am = (a0 + a1) / 2
        n = (math.sin(am), 0, math.cos(am))
        q0 = (r1 * math.sin(a0), r1 * math.cos(a0))
        q1 = (r1 * math.sin(a1), r1 * math.cos(a1))
        o.quad((q0[0], -half, q0[1]), (q0[0], half, q0[1]), (q1[0], half, q1[1]), (q1[0], -half, q1[1]), n,
               uvs=((i / seg, 1), (i / seg, 1), ((i + 1) / seg, 1), ((i + 1) / seg, 1)), col=(1.4, 1.4, 1.4))
    cylinder(o, 0, 0, -0.115, 0.115, 0.12, seg=16, col=(0.3, 0.32, 0.36), cap="both")
    o.save("skin_saw_laser")


def mesh_saw_hub():
    # The cap on a blade's hub, coloured by the skin's hub colour.
    o = Obj()
    cylinder(o, 0, 0, -0.13, 0.13, 0.065, seg=14, cap="both")
    o.save("skin_saw_hub")


def write_meshes():
    mesh_die()
    mesh_puzzle()
    mesh_toy()
    mesh_gem()
    mesh_drum()
    mesh_crate()
    blade("skin_saw_gear", 10, 0.42, 0.35, "gear")
    blade("skin_saw_star", 6, 0.44, 0.2, "star")
    blade("skin_saw_shuriken", 4, 0.45, 0.12, "shuriken")
    blade("skin_saw_flower", 8, 0.43, 0.33, "flower")
    mesh_laser()
    mesh_saw_hub()


# ---------------------------------------------------------------------------
# Content JSON


def write_json(path, value, comment):
    text = "// " + comment + "\n// Made by tools/skins/make_skins.py; edit the tool, not this file.\n"
    write(path, text + json.dumps(value, indent=1) + "\n")


def template(name, value, comment):
    write_json(os.path.join(TEMPLATES, name + ".json"), value, comment)


def material(name, value):
    write(os.path.join(MATERIALS, name + ".json"), json.dumps(value) + "\n")


def write_actions(records):
    template("Skin Dice Actions", {"name": "Skin Dice Actions", "behaviours": [
        {"type": "DiceSkinCustomActions", "fields": {"material": "Skin Die Ivory"}}]},
        "Rolls each brick like a die.")
    template("Skin Dice Night Actions", {"name": "Skin Dice Actions", "behaviours": [
        {"type": "DiceSkinCustomActions", "fields": {"material": "Skin Die Night"}}]},
        "Rolls each brick like a die, dark faces.")
    template("Skin Rubik Actions", {"name": "Skin Rubik Actions", "behaviours": [
        {"type": "RubikSkinCustomActions"}]}, "Turns each cube and hides the plain trail.")
    for r in records:
        if r.get("actions") == "Lego":
            name = "Skin Lego Actions %s" % r["name"].split()[-1]
            mat = "Skin Toy %s" % r["name"].split()[-1]
            material(mat, {"mainTexture": "skin_brick_%02d_alt" % r["index"], "color": "#ffffff"})
            art("skin_brick_%02d_alt" % r["index"], TEX, TEX, p_plastic(r["second"]))
            template(name, {"name": "Skin Lego Actions", "behaviours": [
                {"type": "LegoSkinCustomActions", "fields": {"secondaryMaterial": mat}}]},
                "About half of the toy bricks take the second colour.")
            r["actions_template"] = name
    template("Skin Trail Replace Actions", {"name": "Skin Trail Replace Actions", "behaviours": [
        {"type": "TrailReplaceSkinCustomAction"}]}, "An ice cube leaves no trail.")
    prism = [r for r in records if r.get("actions") == "Premium"][0]
    textures = []
    for k, cols in enumerate([("#ff80ab", "#b388ff", "#80d8ff"), ("#b388ff", "#80d8ff", "#ccff90"),
                              ("#80d8ff", "#ccff90", "#ffff8d"), ("#ccff90", "#ffff8d", "#ff80ab")]):
        key = "skin_brick_%02d_frame%d" % (prism["index"], k)
        art(key, TEX, TEX, p_aurora(*cols))
        textures.append(key)
    template("Skin Premium Actions", {"name": "Skin Premium Actions", "behaviours": [
        {"type": "PremiumSkinCustomActions", "fields": {"textures": textures}}]},
        "The prism shimmers while bricks move.")
    for r in records:
        a = r.get("actions")
        if a == "Dice":
            r["actions_template"] = "Skin Dice Actions" if r["die"][0] == "#fafafa" else "Skin Dice Night Actions"
        elif a == "Rubik":
            r["actions_template"] = "Skin Rubik Actions"
        elif a == "TrailReplace":
            r["actions_template"] = "Skin Trail Replace Actions"
        elif a == "Premium":
            r["actions_template"] = "Skin Premium Actions"
    for face, pip, name in (("#fafafa", "#212121", "Ivory"), ("#263238", "#ffffff", "Night")):
        key = "skin_die_%s" % name.lower()
        art(key, 384, 256, p_die_atlas(face, pip))
        material("Skin Die %s" % name, {"mainTexture": key, "color": "#ffffff"})


def write_saws():
    template("Skin Saw Cut Particles", {"name": "Skin Saw Cut Particles", "children": [{
        "name": "Sparks", "position": [0, 0.72, 0], "behaviours": [{"type": "ParticleSystem", "fields": {
            "startColor": "#ff4081", "startSize": 0.13, "startSpeed": 5, "lifetime": 0.4, "gravity": 10,
            "burstCount": 50, "spreadDegrees": 80, "playOnStart": True}}]}]}, "Pink sparks of the laser saws.")
    write_json(os.path.join(ANIMATIONS, "saw_skin_cut.json"), {"states": [
        {"name": "Cut", "when": [{"parameter": "param", "is": True}], "ease": "back",
         "keys": [{"time": 0.12, "targets": {"Blade": {"scale": [1.25, 1.25, 1.25]}}}]},
        {"name": "Idle", "ease": "smooth", "keys": [{"time": 0.2, "targets": {"Blade": {"scale": [1, 1, 1]}}}]}]},
        "A saw blade swells for a moment after each cut (SawSkinAnimatorBool).")
    write_json(os.path.join(ANIMATIONS, "saw_skin_speed.json"), {"states": [
        {"name": "Fast", "when": [{"parameter": "animspeed", "greater": 0.5}], "ease": "out",
         "keys": [{"time": 0.1, "targets": {"Blade": {"position": [0, 0.42, 0], "rotation": [0, 45, 90]}}}]},
        {"name": "Idle", "ease": "smooth",
         "keys": [{"time": 0.3, "targets": {"Blade": {"position": [0, 0.3, 0], "rotation": [0, 0, 90]}}}]}]},
        "A saw blade jumps up and turns while it cuts (SawSkinAnimatorFloat).")
    records = []
    for i, (name, mesh, color, hub, speed, cost, anim) in enumerate(SAWS):
        mat = "Saw" if i == 0 else "Skin Saw %02d" % i
        if i:
            if anim == "laser":
                material(mat, {"mainTexture": "skin_laser_0", "color": color})
            else:
                material(mat, {"color": color})
        for big in (False, True):
            tname = "Skin Saw %02d %s" % (i, "Big" if big else "Small")
            behaviours = []
            if anim == "bool":
                behaviours = [{"type": "Animator", "fields": {"controller": "saw_skin_cut"}},
                              {"type": "SawSkinAnimatorBool", "fields": {"time": 0.5}}]
            elif anim == "float":
                behaviours = [{"type": "Animator", "fields": {"controller": "saw_skin_speed"}},
                              {"type": "SawSkinAnimatorFloat", "fields": {"speeds": [0, 1]}}]
            elif anim == "laser":
                behaviours = [{"type": "LaserSawAnimatedMaterial", "fields": {
                    "material": mat, "textures": ["skin_laser_%d" % k for k in range(4)]}}]
            s = 1.2 if big else 1.0
            # The animators pose "Blade"; the spin lives on its child so both show.
            spin = {"name": "Spin", "behaviours": [
                {"type": "ConstantRotation", "fields": {"speed": 240, "axis": [0, 1, 0]}},
                {"type": "MeshFilter", "fields": {"mesh": mesh}},
                {"type": "MeshRenderer", "fields": {"material": mat, "color": "#ffffff" if i else "#c0c8d0"}}]}
            if hub:
                spin["children"] = [{"name": "Hub", "behaviours": [
                    {"type": "MeshFilter", "fields": {"mesh": "skin_saw_hub"}},
                    {"type": "MeshRenderer", "fields": {"material": mat + " Hub", "color": "#ffffff"}}]}]
                material(mat + " Hub", {"color": hub})
            children = [{"name": "Blade", "position": [0, 0.3, 0], "rotation": [0, 0, 90], "scale": s,
                         "children": [spin]}]
            obj = {"name": "Saw Model", "children": children}
            if behaviours:
                obj["behaviours"] = behaviours
            template(tname, obj, "Saw skin %s, %s model." % (name, "big" if big else "small"))
        rec = {"uiSprite": "skin_saw_%02d_icon" % i, "uiLockedSprite": "skin_saw_%02d_locked" % i,
               "bigPrefab": "Skin Saw %02d Big" % i, "smallPrefab": "Skin Saw %02d Small" % i,
               "sliceSpeed": speed, "cost": cost}
        if anim == "laser":
            rec["particlesPrefab"] = "Skin Saw Cut Particles"
        records.append(rec)
    return records


def write_trails():
    template("Skin Trail Default", {"name": "Trail Effect", "behaviours": [{"type": "ParticleSystem", "fields": {
        "startColor": "#ffffffa0", "startSize": 0.25, "lifetime": 0.35, "ratePerUnit": 6,
        "worldSpace": True, "looping": True, "playOnStart": True}}]}, "The plain trail behind moving bricks.")
    template("Skin Trail Premium", {"name": "Trail Effect", "behaviours": [{"type": "ParticleSystem", "fields": {
        "startColor": "#ea80fcc0", "startSize": 0.3, "lifetime": 0.6, "startSpeed": 0.5, "gravity": -1.5,
        "ratePerUnit": 12, "worldSpace": True, "looping": True, "playOnStart": True}}]},
        "The trail of the premium brick skin.")
    records = []
    for i, (name, color, size, life, speed, gravity, rate, tinted, cost) in enumerate(TRAILS):
        tname = "Skin Trail %02d" % i
        template(tname, {"name": "Trail Effect", "behaviours": [{"type": "ParticleSystem", "fields": {
            "startColor": color + "d0", "startSize": size, "lifetime": life, "startSpeed": speed,
            "gravity": gravity, "ratePerUnit": rate, "spreadDegrees": 180, "worldSpace": True,
            "looping": True, "playOnStart": True}}]}, "Trail skin %s." % name)
        records.append({"uiSprite": "skin_trail_%02d_icon" % i, "uiLockedSprite": "skin_trail_%02d_locked" % i,
                        "particlesPrefab": tname, "colored": tinted, "cost": cost})
    return records


def write_catalogue(bricks, saws, trails):
    children = []
    legendary_ids, legendary_products = [], []
    brick_refs = []
    premium_index = 0
    for r in bricks:
        rid = "brick%02d" % r["index"]
        brick_refs.append({"ref": rid})
        if r["type"] == "Empty":
            fields = {"skinType": "Empty"}
        else:
            fields = {"texture": r["key"], "uiSprite": r["key"] + "_icon", "uiLockedSprite": r["key"] + "_locked",
                      "particlesColor": r["color"], "skinType": r["type"]}
            if r.get("cost"):
                fields["cost"] = r["cost"]
            if r.get("mesh"):
                fields["mesh"] = r["mesh"]
            if r.get("actions_template"):
                fields["customActions"] = r["actions_template"]
            if r.get("iap"):
                legendary_ids.append(r["index"])
                legendary_products.append(r["iap"])
            if r["type"] == "Premium":
                premium_index = r["index"]
        name = r.get("name", "Empty Slot")
        children.append({"id": rid, "name": "Brick Skin %s" % name,
                         "behaviours": [{"type": "BrickSkinProperties", "fields": fields}]})
    saw_refs, trail_refs = [], []
    for i, rec in enumerate(saws):
        rid = "saw%02d" % i
        saw_refs.append({"ref": rid})
        children.append({"id": rid, "name": "Saw Skin %s" % SAWS[i][0],
                         "behaviours": [{"type": "SawSkinProperties", "fields": rec}]})
    for i, rec in enumerate(trails):
        rid = "trail%02d" % i
        trail_refs.append({"ref": rid})
        children.append({"id": rid, "name": "Trail Skin %s" % TRAILS[i][0],
                         "behaviours": [{"type": "TrailSkinProperties", "fields": rec}]})
    children.append({"id": "defaultBrick", "name": "Default Brick Skin", "behaviours": [
        {"type": "BrickSkinProperties", "fields": {"mesh": "brick", "uiSprite": "skin_brick_default_icon",
                                                  "uiLockedSprite": "skin_brick_default_icon"}}]})
    children.append({"id": "defaultTrail", "name": "Default Trail Skin", "behaviours": [
        {"type": "TrailSkinProperties", "fields": {"particlesPrefab": "Skin Trail Default",
                                                  "uiSprite": "skin_trail_default_icon",
                                                  "uiLockedSprite": "skin_trail_default_icon"}}]})
    children.append({"id": "premiumTrail", "name": "Premium Trail Skin", "behaviours": [
        {"type": "TrailSkinProperties", "fields": {"particlesPrefab": "Skin Trail Premium", "skinType": "Premium",
                                                  "uiSprite": "skin_trail_default_icon",
                                                  "uiLockedSprite": "skin_trail_default_icon"}}]})
    manager = {"name": "Skin Manager", "behaviours": [{"type": "SkinManager", "fields": {
        "lastNonSpecialSkin": 2, "premiumSkinIndex": premium_index, "brickMaterial": "Brick",
        "allBrickSkins": brick_refs, "allSawSkins": saw_refs, "allTrailSkins": trail_refs,
        "defaultBrickSkin": {"ref": "defaultBrick"}, "defaultTrailSkin": {"ref": "defaultTrail"},
        "premiumTrailSkin": {"ref": "premiumTrail"},
        "legendarySkinsIDs": [{"id": i, "iapID": p} for i, p in zip(legendary_ids, legendary_products)]}}],
        "children": children}
    template("Skin Catalogue", manager,
             "The skin manager with every brick, saw and trail skin, nine to a store page.")


def main():
    if subprocess.run(["which", "rsvg-convert"], capture_output=True).returncode != 0:
        sys.exit("rsvg-convert (librsvg2-bin) is needed")
    bricks = write_brick_art()
    write_actions(bricks)
    write_saw_art()
    write_trail_art()
    write_meshes()
    saws = write_saws()
    trails = write_trails()
    write_catalogue(bricks, saws, trails)
    rasterise()
    print("skins: %d pictures, %d brick skins, %d saw skins, %d trail skins"
          % (len(pending), len(bricks), len(saws), len(trails)))


if __name__ == "__main__":
    main()
