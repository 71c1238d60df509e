#!/usr/bin/env python3
"""Cuts the label font down to the characters the game's texts use.

Reads every text file under the given source folders, keeps each character outside plain ASCII
(plus printable ASCII, Latin-1 and the punctuation and full-width blocks labels may show), and
writes that face of the font collection with only those glyphs, as one small OpenType file."""
import argparse
import os
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

TEXT_SUFFIXES = {".cpp", ".h", ".json", ".xml", ".txt", ".scenario", ".csv", ".md", ".in"}
ALWAYS = [(0x20, 0x7E), (0xA0, 0xFF), (0x2000, 0x206F), (0x3000, 0x303F), (0xFF00, 0xFFEF)]


def characters_of(folders):
    found = set()
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in files:
                if os.path.splitext(name)[1] not in TEXT_SUFFIXES:
                    continue
                try:
                    with open(os.path.join(root, name), encoding="utf-8") as f:
                        found.update(ord(c) for c in f.read() if ord(c) > 0x7E)
                except (UnicodeDecodeError, OSError):
                    continue
    for first, last in ALWAYS:
        found.update(range(first, last + 1))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__)
    parser.add_argument("--font", required=True, help="font file or collection")
    parser.add_argument("--face", type=int, default=0, help="face of a collection")
    parser.add_argument("--out", required=True)
    parser.add_argument("folders", nargs="+", help="folders whose texts the labels show")
    args = parser.parse_args()
    try:
        font = TTFont(args.font, fontNumber=args.face, lazy=False)
    except Exception as error:  # a missing or broken font: the build says which
        sys.exit(f"subset_label_font: cannot read {args.font}: {error}")
    options = subset.Options()
    options.layout_features = []  # labels are drawn glyph by glyph, without shaping
    options.name_IDs = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    wanted = characters_of(args.folders)
    subsetter.populate(unicodes=wanted)
    subsetter.subset(font)
    font.save(args.out)
    kept = len(font.getBestCmap())
    print(f"subset_label_font: {kept} characters of {len(wanted)} wanted in {args.out}")


if __name__ == "__main__":
    main()
