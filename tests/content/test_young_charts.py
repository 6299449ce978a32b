#!/usr/bin/python3
"""Charts a three-year-old can follow. Easy: at most half of the consecutive taps change lane, a
repeated note stays in its lane and the lanes follow the tune (lane and pitch correlate by at
least 0.6), checked on small melodies through the chart maker and on every shipped easy chart
against the notes of its song's arrangement. Every level drums in the song's drum break, starts
on the intro's first chord, within a second of the earliest moment a note may come, and holds
the last chord to within 3 s of the song's end.
"""

import json
import os
import unittest

from tools.content import chartcodes, chartmaker
from tools.content import make_songs
from tools.content import midi
from tools.content.melodies import SONGS

REPO = os.environ.get("BEATLING_SOURCE_DIR") or os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

MIN_CORRELATION = 0.6
EARLIEST_NOTE = chartcodes.FIRST_NOTE_AFTER  # no note may come sooner (the chart linter's rule)
MAX_SILENT_TAIL = 3.0
# Songs whose easy lanes cannot follow the tune that closely within easy's other rules, and why.
LOWER_CORRELATION = {
    # "With a moo-moo here ... everywhere a moo-moo" is sung on one note, a fifth of easy's taps;
    # with at most half of the taps changing lane and each lane 40-60% of them, 0.59 is the best
    # any lane sequence reaches
    "macdonald": 0.55,
}


def correlation(xs, ys):
    n = float(len(xs))
    mx, my = sum(xs) / n, sum(ys) / n
    cov = sum((x - mx) * (y - my) for x, y in zip(xs, ys))
    vx = sum((x - mx) ** 2 for x in xs)
    vy = sum((y - my) ** 2 for y in ys)
    return cov / (vx * vy) ** 0.5 if vx and vy else 0.0


def faults(taps, min_correlation=MIN_CORRELATION):
    """taps: [(lane, pitch)] in time order, pitch None for the taps that are not the tune's (the
    intro's chord, the last chord). The easy rules each tap sequence breaks."""
    out = []
    steps = list(zip(taps, taps[1:]))
    changes = sum(1 for a, b in steps if a[0] != b[0]) / float(len(steps))
    if changes > 0.5:
        out.append("%.0f%% of the taps change lane" % (changes * 100))
    split = [i for i, (a, b) in enumerate(steps) if a[1] is not None and a[1] == b[1] and a[0] != b[0]]
    if split:
        out.append("a repeated note changes lane at taps %s" % split)
    tune = [(lane, p) for lane, p in taps if p is not None]
    r = correlation([lane for lane, _ in tune], [p for _, p in tune])
    if r < min_correlation:
        out.append("lane and pitch correlate by only %.2f" % r)
    return out


def chart_taps(notes, pitch_at):
    lanes, holding = {}, set()
    for n in notes:
        if n["c"] == chartcodes.HELD:  # a held note counts once, at its press
            if n["d"] in holding:
                holding.discard(n["d"])
                continue
            holding.add(n["d"])
        if n["c"] in chartcodes.LANE_CATEGORIES:
            lanes.setdefault(n["f"], []).append(n["d"])
    return [(ds[0], pitch_at[f]) for f, ds in sorted(lanes.items()) if len(ds) == 1]


class SmallTunes(unittest.TestCase):
    BPM = 60  # one beat a second: every beat is an easy tap

    def easy(self, pitches):
        heard = [{"time": 2.0 + i, "dur": 0.9, "pitch": p, "part": "melody", "accent": i % 4 == 0}
                 for i, p in enumerate(pitches)]
        chart = chartmaker.make_charts("t", heard, self.BPM, 3.0 + len(pitches))[1]
        return chart_taps(chart["note_info"]["notes"], {chartmaker.slot_of(h["time"], self.BPM): h["pitch"]
                                                         for h in heard})

    def test_tunes(self):
        cases = {
            # Hot Cross Buns' easy beats swing high, low, high, low: a lane for every swing
            # would change lane on every tap
            "high and low by turns": [64, 60, 64, 60, 60, 60, 62, 62, 64, 60, 64, 60, 67, 60, 64, 60] * 2,
            "repeated notes": [60, 60, 60, 60, 67, 67, 67, 67, 64, 64, 64, 64, 62, 62, 62, 62] * 2,
            "a scale up and down": [60, 62, 64, 65, 67, 69, 71, 72, 71, 69, 67, 65, 64, 62, 60, 62] * 2,
        }
        for name, pitches in cases.items():
            with self.subTest(name):
                taps = self.easy(pitches)
                self.assertGreaterEqual(len(taps), 8)
                self.assertEqual(faults(taps), [])

    def test_the_rules_catch_what_a_split_alone_does(self):
        # lanes by a split pitch alone: every swing across it is a lane change
        pitches = [64, 60] * 8
        self.assertIn("100% of the taps change lane", faults([(2 if p > 62 else 1, p) for p in pitches]))
        self.assertIn("a repeated note changes lane at taps [0]", faults([(1, 60), (2, 60), (2, 67), (2, 67), (1, 60)]))
        self.assertIn("lane and pitch correlate by only -1.00", faults([(1, 67), (2, 60), (2, 60), (1, 67)]))


class ShippedCharts(unittest.TestCase):
    def test_every_level_drums_in_the_break(self):
        for song in SONGS:
            arr = midi.arrange(song)
            breaks = [(arr.seconds(a), arr.seconds(b)) for name, a, b in arr.sections if name == "break"]
            self.assertTrue(breaks, song["id"])
            for level in ("easy", "normal", "hard"):
                with self.subTest(song=song["id"], level=level):
                    path = os.path.join(REPO, "content", "songs", song["id"], "%s_%s.json" % (song["id"], level))
                    with open(path) as f:
                        notes = json.load(f)["note_info"]["notes"]
                    marks = sorted({n["s"] for n in notes if n["c"] == chartcodes.DRUM})
                    sections = list(zip(marks[0::2], marks[1::2]))
                    for a, b in breaks:
                        inside = [(s, e) for s, e in sections if a - 1e-3 <= s and e <= b + 1e-3]
                        self.assertEqual(len(inside), 1, "no drum section in the break %.1f-%.1f s" % (a, b))
                        s, e = inside[0]
                        self.assertGreaterEqual(e - s, chartmaker.R.DRUM_MIN)
                        # the drum takes the break: no lane note sounds in it
                        self.assertEqual([n for n in notes if n["c"] != chartcodes.DRUM and s <= n["s"] <= e], [])

    def test_every_level_starts_early_and_ends_late(self):
        for song in SONGS:
            arr = midi.arrange(song)
            first_chord = make_songs.intro_hits(arr)[0][0]
            for level in ("easy", "normal", "hard"):
                with self.subTest(song=song["id"], level=level):
                    path = os.path.join(REPO, "content", "songs", song["id"], "%s_%s.json" % (song["id"], level))
                    with open(path) as f:
                        info = json.load(f)["note_info"]
                    times = [n["s"] for n in info["notes"]]
                    self.assertAlmostEqual(min(times), first_chord, delta=0.01)
                    self.assertLessEqual(min(times), EARLIEST_NOTE + 1.0 + 0.01)
                    self.assertLessEqual(info["song_length"] - max(times), MAX_SILENT_TAIL)

    def test_every_easy_chart(self):
        for song in SONGS:
            with self.subTest(song["id"]):
                pitch_at = {}
                arr = midi.arrange(song)
                for h in arr.heard_seconds():
                    if h.get("part", "melody") == "melody" and h.get("pitch") is not None:
                        f = chartmaker.slot_of(h["time"], song["tempo"])
                        pitch_at[f] = max(pitch_at.get(f, -1), h["pitch"])
                # the tap on the intro's first chord and the held last chord are not the tune's
                for t, _ in make_songs.intro_hits(arr) + [make_songs.final_chord(arr)[::2]]:
                    pitch_at[chartmaker.slot_of(t, song["tempo"])] = None
                path = os.path.join(REPO, "content", "songs", song["id"], "%s_easy.json" % song["id"])
                with open(path) as f:
                    notes = json.load(f)["note_info"]["notes"]
                floor = LOWER_CORRELATION.get(song["id"], MIN_CORRELATION)
                self.assertEqual(faults(chart_taps(notes, pitch_at), floor), [])


if __name__ == "__main__":
    unittest.main()
