#!/usr/bin/python3
"""Check resources/fonts/: every expected TTF opens with fontTools, is a
static TrueType font, has the expected family and style (typographic names,
IDs 16/17, falling back to IDs 1/2 as font loaders such as FreeType do), the
expected weight class, and maps the characters the editor draws.

Usage: verify_fonts.py [FONT_DIR]   (default: resources/fonts beside tools/)
"""
import os
import sys

from fontTools.ttLib import TTFont

EXPECTED = [
    # file, family, style, usWeightClass
    ("Archivo-Regular.ttf", "Archivo", "Regular", 400),
    ("Archivo-Medium.ttf", "Archivo", "Medium", 500),
    ("Archivo-Italic.ttf", "Archivo", "Italic", 400),
    ("ArchivoExpanded-SemiBold.ttf", "Archivo Expanded", "SemiBold", 600),
    ("Sora-Light.ttf", "Sora", "Light", 300),
    ("Sora-Regular.ttf", "Sora", "Regular", 400),
    ("Sora-Medium.ttf", "Sora", "Medium", 500),
    ("Sora-SemiBold.ttf", "Sora", "SemiBold", 600),
    ("JetBrainsMono-Regular.ttf", "JetBrains Mono", "Regular", 400),
    ("JetBrainsMono-Medium.ttf", "JetBrains Mono", "Medium", 500),
]
LICENCES = ["OFL-Archivo.txt", "OFL-Sora.txt", "OFL-JetBrainsMono.txt"]
# Printable ASCII, the degree sign, micro sign, multiplication sign, en dash, ellipsis.
NEEDED = [chr(c) for c in range(0x20, 0x7F)] + ["\u00B0", "\u00B5", "\u00D7", "\u2013", "\u2026"]


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    folder = argv[1] if len(argv) > 1 else os.path.join(here, "..", "..", "resources", "fonts")
    failures = 0
    for file, family, style, weight in EXPECTED:
        path = os.path.join(folder, file)
        try:
            font = TTFont(path)
            name = font["name"]
            fam = name.getDebugName(16) or name.getDebugName(1)
            sty = name.getDebugName(17) or name.getDebugName(2)
            cmap = font.getBestCmap()
            missing = [f"U+{ord(c):04X}" for c in NEEDED if ord(c) not in cmap]
            problems = []
            if font.sfntVersion != "\x00\x01\x00\x00" or "glyf" not in font:
                problems.append("not a TrueType-outline font")
            if "fvar" in font:
                problems.append("still variable")
            if (fam, sty) != (family, style):
                problems.append(f"names {fam!r}/{sty!r}, expected {family!r}/{style!r}")
            if font["OS/2"].usWeightClass != weight:
                problems.append(f"weight class {font['OS/2'].usWeightClass}, expected {weight}")
            if missing:
                problems.append("missing characters " + " ".join(missing))
            # Touch every glyph so that a damaged glyf table shows here.
            glyf = font["glyf"]
            for g in font.getGlyphOrder():
                glyf[g].getCoordinates(glyf)
            status = "ok" if not problems else "FAIL: " + "; ".join(problems)
            print(f"{file:30} {os.path.getsize(path):7d} B  {fam} / {sty} ({weight}), "
                  f"{len(font.getGlyphOrder())} glyphs  {status}")
            failures += bool(problems)
        except Exception as e:  # noqa: BLE001 - report any unreadable file
            print(f"{file:30} FAIL: {e}")
            failures += 1
    for file in LICENCES:
        path = os.path.join(folder, file)
        ok = os.path.isfile(path) and "SIL OPEN FONT LICENSE Version 1.1" in open(path, encoding="utf-8").read()
        print(f"{file:30} {'ok' if ok else 'FAIL: missing or not the OFL 1.1'}")
        failures += not ok
    print(f"{len(EXPECTED) + len(LICENCES) - failures} passed, {failures} failed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
