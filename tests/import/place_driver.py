#!/usr/bin/python3
"""Puts copies of one imported song into a content root, one after the other, with the
importer's own code (importer.place: lock, recovery, stage, checks, journal, renames), for the
tests that kill it at random moments. Each rename waits a random moment first, so a kill lands
inside the renames as often as between them.

    place_driver.py ROOT TEMPLATE_FOLDER TEMPLATE_ID FIRST_NUMBER COUNT [SEED]

Song k gets the id "s<FIRST_NUMBER + k>". Prints each id once it is in.
"""

import argparse
import os
import random
import sys
import tempfile
import time

from tools.content import importer

HERE = os.path.dirname(os.path.abspath(__file__))


def song_copy(template, template_id, song_id, into):
    """The template's folder with its charts renamed to song_id."""
    out = os.path.join(into, song_id)
    os.mkdir(out)
    for name in os.listdir(template):
        with open(os.path.join(template, name), "rb") as f:
            data = f.read()
        if name.startswith(template_id + "_"):
            data = data.replace(('"%s_' % template_id).encode(), ('"%s_' % song_id).encode())
            name = song_id + name[len(template_id):]
        with open(os.path.join(out, name), "wb") as f:
            f.write(data)
    return out


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("root")
    ap.add_argument("template")
    ap.add_argument("template_id")
    ap.add_argument("first", type=int)
    ap.add_argument("count", type=int)
    ap.add_argument("seed", type=int, nargs="?", default=0)
    a = ap.parse_args()
    rnd = random.Random(a.seed)
    for name in ("rename", "replace"):
        real = getattr(os, name)

        def slow(src, dst, _real=real, **kw):
            time.sleep(rnd.uniform(0, 0.03))
            return _real(src, dst, **kw)
        setattr(os, name, slow)
    with tempfile.TemporaryDirectory() as tmp:
        for k in range(a.count):
            song_id = "s%d" % (a.first + k)
            args = argparse.Namespace(id=song_id, title="Song %d" % (a.first + k), artist="", root=a.root,
                                      library=False)
            folder = song_copy(a.template, a.template_id, song_id, tmp)
            try:
                importer.place(args, folder)
            except importer.ImportError_ as e:
                print("refused %s: %s" % (song_id, e), file=sys.stderr)
                return 1
            print(song_id, flush=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
