#!/usr/bin/python3
"""Walks through the game's screens headless and makes one contact sheet per walk and language:
a first run (intro, title, tutorial, the free song), a returning day (the present, home), a paid
song (its ready dialog and the result with its price spent), a download stopped and resumed (from
a content server on this machine that serves the songs slowly and takes range requests), and the
parents' area (the settings and the progress page). For looking at, not for testing.

  python3 -m tools.content.walkthrough [OUT_DIR] [--build BUILD_DIR] [--lang en,ko,ja]

The frames come from fixed-step runs with seed 1 (the download walk runs in real time, since the
download does); the sheets are OUT_DIR/<walk>_<lang>.png.
"""

import argparse
import datetime
import http.server
import os
import re
import subprocess
import tempfile
import threading
import time

from tools.content import contact_sheets

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# A returning player: tutorials done, 1,200 coins, one present received yesterday, a few scores.
RETURNING = [("bool", "first_intro_shown", 1), ("int", "maintutorial", 2), ("int", "freesongtutorial", 2),
             ("int", "point", 1200), ("int", "dailypresent", 1), ("int", "starrate_twinkle_easy", 3),
             ("int", "highscore_twinkle_easy", 120000), ("int", "highscore_gentle_mary_easy", 154500)]

CLOSE_PRESENT = "420 tap 868 512"
WALKS = {
    # name: (returning player?, input lines, frames, screenshot frames, real time, slow server)
    "first_run": (False, ["620 tap 905 300", "700 tap 905 300", "780 tap 905 300", "860 tap 905 300",
                          "940 tap 905 300", "1020 tap 905 300"],
                  1300, [100, 300, 450, 610, 690, 770, 850, 930, 1010, 1100, 1250], False, False),
    "returning_day": (True, [CLOSE_PRESENT], 520, [400, 500], False, False),
    "paid_song": (True, [CLOSE_PRESENT, "460 tap 398 410", "520 tap 620 180"], 4460, [500, 540, 580, 700, 4450],
                  False, False),
    "download_stopped_and_resumed": (True, [CLOSE_PRESENT, "460 tap 398 410", "500 tap 620 180",
                                            "620 tap 630 582", "660 tap 370 220", "720 tap 620 180"],
                                     800, [600, 640, 700, 790], True, True),
    "parents_area": (True, [CLOSE_PRESENT, "440 tap 56 56", "470 down 150 300 1", "470 down 810 300 2",
                            "670 up 150 300 1", "670 up 810 300 2", "690 tap 630 510", "700 tap 480 75"],
                     780, [460, 698, 770], False, False),
}


class SlowSongs(http.server.BaseHTTPRequestHandler):
    """Serves the content folder; song audio at a child's slow connection, with range requests."""
    root = None
    rate = 60000  # bytes a second

    def log_message(self, *args):
        pass

    def do_GET(self):
        path = os.path.normpath(os.path.join(self.root, self.path.split("?")[0].lstrip("/")))
        if not path.startswith(self.root + os.sep) or not os.path.isfile(path):
            self.send_response(404)
            self.end_headers()
            return
        with open(path, "rb") as f:
            data = f.read()
        start, wanted = 0, self.headers.get("Range") or ""
        match = re.fullmatch(r"bytes=(\d+)-", wanted)
        if match and int(match.group(1)) < len(data):
            start = int(match.group(1))
            self.send_response(206)
            self.send_header("Content-Range", "bytes %d-%d/%d" % (start, len(data) - 1, len(data)))
        else:
            self.send_response(200)
        body = data[start:]
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        slow = path.endswith("song.mp3")
        sent = 0
        try:
            for i in range(0, len(body), 4096):
                self.wfile.write(body[i:i + 4096])
                sent += len(body[i:i + 4096])
                if slow:
                    time.sleep(4096 / self.rate)
        except (BrokenPipeError, ConnectionResetError):
            pass
        if slow:
            print("  %s: %s, %d bytes sent from byte %d" % (self.path, wanted or "the whole file", sent, start))


def properties(folder, returning):
    os.makedirs(folder, exist_ok=True)
    lines = ["beatling-properties 1"]
    if returning:
        yesterday = (datetime.date.today() - datetime.timedelta(days=1)).strftime("%Y%m%d")
        lines += ["%s\t%s\t%s" % entry for entry in RETURNING + [("int", "dailypresent_day", yesterday)]]
    with open(os.path.join(folder, "properties.txt"), "w") as f:
        f.write("\n".join(lines) + "\n")


def walk(launcher, out, name, lang, content):
    returning, lines, frames, shots, real_time, _ = WALKS[name]
    work = tempfile.mkdtemp(prefix="beatling_walk_")
    data = os.path.join(work, "data")
    properties(data, returning)
    script = os.path.join(work, "input.txt")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    files = [os.path.join(work, "%s_%s_%05d.png" % (name, lang, n)) for n in shots]
    args = [launcher, "--headless", "--seed", "1", "--lang", lang, "--data-dir", data, "--frames", str(frames),
            "--input", script]
    if not real_time:
        args.append("--fixed-step")
    if content:
        args += ["--content", content]
    for n, path in zip(shots, files):
        args += ["--screenshot", "%d:%s" % (n, path)]
    subprocess.run(args, check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, timeout=300)
    sheet = os.path.join(out, "%s_%s.png" % (name, lang))
    contact_sheets.tile(sheet, files)
    print(sheet)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("out", nargs="?", default=os.path.join(tempfile.gettempdir(), "beatling_walkthrough"))
    parser.add_argument("--build", default=os.path.join(ROOT, "build", "dev"))
    parser.add_argument("--lang", default="en,ko,ja")
    options = parser.parse_args()
    os.makedirs(options.out, exist_ok=True)
    launcher = os.path.join(options.build, "launcher", "beatling")
    SlowSongs.root = os.path.join(ROOT, "content")
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), SlowSongs)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    slow = "http://127.0.0.1:%d/" % server.server_address[1]
    try:
        for name, (_, _, _, _, _, uses_server) in WALKS.items():
            for lang in options.lang.split(","):
                walk(launcher, options.out, name, lang, slow if uses_server else None)
    finally:
        server.shutdown()


if __name__ == "__main__":
    main()
