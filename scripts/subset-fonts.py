#!/usr/bin/env python3
"""Subsets the page's fonts to the characters the game shows.

The faces are the ones the native game's font lookup picks (asked of fontconfig with fc-match):
the Latin sans-serif face and the Noto Sans CJK face of each of the four CJK languages, each cut
down with fonttools' subsetter to the characters of the localisation table plus printable ASCII
(digits, times and anything typed) plus the characters the code itself writes (non-ASCII
characters and \\u escapes in the sources, such as the arrow buttons' glyphs), and written as one file per language: latin.ttf, ko.ttf,
ja.ttf, zh-cn.ttf, zh-tw.ttf.
"""
import argparse
import csv
import os
import re
import subprocess
import sys

LANGUAGES = {"latin": "en", "ko": "ko", "ja": "ja", "zh-cn": "zh-cn", "zh-tw": "zh-tw"}


def face_for(language):
    """The file and face index fontconfig gives for the language's sans-serif face."""
    answer = subprocess.run(["fc-match", "-f", "%{file}|%{index}", "sans-serif:lang=" + language],
                            check=True, capture_output=True, text=True).stdout
    path, _, index = answer.partition("|")
    return path, int(index or 0)


def table_characters(table):
    with open(table, encoding="utf-8", newline="") as source:
        text = "".join("".join(row) for row in csv.reader(source))
    return {c for c in text if c.isprintable()}


def source_characters(folders):
    """Non-ASCII characters and \\u / \\U escapes in the C++ sources under `folders`."""
    found = set()
    for folder in folders:
        for root, _, files in os.walk(folder):
            for name in files:
                if not name.endswith((".cpp", ".h")):
                    continue
                with open(os.path.join(root, name), encoding="utf-8") as source:
                    text = source.read()
                found |= {c for c in text if ord(c) > 0x7F and c.isprintable()}
                for escape in re.findall(r"\\u([0-9A-Fa-f]{4})|\\U([0-9A-Fa-f]{8})", text):
                    found.add(chr(int(escape[0] or escape[1], 16)))
    return found


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--table", required=True, help="the localisation table (CSV)")
    parser.add_argument("--out", required=True, help="folder for the subset fonts")
    parser.add_argument("--sources", nargs="*", default=[], help="source folders whose texts are shown too")
    parser.add_argument("--pyftsubset", default="pyftsubset")
    args = parser.parse_args()
    characters = table_characters(args.table) | source_characters(args.sources) | {chr(c) for c in range(0x20, 0x7F)}
    os.makedirs(args.out, exist_ok=True)
    text_file = os.path.join(args.out, "characters.txt")
    with open(text_file, "w", encoding="utf-8") as out:
        out.write("".join(sorted(characters)))
    for name, language in LANGUAGES.items():
        path, index = face_for(language)
        target = os.path.join(args.out, name + ".ttf")
        subprocess.run([args.pyftsubset, path, "--font-number=%d" % index, "--text-file=" + text_file,
                        "--output-file=" + target, "--no-hinting", "--desubroutinize",
                        "--layout-features=kern,liga"], check=True)
        print("subset-fonts: %s from %s (face %d): %d bytes" % (target, path, index, os.path.getsize(target)),
              file=sys.stderr)


if __name__ == "__main__":
    main()
