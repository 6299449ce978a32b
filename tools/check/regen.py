#!/usr/bin/python3
"""Fails when the committed generated files are not what their generators write today.

Runs every generator (the songs generator on a sample of songs) into a temporary tree
(BEATLING_OUT_ROOT) and compares that tree byte for byte with the checkout. Every file that
differs, that a generator writes but nobody committed, or that is committed in a generator's
folders but no longer written is named. The tree is removed afterwards.

    python3 -m tools.check.regen [--songs ID,ID...] [--only NAME,NAME...] [--keep DIR]
"""

import argparse
import fnmatch
import os
import shutil
import subprocess
import sys
import tempfile
import time
from concurrent.futures import ThreadPoolExecutor

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
PY = "/usr/bin/python3"
SAMPLE_SONGS = ("twinkle",)


def generators(songs):
    """(name, command, patterns of the committed files it owns)."""
    return [
        ("images", [PY, "-m", "tools.content.make_images"], ["assets/images/*", "assets/fonts/*.fnt", "assets/fonts/*.png",
                                                          "assets/fonts/*/*.fnt", "assets/fonts/*/*.png"]),
        ("fonts", [PY, "-m", "tools.content.make_fonts"], ["assets/fonts/*.otf"]),
        ("layouts", [PY, "-m", "tools.content.make_layouts"], ["assets/*.ccbi"]),
        ("strings", [PY, "-m", "tools.content.make_strings"], ["assets/strings/*"]),
        ("sounds", [PY, "-m", "tools.content.make_sounds"], ["assets/sounds/*"]),
        ("movies", [PY, "-m", "tools.content.make_movies"], ["assets/movies/*"]),
        ("songs", [PY, "-m", "tools.content.make_songs"] + list(songs), ["content/songs/%s/*" % s for s in songs]),
    ]


def committed_files():
    run = subprocess.run(["git", "ls-files", "-z"], cwd=REPO, stdout=subprocess.PIPE, check=True)
    return [p for p in run.stdout.decode().split("\0") if p]


def owned_by(patterns, path):
    # "assets/*.ccbi" must not take assets/images/x.ccbi: a "*" stays within one folder, except
    # at the end of a pattern that names a folder ("dir/*" takes the whole folder).
    for p in patterns:
        if p.endswith("/*") and path.startswith(p[:-1]):
            return True
        if fnmatch.fnmatchcase(path, p) and path.count("/") == p.count("/"):
            return True
    return False


def written_files(tree):
    out = []
    for d, _, names in os.walk(tree):
        for n in names:
            out.append(os.path.relpath(os.path.join(d, n), tree).replace(os.sep, "/"))
    return sorted(out)


def same_bytes(a, b):
    if os.path.getsize(a) != os.path.getsize(b):
        return False
    with open(a, "rb") as fa, open(b, "rb") as fb:
        while True:
            x, y = fa.read(1 << 16), fb.read(1 << 16)
            if x != y:
                return False
            if not x:
                return True


def run_generator(name, cmd, tree, logs):
    env = dict(os.environ, BEATLING_OUT_ROOT=tree)
    start = time.monotonic()
    with open(os.path.join(logs, name + ".log"), "wb") as log:
        rc = subprocess.run(cmd, cwd=REPO, env=env, stdout=log, stderr=subprocess.STDOUT).returncode
    return rc, time.monotonic() - start


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("--songs", default=os.environ.get("REGEN_SONGS") or ",".join(SAMPLE_SONGS))
    ap.add_argument("--only", default="", help="run only these generators (and the catalog when songs is among them)")
    ap.add_argument("--keep", default="", help="write the tree here and keep it")
    a = ap.parse_args(argv)
    songs = [s for s in a.songs.replace(",", " ").split() if s]
    gens = generators(songs)
    if a.only:
        wanted = set(a.only.split(","))
        unknown = wanted - {g[0] for g in gens} - {"catalog"}
        if unknown:
            print("error: no generator called %s" % ", ".join(sorted(unknown)), file=sys.stderr)
            return 2
        gens = [g for g in gens if g[0] in wanted]
    work = a.keep or tempfile.mkdtemp(prefix="regen-")
    os.makedirs(work, exist_ok=True)
    faults = []
    try:
        logs = os.path.join(work, "logs")
        os.makedirs(logs, exist_ok=True)
        trees = {name: os.path.join(work, name) for name, _, _ in gens}
        start = time.monotonic()
        # Each generator reads only the checkout, so they run side by side, each into a tree
        # of its own: what one writes cannot be mistaken for another's.
        with ThreadPoolExecutor(max_workers=len(gens) or 1) as pool:
            results = dict(zip([g[0] for g in gens],
                               pool.map(lambda g: run_generator(g[0], g[1], trees[g[0]], logs), gens)))
        # The catalog: the pack builder over the committed content with the regenerated songs
        # laid in, so the catalog's checksums are those of the files as generated.
        if not a.only or "songs" in a.only.split(",") or "catalog" in a.only.split(","):
            pack = os.path.join(work, "pack")
            shutil.copytree(os.path.join(REPO, "content"), os.path.join(pack, "content"))
            songs_tree = os.path.join(trees.get("songs", ""), "content", "songs")
            if os.path.isdir(songs_tree):
                shutil.copytree(songs_tree, os.path.join(pack, "content", "songs"), dirs_exist_ok=True)
            t = time.monotonic()
            with open(os.path.join(logs, "catalog.log"), "wb") as log:
                rc = subprocess.run([sys.executable, "-m", "tools.pack.pack", "build", "--root", os.path.join(pack, "content")],
                                    cwd=REPO, stdout=log, stderr=subprocess.STDOUT).returncode
            catalog_tree = os.path.join(work, "catalog")
            os.makedirs(os.path.join(catalog_tree, "content"))
            if rc == 0:
                shutil.copy(os.path.join(pack, "content", "catalog.json"), os.path.join(catalog_tree, "content", "catalog.json"))
            gens.append(("catalog", [PY, "-m", "tools.pack.pack", "build"], ["content/catalog.json"]))
            trees["catalog"] = catalog_tree
            results["catalog"] = (rc, time.monotonic() - t)
        total = time.monotonic() - start

        committed = committed_files()
        for name, cmd, owned in gens:
            rc, seconds = results[name]
            what = " ".join([cmd[2].rsplit(".", 1)[-1] + ".py"] + cmd[3:])
            if rc != 0:
                with open(os.path.join(logs, name + ".log"), errors="replace") as f:
                    tail = f.read().splitlines()[-15:]
                faults.append("%s failed (exit %d):\n    %s" % (what, rc, "\n    ".join(tail)))
                print("%-8s failed after %.0f s" % (name, seconds))
                continue
            mine = [p for p in committed if owned_by(owned, p)]
            written = written_files(trees[name])
            before = len(faults)
            for rel in written:
                theirs = os.path.join(REPO, rel)
                if not owned_by(owned, rel):
                    faults.append("%s: written by %s outside its folders (%s)" % (rel, what, ", ".join(owned)))
                elif rel not in mine:
                    faults.append("%s: written by %s but not committed" % (rel, what))
                elif not same_bytes(os.path.join(trees[name], rel), theirs):
                    faults.append("%s: differs from what %s writes (%d bytes committed, %d written)"
                                  % (rel, what, os.path.getsize(theirs), os.path.getsize(os.path.join(trees[name], rel))))
            written_set = set(written)
            for rel in mine:
                if rel not in written_set:
                    faults.append("%s: committed, but %s no longer writes it" % (rel, what))
            print("%-8s %4d files, %3d differences, %5.1f s" % (name, len(written), len(faults) - before, seconds))
        print("all generators: %.1f s" % total)
    finally:
        if not a.keep:
            shutil.rmtree(work, ignore_errors=True)
    sys.stdout.flush()
    for f in faults:
        print("error: " + f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
