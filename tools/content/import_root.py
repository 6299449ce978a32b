"""Putting an imported song into a content root so that no moment leaves it half changed.

A root holds pack.json, catalog.json and songs/<id>/. An import works like this:

1. It locks the root (an exclusive lock on the root folder itself, so no lock file is left
   behind): a second import into the same root waits until the first has ended.
2. Under the lock it finishes or undoes whatever an import that was killed left (see below).
3. It prepares everything in a stage folder inside the root (".import-<id>-*.stage", on the
   root's own file system, so that putting it in place is a rename): the song's folder, the new
   pack.json and the new catalog.json, and checks them there.
4. It writes the journal (".import-journal.json", written beside and renamed into place), which
   names the stage and the three renames. Before the journal exists, the root is unchanged and
   a stage is only a leftover to delete; once it exists, the import counts as made.
5. It renames the song folder into songs/, then pack.json, then catalog.json, removes the
   stage and, last, the journal. Signals that end a process on a terminal are held off during
   this step.

At every instant every song the catalog lists has its folder in place (the folder moves in
before catalog.json names it). The only moment pack.json and catalog.json can disagree is
between their two renames, and the journal is there then: the next import, or the game when
it starts, does the renames that are left. A rename that fails before the song folder moved
(a full disk) undoes the import instead, and nothing was changed.
"""

import contextlib
import errno
import fcntl
import json
import os
import shutil
import signal
import tempfile

JOURNAL = ".import-journal.json"
STAGE_PREFIX = ".import-"
STAGE_SUFFIX = ".stage"
# what importers before the journal left behind when they were stopped half way
OLD_LEFTOVERS = (".pack.json.importing", ".catalog.json.importing")
HELD_SIGNALS = (signal.SIGINT, signal.SIGTERM, signal.SIGHUP, signal.SIGQUIT)
FULL = (errno.ENOSPC, errno.EDQUOT, errno.EFBIG)


class RootError(Exception):
    """The root cannot take the import; the message says why."""


def is_full(error):
    return isinstance(error, OSError) and error.errno in FULL


def little_space(path, margin=1 << 20):
    """Whether the file system holding path has less than `margin` bytes left for us."""
    try:
        st = os.statvfs(path)
    except OSError:
        return False
    return st.f_bavail * st.f_frsize < margin


def refuse_links(root, song_id):
    """A symbolic link where the import writes would send the song into the link's target."""
    songs = os.path.join(root, "songs")
    for p in (root, songs, os.path.join(songs, song_id), os.path.join(root, "pack.json"),
              os.path.join(root, "catalog.json"), os.path.join(root, JOURNAL)):
        if os.path.islink(p):
            raise RootError("%s is a symbolic link: the import writes only into a real folder "
                            "(name the folder it points to, %s)" % (p, os.path.realpath(p)))


def _fsync(path, directory=False):
    fd = os.open(path, os.O_RDONLY | (os.O_DIRECTORY if directory else 0))
    try:
        os.fsync(fd)
    finally:
        os.close(fd)


def fsync_tree(path):
    """Every file and folder under path on the disk, so a power cut cannot leave a half of it."""
    for d, _, files in os.walk(path):
        for name in files:
            if not os.path.islink(os.path.join(d, name)):
                _fsync(os.path.join(d, name))
        _fsync(d, directory=True)


@contextlib.contextmanager
def held_signals():
    """Ctrl-C, a hang-up or a polite kill waits until the block is done."""
    old = signal.pthread_sigmask(signal.SIG_BLOCK, HELD_SIGNALS)
    try:
        yield
    finally:
        signal.pthread_sigmask(signal.SIG_SETMASK, old)


class Lock:
    """The exclusive lock on a root; `say` tells the user when another import holds it."""

    def __init__(self, root, say):
        self.fd = os.open(root, os.O_RDONLY | os.O_DIRECTORY)
        try:
            fcntl.flock(self.fd, fcntl.LOCK_EX | fcntl.LOCK_NB)
        except BlockingIOError:
            say("another import into %s is running; waiting for it to end" % root)
            fcntl.flock(self.fd, fcntl.LOCK_EX)

    def release(self):
        if self.fd is not None:
            os.close(self.fd)  # closing the last descriptor drops the lock
            self.fd = None


def _moves(journal):
    return [(m[0], m[1]) for m in journal.get("moves", [])
            if isinstance(m, list) and len(m) == 2 and all(isinstance(x, str) for x in m)]


def _inside(root, rel):
    p = os.path.normpath(os.path.join(root, rel))
    if os.path.dirname(p) == root or os.path.dirname(os.path.dirname(p)) == root:
        return p
    raise RootError("the journal of %s names %r, which is not in the root" % (root, rel))


def finish(root):
    """Does the renames a journal names that are not done yet, then drops the stage and the
    journal. Each rename is done only while its source is still in the stage, so running this
    again after a kill in the middle of it is safe. Returns the id of the import finished."""
    path = os.path.join(root, JOURNAL)
    try:
        with open(path, encoding="utf-8") as f:
            journal = json.load(f)
        stage = journal["stage"]
        song_id = journal["id"]
    except (OSError, ValueError, KeyError, TypeError) as e:
        raise RootError("%s cannot be read (%s): move it away once the root is as it should be" % (path, e))
    if not (isinstance(stage, str) and stage.startswith(STAGE_PREFIX) and stage.endswith(STAGE_SUFFIX)
            and "/" not in stage):
        raise RootError("%s names %r as its stage, not a stage folder of the root" % (path, stage))
    stage_dir = os.path.join(root, stage)
    for src, dst in _moves(journal):
        s, d = _inside(stage_dir, src), _inside(root, dst)
        if not os.path.lexists(s):
            continue  # done before
        parent = os.path.dirname(d)
        if not os.path.isdir(parent):
            os.mkdir(parent)
            _fsync(os.path.dirname(parent), directory=True)
        try:
            os.replace(s, d)
        except FileNotFoundError:
            continue  # the game, finishing the same journal at its start, moved it a moment ago
        _fsync(parent, directory=True)
    shutil.rmtree(stage_dir, ignore_errors=True)
    with contextlib.suppress(FileNotFoundError):
        os.remove(path)
    _fsync(root, directory=True)
    return song_id


def recover(root):
    """Finishes an import whose journal was written (it was made) and deletes the stages of
    imports that were stopped before (they were not). Call it under the lock. Returns a
    sentence for the user when there was something to do, else None."""
    said = []
    tmp = os.path.join(root, JOURNAL + ".tmp")
    if os.path.lexists(tmp):
        os.remove(tmp)
    if os.path.lexists(os.path.join(root, JOURNAL)):
        said.append("finished the import of '%s' that was stopped while it was put in place" % finish(root))
    dropped = []
    for name in sorted(os.listdir(root)):
        p = os.path.join(root, name)
        if (name.startswith(STAGE_PREFIX) and name.endswith(STAGE_SUFFIX)) or name in OLD_LEFTOVERS:
            dropped.append(name)
            shutil.rmtree(p, ignore_errors=True) if os.path.isdir(p) and not os.path.islink(p) else os.remove(p)
    songs = os.path.join(root, "songs")
    if os.path.isdir(songs) and not os.path.islink(songs):
        for name in sorted(os.listdir(songs)):
            if name.startswith(".") and name.endswith(".importing"):
                dropped.append("songs/" + name)
                shutil.rmtree(os.path.join(songs, name), ignore_errors=True)
    if dropped:
        said.append("removed what a stopped import had left (%s)" % ", ".join(dropped))
    return "; ".join(said) or None


def new_stage(root, song_id):
    return tempfile.mkdtemp(prefix="%s%s-" % (STAGE_PREFIX, song_id), suffix=STAGE_SUFFIX, dir=root)


def write_journal(root, stage, song_id, moves):
    tmp = os.path.join(root, JOURNAL + ".tmp")
    with open(tmp, "w", encoding="utf-8") as f:
        json.dump({"id": song_id, "stage": os.path.basename(stage), "moves": [list(m) for m in moves]}, f)
        f.flush()
        os.fsync(f.fileno())
    os.replace(tmp, os.path.join(root, JOURNAL))
    _fsync(root, directory=True)


def commit(root, stage, song_id):
    """Puts a prepared stage (songs/<id>/, pack.json, catalog.json) in place. When this raises
    an OSError, the root is as it was (the caller removes the stage); when it returns, the song
    is in."""
    moves = [("songs/" + song_id, "songs/" + song_id), ("pack.json", "pack.json"), ("catalog.json", "catalog.json")]
    fsync_tree(os.path.join(stage, "songs", song_id))
    for name in ("pack.json", "catalog.json"):
        _fsync(os.path.join(stage, name))
    songs = os.path.join(root, "songs")
    with held_signals():
        made = False
        try:
            write_journal(root, stage, song_id, moves)
            if not os.path.isdir(songs):
                os.mkdir(songs)
                made = True
            try:
                os.rename(os.path.join(stage, "songs", song_id), os.path.join(songs, song_id))
            except FileNotFoundError:
                if not os.path.isdir(os.path.join(songs, song_id)):
                    raise
                # the game, starting this moment, is finishing the journal itself
        except OSError:
            # nothing the catalog names has changed yet: undo
            for p in (os.path.join(root, JOURNAL), os.path.join(root, JOURNAL + ".tmp")):
                if os.path.lexists(p):
                    os.remove(p)
            if made:
                os.rmdir(songs)
            raise
        try:
            finish(root)
        except RootError:
            if os.path.lexists(os.path.join(root, JOURNAL)):
                raise  # (the game removes the journal once it has finished it)
