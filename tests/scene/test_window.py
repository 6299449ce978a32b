#!/usr/bin/python3
"""The game in a real window on a real X server (Xvfb), driven like a child drives it: xdotool
moves the pointer, clicks and presses keys through the X server. From launch through the
first-run intro (its skip arrow), the title and the tutorial (skip) to home, into the free song
of the first run, some notes hit with the lane keys, the pause dialog opened with Escape, and
the play left from it; the summary the launcher writes must say what happened.

    test_window.py BEATLING_LAUNCHER
"""

import json
import os
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

LAUNCHER = None
XVFB = shutil.which("Xvfb")
XDOTOOL = shutil.which("xdotool")


class Window(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="beatling-window-")
        self.xvfb = self.game = None
        # Xvfb takes a free display number itself and writes it down for us once it listens.
        read_end, write_end = os.pipe()
        self.xvfb = subprocess.Popen([XVFB, "-displayfd", str(write_end), "-screen", "0", "1024x768x24",
                                      "-nolisten", "tcp"], pass_fds=(write_end,),
                                     stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.addCleanup(self.stop, self.xvfb)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            number = numbers.readline().strip()
        self.assertTrue(number.isdigit() and self.xvfb.poll() is None, "Xvfb did not start")
        self.display = ":" + number
        self.env = dict(os.environ, DISPLAY=self.display, SDL_AUDIODRIVER="dummy")

    def tearDown(self):
        self.stop(self.game)
        shutil.rmtree(self.dir, ignore_errors=True)

    @staticmethod
    def stop(proc):
        if proc is not None and proc.poll() is None:
            proc.kill()  # by its pid: only what this test started
            proc.wait()

    @staticmethod
    def wait(done, seconds):
        end = time.monotonic() + seconds
        while time.monotonic() < end:
            if done():
                return True
            time.sleep(0.05)
        return done()

    def log(self):
        try:
            with open(os.path.join(self.dir, "game.log"), encoding="utf-8", errors="replace") as f:
                return f.read()
        except OSError:
            return ""

    def wait_log(self, text, seconds=20, after=0):
        ok = self.wait(lambda: text in self.log()[after:] or self.game.poll() is not None, seconds)
        self.assertTrue(ok and text in self.log()[after:], "no %r in the log:\n%s" % (text, self.log()[-3000:]))
        return self.log().index(text, after) + len(text)

    def xdo(self, *args):
        subprocess.run([XDOTOOL] + [str(a) for a in args], env=self.env, check=True, timeout=10,
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)

    def click(self, x, y):
        """A click at design point (x, y), origin bottom left, on the 960 x 640 window."""
        self.xdo("mousemove", "--window", self.window, x, 640 - y)
        self.xdo("click", 1)

    def test_a_first_run_from_launch_to_a_paused_song_through_the_x_server(self):
        summary = os.path.join(self.dir, "summary.json")
        self.game = subprocess.Popen(
            [LAUNCHER, "--data-dir", os.path.join(self.dir, "data"), "--log", os.path.join(self.dir, "game.log"),
             "--summary", summary, "--until-result", "--seed", "3"],
            env=self.env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        found = subprocess.run([XDOTOOL, "search", "--sync", "--onlyvisible", "--name", "^Beatling$"], env=self.env,
                               stdout=subprocess.PIPE, stderr=subprocess.PIPE, timeout=30, text=True)
        self.assertEqual(found.returncode, 0, found.stderr)
        self.window = found.stdout.split()[0]
        self.xdo("windowfocus", "--sync", self.window)

        # The first-run movie: its skip arrow at (880, 80) leaves it.
        at = self.wait_log("playing first_intro.mp4")
        time.sleep(0.5)
        self.click(880, 80)
        at = self.wait_log("leaving for the tutorial", 30, at)
        # The tutorial's skip button, once its fade is over.
        time.sleep(1.0)
        self.click(860, 590)
        at = self.wait_log("on the home screen", 20, at)
        # The first run offers a free song in the ready dialog: its start button.
        time.sleep(1.5)
        self.click(620, 180)
        at = self.wait_log("a play of twinkle_easy began", 30, at)

        # The lane keys, left and right by turns, while the notes come.
        time.sleep(2.0)
        for _ in range(40):
            for key in ("d", "j"):
                self.xdo("key", key)
                time.sleep(0.05)
        self.xdo("key", "Escape")
        time.sleep(1.0)
        self.click(590, 260)  # the pause dialog's home button: the play ends here

        self.assertTrue(self.wait(lambda: self.game.poll() is not None, 30), self.log()[-3000:])
        self.assertEqual(self.game.returncode, 0, self.log()[-3000:])
        with open(summary) as f:
            play = json.load(f)
        self.assertEqual(play["song"], "twinkle")
        self.assertGreater(play["perfect"] + play["good"], 0, play)
        # Left from the pause dialog long before the song's end: fewer notes judged than it has.
        self.assertLess(play["perfect"] + play["good"] + play["miss"], 40, play)


if __name__ == "__main__":
    LAUNCHER = sys.argv.pop(1)
    unittest.main()
