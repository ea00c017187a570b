#!/usr/bin/env python3
"""Fails when a character of a text the game can show has no glyph in the page's font.

  check_glyphs.py FONT [ROOT]

The texts are collected afresh from the sources (game_texts.py), so a text added since
the font was cut, or a character the source face lacks, is caught here.
"""
import os
import sys

from fontTools.ttLib import TTFont

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import game_texts  # noqa: E402


def missing(font_path, root):
    cmap = TTFont(font_path, fontNumber=0).getBestCmap() or {}
    found = game_texts.collect(root)
    return {ch: where for ch, where in found.items() if ord(ch) not in cmap}


def main(argv):
    if len(argv) < 2:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    root = argv[2] if len(argv) > 2 else os.path.join(os.path.dirname(__file__), "..", "..")
    gaps = missing(argv[1], root)
    for ch, where in sorted(gaps.items()):
        places = ", ".join(f"{p}:{n}" for p, n in where[:3]) or "(always kept)"
        print(f"check_glyphs: U+{ord(ch):04X} {ch!r} has no glyph in {argv[1]} ({places})")
    if gaps:
        return 1
    print(f"check_glyphs: every character of the game's texts has a glyph in {argv[1]}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
