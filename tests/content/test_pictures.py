#!/usr/bin/python3
"""Checks of what the content tools draw: the pictures themselves, and the Korean and Japanese
string tables, fonts and pictures."""

import os
import unittest

from tools.content import art

REPO = os.environ.get("BEATLING_SOURCE_DIR") or os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def near(pixel, colour, tolerance=40):
    return pixel[3] > 200 and all(abs(a - b) <= tolerance for a, b in zip(pixel[:3], colour[:3]))


class DrumMotif(unittest.TestCase):
    def test_the_zigzag_stays_inside_the_drum_body(self):
        size, cx, cy, r = 200, 100, 100, 80
        c = art.Canvas(size, size)
        art.motif(c, "drum", cx, cy, r)
        img = c.image()
        yellow = art.rgba("yellow")
        # The body is the rectangle cx +- 0.8 r by cy - 0.35 r .. cy + 0.65 r (y down).
        left, right = cx - r * 0.8, cx + r * 0.8
        outside = [(x, y) for y in range(size) for x in range(size)
                   if near(img.getpixel((x, y)), yellow) and not left <= x <= right]
        self.assertEqual(outside, [], "yellow zigzag pixels outside the body")
        inside = sum(1 for y in range(size) for x in range(int(left), int(right)) if near(img.getpixel((x, y)), yellow))
        self.assertGreater(inside, 200, "the zigzag is drawn")



class SpeedButtons(unittest.TestCase):
    def test_the_chevrons_keep_clear_of_their_digit(self):
        from tools.content import make_images
        for n in (1, 2, 3):
            with self.subTest(speed=n):
                img = make_images.frame(124, 84, make_images.speed_button(n, False))
                w, h = img.size
                # Columns with white (the chevrons and the digit's fill) along the button's middle.
                white = [x for x in range(w) if any(near(img.getpixel((x, y)), (255, 255, 255), 20)
                                                   for y in range(h // 2 - 14, h // 2 + 10))]
                gaps = [b - a - 1 for a, b in zip(white, white[1:])]
                self.assertGreaterEqual(max(gaps), 6, "no clear gap between the chevrons and the digit")


def slivers(img, below=250):
    """Enclosed patches of see-through that are no real opening: groups of less than opaque pixels
    that no see-through path joins to the picture's edge and that have no clear pixel in them (a
    letter's counter, the hole of an O, has one)."""
    w, h = img.size
    alpha = img.getchannel("A").load()
    group = {}

    def flood(start, mark):
        todo, members = [start], []
        while todo:
            x, y = todo.pop()
            if not (0 <= x < w and 0 <= y < h) or (x, y) in group or alpha[x, y] >= below:
                continue
            group[(x, y)] = mark
            members.append((x, y))
            todo += [(x + 1, y), (x - 1, y), (x, y + 1), (x, y - 1)]
        return members
    for x in range(w):
        for y in (0, h - 1):
            flood((x, y), "edge")
    for y in range(h):
        for x in (0, w - 1):
            flood((x, y), "edge")
    found = []
    for y in range(h):
        for x in range(w):
            if alpha[x, y] < below and (x, y) not in group:
                members = flood((x, y), len(found))
                if min(alpha[p] for p in members) > 20:
                    found.append(members[:3])
    return found


class BigWords(unittest.TestCase):
    def test_the_big_words_have_no_see_through_sliver_inside_their_outline(self):
        from tools.content import make_images
        for name, w, h, size, colour in (("word_go", 360, 160, 130, "green"), ("word_ready", 360, 120, 90, "orange"),
                                         ("word_fever", 460, 100, 76, "pink")):
            with self.subTest(word=name):
                img = make_images.frame(w, h, make_images.word(name, size, colour))
                self.assertEqual(slivers(img), [])


class Toggles(unittest.TestCase):
    def test_on_and_off_differ_in_colour_and_in_where_the_knob_is(self):
        from tools.content import make_images
        on = make_images.frame(200, 60, make_images.toggle(True))
        off = make_images.frame(200, 60, make_images.toggle(False))
        green, grey = art.rgba("green"), art.rgba("grey")

        def count(img, colour):
            return sum(1 for y in range(img.size[1]) for x in range(img.size[0]) if near(img.getpixel((x, y)), colour, 12))

        def knob_x(img):
            white = [x for y in range(img.size[1]) for x in range(img.size[0])
                     if near(img.getpixel((x, y)), (255, 255, 255), 8)]
            return sum(white) / len(white)
        self.assertGreater(count(on, green), 2000)
        self.assertLess(count(on, grey), 100, "only edge pixels near grey")
        self.assertGreater(count(off, grey), 2000)
        self.assertLess(count(off, green), 100)
        self.assertGreater(knob_x(on), 140, "on: the knob at the right")
        self.assertLess(knob_x(off), 60, "off: the knob at the left")


class BadgeWords(unittest.TestCase):
    def test_every_word_fits_its_badge_at_its_size_in_every_language(self):
        from tools.content import make_images
        drawn = make_images.badge_words()
        self.assertEqual({language for _, language, *_ in drawn}, {"en", "ko", "ja"})
        for picture, language, text, size, box_w, box_h, w, h in drawn:
            with self.subTest(picture=picture, language=language, text=text):
                self.assertLessEqual(w, box_w)
                self.assertLessEqual(h, box_h)
        # ... at one size in every language: none is drawn smaller than its English word.
        sizes = {}
        for picture, language, _, size, *_ in drawn:
            sizes.setdefault(picture, set()).add(size)
        for picture, found in sizes.items():
            with self.subTest(picture=picture):
                self.assertEqual(len(found), 1, found)


class Languages(unittest.TestCase):
    """The Korean and Japanese tables, fonts and pictures: nothing English is left to show."""

    @classmethod
    def setUpClass(cls):
        from tools.content import make_strings
        cls.en, cls.ko, cls.ja = make_strings.tables()
        cls.assets = os.path.join(REPO, "assets")

    def read_table(self, name):
        import xml.etree.ElementTree as ET
        root = ET.parse(os.path.join(self.assets, "strings", name)).getroot()
        return {e.get("name"): (e.text or "").replace("\\'", "'") for e in root.iter("string")}

    def test_every_english_text_has_a_korean_and_a_japanese_one_without_latin_letters(self):
        english = self.read_table("strings.xml")
        for name, table in (("strings-ko.xml", self.read_table("strings-ko.xml")),
                            ("strings-ja.xml", self.read_table("strings-ja.xml"))):
            for key in english:
                with self.subTest(table=name, key=key):
                    self.assertIn(key, table)
                    letters = [c for c in table[key] if c.isascii() and c.isalpha()]
                    self.assertEqual(letters, [], "%s has Latin letters: %s" % (key, table[key]))

    def test_every_song_of_the_catalog_has_its_title_in_every_language(self):
        import json
        with open(os.path.join(REPO, "content", "catalog.json"), encoding="utf-8") as f:
            songs = [item["id"] for item in json.load(f)["item_list"]]
        for code, table in (("ko", self.ko), ("ja", self.ja)):
            for song in songs:
                with self.subTest(language=code, song=song):
                    self.assertIn("song_" + song, table)

    def test_the_fonts_have_every_letter_of_the_tables(self):
        from fontTools.ttLib import TTFont
        cjk = TTFont(os.path.join(self.assets, "fonts", "NotoSansCJKkr-Bold-Subset.otf")).getBestCmap()
        for code, table in (("ko", self.ko), ("ja", self.ja)):
            letters = set("".join(table.values())) - {" ", "\n"}
            with open(os.path.join(self.assets, "fonts", code, "font_text.fnt"), encoding="utf-8") as f:
                chars = {int(part.split("=")[1]) for line in f for part in line.split() if part.startswith("id=")}
            for letter in sorted(letters):
                with self.subTest(language=code, letter=letter):
                    self.assertIn(ord(letter), cjk)
                    self.assertIn(ord(letter), chars)

    def test_every_picture_with_words_has_a_korean_and_a_japanese_one(self):
        from tools.content import make_images
        english, worded = make_images.language_sheets()
        self.assertIn("game", worded)
        for code in ("ko", "ja"):
            for base in worded:
                with self.subTest(language=code, sheet=base):
                    path = os.path.join(self.assets, "images", code, base + ".plist")
                    self.assertTrue(os.path.exists(path), path)
        # ... and the tutorial pages that show words, too.
        for name, _, said in make_images.tutorial_pages():
            for code in ("ko", "ja"):
                with self.subTest(language=code, page=name):
                    self.assertEqual(os.path.exists(os.path.join(self.assets, "images", code, name)), said)


if __name__ == "__main__":
    unittest.main()
