#!/usr/bin/env python3
"""Rasterises the desktop icon, packaging/icon/games.kerf.Kerf.svg, into the
hicolor theme's PNG sizes under packaging/icon/hicolor/, drawn by librsvg's
rsvg-convert. The PNGs are committed, so installing needs no rasteriser; run
this after changing the SVG.

    python3 tools/make_icons.py

Needs the Debian package librsvg2-bin.
"""
import shutil
import subprocess
import sys
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
ICON = ROOT / "packaging" / "icon"
APP_ID = "games.kerf.Kerf"
SIZES = (16, 24, 32, 48, 64, 128, 256, 512)


def main():
    tool = shutil.which("rsvg-convert")
    if not tool:
        sys.exit("rsvg-convert is missing: apt-get install librsvg2-bin")
    svg = ICON / f"{APP_ID}.svg"
    for size in SIZES:
        out = ICON / "hicolor" / f"{size}x{size}" / "apps" / f"{APP_ID}.png"
        out.parent.mkdir(parents=True, exist_ok=True)
        # No shell: the paths go to the rasteriser as plain arguments.
        subprocess.run([tool, "--width", str(size), "--height", str(size), "--format", "png",
                        "--output", str(out), str(svg)], check=True)
        print(out.relative_to(ROOT))


if __name__ == "__main__":
    main()
