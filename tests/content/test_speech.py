#!/usr/bin/python3
"""The English voice lines are understood: the offline recogniser hears every shipped line and
the word error rate and the lines wholly missed stay within the limits (tools/check/speech.py).
The check itself must refuse lines that do not say what they should.
"""

import os
import unittest

from tools.check import speech

REPO = os.environ.get("BEATLING_SOURCE_DIR") or os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

SOUNDS = os.path.join(REPO, "assets", "sounds")


class WordErrors(unittest.TestCase):
    def test_alignment(self):
        # (said, heard, errors, words of said matched)
        cases = [
            ("good job", "good job", 0, 2),
            ("good job", "and john", 2, 0),
            ("you did it", "you didn't", 2, 1),
            ("ready set go", "ready go", 1, 2),
            ("pick a song", "pick a big song", 1, 3),
            ("yay", "yea", 0, 1),  # said alike in the recogniser's dictionary
            ("its circle", "it's circle", 0, 2),
            ("hooray", "hurray", 1, 0),  # said differently: a different word
            ("fever time", "", 2, 0),
        ]
        for said, heard, cost, matched in cases:
            with self.subTest(said=said, heard=heard):
                self.assertEqual(speech.errors(speech.words(said), speech.words(heard)), (cost, matched))

    def test_words(self):
        self.assertEqual(speech.words("Let's play again! Ready, set, go!"), ["let's", "play", "again", "ready", "set", "go"])


class ShippedVoice(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.rows = speech.judge(SOUNDS)
        print("\n" + speech.table(cls.rows))

    def test_every_english_line_is_heard(self):
        self.assertEqual(len(self.rows), len(speech.voices.EN))
        self.assertEqual(speech.faults(self.rows), [])

    def test_lines_that_say_something_else_are_refused(self):
        # the same recordings judged against each other's words: nothing matches any more
        names = sorted(speech.voices.EN)
        shifted = {n: speech.voices.EN[names[(k + 1) % len(names)]] for k, n in enumerate(names)}
        rows = speech.judge(SOUNDS, shifted)
        wer, missed = speech.summary(rows)
        self.assertGreater(wer, speech.MAX_WER)
        self.assertGreater(len(missed), speech.MAX_MISSED)
        self.assertEqual(len(speech.faults(rows)), 2)

    def test_a_missing_line_is_an_error(self):
        with self.assertRaises(FileNotFoundError):
            speech.judge(SOUNDS, {"no_such_line": "Hello!"})


if __name__ == "__main__":
    unittest.main()
