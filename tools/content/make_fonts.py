#!/usr/bin/python3
"""Writes assets/fonts/NotoSansCJKkr-Bold-Subset.otf: Debian's Noto Sans CJK KR Bold (package
fonts-noto-cjk) cut down to the letters the string tables need (printable ASCII and every letter
of strings.xml, strings-ko.xml and strings-ja.xml), so the Korean and Japanese words in the
pictures and the bitmap fonts come from a font with Hangul and kana, and the app carries only a
small part of it. Run make_strings.py first; make_images.py draws with the result. Needs
python3-fonttools.
"""

import os

from fontTools import subset
from fontTools.ttLib import TTCollection

from tools.content import art
from tools.content import make_strings

SOURCE = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc"
FACE = "Noto Sans CJK KR"
OUT = os.path.join(art.OUT_ROOT, "assets", "fonts", "NotoSansCJKkr-Bold-Subset.otf")


def letters():
    text = "".join(chr(c) for c in range(32, 127))
    for table in make_strings.tables():
        text += "".join(table.values())
    return sorted(set(text))


def main():
    collection = TTCollection(SOURCE)
    font = next(f for f in collection.fonts if f["name"].getDebugName(1) == FACE)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.layout_features = ["*"]
    options.notdef_outline = True
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in letters()])
    subsetter.subset(font)
    os.makedirs(os.path.dirname(OUT), exist_ok=True)
    font.recalcTimestamp = False  # the same letters give the same file
    font.save(OUT)
    print("%s: %d letters" % (os.path.relpath(OUT, art.OUT_ROOT), len(letters())))


if __name__ == "__main__":
    main()
