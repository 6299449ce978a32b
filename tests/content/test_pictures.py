#!/usr/bin/python3
"""Checks of pictures the content tools draw, on the pictures themselves."""

import os
import sys
import unittest

REPO = os.environ.get("BEATLING_SOURCE_DIR") or os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(REPO, "tools", "content"))
import art  # noqa: E402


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


if __name__ == "__main__":
    unittest.main()
