#!/usr/bin/python3
"""Imports a MIDI file or a recording as a song of the player's library or of a content root.

    tools/import.sh FILE --id ID --title TITLE [--artist A] [--data-dir DIR | --into ROOT]
                    [--melody-track N] [--report FILE]

A MIDI file is rendered with the demo songs' sound font and mastering and charted on its
melody (and, at hard, on the accompaniment's accents). A recording (.mp3, .ogg, .wav, .flac)
is decoded, its onsets and its own beats found (import_beats.py) and re-mastered the same way;
easy taps the strongest beats, normal the recording's rhythm, hard every onset. Either way the
song gets a preview, pictures of its own drawn from its title (import_art.py) and three charts,
is added to the root's pack.json and the catalog is rebuilt.

Without --into the song goes into the player's own library, the folder "library" of the
game's data directory (the launcher's default, or --data-dir), which the game lists after the
catalog's songs; --into adds it to a content tree such as the project's content/.

Everything is made in a stage folder inside the root, checked with the linters there and put
in place by renames under a lock and a journal (import_root.py), so a refused, interrupted or
killed import never leaves a half. Needs Debian's python3 with numpy, mido, aubio and PIL,
FluidSynth and ffmpeg.
"""

import signal

signal.signal(signal.SIGINT, signal.default_int_handler)  # tools/import.sh starts us with it ignored

import argparse  # noqa: E402
import contextlib  # noqa: E402
import json  # noqa: E402
import math  # noqa: E402
import os  # noqa: E402
import re  # noqa: E402
import shutil  # noqa: E402
import subprocess  # noqa: E402
import sys  # noqa: E402
import tempfile  # noqa: E402
import unicodedata  # noqa: E402

import numpy as np  # noqa: E402

from tools.content import audiofile, chartcodes  # noqa: E402
from tools.content import import_audio  # noqa: E402
from tools.content import import_beats  # noqa: E402
from tools.content import import_midi  # noqa: E402
from tools.content import import_root  # noqa: E402
from tools.content.audiofile import RATE  # noqa: E402
from tools.content.chartcodes import FIRST_NOTE_AFTER, LEVEL_NAMES  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.dirname(os.path.dirname(HERE))
PACK = os.path.join(REPO, "tools", "pack.sh")
LINTERS = (os.path.join(REPO, "tools", "lint", "charts.sh"), os.path.join(REPO, "tools", "lint", "catalog.sh"))
DEFAULT_ROOT = os.path.join(REPO, "content")
MIDI_EXT = (".mid", ".midi")
AUDIO_EXT = (".mp3", ".ogg", ".wav", ".flac")
MIN_LENGTH, MAX_LENGTH = 20.0, 600.0
MAX_TITLE, MAX_ARTIST = 80, 80
# characters a label cannot show as text: controls, direction overrides and other format marks,
# line and paragraph separators, private, unassigned and surrogate code points
HIDDEN_CATEGORIES = ("Cc", "Cf", "Cs", "Co", "Cn", "Zl", "Zp")
SILENT_PEAK = 1e-3  # a render whose loudest sample is below this (-60 dBFS) plays nothing
LEAD_TARGET = 2.5  # where a lead-in puts the first note, so the child sees it coming
MIDI_TOLERANCE = 0.010  # a chart note of a MIDI song lies this close to the note it is made from
AUDIO_TOLERANCE = 0.030  # ... and of a recording, to the onset
# the demo songs' mastering
SONG_BITRATE, PREVIEW_BITRATE = "160k", "128k"
SONG_FADE_OUT = 1.0
PREVIEW_LENGTH, PREVIEW_FADE_IN, PREVIEW_FADE_OUT = 15.0, 0.5, 1.5
# Rules of the catalog linter that describe what the demo catalog shows off (a paid song, every
# badge), not whether a catalog works: a root of one's own need not meet them.
DEMO_ONLY = ("no song costs points", "no song carries the mark")


class ImportError_(Exception):
    """A refused import: the message says why, nothing was changed."""


def fail(msg):
    raise ImportError_(msg)


def shared():
    """The demo songs' audio and chart code (imported late, so --help works without them)."""
    from tools.content import audio
    from tools.content import chartmaker
    return audio, chartmaker


# ---------------------------------------------------------------- checks before any work

def plain_text(option, text, longest, needed):
    """The text with its runs of blanks made one space, or a refusal that says what is wrong."""
    for ch in text:
        if unicodedata.category(ch) in HIDDEN_CATEGORIES and ch not in "\t\n\r":
            fail("%s has the character U+%04X (%s), which a label cannot show: use plain text"
                 % (option, ord(ch), unicodedata.name(ch, "a control character").lower()))
    text = " ".join(text.split())
    if needed and not text:
        fail("%s must be 1-%d printable characters" % (option, longest))
    if len(text) > longest:
        fail("%s has %d characters; at most %d fit on the screen" % (option, len(text), longest))
    return text


def check_args(a):
    if not re.fullmatch(r"[a-z][a-z0-9]{0,31}", a.id):
        fail("--id %r: use 1-32 lower-case letters and digits, starting with a letter" % a.id)
    a.title = plain_text("--title", a.title, MAX_TITLE, True)
    a.artist = plain_text("--artist", a.artist or "", MAX_ARTIST, False)
    if a.into is not None and a.data_dir is not None:
        fail("--into and --data-dir name two places; give one (--into for a content tree, "
             "--data-dir for the library of a data directory)")
    if not os.path.isfile(a.file):
        fail("%s: no such file" % a.file)
    if not os.access(a.file, os.R_OK):
        fail("%s: cannot be read" % a.file)
    ext = os.path.splitext(a.file)[1].lower()
    if ext in MIDI_EXT:
        a.kind = "midi"
    elif ext in AUDIO_EXT:
        a.kind = "audio"
    else:
        fail("%s: not a MIDI file (.mid) or an audio file (%s)" % (a.file, ", ".join(AUDIO_EXT)))
    if a.melody_track is not None and a.kind != "midi":
        fail("--melody-track is for MIDI files; a recording has no tracks")


def writable(path):
    """Whether path (or, when it does not exist yet, the folder it would be made in) can be written."""
    while not os.path.exists(path):
        parent = os.path.dirname(path)
        if parent == path:
            return False
        path = parent
    return os.path.isdir(path) and os.access(path, os.W_OK | os.X_OK)


def default_data_dir():
    """The launcher's default data directory: $XDG_DATA_HOME/beatling when that is an absolute
    path (a relative one is ignored, as the launcher ignores it), else ~/.local/share/beatling."""
    xdg = os.environ.get("XDG_DATA_HOME", "")
    if xdg.startswith("/"):
        return os.path.join(xdg, "beatling")
    home = os.environ.get("HOME", "")
    if not home.startswith("/"):
        fail("no data directory: set XDG_DATA_HOME or HOME, or pass --data-dir")
    return os.path.join(home, ".local", "share", "beatling")


def bundled_ids():
    try:
        with open(os.path.join(DEFAULT_ROOT, "pack.json"), encoding="utf-8") as f:
            return {i.get("id") for i in json.load(f).get("items", []) if isinstance(i, dict)}
    except (OSError, ValueError, AttributeError):
        return set()


def choose_root(a):
    a.library = a.into is None
    if a.library:
        a.root = os.path.join(os.path.abspath(a.data_dir or default_data_dir()), "library")
    else:
        a.root = os.path.abspath(a.into)
    root = a.root
    if os.path.exists(root) and not os.path.isdir(root):
        fail("%s is not a folder" % root)
    try:
        import_root.refuse_links(root, a.id)
    except import_root.RootError as e:
        fail(str(e))
    for p in (root, os.path.join(root, "songs")):
        if not writable(p):
            fail("%s cannot be written" % p)
    for name in ("pack.json", "catalog.json"):
        p = os.path.join(root, name)
        if os.path.exists(p) and not os.access(p, os.W_OK):
            fail("%s cannot be written" % p)


def make_dirs(path):
    """Makes path and its missing parents; returns those it made, deepest last."""
    missing, made = [], []
    while not os.path.isdir(path):
        missing.append(path)
        path = os.path.dirname(path)
    for p in reversed(missing):
        try:
            os.mkdir(p)
            made.append(p)
        except FileExistsError:
            if not os.path.isdir(p):
                raise  # a file of that name
            # another import made it a moment ago
    return made


def check_root(a):
    root = a.root
    pack_path = os.path.join(root, "pack.json")
    if os.path.isfile(pack_path):
        try:
            with open(pack_path, encoding="utf-8") as f:
                a.pack_text = f.read()
            a.pack = json.loads(a.pack_text)
        except (OSError, ValueError) as e:
            fail("%s cannot be read: %s" % (pack_path, e))
        if not isinstance(a.pack, dict) or not isinstance(a.pack.get("items", []), list):
            fail('%s has no "items" list' % pack_path)
    else:
        if os.path.exists(os.path.join(root, "catalog.json")):
            fail("%s has a catalog.json but no pack.json to rebuild it from" % root)
        a.pack_text, a.pack = None, None
    ids = {i.get("id") for i in (a.pack or {}).get("items", []) if isinstance(i, dict)}
    if a.id in ids:
        fail("the id '%s' is already a song of %s" % (a.id, pack_path))
    if a.library and a.id in bundled_ids():
        fail("the id '%s' is a song of the game's own catalog; choose another" % a.id)
    if os.path.lexists(os.path.join(root, "songs", a.id)):
        fail("%s already exists" % os.path.join(root, "songs", a.id))


def check_length(seconds, what):
    if not math.isfinite(seconds):
        fail("%s: its length cannot be found" % what)
    if seconds < MIN_LENGTH:
        fail("%s lasts %.1f s; a song must last at least %.0f s" % (what, seconds, MIN_LENGTH))
    if seconds > MAX_LENGTH:
        fail("%s lasts %.1f s; a song may last at most %.0f minutes" % (what, seconds, MAX_LENGTH / 60))


# ---------------------------------------------------------------- sound

def read_render(path):
    """The synth's render as float32 stereo samples."""
    try:
        data = audiofile.read_wav(path, dtype=np.float32)
    except audiofile.AudioError as e:
        fail(str(e))
    if data.shape[1] == 1:
        data = np.repeat(data, 2, axis=1)
    return data[:, :2]


def lead_in(first, bpm):
    """Seconds of silence to put before the song: none when the first note comes late enough,
    else whole beats, so notes that were on the chart grid stay on it."""
    if first >= FIRST_NOTE_AFTER:
        return 0.0
    beat = 60.0 / bpm
    return math.ceil((LEAD_TARGET - first) / beat - 1e-9) * beat


def trim_tail(data, floor=1e-3, keep=1.0):
    """Drops silence after the last sound but `keep` seconds."""
    loud = np.nonzero(np.max(np.abs(data), axis=1) > floor)[0]
    if not len(loud):
        return data
    return data[: min(len(data), loud[-1] + 1 + int(keep * RATE))]


# ---------------------------------------------------------------- charts

def lane_notes(chart):
    """The notes a child taps: normal and special notes and the starts of held notes."""
    notes = chart["note_info"]["notes"]
    return [notes[i] for i in chartcodes.presses(notes)]


def nearest(times, t):
    k = int(np.searchsorted(times, t))
    best = math.inf
    for j in (k - 1, k):
        if 0 <= j < len(times):
            best = min(best, abs(times[j] - t))
    return best


def on_share(chart, times, tol):
    """The share of a chart's lane notes within tol of one of `times`, and the largest distance."""
    notes = lane_notes(chart)
    times = np.array(sorted(times))
    d = [nearest(times, n["s"]) for n in notes]
    if not d:
        return 0.0, 0.0
    return sum(1 for x in d if x <= tol + 1e-6) / len(d), max(d)


def check_charts(charts, truth, tol, chartmaker):
    """Every lane note of a level on a heard note of that level; three levels that grow.
    Returns the taps per level (a double note is one tap, a held note one)."""
    taps = {}
    for level in (1, 2, 3):
        if not lane_notes(charts[level]):
            fail("the %s chart has no notes: the file has too few notes a child could tap" % LEVEL_NAMES[level])
        share, worst = on_share(charts[level], truth[level], tol)
        if share < 1.0:
            fail("the %s chart has a note %.0f ms away from any note of the song (at most %.0f ms allowed)"
                 % (LEVEL_NAMES[level], worst * 1000, tol * 1000))
        taps[level] = chartmaker.stats(charts[level])["taps"]
    if not taps[1] < taps[2] < taps[3]:
        fail("the charts do not grow from easy to hard (%d, %d, %d taps): the song has too few notes"
             % (taps[1], taps[2], taps[3]))
    return taps


def midi_song(a, tmp, audio, chartmaker):
    try:
        m = import_midi.analyse(a.file, a.melody_track)
    except import_midi.MidiError as e:
        fail(str(e))
    check_length(m["length"], a.file)
    wav = os.path.join(tmp, "render.wav")
    try:
        audio.render_midi(a.file, wav)
    except subprocess.CalledProcessError as e:
        fail("%s could not be rendered: %s" % (a.file, e))
    data = read_render(wav)
    if not len(data) or float(np.max(np.abs(data))) < SILENT_PEAK:
        fail("%s renders as silence: its notes play at no volume or on no instrument the sound font has "
             "(look at its volume and expression settings)" % a.file)
    data = trim_tail(data)
    lead = lead_in(m["first_note"], m["bpm"])
    heard = [dict(h, time=h["time"] + lead) for h in m["heard"]]
    mp = m["melody_part"]
    info = {
        "source": "midi", "bpm": m["bpm"], "lead_in": round(lead, 4), "tempo_changes": m["tempo_changes"],
        "melody": {"track": mp["track"], "channel": mp["channel"] + 1, "name": mp["name"], "notes": len(m["melody"])},
        "parts": [{"track": p["track"], "channel": p["channel"] + 1, "name": p["name"], "notes": p["count"],
                   "one_voice": round(p["mono"], 3), "mean_pitch": round(p["pitch"], 1), "drums": p["drums"]}
                  for p in m["parts"]],
    }
    mel = [h["time"] for h in heard if h["part"] == "melody"]
    acc = [h["time"] for h in heard if h["part"] == "accomp" and h["accent"]]
    truth = {1: mel, 2: mel, 3: mel + acc}
    # notes off the grid (a tempo change, a 32nd note) move by at most half a slot
    tol = max(MIDI_TOLERANCE, 60.0 / (m["bpm"] * 24) + 0.001) if m["tempo_changes"] else MIDI_TOLERANCE
    return data, lead, heard, m["bpm"], info, truth, tol, None


def audio_song(a, tmp, audio, chartmaker):
    try:
        check_length(import_audio.probe_duration(a.file), a.file)
        data = audiofile.decode(a.file, channels=2)
    except audiofile.AudioError as e:
        fail(str(e))
    check_length(len(data) / RATE, a.file)
    try:
        r = import_audio.analyse(data.mean(axis=1))
    except audiofile.AudioError as e:
        fail("%s: %s" % (a.file, e))
    onsets = r["onsets"]
    if len(onsets) < import_midi.MIN_MELODY_NOTES:
        fail("%s: only %d notes were found; a chart needs at least %d"
             % (a.file, len(onsets), import_midi.MIN_MELODY_NOTES))
    mono = data.mean(axis=1)
    found = import_beats.beats_of(mono, RATE, [o["time"] for o in onsets])
    tempo, beats = found["bpm"], found["beats"]
    if len(beats) < 8 or not math.isfinite(tempo) or tempo <= 0:
        fail("%s: no beat was found" % a.file)
    bpm = import_audio.chart_bpm(tempo)
    grid_beat = 60.0 / bpm
    # less than a beat of silence puts the music's first sounding beat on a beat of the grid; a
    # steady recording's beats all fall on the grid then, a drifting one's are followed as played
    times = np.array([o["time"] for o in onsets])
    sounding = [t for t in beats if float(np.min(np.abs(times - t))) <= 0.005]
    shift = (-(sounding[0] if sounding else beats[0])) % grid_beat
    if shift > grid_beat - 0.002:
        shift = 0.0
    lead = shift + lead_in(onsets[0]["time"] + shift, bpm)
    strong = import_audio.strong(onsets)
    strong_times = {o["time"] for o in strong}
    for o in onsets:
        o["strong"] = o["time"] in strong_times
    per_beat = max(1, int(round(bpm / tempo)))  # grid beats per clapped beat: 1, 2 or 4
    # two sounds that start together (two pitches, or a drum under a tone) may be a double note
    poly = [o["time"] + lead for o in onsets if import_beats.voices(mono, RATE, o["time"]) >= 2]
    # every onset is a note of the recording's rhythm; two sounds at once carry the accent
    heard = import_audio.heard_notes(onsets, onsets, bpm, lead, phrase_beats=8 * per_beat,
                                     nudge=0.012 if found["steady"] else 0.0)
    for h in heard:
        h["accent"] = any(abs(h["time"] - t) <= 0.015 for t in poly)
    moved = [dict(o, time=o["time"] + lead) for o in onsets]
    report = {}

    def charts_of(length):
        """Easy on the recording's own beats; doubles only where two sounds start together."""
        def easy_for(gap):
            return import_audio.easy_notes([t + lead for t in beats], moved, bpm, FIRST_NOTE_AFTER, length, gap)
        try:
            charts = import_audio.recording_charts(chartmaker, a.id, heard, bpm, length, easy_for, FIRST_NOTE_AFTER)
        except chartmaker.ChartError as e:
            fail("no charts can be made from %s: %s" % (a.file, e))
        report["singled_doubles"] = sum(import_audio.only_real_doubles(charts[k], poly) for k in (2, 3))
        return charts

    truth_raw = [o["time"] + lead for o in onsets]
    info = {"source": "audio", "bpm": bpm, "detected_bpm": round(tempo, 2), "steady": found["steady"],
            "beats_on_onsets": round(found["on_onsets"], 3), "lead_in": round(lead, 4), "onsets": len(onsets),
            "strong_onsets": len(strong), "beats": len(beats), "two_sound_onsets": len(poly),
            "beat_times": [round(t + lead, 4) for t in beats], "report": report}
    return data, lead, heard, bpm, info, {1: truth_raw, 2: truth_raw, 3: truth_raw}, AUDIO_TOLERANCE, charts_of


def make_charts(a, chartmaker, heard, bpm, length):
    try:
        return chartmaker.make_charts(a.id, heard, bpm, length, first_note_after=FIRST_NOTE_AFTER)
    except chartmaker.ChartError as e:
        fail("no charts can be made from %s: %s" % (a.file, e))


# ---------------------------------------------------------------- the content root

def add_item(pack_text, pack, item):
    """pack.json's text with the item appended to "items", keeping the file's own layout (one
    song a line), or a fresh pack.json when there is none."""
    line = json.dumps(item, ensure_ascii=False)
    if pack is None:
        return ('{\n  "app_pref": %s,\n  "items": [\n    %s\n  ]\n}\n'
                % (json.dumps(default_app_pref(), ensure_ascii=False), line))
    want = dict(pack, items=list(pack.get("items", [])) + [item])
    m = re.search(r'"items"\s*:\s*\[', pack_text)
    if m:
        depth, k, in_str = 1, m.end(), False
        while k < len(pack_text) and depth:
            ch = pack_text[k]
            if in_str:
                if ch == "\\":
                    k += 1
                elif ch == '"':
                    in_str = False
            elif ch == '"':
                in_str = True
            elif ch in "[{":
                depth += 1
            elif ch in "]}":
                depth -= 1
            k += 1
        close = k - 1
        body = pack_text[m.end():close]
        indent = re.findall(r"\n([ \t]*)\{", body)
        indent = indent[-1] if indent else "    "
        if body.strip():
            end = m.end() + len(body.rstrip())
            text = pack_text[:end] + ",\n" + indent + line + pack_text[end:]
        else:
            text = pack_text[:m.end()] + "\n" + indent + line + "\n  " + pack_text[close:]
        try:
            if json.loads(text) == want:
                return text
        except ValueError:
            pass
    return json.dumps(want, indent=2, ensure_ascii=False) + "\n"


def default_app_pref():
    """The cross-promotion entry of the demo content, which every catalog needs."""
    try:
        with open(os.path.join(DEFAULT_ROOT, "pack.json"), encoding="utf-8") as f:
            pref = json.load(f).get("app_pref")
        if pref:
            return pref
    except (OSError, ValueError):
        pass
    entry = {"appid": "org.beatling.paint", "market": "googlemarket", "pkgname": "org.beatling.paint",
             "urlscheme": "beatlingpaint"}
    return {"home_appjump": {"android": {lang: dict(entry) for lang in ("en", "ko", "ja")}}}


def stand_in(root, stage):
    """A copy of root's songs made of links to its files, for building and linting the result."""
    os.makedirs(os.path.join(stage, "songs"))
    songs = os.path.join(root, "songs")
    if os.path.isdir(songs):
        for sid in sorted(os.listdir(songs)):
            src = os.path.join(songs, sid)
            if not os.path.isdir(src) or sid.startswith("."):
                continue
            dst = os.path.join(stage, "songs", sid)
            os.makedirs(dst)
            for name in os.listdir(src):
                os.symlink(os.path.join(src, name), os.path.join(dst, name))


def run_checks(stage):
    """pack.py build, then both linters, on the stand-in; returns the notes that are not faults."""
    r = subprocess.run(["bash", PACK, "build", "--root", stage], capture_output=True, text=True)
    if r.returncode != 0:
        fail("the catalog could not be built:\n" + r.stderr.strip())
    notes = []
    env = dict(os.environ, CONTENT_ROOT=stage)
    for lint in LINTERS:
        r = subprocess.run(["bash", lint], capture_output=True, text=True, env=env)
        if r.returncode == 0:
            continue
        lines = [ln for ln in r.stderr.strip().splitlines() if ln.strip()]
        faults = [ln for ln in lines if not any(d in ln for d in DEMO_ONLY)]
        if faults or not lines:
            fail("%s found faults in the result:\n%s" % (os.path.basename(lint),
                                                          "\n".join(faults or [r.stdout.strip() or "(no message)"])))
        notes += lines
    return notes


def copy_song(src, dst):
    """The finished song folder into the stage, file by file, so a full disk shows as ENOSPC."""
    os.mkdir(dst)
    for name in sorted(os.listdir(src)):
        shutil.copyfile(os.path.join(src, name), os.path.join(dst, name))


# ---------------------------------------------------------------- the import

def make_song(a, tmp, audio, chartmaker):
    """Every file of the song, made in tmp/song: returns that folder and what the report needs."""
    maker = midi_song if a.kind == "midi" else audio_song
    data, lead, heard, bpm, info, truth, tol, charts_of = maker(a, tmp, audio, chartmaker)
    if lead:
        data = np.concatenate([np.zeros((int(round(lead * RATE)), data.shape[1]), dtype=data.dtype), data])
    full = os.path.join(tmp, "song.wav")
    audiofile.write_wav(full, data, truncate=True)
    song_dir = os.path.join(tmp, "song")
    os.makedirs(song_dir)
    song_mp3 = os.path.join(song_dir, "song.mp3")
    audio.master(full, song_mp3, bitrate=SONG_BITRATE, start=0.0, length=len(data) / RATE,
                 fade_out=SONG_FADE_OUT)
    length = audio.duration(song_mp3)
    charts = charts_of(length) if charts_of else make_charts(a, chartmaker, heard, bpm, length)
    counts = check_charts(charts, truth, tol, chartmaker)
    first = min(n["s"] for n in lane_notes(charts[1]))
    start = max(0.0, min(first - 0.5, length - PREVIEW_LENGTH - 0.5))
    audio.master(full, os.path.join(song_dir, "preview.mp3"), bitrate=PREVIEW_BITRATE, start=round(start, 3),
                 length=min(PREVIEW_LENGTH, length - start), fade_in=PREVIEW_FADE_IN,
                 fade_out=PREVIEW_FADE_OUT)
    for level, chart in charts.items():
        chartmaker.write_chart(os.path.join(song_dir, "%s_%s.json" % (a.id, LEVEL_NAMES[level])), chart)
    from tools.content import import_art
    import_art.draw(a.id, a.title, song_dir)
    summary = dict(info, id=a.id, title=a.title, file=os.path.basename(a.file), song_length=length,
                   taps={LEVEL_NAMES[k]: v for k, v in counts.items()},
                   notes={LEVEL_NAMES[k]: len(lane_notes(charts[k])) for k in charts},
                   on_notes={LEVEL_NAMES[k]: round(on_share(charts[k], truth[k], tol)[0], 4) for k in charts},
                   worst_offset_ms={LEVEL_NAMES[k]: round(1000 * on_share(charts[k], truth[k], tol)[1], 2)
                                    for k in charts})
    return song_dir, summary


def say(text):
    print("import.sh: %s" % text, file=sys.stderr, flush=True)


def full_disk(a, where, what):
    fail("the disk holding %s is full (%s): free some space and import again" % (where, what))


def place(a, song_dir):
    """Puts a finished song folder into a.root: under the root's lock, after finishing or undoing
    what a stopped import left, checked on a stage inside the root and committed with the journal
    (import_root.py). Returns the catalog linter's notes; a refusal leaves the root as it was."""
    a.committed = False
    try:
        made = make_dirs(a.root)
    except OSError as e:
        if import_root.is_full(e):
            full_disk(a, a.root, e.strerror)
        fail("%s cannot be written: %s" % (a.root, e.strerror or e))
    stage = None
    try:
        lock = import_root.Lock(a.root, say)
        try:
            done = import_root.recover(a.root)
            if done:
                say(done)
            check_root(a)
            try:
                stage = import_root.new_stage(a.root, a.id)
                stand_in(a.root, stage)
                copy_song(song_dir, os.path.join(stage, "songs", a.id))
                item = {"id": a.id, "title": a.title, "artist": a.artist, "point": 0, "item_mark": ""}
                with open(os.path.join(stage, "pack.json"), "w", encoding="utf-8") as f:
                    f.write(add_item(a.pack_text, a.pack, item))
                notes = run_checks(stage)
            except (OSError, ImportError_) as e:
                if import_root.is_full(e) or import_root.little_space(a.root):
                    full_disk(a, a.root, getattr(e, "strerror", None) or str(e).splitlines()[0])
                if isinstance(e, ImportError_):
                    raise
                fail("%s could not be written: %s" % (a.root, e.strerror or e))
            try:
                # a Ctrl-C that comes during the renames is taken once the flag says they are done
                with import_root.held_signals():
                    import_root.commit(a.root, stage, a.id)
                    a.committed = True
            except OSError as e:
                if import_root.is_full(e):
                    full_disk(a, a.root, e.strerror)
                fail("%s could not be written: %s" % (a.root, e.strerror or e))
        finally:
            if stage is not None and not a.committed:
                shutil.rmtree(stage, ignore_errors=True)
            lock.release()
    except (ImportError_, KeyboardInterrupt):
        if not a.committed:
            for p in reversed(made):
                with contextlib.suppress(OSError):
                    os.rmdir(p)  # only when empty
        raise
    except import_root.RootError as e:
        fail(str(e))
    return [n.replace("error: ", "").replace(stage + os.sep, a.root + os.sep).replace(stage, a.root)
            for n in notes]


def run(a):
    check_args(a)
    choose_root(a)
    audio, chartmaker = shared()
    if os.path.isdir(a.root):
        check_root(a)  # refuse a taken id before the work; checked again under the lock
    with tempfile.TemporaryDirectory(prefix="beatling-import-") as tmp:
        try:
            song_dir, summary = make_song(a, tmp, audio, chartmaker)
        except (OSError, subprocess.CalledProcessError, ImportError_) as e:
            if import_root.is_full(e) or import_root.little_space(tmp):
                full_disk(a, tmp, getattr(e, "strerror", None) or str(e).splitlines()[0])
            if isinstance(e, ImportError_):
                raise
            fail("%s could not be made: %s" % (a.file, e))
        notes = place(a, song_dir)

    length, counts, bpm = summary["song_length"], summary["taps"], summary["bpm"]
    lead = summary["lead_in"]
    print("imported %s into %s: %.1f s at %s bpm%s; taps easy %d, normal %d, hard %d"
          % (a.id, os.path.join(a.root, "songs", a.id), length, bpm,
             ", %.2f s lead-in" % lead if lead else "", counts["easy"], counts["normal"], counts["hard"]))
    if a.library:
        print("it is in the library of %s: play it with beatling%s --play %s"
              % (os.path.dirname(a.root), "" if a.data_dir is None else " --data-dir " + os.path.dirname(a.root),
                 a.id))
    if a.kind == "midi":
        mel = summary["melody"]
        print("melody: track %d, channel %d%s, %d notes" % (mel["track"], mel["channel"],
                                                             " (%s)" % mel["name"] if mel["name"] else "", mel["notes"]))
    for n in [] if a.library else notes:
        print("note: %s (a rule for the demo catalog only)" % n)
    if a.report:
        with open(a.report, "w", encoding="utf-8") as f:
            json.dump(summary, f, indent=1, ensure_ascii=False)
            f.write("\n")
    return summary


def main(argv=None):
    ap = argparse.ArgumentParser(prog="import.sh", description=__doc__.split("\n")[0])
    ap.add_argument("file", metavar="FILE", help="a .mid file or a .mp3, .ogg, .wav or .flac recording")
    ap.add_argument("--id", required=True, help="the song's id: lower-case letters and digits")
    ap.add_argument("--title", required=True)
    ap.add_argument("--artist", default="")
    ap.add_argument("--data-dir", metavar="DIR",
                    help="the game's data directory whose library gets the song (default: the launcher's, "
                         "$XDG_DATA_HOME/beatling or ~/.local/share/beatling)")
    ap.add_argument("--into", metavar="ROOT",
                    help="add the song to this content tree (such as the project's content/) instead of the library")
    ap.add_argument("--melody-track", type=int, metavar="N",
                    help="take the melody from track N of the MIDI file (counting from 0)")
    ap.add_argument("--report", metavar="FILE", help="also write what was made, as JSON")
    a = ap.parse_args(argv)
    a.committed = False
    try:
        run(a)
    except ImportError_ as e:
        print("import.sh: %s\nNothing was changed." % e, file=sys.stderr)
        return 1
    except KeyboardInterrupt:
        if a.committed:
            print("import.sh: interrupted after the song was put in place: '%s' is imported." % a.id, file=sys.stderr)
        else:
            print("import.sh: interrupted before the song was put in place; nothing was changed.", file=sys.stderr)
        return 130
    return 0


if __name__ == "__main__":
    sys.exit(main())
