#!/usr/bin/env python3
"""Rasterises the game's art: every SVG under content/art becomes a PNG of the
same name in content/textures, at the pixel size the SVG declares (width and
height), drawn by librsvg's rsvg-convert. The PNGs are committed, so the game
needs no rasteriser; run this after adding or changing an SVG.

    python3 tools/make_art.py             # every SVG
    python3 tools/make_art.py icon_star   # only these names
    python3 tools/make_art.py --sheet FILE.png   # also a contact sheet of the UI kit
    python3 tools/make_art.py --sheet FILE.png --groups skins   # ...of other groups

Needs the Debian package librsvg2-bin. The guide is content/art/README.md.
"""
import argparse
import base64
import re
import shutil
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ART = ROOT / "content" / "art"
TEXTURES = ROOT / "content" / "textures"
# Texture names are plain file names: the game loads them by name alone.
NAME = re.compile(r"^[a-z0-9_]+$")


def sources():
    found = {}
    for svg in sorted(ART.rglob("*.svg")):
        name = svg.stem
        if not NAME.match(name):
            sys.exit(f"{svg.relative_to(ROOT)}: name must be lower case letters, digits and _")
        if name in found:
            sys.exit(f"{svg.relative_to(ROOT)}: the name {name} is taken by {found[name].relative_to(ROOT)}")
        found[name] = svg
    return found


def declared_size(svg):
    head = svg.read_text(encoding="utf-8")[:2000]
    w = re.search(r'<svg[^>]*\swidth="(\d+)"', head)
    h = re.search(r'<svg[^>]*\sheight="(\d+)"', head)
    if not w or not h:
        sys.exit(f"{svg.relative_to(ROOT)}: the <svg> element needs whole-pixel width and height")
    return int(w.group(1)), int(h.group(1))


def rasterise(tool, svg, png):
    w, h = declared_size(svg)
    # No shell: the file names go to the rasteriser as plain arguments.
    subprocess.run([tool, "--width", str(w), "--height", str(h), "--format", "png",
                    "--output", str(png), str(svg)], check=True)


def contact_sheet(tool, names, out):
    cell, columns = 168, 8
    rows = (len(names) + columns - 1) // columns
    width, height = cell * columns, cell * rows
    parts = [f'<svg xmlns="http://www.w3.org/2000/svg" width="{width}" height="{height}">',
             f'<rect width="{width}" height="{height}" fill="#6f86c9"/>']
    for i, name in enumerate(names):
        png = TEXTURES / f"{name}.png"
        x, y = (i % columns) * cell, (i // columns) * cell
        data = base64.b64encode(png.read_bytes()).decode()
        parts.append(f'<image x="{x + 14}" y="{y + 8}" width="140" height="120" preserveAspectRatio="xMidYMid meet" '
                     f'href="data:image/png;base64,{data}"/>')
        parts.append(f'<text x="{x + cell / 2}" y="{y + 152}" font-family="DejaVu Sans" font-size="13" '
                     f'fill="#ffffff" text-anchor="middle">{name}</text>')
    parts.append("</svg>")
    sheet = out.with_suffix(".sheet.svg")
    sheet.write_text("\n".join(parts), encoding="utf-8")
    try:
        subprocess.run([tool, "--format", "png", "--output", str(out), str(sheet)], check=True)
    finally:
        sheet.unlink()


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("names", nargs="*", help="only these art names (default: all)")
    parser.add_argument("--sheet", type=Path, help="also write a contact sheet of the rasterised art")
    parser.add_argument("--groups", nargs="+", default=["ui", "icons"],
                        help="the content/art folders the sheet shows (default: ui icons)")
    args = parser.parse_args()
    tool = shutil.which("rsvg-convert")
    if not tool:
        sys.exit("rsvg-convert not found: apt-get install librsvg2-bin")
    found = sources()
    unknown = [n for n in args.names if n not in found]
    if unknown:
        sys.exit("no SVG named " + ", ".join(unknown))
    for name in args.names or list(found):
        rasterise(tool, found[name], TEXTURES / f"{name}.png")
        print(f"content/textures/{name}.png")
    if args.sheet:
        shown = [n for n, svg in found.items() if svg.relative_to(ART).parts[0] in args.groups]
        contact_sheet(tool, shown, args.sheet.resolve())


if __name__ == "__main__":
    main()
