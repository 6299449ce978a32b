#!/usr/bin/env python3
"""Plays every song of a content folder at every level and speed with the autoplay bot and
fails unless every judgement of every play is perfect.

Usage: python3 -m tools.bench.autoplay_all [--build DIR] [--content DIR] [--jobs N] [SONG ...]
(defaults: build/dev, content, 6 jobs, every song of the catalog). Headless, fixed-step,
without drawing; each play has its own data folder, so runs do not share progress.
A play's expected judgements come from its chart: one per normal or special note (a double
gives two), two per held note (press and release); drum sections are not judged.
"""

import argparse
import concurrent.futures
import json
import os
import subprocess
import sys
import tempfile

from tools.content import chartcodes

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
LEVELS = tuple(chartcodes.LEVEL_NAMES.values())
SPEEDS = (1, 2, 3)


def expected_judgements(chart_path):
    with open(chart_path) as f:
        notes = json.load(f)["note_info"]["notes"]
    return sum(1 for n in notes if n["c"] in chartcodes.LANE_CATEGORIES)


def play(launcher, content, song, level, speed, work):
    data = os.path.join(work, "%s_%s_%d" % (song, level, speed))
    summary = data + ".json"
    cmd = [launcher, "--headless", "--fixed-step", "--no-draw", "--seed", "1", "--data-dir", data,
           "--content", content, "--play", song, "--level", level, "--speed", str(speed), "--autoplay",
           "--until-result", "--frames", "40000", "--summary", summary]
    r = subprocess.run(cmd, stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    if r.returncode != 0 or not os.path.isfile(summary):
        return None, "exit %d: %s" % (r.returncode, r.stdout.decode(errors="replace")[-300:])
    with open(summary) as f:
        return json.load(f), None


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("songs", nargs="*")
    ap.add_argument("--build", default=os.path.join(ROOT, "build", "dev"))
    ap.add_argument("--content", default=os.path.join(ROOT, "content"))
    ap.add_argument("--jobs", type=int, default=6)
    a = ap.parse_args(argv)
    launcher = os.path.join(a.build, "launcher", "beatling")
    with open(os.path.join(a.content, "catalog.json")) as f:
        songs = a.songs or [it["id"] for it in json.load(f)["item_list"]]
    runs = [(s, lv, sp) for s in songs for lv in LEVELS for sp in SPEEDS]
    failures = 0
    with tempfile.TemporaryDirectory() as work, concurrent.futures.ThreadPoolExecutor(a.jobs) as pool:
        futures = {run: pool.submit(play, launcher, a.content, run[0], run[1], run[2], work) for run in runs}
        for song in songs:
            cells = []
            for lv in LEVELS:
                want = expected_judgements(os.path.join(a.content, "songs", song, "%s_%s.json" % (song, lv)))
                for sp in SPEEDS:
                    res, why = futures[(song, lv, sp)].result()
                    if res is None:
                        failures += 1
                        cells.append("%s x%d FAILED (%s)" % (lv, sp, why))
                        continue
                    ok = res["perfect"] == want and res["good"] == 0 and res["miss"] == 0
                    failures += 0 if ok else 1
                    cells.append("%s x%d %s %d/%d%s" % (lv, sp, "ok" if ok else "BAD", res["perfect"], want,
                                                         "" if ok else " good %d miss %d" % (res["good"], res["miss"])))
            print("%-13s %s" % (song, "  ".join(cells)))
    print("%d plays, %d not perfect" % (len(runs), failures))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
