#!/usr/bin/python3
"""How closely key presses in a real window are judged by their own moments: the game plays a
song in a window on Xvfb, xdotool presses the lane keys at chosen offsets from the notes (at
any moment between two frames), and each press's judged offset (from the game's log) is held
against the play clock at the moment xdotool was started for it (from the clock log's frame
moments, on the same monotonic clock). The difference is xdotool's own start-up plus the error
of the judging; its spread, and whether it follows where in its frame the key went, is the
measure. Prints every press and the summary.

    python3 -m tools.bench.window_timing [BUILD_DIR] [SONG] [LEVEL]   (defaults: build/dev twinkle easy)
"""

import json
import os
import random
import re
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

from tools.content import chartcodes

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))


def main():
    build = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build", "dev")
    song = sys.argv[2] if len(sys.argv) > 2 else "twinkle"
    level = sys.argv[3] if len(sys.argv) > 3 else "easy"
    launcher = os.path.join(build, "launcher", "beatling")
    with open(os.path.join(ROOT, "content", "songs", song, "%s_%s.json" % (song, level))) as f:
        notes = [n for n in json.load(f)["note_info"]["notes"] if n["c"] == chartcodes.NORMAL]
    work = tempfile.mkdtemp(prefix="beatling-timing-")
    xvfb = game = None
    try:
        read_end, write_end = os.pipe()
        xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(write_end), "-screen", "0", "1024x768x24", "-nolisten",
                                 "tcp"], pass_fds=(write_end,), stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write_end)
        with os.fdopen(read_end) as numbers:
            display = ":" + numbers.readline().strip()
        env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        clock_file = os.path.join(work, "clock.txt")
        log_file = os.path.join(work, "game.log")
        game = subprocess.Popen([launcher, "--data-dir", os.path.join(work, "data"), "--play", song, "--level", level,
                                 "--until-result", "--frames", "200000", "--clock-log", clock_file, "--log",
                                 log_file], env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        found = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--name", "^Beatling$"], env=env,
                               stdout=subprocess.PIPE, text=True, timeout=60)
        window = found.stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], env=env, check=True, timeout=10)

        def frames():
            rows = []
            try:
                with open(clock_file) as f:
                    for line in f:
                        parts = line.split()
                        if len(parts) == 4 and not line.startswith("#"):
                            rows.append((int(parts[0]), float(parts[1]), float(parts[2]), float(parts[3])))
            except OSError:
                pass
            return rows

        # Wait for the play clock to follow the song, then press each note's key at an offset.
        while not frames() or frames()[-1][1] < 1.5:
            time.sleep(0.05)
        rng = random.Random(7)
        sent = []
        for note in notes:
            offset = rng.uniform(-0.040, 0.040)
            _, play, _, tick = frames()[-1]
            at = tick + (note["s"] + offset - play)
            while time.monotonic() < at - 0.002:
                time.sleep(0.001)
            while time.monotonic() < at:
                pass
            key = "d" if note["d"] == 1 else "j"
            before = time.monotonic()
            subprocess.run(["xdotool", "keydown", "--delay", "0", key], env=env, check=True, timeout=10)
            after = time.monotonic()
            subprocess.run(["xdotool", "keyup", key], env=env, check=True, timeout=10)
            sent.append((note["s"], before, after))
        game.wait(timeout=120)
        rows = frames()
        with open(log_file, errors="replace") as f:
            judged = {round(float(m.group(2)), 3): float(m.group(3))
                      for m in re.finditer(r"a press at ([\d.]+) s took the note of ([\d.]+) s, ([-+\d.]+) ms off",
                                           f.read())}

        def play_at(moment):
            last = None
            for _, play, _, tick in rows:
                if tick > moment:
                    break
                last = (play, tick)
            return last[0] + (moment - last[1]) if last else None

        step = statistics.median(b[3] - a[3] for a, b in zip(rows, rows[1:]))
        lags, phases = [], []
        for note_time, before, after in sent:
            got = judged.get(round(note_time, 3))
            if got is None:
                print("note %.3f s: not taken" % note_time)
                continue
            low = (play_at(before) - note_time) * 1000.0
            high = (play_at(after) - note_time) * 1000.0
            # Where in its frame the key went: 0 just after a frame, 1 just before the next.
            ticks = [r[3] for r in rows if r[3] <= before]
            phase = (before - ticks[-1]) / step if ticks else 0.0
            lags.append(got - low)
            phases.append(phase)
            print("note %7.3f s: sent %+6.1f..%+6.1f ms, judged %+6.1f ms (%.1f ms after the send began), "
                  "frame phase %.2f" % (note_time, low, high, got, got - low, phase))
        if len(lags) > 2:
            middle = statistics.median(lags)
            spread = sorted(abs(lag - middle) for lag in lags)
            print("presses=%d judged_after_send_ms: median=%.2f; distance from it: median=%.2f p90=%.2f max=%.2f; "
                  "correlation with the frame phase %.2f (frame %.1f ms)" %
                  (len(lags), middle, statistics.median(spread), spread[int(0.9 * (len(spread) - 1))], spread[-1],
                   statistics.correlation(lags, phases) if hasattr(statistics, "correlation") else float("nan"),
                   step * 1000.0))
    finally:
        for proc in (game, xvfb):
            if proc is not None and proc.poll() is None:
                proc.kill()  # by its pid: only what this script started
                proc.wait()
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
