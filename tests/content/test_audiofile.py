#!/usr/bin/python3
"""The sound files every tool reads and writes (tools/content/audiofile.py): 16-bit WAV files
written and read back, ffmpeg's decoder against what was written, and the loudness meter on the
EBU's own reference signal.
"""

import os
import shutil
import tempfile
import unittest
import wave

import numpy as np

from tools.content import audiofile
from tools.content.audiofile import RATE


class WavFiles(unittest.TestCase):
    def setUp(self):
        self.tmp = tempfile.mkdtemp(prefix="audiofile-test-")
        self.addCleanup(shutil.rmtree, self.tmp)

    def path(self, name):
        return os.path.join(self.tmp, name)

    def pcm(self, path):
        with wave.open(path, "rb") as w:
            return w.getnchannels(), w.getframerate(), np.frombuffer(w.readframes(w.getnframes()), dtype="<i2")

    def test_samples_become_16_bit_steps(self):
        samples = np.array([0.0, 0.5, -0.5, 1.0, -1.0, 1.5, -1.5, 1.7 / 32767, -1.7 / 32767, 0.4 / 32767])
        # (truncate, the 16-bit values written)
        cases = [
            (False, [0, 16384, -16384, 32767, -32767, 32767, -32768, 2, -2, 0]),
            (True, [0, 16383, -16383, 32767, -32767, 32767, -32767, 1, -1, 0]),
        ]
        for truncate, want in cases:
            with self.subTest(truncate=truncate):
                path = self.path("steps.wav")
                audiofile.write_wav(path, samples, truncate=truncate)
                channels, rate, pcm = self.pcm(path)
                self.assertEqual((channels, rate), (1, RATE))
                self.assertEqual(pcm.tolist(), want)

    def test_a_written_file_reads_back_and_decodes_to_the_same_samples(self):
        rng = np.random.default_rng(3)
        for channels, dtype in ((1, np.float64), (2, np.float32)):
            with self.subTest(channels=channels):
                steps = rng.integers(-32768, 32768, size=(RATE // 4, channels))
                path = self.path("noise%d.wav" % channels)
                audiofile.write_wav(path, steps / 32767.0)
                back = audiofile.read_wav(path, dtype=dtype)
                self.assertEqual(back.dtype, dtype)
                self.assertEqual(back.shape, (RATE // 4, channels))
                self.assertTrue(np.array_equal(np.round(back * 32768.0), steps))
                decoded = audiofile.decode(path)
                self.assertEqual(decoded.shape, (RATE // 4, channels))
                self.assertTrue(np.array_equal(decoded, back.astype(np.float32)))
                self.assertEqual(audiofile.decode(path, channels=1).shape, (RATE // 4, 1))
                half = audiofile.decode(path, channels=2, rate=RATE // 2)
                self.assertEqual(half.shape[1], 2)
                self.assertLessEqual(abs(len(half) - RATE // 8), 2)

    def test_a_file_of_another_kind_is_refused_by_name(self):
        path = self.path("slow.wav")
        audiofile.write_wav(path, np.zeros(100), rate=22050)
        with self.assertRaisesRegex(audiofile.AudioError, r"slow\.wav: expected 16-bit 44100 Hz, got 16-bit 22050 Hz"):
            audiofile.read_wav(path)
        self.assertEqual(audiofile.read_wav(path, rate=22050).shape, (100, 1))
        junk = self.path("junk.mp3")
        with open(junk, "wb") as f:
            f.write(b"not a sound at all" * 10)
        for read in (audiofile.decode, audiofile.loudness):
            with self.subTest(read=read.__name__), self.assertRaisesRegex(audiofile.AudioError, r"junk\.mp3"):
                read(junk)


class Loudness(unittest.TestCase):
    def test_the_reference_sine_measures_at_its_level(self):
        # EBU Tech 3341's first case: a 1 kHz sine at -23 dBFS in both channels measures -23 LUFS,
        # and its true peak is its sample peak.
        tmp = tempfile.mkdtemp(prefix="audiofile-test-")
        self.addCleanup(shutil.rmtree, tmp)
        t = np.arange(20 * RATE) / RATE
        sine = 10 ** (-23 / 20.0) * np.sin(2 * np.pi * 1000 * t)
        path = os.path.join(tmp, "sine.wav")
        audiofile.write_wav(path, np.stack([sine, sine], axis=1))
        lufs, peak = audiofile.loudness(path)
        self.assertAlmostEqual(lufs, -23.0, delta=0.1)
        self.assertAlmostEqual(peak, -23.0, delta=0.2)


if __name__ == "__main__":
    unittest.main()
