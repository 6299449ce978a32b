#!/usr/bin/python3
"""The listening check against small songs made here: a tune of tones over a kick and a hi-hat
from 2.5 s on (within a second of the earliest moment a note may come), with a chart of the
tune's notes, encoded to MP3 by ffmpeg like the real songs. Two such songs pass; each case
breaks one thing and must be refused with its message.
"""

import hashlib
import json
import os
import shutil
import subprocess
import tempfile
import unittest

import numpy as np

from tools.content import audiofile, chartcodes

REPO = os.environ.get("BEATLING_SOURCE_DIR") or os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
LISTEN_SH = os.path.join(REPO, "tools", "lint", "listen.sh")

SR = 22050
SECONDS = 16.0


def tone(freq, length, amp=0.3):
    t = np.arange(int(length * SR)) / SR
    env = np.exp(-t / 0.3) * np.minimum(1.0, t / 0.004)
    return amp * env * sum(a * np.sin(2 * np.pi * freq * h * t) for h, a in ((1, 1.0), (2, 0.4), (3, 0.15)))


def kick():
    t = np.arange(int(0.2 * SR)) / SR
    return 0.5 * np.exp(-t * 20) * np.sin(2 * np.pi * (50 + 40 * np.exp(-t * 30)) * t)


def hat(rng):
    noise = rng.uniform(-1, 1, int(0.04 * SR))
    return 0.12 * np.exp(-np.arange(len(noise)) / SR * 80) * np.diff(noise, prepend=0.0)


def add(x, sound, at):
    i = int(round(at * SR))
    n = min(len(sound), len(x) - i)
    x[i:i + n] += sound[:n]


def song(bpm, steps, seed, melody=True):
    """(samples, tap seconds): a tune of one note a beat from 2.5 s on, stepping through the
    scale by `steps`; the kick on every beat, the hi-hat between them."""
    rng = np.random.default_rng(seed)
    x = np.zeros(int(SECONDS * SR))
    beat = 60.0 / bpm
    scale = [0, 2, 4, 5, 7, 9, 11, 12]
    taps, k, t = [], 0, 2.5
    while t < SECONDS - 2.0:
        add(x, kick(), t)
        add(x, hat(rng), t + beat / 2)
        if melody:
            add(x, tone(440.0 * 2 ** (scale[(k * steps) % len(scale)] / 12.0), 0.9 * beat), t)
        taps.append(t)
        k += 1
        t += beat
    return x, taps


def chart(sid, level, taps, bpm):
    word = chartcodes.LEVEL_NAMES[level]
    notes = [{"d": 1 + k % 2, "c": 1, "t": 1, "f": int(round(s * bpm / 60 * 12)), "s": round(s, 4)} for k, s in enumerate(taps)]
    return {"note_info": {"id": "%s_%s" % (sid, word), "beat": 4, "bpm": bpm, "song_length": SECONDS,
                          "start_interpolation": 0, "notes": notes}}


_encoded = {}


def encode(x, path, lufs=-16.0, start=0.0, length=None):
    """MP3 at the given loudness, like the mastered songs (the same sound is encoded once)."""
    if length is not None:
        x = x[int(start * SR):int((start + length) * SR)]
    raw = x.astype(np.float32).tobytes()
    key = (hashlib.sha1(raw).hexdigest(), lufs)
    if key in _encoded:
        shutil.copy(_encoded[key], path)
        return
    _encoded[key] = path

    def run(args, data=None):
        r = subprocess.run(["ffmpeg", "-v", "error", "-y", "-f", "f32le", "-ar", str(SR), "-ac", "1", "-i", "-"] + args,
                           input=data, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        assert r.returncode == 0, r.stderr.decode()

    gain = 0.0
    for _ in range(2):  # the encoder moves the loudness a little: measure the MP3 and once more
        run(["-af", "volume=%.2fdB" % gain, "-ar", "44100", "-ac", "2", "-c:a", "libmp3lame", "-b:a", "160k", path], raw)
        gain += lufs - audiofile.loudness(path)[0]


# Two songs that differ in tempo and tune.
SONGS = {"alpha": (120, 1, 1), "beta": (96, 3, 2)}


class ListenTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="listen-")

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp)

    def make_root(self, alpha=None, shift=0.0, lufs=-16.0, copy_beta=False, start=0.0):
        """A content root of the two songs; alpha(samples) may change the first one's sound,
        shift moves its charts' notes later, start leaves out its charts' notes before that
        second, copy_beta makes the second song the first again."""
        root = tempfile.mkdtemp(dir=self.tmp)
        made = {}
        for sid, (bpm, steps, seed) in SONGS.items():
            folder = os.path.join(root, "songs", sid)
            os.makedirs(folder)
            source = "alpha" if copy_beta and sid == "beta" else sid
            x, taps = song(*SONGS[source])
            bpm = SONGS[source][0]
            if sid == "alpha" and alpha is not None:
                x = alpha(x)
            # the copy is encoded again a little louder: not the same file, the same music
            level = lufs if sid == "alpha" else -15.8 if copy_beta else -16.0
            encode(x, os.path.join(folder, "song.mp3"), level)
            encode(x, os.path.join(folder, "preview.mp3"), -15.8 if copy_beta and sid == "beta" else -16.0,
                   start=2.0, length=12.0)
            for level in chartcodes.LEVEL_NAMES:
                moved = [t + shift for t in taps if t >= start] if sid == "alpha" else taps
                with open(os.path.join(folder, "%s_%s.json" % (sid, chartcodes.LEVEL_NAMES[level])), "w") as f:
                    json.dump(chart(sid, level, moved[::4 - level], bpm), f)
            made[sid] = folder
        return root, made

    def lint(self, root):
        return subprocess.run(["bash", LISTEN_SH], env=dict(os.environ, CONTENT_ROOT=root),
                              stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)

    def test_two_good_songs_pass(self):
        root, _ = self.make_root()
        result = self.lint(root)
        self.assertEqual((result.returncode, result.stderr), (0, ""), result.stdout)
        self.assertRegex(result.stdout, r"alpha\s+8 / 12 / 23\s+100% / 100% / 100%\s+100% / 100% / 100%")

    def test_each_broken_song_is_refused(self):
        def silent_tune(x):
            return song(*SONGS["alpha"], melody=False)[0]

        def clipped(x):
            x = x.copy()
            x[int(5.0 * SR)] = 2.5 * np.max(np.abs(x))
            return x

        hard = "songs/alpha/alpha_hard.json"
        cases = [
            ("a tune that is not there", dict(alpha=silent_tune), hard + ": 23 of 23 taps fall on no pitched sound"),
            ("notes 60 ms after the sound", dict(shift=0.06),
             hard + ": only 0 of 23 taps (0%) have an onset in the song within 35 ms; at least 90% must"),
            ("a first note long after the count-in", dict(start=4.0),
             hard + ": the first note comes at 4.00 s, more than 1 s after the earliest moment a note can"
             " (2.00 s at 1x)"),
            ("a song not loudness-normalised", dict(lufs=-19.0), "songs/alpha/song.mp3: the song's loudness is -19.0 LUFS"),
            ("a peak over -1 dBTP", dict(alpha=clipped), "songs/alpha/song.mp3: the song's true peak is"),
            ("two songs that are one", dict(copy_beta=True), "alpha and beta sound the same (songs "),
            ("two previews that are one", dict(copy_beta=True), "alpha and beta sound the same (previews "),
        ]
        copies = self.make_root(copy_beta=True)[1]
        for name in ("song.mp3", "preview.mp3"):
            with open(os.path.join(copies["alpha"], name), "rb") as a, open(os.path.join(copies["beta"], name), "rb") as b:
                self.assertNotEqual(a.read(), b.read(), "the copy must not be the same file")
        for what, change, message in cases:
            with self.subTest(what):
                root, _ = self.make_root(**change)
                result = self.lint(root)
                self.assertEqual(result.returncode, 1, what)
                self.assertIn(message.replace("songs/", root + "/songs/", 1) if message.startswith("songs/") else message,
                              result.stderr, "%s:\n%s%s" % (what, result.stdout, result.stderr))


if __name__ == "__main__":
    unittest.main()
