"""What every trial of the fault campaign shares: running the real launcher, reading its store
back, writing a store as the game writes it, and the findings a trial can report."""

import json
import os
import re
import shutil
import signal
import subprocess
import time
import zlib

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))))

# The findings a trial may report, worst first; the summary counts each.
FINDINGS = {
    "gate_passed": "the parental gate opened for random hands (or the settings changed, or the store link fired)",
    "limit_bypassed": "a play began after the daily limit was reached",
    "bad_catalog_kept": "a catalog with nothing playable replaced the last good one",
    "progress_hidden": "undamaged progress was not read back (or the returning player started over)",
    "play_frozen": "a play froze, or a frame took far too long",
    "charge_without_balance": "points went below zero, wrapped round, or a paid play started without them",
    "damaged_value_read": "a damaged line of the store was read as a value",
    "broken_copy_missing": "a damaged store kept no .broken copy",
    "loss_unsaid": "the store could not be written and the player was not told",
    "write_lost": "a write acknowledged before a kill -9 was lost",
    "corrupt_read": "a store or a content file was found damaged after a kill -9",
    "stale_part_left": "a partial download stayed behind after its file was complete",
    "hang": "a run did not end in its time",
    "crash": "a run ended by a signal, out of memory, with a traceback, or with an unexpected exit code",
    "sanitizer": "a sanitizer report",
    "import_unclear": "the importer refused a file without a clear message, or accepted a broken one",
}

SANITIZER = re.compile(r"ERROR: (Address|Leak|Thread|Memory)Sanitizer|runtime error:|SUMMARY: \w+Sanitizer")
OUT_OF_MEMORY = re.compile(r"OutOfMemoryError|std::bad_alloc|Cannot allocate memory")
PREVIOUS_PLAYER = {"first_intro_shown": ("bool", "1"), "maintutorial": ("int", "2"),
                   "freesongtutorial": ("int", "2")}


class Run:
    def __init__(self, code, log, seconds, timed_out):
        self.code = code  # the exit code; negative: the signal that ended it
        self.log = log
        self.seconds = seconds
        self.timed_out = timed_out

    def lines(self, needle):
        return [line for line in self.log.splitlines() if needle in line]


class Context:
    def __init__(self, build, scratch):
        self.build = os.path.abspath(build)
        self.launcher = os.path.join(self.build, "launcher", "beatling")
        self.scratch = scratch

    def launch(self, data, args, timeout, stdin_input=None, kill_after=None, term_after=None):
        """Runs the launcher headless on `data`; `kill_after`/`term_after` send SIGKILL/SIGTERM
        that many seconds after the start. Never waits longer than `timeout` seconds."""
        argv = [self.launcher, "--headless", "--data-dir", data] + list(args)
        env = dict(os.environ, SDL_AUDIODRIVER="dummy")
        env.pop("DISPLAY", None)
        started = time.monotonic()
        # Each run's output is kept beside the data folder: run-1.log, run-2.log, ...
        folder = os.path.dirname(data)
        number = 1 + sum(1 for name in os.listdir(folder) if name.startswith("run-") and name.endswith(".log"))
        log_path = os.path.join(folder, "run-%d.log" % number)
        with open(os.path.join(folder, "run-%d.args" % number), "w") as f:
            f.write(" ".join(argv) + "\n")
        with open(log_path, "wb") as log:
            process = subprocess.Popen(argv, stdout=log, stderr=subprocess.STDOUT, stdin=subprocess.DEVNULL,
                                       cwd=REPO, env=env)
            timed_out = False
            deadline = started + timeout
            signalled = False
            while process.poll() is None:
                now = time.monotonic()
                if not signalled and kill_after is not None and now - started >= kill_after:
                    process.send_signal(signal.SIGKILL)
                    signalled = True
                if not signalled and term_after is not None and now - started >= term_after:
                    process.send_signal(signal.SIGTERM)
                    signalled = True
                if now >= deadline:
                    timed_out = True
                    process.kill()
                    process.wait()
                    break
                time.sleep(0.005)
            code = process.returncode
        with open(log_path, "rb") as log:
            text = log.read().decode("utf-8", "replace")
        return Run(code, text, time.monotonic() - started, timed_out)

    def progress(self, data, timeout=60):
        """The store as a restarted app reads it ({key: value}), or None with the run."""
        run = self.launch(data, ["--dump-progress"], timeout)
        at = run.log.rfind("\n{")
        if run.code != 0 or at < 0:
            return None, run
        try:
            # The log goes on after the dump (the engine's services say when they end).
            return json.JSONDecoder().raw_decode(run.log, at + 1)[0], run
        except ValueError:
            return None, run


def run_faults(run, expected_codes=(0,)):
    """The findings any run can show: a hang, a crash, an out-of-memory, a sanitizer report."""
    found = []
    if run.timed_out:
        found.append("hang")
    elif run.code not in expected_codes or OUT_OF_MEMORY.search(run.log):
        found.append("crash")
    if SANITIZER.search(run.log):
        found.append("sanitizer")
    return found


def trial_folder(ctx, kind, index):
    """A new, empty folder for one trial: its root, and the data folder the game is given in it."""
    root = os.path.join(ctx.scratch, "%s-%d" % (kind, index))
    shutil.rmtree(root, ignore_errors=True)
    return root, os.path.join(root, "data")


def escape(text):
    return text.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


def store_line(kind, key, value):
    """One line of the property store as the host writes it (format 2: a CRC-32 per line)."""
    body = "%s\t%s\t%s" % (kind, escape(key), escape(value))
    return "%s\t%08x\n" % (body, zlib.crc32(body.encode("utf-8")))


def write_store(data, values):
    """Writes {key: (type, value)} as the host's property store of the data folder `data`."""
    os.makedirs(data, exist_ok=True)
    text = "beatling-properties 2\n" + "".join(store_line(t, k, v) for k, (t, v) in sorted(values.items()))
    with open(os.path.join(data, "properties.txt"), "w", encoding="utf-8") as out:
        out.write(text)
    return text


def today():
    return time.strftime("%Y%m%d")


def broken_copies(data):
    return [name for name in os.listdir(data) if ".broken-" in name] if os.path.isdir(data) else []
