#!/usr/bin/python3
"""Make ArchivoExpanded-SemiBold.ttf: a static instance (wdth 125, wght 600)
of the Archivo variable font shipped by the npm package @fontsource-variable/archivo.

Usage: instance_archivo_expanded.py SOURCE.woff2 OUTPUT.ttf

Needs Debian's python3-fonttools and python3-brotli (for the woff2 input).
Run it with /usr/bin/python3 so that Debian's modules are found.
The output is byte-for-byte reproducible: the head timestamps of the source
are kept and the name table is written explicitly.
"""
import sys

from fontTools.ttLib import TTFont
from fontTools.varLib import instancer

FAMILY = "Archivo Expanded"
STYLE = "SemiBold"
POSTSCRIPT = "ArchivoExpanded-SemiBold"
WIDTH = 125.0
WEIGHT = 600


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    src, dst = argv[1], argv[2]

    font = TTFont(src)
    axes = {a.axisTag: (a.minValue, a.maxValue) for a in font["fvar"].axes}
    for tag, value in (("wdth", WIDTH), ("wght", WEIGHT)):
        if tag not in axes or not axes[tag][0] <= value <= axes[tag][1]:
            raise SystemExit(f"{src}: axis {tag} missing or does not cover {value}: {axes}")

    created, modified = font["head"].created, font["head"].modified
    version = font["name"].getDebugName(5) or "Version 2.001"

    static = instancer.instantiateVariableFont(
        font, {"wdth": WIDTH, "wght": WEIGHT}, inplace=False, updateFontNames=False)

    # Style-linking: a non-RIBBI weight gets its own legacy family (ID 1) with
    # style Regular (ID 2); the typographic names (IDs 16/17) carry the real
    # family and style, as in Google's static Archivo files.
    for tag in ("STAT",):
        if tag in static:
            del static[tag]
    name = static["name"]
    copyright_ = name.getDebugName(0)
    licence_url = name.getDebugName(14)
    name.names = []
    records = {
        0: copyright_,
        1: f"{FAMILY} {STYLE}",
        2: "Regular",
        3: f"{version.replace('Version ', '')};OMNI;{POSTSCRIPT}",
        4: f"{FAMILY} {STYLE}",
        5: version + "; instanced wdth=125 wght=600 with fontTools",
        6: POSTSCRIPT,
        13: "This Font Software is licensed under the SIL Open Font License, Version 1.1.",
        14: licence_url or "https://openfontlicense.org",
        16: FAMILY,
        17: STYLE,
    }
    for name_id, text in records.items():
        if text:
            name.setName(text, name_id, 3, 1, 0x409)   # Windows, Unicode BMP, en-US
            name.setName(text, name_id, 1, 0, 0)       # Macintosh, Roman, English

    os2 = static["OS/2"]
    os2.usWeightClass = WEIGHT
    os2.usWidthClass = 7  # Expanded (125 %)
    # fsSelection: clear ITALIC (bit 0), BOLD (bit 5); set REGULAR (bit 6); keep USE_TYPO_METRICS.
    os2.fsSelection = (os2.fsSelection & ~((1 << 0) | (1 << 5))) | (1 << 6)
    static["head"].macStyle = 0
    static["head"].created, static["head"].modified = created, modified
    static["post"].italicAngle = 0

    static.flavor = None  # plain TrueType, not woff2
    static.recalcTimestamp = False  # keep the source's timestamps: reproducible bytes
    static.save(dst, reorderTables=True)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
