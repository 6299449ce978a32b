#!/usr/bin/python3
"""Recordings with known onsets and beats, imported and measured: tones and plucks on steady
grids from 60 to 180 bpm, the same with a tempo that drifts by +-8 % over the song, a song
rendered from MIDI through FluidSynth with every note moved by up to +-20 ms, and a swing.

For each: the tempo found, the share of each level's presses within 30 ms of a true onset,
the share of the true strong beats that easy taps, the taps per level and easy's longest gap
while the music plays. `--table` prints them as a table.

    test_recordings.py [--table] [unittest arguments]
"""

import json
import math
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

import numpy as np

import fixtures
from tools.content import chartcodes

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
IMPORT = os.path.join(REPO, "tools", "import.sh")

LEVELS = ("easy", "normal", "hard")
TABLE = False
LENGTH = 42.0
# (name, how it is made, bpm, drift, swing, steady)
CASES = [
    ("tones 60", "tone", 60, 0.0, 0.0, True),
    ("tones 96", "tone", 96, 0.0, 0.0, True),
    ("tones 120", "tone", 120, 0.0, 0.0, True),
    ("tones 180", "tone", 180, 0.0, 0.0, True),
    ("plucks 80", "pluck", 80, 0.0, 0.0, True),
    ("plucks 140", "pluck", 140, 0.0, 0.0, True),
    ("plucks 96 drift 8%", "pluck", 96, 0.08, 0.0, False),
    ("tones 140 drift 8%", "tone", 140, 0.08, 0.0, False),
    ("MIDI 100 humanised 20 ms", "midi", 100, 0.0, 0.0, False),
    ("plucks 100 swing", "pluck", 100, 0.0, 1 / 3.0, True),
]


def presses(chart):
    """The moments a player presses: lane notes and the heads of held notes."""
    out, holding = [], set()
    for n in chart["note_info"]["notes"]:
        if n["c"] == chartcodes.DRUM:
            continue
        if n["c"] == chartcodes.HELD:
            if n["d"] in holding:
                holding.discard(n["d"])
                continue
            holding.add(n["d"])
        out.append(n["s"])
    return sorted(set(out))


def doubles(chart):
    """The moments of the double notes: two lane notes in one time slot."""
    slots = {}
    for n in chart["note_info"]["notes"]:
        if n["c"] in chartcodes.TAPS:
            slots.setdefault(n["f"], []).append(n["s"])
    return [v[0] for v in slots.values() if len(v) == 2]


def near(times, t):
    return float(np.min(np.abs(np.asarray(times) - t))) if len(times) else math.inf


def music_time(onsets, a, b, rest=1.0):
    """Seconds from a to b that the music plays: less the rests (a second or more with no onset)."""
    inside = [a] + sorted(t for t in onsets if a < t < b) + [b]
    return (b - a) - sum(y - x for x, y in zip(inside, inside[1:]) if y - x >= rest)


def octave_error(found, true):
    """The tempo's error in per cent, after the octave a child claps it in."""
    k = round(math.log2(found / true))
    return 100.0 * abs(found / (true * 2 ** k) - 1)


class RecordingsMeasured(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="import-recordings-")
        from tools.content import audio
        cls.rows = []
        for k, (name, kind, bpm, drift, swing, steady) in enumerate(CASES):
            wav = os.path.join(cls.tmp, "case%d.wav" % k)
            if kind == "midi":
                mid = os.path.join(cls.tmp, "case%d.mid" % k)
                notes = fixtures.write_humanised_midi(mid, bpm, bars=int(LENGTH * bpm / 240) - 1, jitter=0.02)
                audio.render_midi(mid, wav)
                beats = [t for t, strong, _ in notes]  # each note is a beat played by a person
                true_bpm = bpm
            else:
                beats = fixtures.beat_times(bpm, LENGTH, drift=drift)
                true_bpm = 60.0 * (len(beats) - 1) / (beats[-1] - beats[0])  # the mean, when it drifts
                notes = fixtures.beat_pattern(beats, swing)
                fixtures.write_tones(wav, notes, LENGTH, kind=kind)
            root = os.path.join(cls.tmp, "root%d" % k)
            report = os.path.join(cls.tmp, "report%d.json" % k)
            r = subprocess.run(["bash", IMPORT, wav, "--id", "case%d" % k, "--title", name, "--into", root,
                                "--report", report], capture_output=True, text=True)
            row = {"name": name, "bpm": bpm, "steady": steady, "ok": r.returncode == 0, "error": r.stderr}
            if r.returncode == 0:
                with open(report) as f:
                    rep = json.load(f)
                lead = rep["lead_in"]
                onsets = [t + lead for t, _, _ in notes]
                chords = [t + lead for t, _, chord in notes if chord]
                strong_beats = [t + lead for t, strong, _ in notes if strong]
                row.update(found=rep["detected_bpm"], true=true_bpm, err=octave_error(rep["detected_bpm"], true_bpm))
                for level in LEVELS:
                    with open(os.path.join(root, "songs", "case%d" % k, "case%d_%s.json" % (k, level))) as f:
                        chart_doc = json.load(f)
                    p = presses(chart_doc)
                    row["on_" + level] = sum(1 for t in p if near(onsets, t) <= 0.030) / len(p)
                    row["doubles_" + level] = doubles(chart_doc)
                    row["single_doubles_" + level] = [t for t in row["doubles_" + level] if near(chords, t) > 0.030]
                    row["taps_" + level] = rep["taps"][level]
                    if level == "easy":
                        row["strong_at_easy"] = sum(1 for t in strong_beats if near(p, t) <= 0.030) / len(strong_beats)
                        # the longest easy gap while music plays (a rest with no sound does not count)
                        gaps = [music_time(onsets, a, b) for a, b in zip(p, p[1:])]
                        row["easy_gap"] = max(gaps) if gaps else 0.0
                        row["easy_first_last"] = (p[0] - min(onsets), max(onsets) - p[-1])
            cls.rows.append(row)
        if TABLE:
            print("\n| recording | true bpm | found | error | on 30 ms easy / normal / hard | strong beats at easy "
                  "| taps easy / normal / hard | easy's longest gap | doubles normal / hard |")
            print("|---|---|---|---|---|---|---|---|---|")
            for row in cls.rows:
                if not row["ok"]:
                    print("| %s | refused: %s |" % (row["name"], row["error"].strip().splitlines()[0]))
                    continue
                print("| %s | %.2f | %.2f | %.2f%% | %.1f%% / %.1f%% / %.1f%% | %.0f%% | %d / %d / %d | %.2f s | %d / %d |"
                      % (row["name"], row["true"], row["found"], row["err"], 100 * row["on_easy"],
                         100 * row["on_normal"], 100 * row["on_hard"], 100 * row["strong_at_easy"], row["taps_easy"],
                         row["taps_normal"], row["taps_hard"], row["easy_gap"], len(row["doubles_normal"]),
                         len(row["doubles_hard"])))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_every_recording_is_imported(self):
        self.assertEqual([(r["name"], r["error"]) for r in self.rows if not r["ok"]], [])

    def test_the_tempo_of_a_steady_recording_is_found_within_one_per_cent(self):
        for r in self.rows:
            if r["ok"] and r["steady"]:
                self.assertLessEqual(r["err"], 1.0, "%s: %.2f bpm found for %.2f" % (r["name"], r["found"], r["true"]))

    def test_presses_lie_on_onsets_at_every_level(self):
        for r in self.rows:
            if r["ok"]:
                for level in LEVELS:
                    self.assertGreaterEqual(r["on_" + level], 0.95, "%s %s" % (r["name"], level))

    def test_double_notes_only_where_two_sounds_start_together(self):
        for r in self.rows:
            if r["ok"]:
                self.assertEqual(r["doubles_easy"], [], r["name"])
                for level in ("normal", "hard"):
                    self.assertEqual(r["single_doubles_" + level], [], "%s %s: a double on one sound" % (r["name"], level))

    def test_easy_taps_at_least_every_two_and_a_half_seconds_of_music(self):
        for r in self.rows:
            if r["ok"]:
                self.assertLessEqual(r["easy_gap"], 2.5, r["name"])
                self.assertLessEqual(max(r["easy_first_last"]), 2.5, r["name"])
                self.assertTrue(r["taps_easy"] < r["taps_normal"] < r["taps_hard"], r["name"])


def main():
    global TABLE
    argv = [a for a in sys.argv if a != "--table"]
    TABLE = len(argv) != len(sys.argv)
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()
