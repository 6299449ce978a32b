#!/usr/bin/env python3
"""The content-pack builder and checker.

  tools/pack.sh build  [--root DIR]            writes DIR/catalog.json from DIR/pack.json and the files
  tools/pack.sh check-catalog [--root DIR]     fails when the catalog is broken or out of date
  tools/pack.sh check-charts  [--root DIR] [FILE...]   fails on a broken chart

A chart's "song_length" is compared with the length of its song (the catalog item's song file,
else song.mp3 beside the chart), measured with ffprobe.

The catalog's file objects (url, MD5 checksum in hex, size) are always computed from the files
on disk, so nothing is edited by hand twice. DIR defaults to the repository's content/ folder.
Only the Python standard library is used: CI runs the checks on a bare machine.
"""

import argparse
import hashlib
import json
import math
import os
import re
import shutil
import subprocess
import sys

from tools.content.chartcodes import DRUM, FIRST_NOTE_AFTER, HELD, LANES, SLOTS_PER_BEAT, TYPES
from tools.content.chartcodes import LEVEL_NAMES as LEVELS

ROOT = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "content")
MARKS = ("", "best", "event", "new")
# Two notes of one lane closer than this are a fault. At 1x the good window reaches about 117 ms
# either side of the hit line, so two notes of a lane closer than its width (234 ms) are in it
# at once and one press may take the later one; and a small child's finger taps one button at
# most about four times a second. A held note's press and release are taps of its lane too.
MIN_LANE_GAP = 0.25
BPM_RANGE = (40, 240)
# A moment: notes of one lane less than this apart are at the same time; also how far "s" may
# stray from its slot on the grid.
SAME_MOMENT = 0.001
# How far "song_length" may differ from the length of the song file.
LENGTH_TOLERANCE = 0.5
APPJUMP_KEYS = ("appid", "market", "pkgname", "urlscheme")


def load_json(path, errors):
    try:
        with open(path, encoding="utf-8") as f:
            return json.load(f)
    except FileNotFoundError:
        errors.append("%s: missing" % path)
    except (ValueError, UnicodeDecodeError, RecursionError) as e:
        errors.append("%s: not valid JSON: %s" % (path, e))
    return None


def dig(value, *keys):
    """value[k1][k2]..., or None when a step is missing or not an object."""
    for key in keys:
        if not isinstance(value, dict):
            return None
        value = value.get(key)
    return value


def md5_of(path):
    h = hashlib.md5()
    with open(path, "rb") as f:
        for block in iter(lambda: f.read(1 << 16), b""):
            h.update(block)
    return h.hexdigest()


def file_object(root, base_url, rel):
    path = os.path.join(root, rel)
    return {"url": base_url + rel, "checksum": md5_of(path), "size": os.path.getsize(path)}


# ---------------------------------------------------------------- build

def build_catalog(root, errors):
    pack = load_json(os.path.join(root, "pack.json"), errors)
    if pack is None:
        return None
    base = pack.get("base_url", "")
    items = []
    for src in pack.get("items", []):
        sid = src.get("id", "")
        folder = os.path.join("songs", sid)
        need = [os.path.join(folder, n) for n in ("song.mp3", "preview.mp3", "icon.png", "cover.png")]
        missing = [n for n in need if not os.path.isfile(os.path.join(root, n))]
        if missing:
            errors.append("item '%s': missing %s" % (sid, ", ".join(missing)))
            continue
        shots = sorted(n for n in os.listdir(os.path.join(root, folder)) if re.fullmatch(r"screenshot\d+\.png", n))
        item = {
            "id": sid,
            "artist": src.get("artist", ""),
            "title": src.get("title", ""),
            "item_mark": src.get("item_mark", ""),
            "point": src.get("point", 0),
            "cover_file": file_object(root, base, need[3]),
            "icon_file": file_object(root, base, need[2]),
            "preview_song": file_object(root, base, need[1]),
            "screenshot_list": [file_object(root, base, os.path.join(folder, n)) for n in shots],
            "movie_id": sid,
            "song_file": file_object(root, base, need[0]),
            "levels": [],
        }
        for level, word in LEVELS.items():
            rel = os.path.join(folder, "%s_%s.json" % (sid, word))
            if not os.path.isfile(os.path.join(root, rel)):
                continue
            chart = load_json(os.path.join(root, rel), errors)
            note_id = dig(chart, "note_info", "id")
            note_id = note_id if isinstance(note_id, str) else ""
            item["levels"].append({"level": level, "note_id": note_id, "note_file": file_object(root, base, rel)})
        items.append(item)
    return {"item_list": items, "app_pref": pack.get("app_pref", {})}


def catalog_text(catalog):
    return json.dumps(catalog, indent=1, ensure_ascii=False) + "\n"


# ---------------------------------------------------------------- charts

def is_int(v):
    return isinstance(v, int) and not isinstance(v, bool)


def is_num(v):
    return (is_int(v) or isinstance(v, float)) and math.isfinite(v)


_durations = {}


def audio_length(path):
    """(seconds, None) for an audio file, measured by ffprobe, or (None, reason)."""
    if path in _durations:
        return _durations[path]
    if not os.path.isfile(path):
        result = (None, "the song file %s is missing" % path)
    elif shutil.which("ffprobe") is None:
        result = (None, "ffprobe is not installed, so the length of %s cannot be measured" % path)
    else:
        run = subprocess.run(
            ["ffprobe", "-v", "error", "-show_entries", "format=duration", "-of", "default=nw=1:nk=1", path],
            stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            seconds = float(run.stdout.strip())
            result = (seconds, None) if math.isfinite(seconds) and run.returncode == 0 else None
        except ValueError:
            result = None
        if result is None:
            result = (None, "ffprobe cannot measure %s: %s" % (path, run.stderr.strip() or run.stdout.strip()))
    _durations[path] = result
    return result


def check_chart(path, errors, expected_id=None, song=None):
    """Checks one chart document; appends one readable line per fault to errors.

    song is the song file the chart plays over (its length must match "song_length"), or None
    when the chart is not known to belong to one."""
    doc = load_json(path, errors)
    if doc is None:
        return
    def err(msg):
        errors.append("%s: %s" % (path, msg))
    info = doc.get("note_info") if isinstance(doc, dict) else None
    if not isinstance(info, dict):
        return err('no "note_info" object')
    cid = info.get("id")
    if not isinstance(cid, str) or not cid:
        err('"id" is not a non-empty text')
    elif expected_id is not None and cid != expected_id:
        err('"id" is "%s", the catalog\'s "note_id" is "%s"' % (cid, expected_id))
    beat = info.get("beat")
    if not (is_int(beat) or (isinstance(beat, str) and re.fullmatch(r"\d+", beat))):
        err('"beat" is not an integer')
    bpm = info.get("bpm")
    if isinstance(bpm, str):
        try:
            bpm = float(bpm)
        except ValueError:
            bpm = None
    if not is_num(bpm) or bpm <= 0:
        err('"bpm" is not a positive number')
        bpm = None
    elif not BPM_RANGE[0] <= bpm <= BPM_RANGE[1]:
        err('"bpm" %g is outside %d-%d' % (bpm, BPM_RANGE[0], BPM_RANGE[1]))
    length = info.get("song_length", 0)
    if not is_num(length) or length < 0:
        err('"song_length" is not a number of seconds')
        length = 0
    elif song is not None:
        real, why = audio_length(song)
        if real is None:
            err(why)
        elif abs(real - length) > LENGTH_TOLERANCE:
            err('"song_length" is %.3f s, the song file %s lasts %.3f s' % (length, song, real))
    notes = info.get("notes")
    if not isinstance(notes, list) or not notes:
        return err('"notes" is not a non-empty array')
    # The timing checks need every note readable; faults of the header do not stop them.
    before = len(errors)
    good = []
    for i, n in enumerate(notes):
        where = "note %d" % i
        if not isinstance(n, dict):
            err("%s is not an object" % where)
            continue
        d, c, t, f, s = (n.get(k) for k in ("d", "c", "t", "f", "s"))
        if d not in LANES or not is_int(d):
            err("%s: lane \"d\" must be %s, not %r" % (where, " or ".join(map(str, LANES)), d))
        elif not is_int(c) or c not in TYPES:
            err("%s: category \"c\" must be one of %s, not %r" % (where, ", ".join(map(str, TYPES)), c))
        elif not is_int(t) or t not in TYPES[c]:
            err("%s: type \"t\" %r does not go with category %d" % (where, t, c))
        elif not is_int(f) or f < 0:
            err("%s: time slot \"f\" must be a whole number >= 0, not %r" % (where, f))
        elif not is_num(s):
            err("%s: time \"s\" is not a number" % where)
        else:
            good.append((i, d, c, t, f, float(s)))
    if len(errors) > before:
        return
    prev = -math.inf
    slot_time = {}
    lane_slot = set()
    for i, d, c, t, f, s in good:
        if s < prev:
            err("note %d at %.3f s comes after a note at %.3f s: times must not decrease" % (i, s, prev))
        prev = max(prev, s)
        if s < FIRST_NOTE_AFTER:
            err("note %d at %.3f s: no note may come in the first %.0f s" % (i, s, FIRST_NOTE_AFTER))
        if length and s > length:
            err("note %d at %.3f s is after the song's end (%.3f s)" % (i, s, length))
        if bpm is not None and abs(f * 60.0 / (bpm * SLOTS_PER_BEAT) - s) > SAME_MOMENT:
            err("note %d: time \"s\" %.4f s is not time slot %d at %g bpm (%.4f s)"
                % (i, s, f, bpm, f * 60.0 / (bpm * SLOTS_PER_BEAT)))
        if f in slot_time and abs(slot_time[f] - s) > SAME_MOMENT:
            err("note %d: time slot %d is also used at %.3f s" % (i, f, slot_time[f]))
        slot_time.setdefault(f, s)
        if c != DRUM:
            if (d, f) in lane_slot:
                err("note %d: two notes in lane %d at the same moment" % (i, d))
            lane_slot.add((d, f))
    # Each lane on its own, in time order: one press takes one note, so two notes at one moment
    # under different slots (which the game does not see as one note) lose one of them, and
    # presses and releases need time between them.
    for lane in LANES:
        taps = sorted(((s, i, f) for i, d, c, t, f, s in good if d == lane and c != DRUM), key=lambda x: (x[0], x[1]))
        for (s0, i0, f0), (s1, i1, f1) in zip(taps, taps[1:]):
            if s1 - s0 <= SAME_MOMENT:
                if f0 != f1:
                    err("note %d: lane %d has note %d at the same moment (%.3f s) under another time slot (%d, not %d)"
                        % (i1, lane, i0, s1, f0, f1))
            elif s1 - s0 < MIN_LANE_GAP:
                err("note %d: %.3f s after note %d in lane %d; taps of one lane need %.2f s between them"
                    % (i1, s1 - s0, i0, lane, MIN_LANE_GAP))
    # held notes: start and end in one lane, nothing else in that lane in between
    for lane in LANES:
        held = [(i, s) for i, d, c, t, f, s in good if c == HELD and d == lane]
        if len(held) % 2:
            err("lane %d: held note starting as note %d has no end" % (lane, held[-1][0]))
        for k in range(0, len(held) - 1, 2):
            (i0, s0), (i1, s1) = held[k], held[k + 1]
            if s1 <= s0:
                err("held note %d..%d in lane %d does not last" % (i0, i1, lane))
            inside = [i for i, d, c, t, f, s in good if d == lane and c != HELD and c != DRUM and s0 <= s <= s1]
            if inside:
                err("held note %d..%d in lane %d has note %d inside it" % (i0, i1, lane, inside[0]))
            if k >= 2 and s0 <= held[k - 1][1]:
                err("held note %d..%d in lane %d starts before held note %d..%d ends"
                    % (i0, i1, lane, held[k - 2][0], held[k - 1][0]))
    # drum sections: marks (twins with one time slot count once) pair into start and end
    marks = []
    for i, d, c, t, f, s in good:
        if c == DRUM and (not marks or marks[-1][1] != f):
            marks.append((i, f, s))
    if len(marks) % 2:
        err("drum mark %d has no partner" % marks[-1][0])
    for k in range(0, len(marks) - 1, 2):
        (i0, _, s0), (i1, _, s1) = marks[k], marks[k + 1]
        if s1 <= s0:
            err("drum section %d..%d does not last" % (i0, i1))
        inside = [i for i, d, c, t, f, s in good if c != DRUM and s0 <= s <= s1]
        if inside:
            err("drum section %d..%d has lane note %d inside it" % (i0, i1, inside[0]))


# ---------------------------------------------------------------- catalog

def local_path(root, base, url):
    """The file a catalog URL names inside root, or None when the URL points elsewhere."""
    if not isinstance(url, str) or not url.startswith(base):
        return None
    rel = url[len(base):]
    parts = rel.split("/")
    if not rel or rel.startswith("/") or ".." in parts or "\\" in rel or ":" in rel:
        return None
    return os.path.join(root, *parts)


def check_file_object(root, base, obj, where, errors, seen):
    if not isinstance(obj, dict):
        errors.append("%s: not a file object" % where)
        return None
    url, checksum, size = obj.get("url"), obj.get("checksum"), obj.get("size")
    path = local_path(root, base, url)
    if path is None:
        errors.append("%s: url %r is not a plain path inside the content tree" % (where, url))
        return None
    if not isinstance(checksum, str) or not re.fullmatch(r"[0-9a-f]{32}", checksum):
        errors.append("%s: checksum %r is not an MD5 in lower-case hex" % (where, checksum))
    if not is_int(size):
        errors.append("%s: size %r is not a whole number" % (where, size))
    if not os.path.isfile(path):
        errors.append("%s: %s does not exist" % (where, url))
        return None
    if path in seen:
        return path
    seen.add(path)
    if is_int(size) and os.path.getsize(path) != size:
        errors.append("%s: %s has %d bytes, the catalog says %d" % (where, url, os.path.getsize(path), size))
    if isinstance(checksum, str) and md5_of(path) != checksum:
        errors.append("%s: %s does not match its checksum" % (where, url))
    return path


def song_path(root, base, item):
    """The file of an item's "song_file" inside root (which may not exist)."""
    url = dig(item, "song_file", "url")
    path = local_path(root, base, url)
    return path if path is not None else os.path.join(root, "<song_file url %r>" % (url,))


def chart_songs(root):
    """Every chart file the catalog in root lists, mapped to its item's song file."""
    cat = load_json(os.path.join(root, "catalog.json"), [])
    pack = load_json(os.path.join(root, "pack.json"), [])
    base = pack.get("base_url", "") if isinstance(pack, dict) else ""
    songs = {}
    items = cat.get("item_list") if isinstance(cat, dict) else None
    for item in items if isinstance(items, list) else []:
        levels = item.get("levels") if isinstance(item, dict) else None
        for lv in levels if isinstance(levels, list) else []:
            chart = local_path(root, base, dig(lv, "note_file", "url"))
            if chart is not None:
                songs[os.path.realpath(chart)] = song_path(root, base, item)
    return songs


def song_of_chart(root, path, listed):
    """The song a chart plays over: its catalog item's song file, else song.mp3 beside a chart
    of the content root's songs/ folder (or beside any other chart when there is one)."""
    real = os.path.realpath(path)
    if real in listed:
        return listed[real]
    beside = os.path.join(os.path.dirname(path), "song.mp3")
    inside = os.path.dirname(os.path.dirname(real)) == os.path.realpath(os.path.join(root, "songs"))
    return beside if inside or os.path.isfile(beside) else None


def check_catalog(root, errors):
    path = os.path.join(root, "catalog.json")
    cat = load_json(path, errors)
    if cat is None:
        return
    pack = load_json(os.path.join(root, "pack.json"), [])
    base = pack.get("base_url", "") if isinstance(pack, dict) else ""
    items = cat.get("item_list") if isinstance(cat, dict) else None
    if not isinstance(items, list) or not items:
        errors.append('%s: no "item_list" array of songs' % path)
        return
    ids = set()
    marks = set()
    seen = set()
    for k, item in enumerate(items):
        where = "%s: item %d" % (path, k)
        if not isinstance(item, dict):
            errors.append("%s is not an object" % where)
            continue
        iid = item.get("id")
        where = "%s: item '%s'" % (path, iid)
        if not isinstance(iid, str) or not iid:
            errors.append("%s: \"id\" is not a non-empty text" % where)
        elif iid in ids:
            errors.append("%s: the id is listed twice" % where)
        else:
            ids.add(iid)
        if not isinstance(item.get("title"), str) or not item.get("title"):
            errors.append("%s: no title" % where)
        point = item.get("point", 0)
        if not is_int(point) or point < 0:
            errors.append("%s: \"point\" must be a whole number >= 0" % where)
        elif k == 0 and point > 0:
            errors.append("%s: the first song must be free (the free-song tutorial offers it)" % where)
        mark = item.get("item_mark", "")
        if not isinstance(mark, str) or mark not in MARKS:
            errors.append("%s: \"item_mark\" %r is not one of best, event, new or empty" % (where, mark))
        else:
            marks.add(mark)
        for key in ("cover_file", "icon_file", "preview_song", "song_file"):
            check_file_object(root, base, item.get(key), "%s %s" % (where, key), errors, seen)
        shots = item.get("screenshot_list")
        if not isinstance(shots, list) or not shots:
            errors.append("%s: no screenshots" % where)
        else:
            for j, shot in enumerate(shots):
                check_file_object(root, base, shot, "%s screenshot %d" % (where, j), errors, seen)
        levels = item.get("levels")
        if not isinstance(levels, list) or not levels:
            errors.append("%s: no levels" % where)
            continue
        got = set()
        for lv in levels:
            if not isinstance(lv, dict) or not is_int(lv.get("level")) or lv["level"] not in LEVELS or lv["level"] in got:
                errors.append("%s: a level that is not 1, 2 or 3, or is listed twice" % where)
                continue
            got.add(lv["level"])
            note_id = lv.get("note_id")
            if not isinstance(note_id, str) or not note_id:
                errors.append("%s level %d: no \"note_id\"" % (where, lv["level"]))
                continue
            chart = check_file_object(root, base, lv.get("note_file"), "%s level %d" % (where, lv["level"]), errors, seen)
            if chart:
                check_chart(chart, errors, expected_id=note_id, song=song_path(root, base, item))
    if not any(is_int(i.get("point")) and i.get("point") > 0 for i in items if isinstance(i, dict)):
        errors.append("%s: no song costs points" % path)
    for m in MARKS[1:]:
        if m not in marks:
            errors.append('%s: no song carries the mark "%s"' % (path, m))
    for lang in ("en", "ko", "ja"):
        entry = dig(cat, "app_pref", "home_appjump", "android", lang)
        if not isinstance(entry, dict) or not all(isinstance(entry.get(k), str) for k in APPJUMP_KEYS):
            errors.append('%s: "app_pref" > "home_appjump" > "android" > "%s" lacks %s' % (path, lang, "/".join(APPJUMP_KEYS)))
    rebuilt = build_catalog(root, [])
    if rebuilt is not None:
        with open(path, encoding="utf-8") as f:
            if f.read() != catalog_text(rebuilt):
                errors.append("%s: out of date with pack.json and the files; run tools/pack.sh build" % path)


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("command", choices=("build", "check-catalog", "check-charts"))
    ap.add_argument("files", nargs="*")
    ap.add_argument("--root", default=ROOT)
    a = ap.parse_args(argv)
    errors = []
    if a.command == "build":
        cat = build_catalog(a.root, errors)
        if cat is not None and not errors:
            with open(os.path.join(a.root, "catalog.json"), "w", encoding="utf-8") as f:
                f.write(catalog_text(cat))
    elif a.command == "check-catalog":
        check_catalog(a.root, errors)
    else:
        files = a.files or sorted(
            os.path.join(d, n) for d, _, names in os.walk(os.path.join(a.root, "songs")) for n in names
            if re.search(r"_(easy|normal|hard)\.json$", n))
        if not files:
            errors.append("no chart found under %s" % a.root)
        listed = chart_songs(a.root)
        for path in files:
            stem = os.path.splitext(os.path.basename(path))[0]
            check_chart(path, errors, expected_id=stem, song=song_of_chart(a.root, path, listed))
    for e in errors:
        print("error: " + e, file=sys.stderr)
    return 1 if errors else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
