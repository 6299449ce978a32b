#!/usr/bin/python3
"""The importer never leaves a half, and the player's own library: imports killed at random
moments, interrupted, run two at once or on a full disk leave every root consistent (the
catalog, the pack and the song folders agree and the linters pass); an imported song goes into
the library of a data directory, which the game plays with the bundled catalog and which never
touches the project's tree.

    test_safety.py [--launcher PATH] [unittest arguments]
"""

import hashlib
import json
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import time
import unittest

import fixtures
from tools.content import import_root

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
IMPORT = os.path.join(REPO, "tools", "import.sh")
DRIVER = os.path.join(HERE, "place_driver.py")
PACK = ["-m", "tools.pack.pack"]  # run with tools/ on the module path (ctest sets it)
CHARTS_LINT = os.path.join(REPO, "tools", "lint", "charts.sh")

LAUNCHER = None
DEMO_ONLY = ("no song costs points", "no song carries the mark")


def run_import(path, song_id, *where, title=None, **kw):
    return subprocess.run(["bash", IMPORT, path, "--id", song_id, "--title", title or "Song " + song_id] + list(where),
                          capture_output=True, text=True, **kw)


def md5(path):
    with open(path, "rb") as f:
        return hashlib.md5(f.read()).hexdigest()


def files_of(node):
    if isinstance(node, dict):
        if "url" in node and "checksum" in node:
            yield node
        for v in node.values():
            yield from files_of(v)
    elif isinstance(node, list):
        for v in node:
            yield from files_of(v)


def game_view_problems(root):
    """What the game would miss in root as it is: a file the catalog names that is not there or
    differs. Holds at every instant of an import."""
    path = os.path.join(root, "catalog.json")
    if not os.path.exists(path):
        return []
    with open(path) as f:
        cat = json.load(f)
    out = []
    for obj in files_of(cat["item_list"]):
        p = os.path.join(root, obj["url"])
        if not os.path.isfile(p) or md5(p) != obj["checksum"]:
            out.append(obj["url"])
    return out


def root_problems(root):
    """Whatever makes root inconsistent once the next import (or the game) has looked at it."""
    out = []
    if not os.path.isdir(root):
        return out
    names = os.listdir(root)
    out += ["leftover %s" % n for n in names if n.startswith(".import") or n.endswith(".importing")]
    songs = os.path.join(root, "songs")
    folders = sorted(os.listdir(songs)) if os.path.isdir(songs) else []
    out += ["leftover songs/%s" % n for n in folders if n.startswith(".")]
    if not os.path.exists(os.path.join(root, "pack.json")):
        if folders or os.path.exists(os.path.join(root, "catalog.json")):
            out.append("song folders or a catalog without a pack.json")
        return out
    with open(os.path.join(root, "pack.json")) as f:
        pack = [i["id"] for i in json.load(f)["items"]]
    with open(os.path.join(root, "catalog.json")) as f:
        cat = [i["id"] for i in json.load(f)["item_list"]]
    if pack != cat:
        out.append("pack.json lists %s, catalog.json %s" % (pack, cat))
    if sorted(pack) != folders:
        out.append("pack.json lists %s, songs/ holds %s" % (sorted(pack), folders))
    r = subprocess.run([sys.executable] + PACK + ["check-catalog", "--root", root], capture_output=True, text=True)
    out += [ln for ln in r.stderr.splitlines() if ln.strip() and not any(d in ln for d in DEMO_ONLY)]
    r = subprocess.run(["bash", CHARTS_LINT], capture_output=True, text=True, env=dict(os.environ, CONTENT_ROOT=root))
    if r.returncode:
        out.append(r.stderr.strip())
    return out


def recover(root):
    """What the next import does first."""
    if os.path.isdir(root):
        lock = import_root.Lock(root, print)
        try:
            import_root.recover(root)
        finally:
            lock.release()


def tree(root):
    out = {}
    for d, dirs, files in os.walk(root):
        for n in dirs:
            out[os.path.relpath(os.path.join(d, n), root)] = "dir"
        for n in files:
            out[os.path.relpath(os.path.join(d, n), root)] = md5(os.path.join(d, n))
    return out


class Scratch(unittest.TestCase):
    """A scratch folder with the fixtures' MIDI file and recording."""

    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.mkdtemp(prefix="import-safety-")
        cls.mid = os.path.join(cls.tmp, "tune.mid")
        cls.wav = os.path.join(cls.tmp, "plucks.wav")
        fixtures.write_midi(cls.mid)
        fixtures.write_recording(cls.wav)

    @classmethod
    def tearDownClass(cls):
        shutil.rmtree(cls.tmp, ignore_errors=True)


class Library(Scratch):
    """tools/import.sh without --into: the library of a data directory."""

    def git_status(self):
        r = subprocess.run(["git", "-C", REPO, "status", "--porcelain", "--untracked-files=all"],
                           capture_output=True, text=True)
        return (r.stdout if r.returncode == 0 else None), tree(os.path.join(REPO, "content"))

    def play(self, data, song_id, *extra):
        summary = os.path.join(self.tmp, "summary.json")
        if os.path.exists(summary):
            os.remove(summary)
        r = subprocess.run([LAUNCHER, "--headless", "--fixed-step", "--no-draw", "--data-dir", data, "--play", song_id,
                            "--level", "normal", "--autoplay", "--until-result", "--frames", "20000",
                            "--summary", summary] + list(extra), capture_output=True, text=True, timeout=120)
        self.assertEqual(r.returncode, 0, r.stderr[-2000:])
        with open(summary) as f:
            return json.load(f)

    def test_a_song_goes_into_the_library_and_plays_with_the_bundled_catalog(self):
        if not LAUNCHER:
            self.skipTest("no launcher given (--launcher)")
        data = os.path.join(self.tmp, "data")
        before = self.git_status()
        r = run_import(self.mid, "mytune", "--data-dir", data, title="My Tune")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertIn("--data-dir %s --play mytune" % data, r.stdout)
        self.assertEqual(self.git_status(), before, "the import changed the project's tree")
        lib = os.path.join(data, "library")
        self.assertEqual(root_problems(lib), [])
        s = self.play(data, "mytune")
        self.assertEqual((s["song"], s["perfect"], s["miss"]), ("mytune", s["notes"], 0))
        # a catalog update (another content source, one song fewer) keeps the library's songs
        content = os.path.join(self.tmp, "content")
        shutil.copytree(os.path.join(REPO, "content"), content)
        with open(os.path.join(content, "pack.json")) as f:
            pack = json.load(f)
        pack["items"] = pack["items"][:-1]
        with open(os.path.join(content, "pack.json"), "w") as f:
            json.dump(pack, f)
        subprocess.run([sys.executable] + PACK + ["build", "--root", content], check=True)
        s = self.play(data, "mytune", "--content", content)
        self.assertEqual((s["song"], s["miss"]), ("mytune", 0))
        # the XDG data home is the default, as for the launcher
        xdg = os.path.join(self.tmp, "xdg")
        r = run_import(self.wav, "myplucks", env=dict(os.environ, XDG_DATA_HOME=xdg))
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertTrue(os.path.isdir(os.path.join(xdg, "beatling", "library", "songs", "myplucks")))
        # ... when it is an absolute path; a relative one is ignored for HOME's, as the launcher does
        home = os.path.join(self.tmp, "home")
        r = run_import(self.wav, "relxdg", env=dict(os.environ, XDG_DATA_HOME="relative/dir", HOME=home), cwd=self.tmp)
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertTrue(os.path.isdir(os.path.join(home, ".local", "share", "beatling", "library", "songs", "relxdg")))
        # the ids of the bundled catalog stay the catalog's
        r = run_import(self.mid, "twinkle", "--data-dir", data)
        self.assertIn("a song of the game's own catalog", r.stderr)

    def test_the_game_finishes_an_import_stopped_while_it_was_put_in_place(self):
        if not LAUNCHER:
            self.skipTest("no launcher given (--launcher)")
        data = os.path.join(self.tmp, "data-stopped")
        lib = os.path.join(data, "library")
        r = run_import(self.mid, "first", "--data-dir", data)
        self.assertEqual(r.returncode, 0, r.stderr)
        r = run_import(self.wav, "second", "--data-dir", data)
        self.assertEqual(r.returncode, 0, r.stderr)
        # as a kill right after the journal was written leaves it: the second song's folder,
        # pack.json and catalog.json still in the stage, the root as it was before
        stage = import_root.new_stage(lib, "second")
        os.makedirs(os.path.join(stage, "songs"))
        os.rename(os.path.join(lib, "songs", "second"), os.path.join(stage, "songs", "second"))
        for name in ("pack.json", "catalog.json"):
            shutil.copyfile(os.path.join(lib, name), os.path.join(stage, name))
            with open(os.path.join(lib, name)) as f:
                doc = json.load(f)
            key = "items" if name == "pack.json" else "item_list"
            doc[key] = [i for i in doc[key] if i["id"] != "second"]
            with open(os.path.join(lib, name), "w") as f:
                json.dump(doc, f)
        import_root.write_journal(lib, stage, "second", [("songs/second", "songs/second"), ("pack.json", "pack.json"),
                                                         ("catalog.json", "catalog.json")])
        self.assertNotEqual(root_problems(lib), [])
        s = self.play(data, "second")
        self.assertEqual((s["song"], s["miss"]), ("second", 0))
        self.assertEqual(root_problems(lib), [])


class KillsAtRandom(Scratch):
    """SIGKILL at random moments of many imports into one root."""

    def test_kills_at_random_moments_leave_the_root_consistent(self):
        template_root = os.path.join(self.tmp, "template")
        r = run_import(self.mid, "tpl", "--into", template_root)
        self.assertEqual(r.returncode, 0, r.stderr)
        template = os.path.join(template_root, "songs", "tpl")
        root = os.path.join(self.tmp, "root")
        rnd = random.Random(7)
        landed = 0
        for k in range(100):
            p = subprocess.Popen([sys.executable, DRIVER, root, template, "tpl", str(k * 100), "3", str(k)],
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
            time.sleep(rnd.uniform(0.0, 1.2))
            p.kill()
            out, err = p.communicate()
            self.assertNotIn("refused", err, err)
            landed += len(out.split())
            self.assertEqual(game_view_problems(root), [], "kill %d: the game would miss a file" % k)
            if k % 10 == 9:
                # the next import finds what it needs; so does a check at any later kill
                recover(root)
                self.assertEqual(root_problems(root), [], "after kill %d" % k)
        recover(root)
        self.assertEqual(root_problems(root), [])
        self.assertGreater(landed, 0)
        # and real imports, killed anywhere from the analysis to the end (a killed import cannot
        # remove its work folder: it goes in the scratch folder, which the test removes)
        env = dict(os.environ, TMPDIR=self.tmp)
        for k in range(4):
            p = subprocess.Popen(["bash", IMPORT, self.mid, "--id", "real%d" % k, "--title", "Real", "--into", root],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, start_new_session=True,
                                 env=env)
            time.sleep(rnd.uniform(0.5, 4.5))
            os.killpg(p.pid, signal.SIGKILL)
            p.wait()
            self.assertEqual(game_view_problems(root), [])
        recover(root)
        self.assertEqual(root_problems(root), [])


class TwoAtOnce(Scratch):
    """Imports into one root at the same time run one after the other; neither is lost."""

    def test_two_imports_at_once_both_land(self):
        root = os.path.join(self.tmp, "root")
        procs = [subprocess.Popen(["bash", IMPORT, path, "--id", sid, "--title", sid, "--into", root],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                 for sid, path in (("one", self.mid), ("two", self.wav), ("three", self.mid))]
        outs = [p.communicate() + (p.returncode,) for p in procs]
        for out, err, rc in outs:
            self.assertEqual(rc, 0, err)
        with open(os.path.join(root, "catalog.json")) as f:
            ids = sorted(i["id"] for i in json.load(f)["item_list"])
        self.assertEqual(ids, ["one", "three", "two"])
        self.assertEqual(root_problems(root), [])
        data = os.path.join(self.tmp, "data")
        procs = [subprocess.Popen(["bash", IMPORT, path, "--id", sid, "--title", sid, "--data-dir", data],
                                  stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
                 for sid, path in (("mine", self.wav), ("yours", self.mid))]
        for p in procs:
            out, err = p.communicate()
            self.assertEqual(p.returncode, 0, err)
        self.assertEqual(root_problems(os.path.join(data, "library")), [])
        with open(os.path.join(data, "library", "catalog.json")) as f:
            self.assertEqual(sorted(i["id"] for i in json.load(f)["item_list"]), ["mine", "yours"])


class FullDisk(Scratch):
    """A disk that fills up during the import: a clear message and nothing changed."""

    def mount(self, size):
        where = tempfile.mkdtemp(prefix="small-", dir=self.tmp)
        r = subprocess.run(["mount", "-t", "tmpfs", "-o", "size=%s" % size, "tmpfs", where], capture_output=True)
        if r.returncode != 0:
            self.skipTest("cannot mount a small tmpfs here (needs root): %s" % r.stderr.decode().strip())
        self.addCleanup(subprocess.run, ["umount", where])
        return where

    def fill(self, where, leave):
        st = os.statvfs(where)
        with open(os.path.join(where, "filler"), "wb") as f:
            f.write(b"\0" * max(0, st.f_bavail * st.f_frsize - leave))

    def test_a_full_disk_is_said_and_leaves_the_root_as_it_was(self):
        small = self.mount("24m")
        root = os.path.join(small, "root")
        r = run_import(self.mid, "first", "--into", root)
        self.assertEqual(r.returncode, 0, r.stderr)
        cases = [
            # (what is full, bytes left on it)
            ("root", 0), ("root", 300_000), ("root", 700_000), ("temp", 0), ("temp", 300_000),
        ]
        for k, (what, leave) in enumerate(cases):
            with self.subTest(full=what, left=leave):
                tmpdir = os.path.join(small, "tmp")
                os.makedirs(tmpdir, exist_ok=True)
                env = dict(os.environ, TMPDIR=tmpdir if what == "temp" else self.tmp)
                self.fill(small, leave)
                before = tree(root)
                try:
                    r = run_import(self.wav, "case%d" % k, "--into", root, env=env)
                finally:
                    os.remove(os.path.join(small, "filler"))
                if r.returncode == 0:
                    self.fail("the import fitted into %d bytes: make the case smaller" % leave)
                self.assertIn("is full", r.stderr)
                self.assertIn("Nothing was changed.", r.stderr)
                self.assertNotIn("Traceback", r.stderr)
                self.assertEqual(tree(root), before)
                self.assertEqual(os.listdir(tmpdir), [])


class Interrupts(Scratch):
    """Ctrl-C at random moments: the message says what is true."""

    def test_ctrl_c_says_whether_the_song_is_in(self):
        root = os.path.join(self.tmp, "root")
        rnd = random.Random(3)
        for k in range(10):
            sid = "c%d" % k
            before = tree(root) if os.path.isdir(root) else {}
            p = subprocess.Popen(["bash", IMPORT, self.mid, "--id", sid, "--title", sid, "--into", root],
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, start_new_session=True)
            time.sleep(rnd.uniform(0.0, 4.0))
            os.killpg(p.pid, signal.SIGINT)  # as a terminal sends it, to the whole group
            out, err = p.communicate()
            self.assertNotIn("Traceback", err)
            listed = os.path.isdir(os.path.join(root, "songs", sid))
            if p.returncode == 0 or "is imported" in err:
                self.assertTrue(listed, err)
            else:
                self.assertIn("nothing was changed", err.lower())
                self.assertEqual(tree(root) if os.path.isdir(root) else {}, before, err)
            self.assertEqual(root_problems(root), [], err)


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
