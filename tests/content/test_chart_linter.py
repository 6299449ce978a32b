#!/usr/bin/env python3
"""The chart linter against charts that are each broken in one way.

Every case starts from one good chart of a small content root (a catalog, a real MP3 song made
by ffmpeg) and breaks one thing; the linter must refuse it with a message that names the file,
the note and the fault. The good chart itself must pass.
"""

import copy
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

REPO = os.environ.get("BEATLING_SOURCE_DIR") or os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PACK = ["-m", "tools.pack.pack"]  # run with tools/ on the module path (ctest sets it)
CHARTS_SH = os.path.join(REPO, "tools", "lint", "charts.sh")
SONG_ID = "demo"
SONG_SECONDS = 12
BPM = 120  # a beat is 12 slots of 1/24 s


def note(d, c, t, f):
    return {"d": d, "c": c, "t": t, "f": f, "s": round(f * 60.0 / (BPM * 12), 4)}


# Both lanes, a double, a heart, a held note, a drum section with a twin mark, a star.
GOOD_NOTES = [
    note(1, 1, 1, 60),       # 0  2.5 s
    note(2, 1, 1, 72),       # 1  3.0
    note(1, 1, 2, 84),       # 2  3.5 double
    note(2, 1, 2, 84),       # 3  3.5 double
    note(1, 100, 100, 96),   # 4  4.0 heart
    note(2, 300, 300, 108),  # 5  4.5 held head
    note(1, 1, 1, 120),      # 6  5.0
    note(2, 300, 300, 132),  # 7  5.5 held tail
    note(2, 1, 3, 144),      # 8  6.0
    note(1, 200, 200, 156),  # 9  6.5 drum section start (with its twin)
    note(2, 200, 200, 156),  # 10
    note(1, 200, 200, 204),  # 11 8.5 drum section end
    note(1, 1, 1, 216),      # 12 9.0
    note(1, 1, 1, 228),      # 13 9.5
    note(2, 100, 101, 240),  # 14 10.0 star
]


def good_chart():
    return {"note_info": {"id": SONG_ID + "_hard", "beat": 4, "bpm": BPM, "song_length": float(SONG_SECONDS),
                          "start_interpolation": 0, "notes": copy.deepcopy(GOOD_NOTES)}}


def insert(at, *notes):
    def change(chart):
        chart["note_info"]["notes"][at:at] = list(notes)
    return change


def set_info(key, value):
    def change(chart):
        chart["note_info"][key] = value
    return change


def shift_s(index, by):
    def change(chart):
        n = chart["note_info"]["notes"][index]
        n["s"] = round(n["s"] + by, 4)
    return change


def rescale_bpm(bpm, factor):
    """Another bpm with every note at the same second: the slots scale with it."""
    def change(chart):
        chart["note_info"]["bpm"] = bpm
        for n in chart["note_info"]["notes"]:
            n["f"] = int(n["f"] * factor)
    return change


def same_moment_other_slot(chart):
    # Note 6 (left, 5.0 s, slot 120) gets a twin at its very second written under slot 121.
    twin = dict(chart["note_info"]["notes"][6], f=121)
    chart["note_info"]["notes"].insert(7, twin)


# (what it catches, change to the good chart, the message, the note it must name or None)
CASES = [
    ("two notes of one lane at one moment under different time slots", same_moment_other_slot,
     "lane 1 has note 6 at the same moment (5.000 s) under another time slot (120, not 121)", 7),
    ("two taps of one lane closer than the minimum gap", insert(7, note(1, 1, 1, 124)),
     "0.167 s after note 6 in lane 1; taps of one lane need 0.25 s between them", 7),
    ("a tap too soon after a held note's release", insert(8, note(2, 1, 1, 136)),
     "0.167 s after note 7 in lane 2; taps of one lane need 0.25 s between them", 8),
    ("a held note shorter than the minimum gap", insert(9, note(2, 300, 300, 150), note(2, 300, 300, 153)),
     "0.125 s after note 9 in lane 2", 10),
    ("a time that is not its slot at the bpm", shift_s(8, 0.002),
     'time "s" 6.0020 s is not time slot 144 at 120 bpm (6.0000 s)', 8),
    ("two held notes of one lane overlapping", insert(8, note(2, 300, 300, 126), note(2, 300, 300, 138)),
     "held note 8..9 in lane 2 starts before held note 5..7 ends", None),
    ("a lane note inside a held note", insert(6, note(2, 1, 1, 120)),
     "held note 5..8 in lane 2 has note 6 inside it", None),
    ("a song_length longer than the song file", set_info("song_length", 13.0),
     '"song_length" is 13.000 s, the song file', None),
    ("a song_length shorter than the song file", set_info("song_length", 11.0),
     '"song_length" is 11.000 s, the song file', None),
    ("a note after song_length", insert(15, note(1, 1, 1, 290)),
     "note 15 at 12.083 s is after the song's end", None),
    ("a bpm above 240", rescale_bpm(300, 2.5), '"bpm" 300 is outside 40-240', None),
    ("a bpm below 40", rescale_bpm(30, 0.25), '"bpm" 30 is outside 40-240', None),
]


def run(args, env=None):
    return subprocess.run(args, stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, env=env)


class ChartLinterTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="chart-linter-")
        cls.songs = {}
        for seconds in (SONG_SECONDS, 20):
            path = os.path.join(cls.tmp, "song%d.mp3" % seconds)
            made = run(["ffmpeg", "-v", "error", "-f", "lavfi", "-i", "sine=frequency=440:duration=%d" % seconds,
                        "-ac", "2", "-ar", "44100", "-c:a", "libmp3lame", "-b:a", "128k", path])
            assert made.returncode == 0, made.stderr
            cls.songs[seconds] = path

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def make_root(self, chart, catalog=True):
        """A content root with one song whose hard chart is chart; returns (root, chart path)."""
        root = tempfile.mkdtemp(dir=self.tmp)
        folder = os.path.join(root, "songs", SONG_ID)
        os.makedirs(folder)
        shutil.copy(self.songs[SONG_SECONDS], os.path.join(folder, "song.mp3"))
        for name in ("preview.mp3", "icon.png", "cover.png", "screenshot1.png"):
            with open(os.path.join(folder, name), "wb") as f:
                f.write(name.encode())
        path = os.path.join(folder, SONG_ID + "_hard.json")
        with open(path, "w") as f:
            json.dump(chart, f)
        if catalog:
            with open(os.path.join(root, "pack.json"), "w") as f:
                json.dump({"items": [{"id": SONG_ID, "title": "Demo"}]}, f)
            built = run([sys.executable] + PACK + ["build", "--root", root])
            self.assertEqual(built.returncode, 0, built.stderr)
        return root, path

    def lint(self, root):
        return run(["bash", CHARTS_SH], env=dict(os.environ, CONTENT_ROOT=root))

    def test_the_good_chart_passes(self):
        for catalog in (True, False):
            with self.subTest(catalog=catalog):
                root, _ = self.make_root(good_chart(), catalog)
                result = self.lint(root)
                self.assertEqual((result.returncode, result.stderr), (0, ""))

    def test_each_broken_chart_is_refused_with_its_fault(self):
        for what, change, message, index in CASES:
            with self.subTest(what):
                chart = good_chart()
                change(chart)
                root, path = self.make_root(chart)
                result = self.lint(root)
                self.assertEqual(result.returncode, 1, what)
                lines = [line for line in result.stderr.splitlines() if message in line]
                self.assertTrue(lines, "%s: expected '%s' in:\n%s" % (what, message, result.stderr))
                self.assertTrue(lines[0].startswith("error: %s: " % path), lines[0])
                if index is not None:
                    self.assertIn("note %d:" % index, lines[0])

    def test_faults_of_the_header_do_not_hide_the_notes_faults(self):
        chart = good_chart()
        for what, change, message, index in CASES:
            if what in ("a song_length longer than the song file", "a bpm above 240",
                        "two notes of one lane at one moment under different time slots"):
                change(chart)
        root, path = self.make_root(chart)
        result = self.lint(root)
        self.assertEqual(result.returncode, 1)
        for message in ('"song_length" is 13.000 s', '"bpm" 300 is outside 40-240',
                        "note 7: lane 1 has note 6 at the same moment (5.000 s) under another time slot"):
            self.assertIn(message, result.stderr)

    def test_the_song_comes_from_the_catalog_item(self):
        # The item's song file is the 20 s one: the chart's 12 s no longer match, although the
        # song.mp3 beside the chart would.
        root, path = self.make_root(good_chart())
        folder = os.path.join(root, "songs", SONG_ID)
        shutil.copy(self.songs[20], os.path.join(folder, "long.mp3"))
        with open(os.path.join(root, "catalog.json")) as f:
            catalog = json.load(f)
        catalog["item_list"][0]["song_file"]["url"] = "songs/%s/long.mp3" % SONG_ID
        with open(os.path.join(root, "catalog.json"), "w") as f:
            json.dump(catalog, f)
        result = self.lint(root)
        self.assertEqual(result.returncode, 1)
        self.assertIn('error: %s: "song_length" is 12.000 s, the song file %s lasts 20.' % (
            path, os.path.join(folder, "long.mp3")), result.stderr)

    def test_a_song_that_cannot_be_measured_is_an_error(self):
        root, path = self.make_root(good_chart())
        song = os.path.join(root, "songs", SONG_ID, "song.mp3")
        no_tools = os.path.join(self.tmp, "empty-bin")
        os.makedirs(no_tools, exist_ok=True)
        without_ffprobe = run([sys.executable] + PACK + ["check-charts", "--root", root], env=dict(os.environ, PATH=no_tools))
        self.assertEqual(without_ffprobe.returncode, 1)
        self.assertIn("error: %s: ffprobe is not installed, so the length of %s cannot be measured" % (path, song),
                      without_ffprobe.stderr)
        os.remove(song)
        for catalog in (True, False):
            with self.subTest(catalog=catalog):
                if not catalog:
                    os.remove(os.path.join(root, "catalog.json"))
                result = self.lint(root)
                self.assertEqual(result.returncode, 1)
                self.assertIn("error: %s: the song file %s is missing" % (path, song), result.stderr)


if __name__ == "__main__":
    unittest.main()
