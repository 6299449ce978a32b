#!/usr/bin/python3
"""The song importer end to end: tools/import.sh on a MIDI file and on a recording made here
with known note times, the charts it writes, the catalog, the game's bot playing the result,
and every kind of bad input refused with the content root left as it was.

    test_import.py [--launcher PATH] [unittest arguments]

The launcher (the `beatling` binary) plays the imported songs; without it those tests skip.
"""

import hashlib
import json
import os
import shutil
import subprocess
import sys
import tempfile
import unittest
import wave

import mido
import numpy as np

import fixtures
from tools.content import audiofile, chartcodes

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
IMPORT = os.path.join(REPO, "tools", "import.sh")
CHARTS_LINT = os.path.join(REPO, "tools", "lint", "charts.sh")
CATALOG_LINT = os.path.join(REPO, "tools", "lint", "catalog.sh")

LAUNCHER = None
LEVELS = ("easy", "normal", "hard")
# what the catalog linter asks of the demo catalog only (a paid song, every badge); a root
# holding nothing but imported songs cannot meet it
DEMO_ONLY = ("no song costs points", "no song carries the mark")


def run_import(path, song_id, root, *extra, title="A Song"):
    return subprocess.run(["bash", IMPORT, path, "--id", song_id, "--title", title, "--into", root] + list(extra),
                          capture_output=True, text=True)


def lint(script, root):
    return subprocess.run(["bash", script], capture_output=True, text=True, env=dict(os.environ, CONTENT_ROOT=root))


def tree(root):
    """Every entry under root: its kind, and for files their MD5."""
    out = {}
    if not os.path.lexists(root):
        return out
    for d, dirs, files in os.walk(root):
        for name in dirs:
            out[os.path.relpath(os.path.join(d, name), root)] = "dir"
        for name in files:
            p = os.path.join(d, name)
            with open(p, "rb") as f:
                out[os.path.relpath(p, root)] = hashlib.md5(f.read()).hexdigest()
    return out


def chart(root, song_id, level):
    with open(os.path.join(root, "songs", song_id, "%s_%s.json" % (song_id, level))) as f:
        return json.load(f)["note_info"]


def taps(info):
    """The notes a player presses: normal and special notes and the presses of held notes."""
    out, holding = [], set()
    for n in info["notes"]:
        if n["c"] == chartcodes.DRUM:
            continue
        if n["c"] == chartcodes.HELD:
            if n["d"] in holding:
                holding.discard(n["d"])
                continue
            holding.add(n["d"])
        out.append(n)
    return out


def distances(notes, times):
    times = np.array(sorted(times))
    return [float(np.min(np.abs(times - n["s"]))) for n in notes]


def first_sound(path, floor_db=-40.0):
    """Seconds from the start of an audio file to its first sample above floor_db of its peak."""
    x = np.abs(audiofile.decode(path, channels=1)[:, 0])
    return int(np.argmax(x > x.max() * 10 ** (floor_db / 20))) / float(audiofile.RATE)


def play(root, song_id, level, data):
    summary = os.path.join(data, "summary-%s-%s.json" % (song_id, level))
    r = subprocess.run([LAUNCHER, "--headless", "--fixed-step", "--no-draw", "--data-dir", os.path.join(data, song_id + level),
                        "--content", root, "--play", song_id, "--level", level, "--speed", "1", "--autoplay",
                        "--until-result", "--frames", "20000", "--summary", summary],
                       capture_output=True, text=True, timeout=120)
    if r.returncode != 0:
        raise AssertionError("beatling --play %s --level %s failed (%d): %s" % (song_id, level, r.returncode,
                                                                               r.stderr[-2000:]))
    with open(summary) as f:
        return json.load(f)


class ImportedSongs(unittest.TestCase):
    """One MIDI file and one recording imported into a root that had no pack.json."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="import-test-")
        cls.root = os.path.join(cls.tmp, "root")
        cls.mid = os.path.join(cls.tmp, "tune.mid")
        cls.wav = os.path.join(cls.tmp, "plucks.wav")
        fixtures.write_midi(cls.mid)
        fixtures.write_recording(cls.wav)
        cls.results, cls.reports = {}, {}
        for song_id, path in (("tune", cls.mid), ("plucks", cls.wav)):
            report = os.path.join(cls.tmp, song_id + ".json")
            cls.results[song_id] = run_import(path, song_id, cls.root, "--report", report,
                                              "--artist", "Test", title="Test " + song_id)
            if cls.results[song_id].returncode == 0:
                with open(report) as f:
                    cls.reports[song_id] = json.load(f)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def setUp(self):
        for song_id, r in self.results.items():
            self.assertEqual(r.returncode, 0, "import of %s failed:\n%s%s" % (song_id, r.stdout, r.stderr))

    def test_the_song_folders_hold_everything_a_song_needs(self):
        from PIL import Image
        sizes = {"icon.png": (224, 224), "cover.png": (256, 256), "screenshot1.png": (960, 640),
                 "screenshot2.png": (960, 640), "screenshot3.png": (960, 640)}
        for song_id in self.results:
            folder = os.path.join(self.root, "songs", song_id)
            names = sorted(os.listdir(folder))
            self.assertEqual(names, sorted(list(sizes) + ["song.mp3", "preview.mp3"] +
                                           ["%s_%s.json" % (song_id, lv) for lv in LEVELS]))
            for name, size in sizes.items():
                with Image.open(os.path.join(folder, name)) as im:
                    self.assertEqual(im.size, size, name)
            preview = subprocess.run(["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "csv=p=0",
                                      os.path.join(folder, "preview.mp3")], capture_output=True, text=True)
            self.assertAlmostEqual(float(preview.stdout), 15.0, delta=0.1)

    def test_an_imported_song_looks_like_itself(self):
        """Its icon differs from every other song's, demo or imported, and the same title always
        gives the same pictures."""
        from PIL import Image
        from tools.content import import_art

        def pixels(path):
            with Image.open(path) as im:
                return np.asarray(im.convert("RGBA"), dtype=np.float32)

        icons = {sid: pixels(os.path.join(REPO, "content", "songs", sid, "icon.png"))
                 for sid in sorted(os.listdir(os.path.join(REPO, "content", "songs")))}
        for song_id in self.results:
            icons["imported " + song_id] = pixels(os.path.join(self.root, "songs", song_id, "icon.png"))
        # a table of titles an importer may meet, drawn under ids as the player chose them
        titles = ["My Song", "Song", "Twinkle", "This Old Man", "Drum Song", "Happy Birthday", "Lullaby",
                  "Rain Rain", "Zoo", "Baby Shark Dance", "Moon", "Bells", "Ode", "Abc", "La La La", "Tune 2"]
        for k, title in enumerate(titles):
            folder = os.path.join(self.tmp, "look%d" % k)
            os.makedirs(folder)
            import_art.draw("song%d" % k, title, folder)
            icons["title %r" % title] = pixels(os.path.join(folder, "icon.png"))
        names = sorted(icons)
        for i, a in enumerate(names):
            for b in names[i + 1:]:
                if a.startswith(("imported", "title")) or b.startswith(("imported", "title")):
                    diff = float(np.mean(np.abs(icons[a] - icons[b])))
                    self.assertGreater(diff, 8.0, "the icons of %s and %s are alike" % (a, b))  # demo icons: 17 or more
        again = os.path.join(self.tmp, "again")
        os.makedirs(again)
        import_art.draw("otherid", "Test tune", again)
        for name in ("icon.png", "cover.png", "screenshot1.png", "screenshot2.png", "screenshot3.png"):
            with open(os.path.join(again, name), "rb") as f1, \
                    open(os.path.join(self.root, "songs", "tune", name), "rb") as f2:
                self.assertEqual(f1.read(), f2.read(), name)

    def test_pack_json_and_catalog_list_both_songs_and_the_linters_pass(self):
        with open(os.path.join(self.root, "pack.json")) as f:
            pack = json.load(f)
        self.assertEqual([(i["id"], i["title"], i["artist"], i["point"]) for i in pack["items"]],
                         [("tune", "Test tune", "Test", 0), ("plucks", "Test plucks", "Test", 0)])
        with open(os.path.join(self.root, "catalog.json")) as f:
            cat = json.load(f)
        self.assertEqual([i["id"] for i in cat["item_list"]], ["tune", "plucks"])
        self.assertEqual([lv["note_id"] for lv in cat["item_list"][1]["levels"]],
                         ["plucks_easy", "plucks_normal", "plucks_hard"])
        r = lint(CHARTS_LINT, self.root)
        self.assertEqual((r.returncode, r.stderr), (0, ""))
        r = lint(CATALOG_LINT, self.root)
        faults = [ln for ln in r.stderr.splitlines() if not any(d in ln for d in DEMO_ONLY)]
        self.assertEqual(faults, [])

    def test_midi_chart_notes_sit_on_the_melody(self):
        lead = self.reports["tune"]["lead_in"]
        self.assertGreater(lead, 0.0, "the fixture starts 1.2 s in, so it needs a lead-in")
        melody = [t + lead for t in fixtures.melody_times()]
        accomp = [t + lead for t in fixtures.accompaniment_times()]
        for level in LEVELS:
            info = chart(self.root, "tune", level)
            self.assertEqual(info["bpm"], fixtures.BPM)
            notes = taps(info)
            allowed = melody + (accomp if level == "hard" else [])
            far = [(n["s"], round(d * 1000, 1)) for n, d in zip(notes, distances(notes, allowed)) if d > 0.010]
            self.assertEqual(far, [], "%s notes more than 10 ms from a melody note" % level)
            self.assertGreaterEqual(min(n["s"] for n in notes), 2.0)
        # the melody, not the chords, the bass or the drums: most hard notes are melody notes
        hard = taps(chart(self.root, "tune", "hard"))
        on_melody = sum(1 for d in distances(hard, melody) if d <= 0.010)
        self.assertGreaterEqual(on_melody / len(hard), 0.8)

    def test_audio_chart_notes_sit_on_the_onsets(self):
        lead = self.reports["plucks"]["lead_in"]
        known = [t + lead for t, _ in fixtures.audio_onsets()]
        loud = [t + lead for t, is_loud in fixtures.audio_onsets() if is_loud]
        for level in LEVELS:
            notes = taps(chart(self.root, "plucks", level))
            far = [(n["s"], round(d * 1000, 1)) for n, d in zip(notes, distances(notes, known)) if d > 0.030]
            self.assertEqual(far, [], "%s notes more than 30 ms from an onset" % level)
        # easy and normal tap the strong onsets; hard also the soft ones between them
        for level in ("easy", "normal"):
            notes = taps(chart(self.root, "plucks", level))
            self.assertEqual([n["s"] for n, d in zip(notes, distances(notes, loud)) if d > 0.030], [], level)
        hard = taps(chart(self.root, "plucks", "hard"))
        soft = [t for t in known if t not in loud]
        self.assertGreater(sum(1 for d in distances(hard, soft) if d <= 0.030), 0)
        self.assertEqual(chart(self.root, "plucks", "easy")["bpm"], fixtures.AUDIO_BPM)

    def test_levels_grow_from_easy_to_hard(self):
        for song_id in self.results:
            # a double note is one tap of both hands
            counts = [len({n["f"] for n in taps(chart(self.root, song_id, lv))}) for lv in LEVELS]
            self.assertTrue(0 < counts[0] < counts[1] < counts[2], "%s: %s" % (song_id, counts))
            self.assertEqual(counts, [self.reports[song_id]["taps"][lv] for lv in LEVELS])

    def test_the_song_starts_with_the_lead_in_of_silence(self):
        for song_id, first in (("tune", fixtures.melody_times()[0]), ("plucks", fixtures.audio_onsets()[0][0])):
            lead = self.reports[song_id]["lead_in"]
            heard = first_sound(os.path.join(self.root, "songs", song_id, "song.mp3"))
            self.assertAlmostEqual(heard, first + lead, delta=0.03, msg=song_id)

    def test_songs_and_previews_are_mastered_like_the_demo_songs(self):
        # The recording's plucks have attacks sharp enough to overshoot the encoder's headroom:
        # the ceiling must still hold, with the loudness on target.
        from tools.content import audio
        for song_id in self.results:
            for name in ("song.mp3", "preview.mp3"):
                lufs, peak = audio.loudness(os.path.join(self.root, "songs", song_id, name))
                where = "%s %s: %.1f LUFS, %.1f dBTP" % (song_id, name, lufs, peak)
                self.assertLessEqual(peak, -1.0, where)
                self.assertAlmostEqual(lufs, -16.0, delta=1.0, msg=where)

    def test_the_bot_plays_every_level_perfectly(self):
        if not LAUNCHER:
            self.skipTest("no launcher given (--launcher)")
        data = os.path.join(self.tmp, "data")
        for song_id in self.results:
            for level in LEVELS:
                s = play(self.root, song_id, level, data)
                self.assertEqual((s["song"], s["level"]), (song_id, level))
                self.assertGreater(s["notes"], 0)
                self.assertEqual((s["perfect"], s["good"], s["miss"]), (s["notes"], 0, 0), "%s %s" % (song_id, level))


class MelodyChoice(unittest.TestCase):
    """Which part of a MIDI file becomes the chart."""

    @classmethod
    def setUpClass(cls):
        from tools.content import import_midi
        cls.m = import_midi
        cls.tmp = tempfile.mkdtemp(prefix="import-test-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def test_the_melody_is_the_rich_one_voice_highest_part(self):
        bass_track = 3
        melody = fixtures.melody_times()
        cases = [
            # (fixture options, --melody-track, expected track, expected note times)
            ({}, None, 1, melody),
            # a higher part with more notes, but in chords: not the tune
            ({"extra_high_chords": True}, None, 1, melody),
            # asked for the bass: the bass it is
            ({}, bass_track, bass_track, [fixtures.seconds(fixtures.START_BEAT + k)
                                          for k in range(int(np.ceil(fixtures.melody_beats())))]),
        ]
        for k, (opts, track, want_track, want_times) in enumerate(cases):
            path = os.path.join(self.tmp, "case%d.mid" % k)
            fixtures.write_midi(path, **opts)
            got = self.m.analyse(path, track)
            self.assertEqual(got["melody_part"]["track"], want_track, "case %d" % k)
            self.assertEqual(len(got["melody"]), len(want_times), "case %d" % k)
            self.assertTrue(np.allclose([n["time"] for n in got["melody"]], want_times, atol=1e-6), "case %d" % k)

    def test_chords_in_the_melody_part_keep_their_top_note(self):
        notes = [{"time": 0.0, "pitch": 60, "dur": 1.0, "tick": 0}, {"time": 0.01, "pitch": 67, "dur": 1.0, "tick": 5},
                 {"time": 1.0, "pitch": 62, "dur": 0.5, "tick": 480}]
        top = self.m.top_voice(notes)
        self.assertEqual([(n["time"], n["pitch"]) for n in top], [(0.0, 67), (1.0, 62)])

    def test_a_melody_track_that_plays_nothing_is_refused(self):
        path = os.path.join(self.tmp, "tune.mid")
        fixtures.write_midi(path)
        with self.assertRaisesRegex(self.m.MidiError, "track 0 plays no notes"):
            self.m.analyse(path, 0)
        with self.assertRaisesRegex(self.m.MidiError, "track 4 plays no notes"):
            self.m.analyse(path, 4)  # the drums

    def test_the_option_reaches_the_chart(self):
        path = os.path.join(self.tmp, "tune.mid")
        fixtures.write_midi(path)
        root = os.path.join(self.tmp, "root")
        r = run_import(path, "bass", root, "--melody-track", "3", "--report", os.path.join(self.tmp, "r.json"))
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(os.path.join(self.tmp, "r.json")) as f:
            lead = json.load(f)["lead_in"]
        beats = [fixtures.seconds(fixtures.START_BEAT + k) + lead for k in range(int(np.ceil(fixtures.melody_beats())))]
        notes = taps(chart(root, "bass", "normal"))
        self.assertEqual([n["s"] for n, d in zip(notes, distances(notes, beats)) if d > 0.010], [])


def write_midi_notes(path, notes, tempo_bpm=100, channel=0):
    """A one-track MIDI file of (beat, beats, pitch) notes."""
    mid = mido.MidiFile(type=0, ticks_per_beat=480)
    track = mido.MidiTrack([mido.MetaMessage("set_tempo", tempo=mido.bpm2tempo(tempo_bpm))])
    events = []
    for beat, length, pitch in notes:
        events.append((int(beat * 480), mido.Message("note_on", channel=channel, note=pitch, velocity=90)))
        events.append((int((beat + length) * 480), mido.Message("note_off", channel=channel, note=pitch)))
    now = 0
    for tick, msg in sorted(events, key=lambda e: (e[0], e[1].type == "note_on")):
        track.append(msg.copy(time=tick - now))
        now = tick
    mid.tracks.append(track)
    mid.save(path)


def write_silence(path, seconds, rate=8000):
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(b"\0\0" * int(seconds * rate))


class BadInput(unittest.TestCase):
    """Each bad input gets a clear error and leaves the root exactly as it was."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="import-test-")
        cls.files = os.path.join(cls.tmp, "files")
        os.makedirs(cls.files)
        f = lambda name: os.path.join(cls.files, name)  # noqa: E731
        with open(f("text.mid"), "w") as out:
            out.write("not a MIDI file\n")
        shutil.copyfile(f("text.mid"), f("text.wav"))
        shutil.copyfile(f("text.mid"), f("song.txt"))
        write_midi_notes(f("empty.mid"), [])
        write_midi_notes(f("drums.mid"), [(k, 0.5, 36) for k in range(60)], channel=9)
        write_midi_notes(f("short.mid"), [(k, 1, 60 + k % 12) for k in range(16)])  # 9.6 s
        write_midi_notes(f("long.mid"), [(k * 20, 1, 60 + k % 12) for k in range(52)])  # 10.2 min
        write_midi_notes(f("sparse.mid"), [(k * 4, 1, 60 + k % 5) for k in range(11)])  # 11 notes in 26 s
        write_silence(f("silence.wav"), 25)
        write_silence(f("long.wav"), 601)
        fixtures.write_recording(f("short.wav"), [(t, True) for t in np.arange(1.0, 9.0, 0.6)], length=10.0)
        fixtures.write_midi(f("tune.mid"))
        # every note at no volume: FluidSynth renders silence
        fixtures.write_midi(f("mute.mid"))
        mute = mido.MidiFile(f("mute.mid"))
        for track in mute.tracks:
            for ch in range(16):
                track.insert(0, mido.Message("control_change", channel=ch, control=7, value=0))
        mute.save(f("mute.mid"))

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)

    def make_root(self, name):
        """A root with one song ('taken') and its catalog, as pack.py build writes it."""
        root = os.path.join(self.tmp, name)
        demo = os.path.join(REPO, "content")
        os.makedirs(os.path.join(root, "songs"))
        shutil.copytree(os.path.join(demo, "songs", "twinkle"), os.path.join(root, "songs", "taken"))
        for lv in LEVELS:
            p = os.path.join(root, "songs", "taken", "taken_%s.json" % lv)
            os.rename(os.path.join(root, "songs", "taken", "twinkle_%s.json" % lv), p)
            with open(p) as fh:
                text = fh.read().replace('"twinkle_%s"' % lv, '"taken_%s"' % lv)
            with open(p, "w") as fh:
                fh.write(text)
        with open(os.path.join(demo, "pack.json")) as fh:
            pref = json.load(fh)["app_pref"]
        with open(os.path.join(root, "pack.json"), "w") as fh:
            json.dump({"app_pref": pref, "items": [{"id": "taken", "title": "Taken", "artist": "", "point": 0,
                                                    "item_mark": ""}]}, fh)
        subprocess.run([sys.executable, "-m", "tools.pack.pack", "build", "--root", root],
                       check=True)
        return root

    def refused(self, args, message, root):
        before = tree(root)
        scratch = tempfile.mkdtemp(prefix="scratch-", dir=self.tmp)
        r = subprocess.run(["bash", IMPORT] + args, capture_output=True, text=True,
                           env=dict(os.environ, TMPDIR=scratch))
        self.assertNotEqual(r.returncode, 0, "accepted: %s\n%s" % (args, r.stdout))
        self.assertIn(message, r.stderr, args)
        self.assertIn("Nothing was changed.", r.stderr)
        self.assertEqual(tree(root), before, "the root changed: %s" % args)
        self.assertEqual(os.listdir(scratch), [], "temporary files left behind: %s" % args)

    def test_bad_files_and_arguments_are_refused(self):
        root = self.make_root("root")
        f = lambda name: os.path.join(self.files, name)  # noqa: E731
        cases = [
            ([f("text.mid")], "is not a MIDI file"),
            ([f("text.wav")], "is not an audio file"),
            ([f("song.txt")], "not a MIDI file (.mid) or an audio file"),
            ([f("missing.mid")], "no such file"),
            ([f("empty.mid")], "has no notes"),
            ([f("drums.mid")], "no notes outside the drum channel"),
            ([f("silence.wav")], "silent"),
            ([f("short.mid")], "a song must last at least 20 s"),
            ([f("short.wav")], "a song must last at least 20 s"),
            ([f("long.mid")], "may last at most 10 minutes"),
            ([f("long.wav")], "may last at most 10 minutes"),
            ([f("sparse.mid")], "no charts can be made"),
            ([f("tune.mid"), "--melody-track", "9"], "track 9 plays no notes"),
            ([f("silence.wav"), "--melody-track", "1"], "--melody-track is for MIDI files"),
            ([f("mute.mid")], "renders as silence"),
        ]
        for args, message in cases:
            with self.subTest(args=os.path.basename(args[0])):
                self.refused(args + ["--id", "newsong", "--title", "New", "--into", root], message, root)
        for song_id, message in (("taken", "already a song"), ("Bad-Id", "--id"), ("", "--id")):
            with self.subTest(song_id=song_id):
                self.refused([f("tune.mid"), "--id", song_id, "--title", "New", "--into", root], message, root)
        texts = [
            (["--title", "  "], "--title must be"),
            (["--title", "Bell\x07s"], "U+0007"),
            (["--title", "\u202eevil"], "U+202E (right-to-left override)"),
            (["--title", "a\u2066b"], "U+2066"),
            (["--title", "x" * 81], "at most 80"),
            (["--title", "Song", "--artist", "y" * 81], "--artist has 81 characters"),
            (["--title", "Song", "--artist", "Zero\u200bWidth"], "U+200B"),
            (["--title", "Song", "--data-dir", os.path.join(self.tmp, "data")], "give one"),
        ]
        for extra, message in texts:
            with self.subTest(text=extra[1][:12]):
                self.refused([f("tune.mid"), "--id", "newsong", "--into", root] + extra, message, root)
        # a link where the song would be written sends it into the link's target
        linked = os.path.join(self.tmp, "linked")
        os.symlink(root, linked)
        with self.subTest(case="a linked root"):
            self.refused([f("tune.mid"), "--id", "newsong", "--title", "New", "--into", linked], "symbolic link", root)
        other = self.make_root("other")
        shutil.move(os.path.join(other, "songs"), os.path.join(self.tmp, "real-songs"))
        os.symlink(os.path.join(self.tmp, "real-songs"), os.path.join(other, "songs"))
        with self.subTest(case="linked songs"):
            self.refused([f("tune.mid"), "--id", "newsong", "--title", "New", "--into", other], "symbolic link",
                         os.path.join(self.tmp, "real-songs"))
        os.makedirs(os.path.join(root, "songs", "stray"))
        with self.subTest(case="a folder of that name"):
            self.refused([f("tune.mid"), "--id", "stray", "--title", "New", "--into", root], "already exists", root)

    def test_a_root_with_a_broken_chart_is_refused_after_the_checks(self):
        root = self.make_root("broken")
        p = os.path.join(root, "songs", "taken", "taken_easy.json")
        with open(p) as fh:
            doc = json.load(fh)
        info = doc["note_info"]
        info["notes"].insert(0, {"d": 1, "c": 1, "t": 1, "f": 12, "s": round(12 * 60 / (info["bpm"] * 12), 4)})
        with open(p, "w") as fh:
            json.dump(doc, fh)
        subprocess.run([sys.executable, "-m", "tools.pack.pack", "build", "--root", root],
                       check=True)
        # everything is made and only the linters, run on the result, find the fault
        self.refused([os.path.join(self.files, "tune.mid"), "--id", "newsong", "--title", "New", "--into", root],
                     "no note may come in the first 2 s", root)

    def test_a_root_that_cannot_be_written_is_refused(self):
        root = self.make_root("locked")
        locked = None
        if os.geteuid() != 0:
            os.chmod(root, 0o555)
            locked = lambda: os.chmod(root, 0o755)  # noqa: E731
        elif subprocess.run(["chattr", "+i", root], capture_output=True).returncode == 0:
            locked = lambda: subprocess.run(["chattr", "-i", root], check=True)  # noqa: E731
        if locked is None:
            self.skipTest("cannot make a folder unwritable here")
        try:
            self.refused([os.path.join(self.files, "tune.mid"), "--id", "newsong", "--title", "New", "--into", root],
                         "cannot be written", root)
        finally:
            locked()
        not_a_folder = os.path.join(self.tmp, "plain-file")
        with open(not_a_folder, "w") as fh:
            fh.write("x")
        self.refused([os.path.join(self.files, "tune.mid"), "--id", "newsong", "--title", "New", "--into",
                      not_a_folder], "is not a folder", not_a_folder)


class IntoTheDemoContent(unittest.TestCase):
    """Importing into a copy of the repository's content root: its pack.json keeps its layout
    and gains one line, and the whole catalog passes both linters."""

    def test_one_line_more_and_a_clean_catalog(self):
        tmp = tempfile.mkdtemp(prefix="import-test-")
        self.addCleanup(shutil.rmtree, tmp, True)
        root = os.path.join(tmp, "content")
        shutil.copytree(os.path.join(REPO, "content"), root)
        for script in (CHARTS_LINT, CATALOG_LINT):
            r = lint(script, root)
            if r.returncode != 0:
                self.skipTest("the demo content does not pass %s as it is:\n%s" % (os.path.basename(script), r.stderr[:500]))
        with open(os.path.join(root, "pack.json")) as fh:
            old = fh.read().splitlines()
        mid = os.path.join(tmp, "tune.mid")
        fixtures.write_midi(mid)
        r = run_import(mid, "imported", root, title="Imported Tune")
        self.assertEqual(r.returncode, 0, r.stderr)
        with open(os.path.join(root, "pack.json")) as fh:
            new = fh.read().splitlines()
        added = [ln for ln in new if ln not in old]
        self.assertEqual(len(new), len(old) + 1)
        self.assertEqual(len(added), 2, added)  # the last item gained a comma, the new item its line
        self.assertIn('"id": "imported"', added[-1])
        for script in (CHARTS_LINT, CATALOG_LINT):
            r = lint(script, root)
            self.assertEqual((r.returncode, r.stderr), (0, ""), script)


def main():
    global LAUNCHER
    argv = sys.argv[:1]
    args = iter(sys.argv[1:])
    for a in args:
        if a == "--launcher":
            LAUNCHER = next(args)
        else:
            argv.append(a)
    if LAUNCHER is None:
        guess = os.path.join(REPO, "build", "dev", "launcher", "beatling")
        LAUNCHER = guess if os.access(guess, os.X_OK) else None
    unittest.main(argv=argv, verbosity=2)


if __name__ == "__main__":
    main()
