#!/usr/bin/python3
"""Charts for young players (about 3 to 7), made from the notes a child hears in a song.

A heard note is {"time": s, "dur": s, "pitch": MIDI number or None, "part": "melody" or
"accomp", "accent": bool}. Every lane note of every chart lands on one of them:

- easy: the melody's strong beats, at most about one tap a second, one lane at a time; the hand
  changes lane on at most half of the taps, and a repeated note stays in its lane;
- normal: the melody's rhythm, a double note on each phrase accent, held notes on the
  melody's longest notes;
- hard: every melody note, accompaniment accents in the melody's pauses and as doubles on
  chord hits, held notes on every long melody note, special notes at phrase peaks, and a drum
  section over each drum break (easy and normal drum in the break too, where their own notes
  leave room: easy a beat shorter at either end).

Lanes follow the melody: higher notes go right, lower notes left, with the split pitch chosen
so that each lane gets 40-60% of the taps. Notes without a pitch (audio imports) change lane
from phrase to phrase.
"""

import json
import math

from tools.content import chartcodes
from tools.content.chartcodes import LEVEL_NAMES, SLOTS_PER_BEAT


class level_rules:
    """The numbers behind the three levels (seconds unless said otherwise)."""

    FIRST_NOTE_AFTER = chartcodes.FIRST_NOTE_AFTER
    EASY_MIN_GAP = 0.9  # between any two taps: about one a second
    EASY_LANE_CHANGES = 0.5  # at most this share of easy's consecutive taps change lane
    NORMAL_MIN_GAP = 0.36  # between any two taps
    NORMAL_LANE_GAP = 0.45  # between two taps of one lane
    HARD_MIN_GAP = 0.2  # between any two taps
    HARD_LANE_GAP = 0.25  # between two taps of one lane: never closer
    HELD_MIN = 0.5  # the shortest hold worth asking for
    HELD_RELEASE = 0.3  # a hold ends this long before the lane's next note
    HARD_LONG_BEATS = 1.5  # a melody note this long (and HARD_LONG_S) is held at hard
    HARD_LONG_S = 0.85
    NORMAL_LONG_S = 0.9  # normal holds only the longest notes, and only when they are this long
    DRUM_MARGIN = 0.5  # no lane note this close to a drum section
    DRUM_MIN = 2.0  # the shortest drum section worth bringing the drum up for
    EASY_DRUM_TRIM_BEATS = 1.0  # easy's drum section starts and ends this much inside the break
    GROWTH = 1.15  # each level has at least this many times the taps of the level below
    BALANCE = (0.4, 0.6)  # each lane's share of the taps
    PHRASE_GAP_BEATS = 2.0  # a note with this much room after it ends a phrase
    FRAME_RATE = 60.0  # the display's frames per second, for placing the ends of held notes
    RELEASE_SPARE = 2.0  # points a hold may come out short at 1x and still release perfectly


R = level_rules


class ChartError(ValueError):
    pass


# ---------------------------------------------------------------- grid and phrases

def slot_of(t, bpm):
    return int(round(t * bpm / 60.0 * SLOTS_PER_BEAT))


def seconds_of(f, bpm):
    return round(f * 60.0 / (bpm * SLOTS_PER_BEAT), 4)


def _prepare(heard, bpm, song_length, first_note_after):
    """Heard notes on the grid, melody and accompaniment apart, simultaneous melody notes merged."""
    melody, accomp = {}, {}
    for h in heard:
        f = slot_of(h["time"], bpm)
        s = seconds_of(f, bpm)
        if s < first_note_after - 1e-9 or s > song_length - 0.05:
            continue
        n = {"f": f, "s": s, "dur_f": max(1, slot_of(h.get("dur", 0.0), bpm)), "pitch": h.get("pitch"),
             "accent": bool(h.get("accent")), "part": h.get("part", "melody")}
        pool = melody if n["part"] == "melody" else accomp
        old = pool.get(f)
        if old is None:
            pool[f] = n
        else:  # a chord: the top note carries the tune, the longest sets the length
            old["accent"] = old["accent"] or n["accent"]
            old["dur_f"] = max(old["dur_f"], n["dur_f"])
            if n["pitch"] is not None and (old["pitch"] is None or n["pitch"] > old["pitch"]):
                old["pitch"] = n["pitch"]
    mel = [melody[f] for f in sorted(melody)]
    for i, n in enumerate(mel):  # room: slots until the next melody onset (or the note's own end)
        n["room_f"] = (mel[i + 1]["f"] - n["f"]) if i + 1 < len(mel) else n["dur_f"]
        n["dur_f"] = min(n["dur_f"], n["room_f"]) if i + 1 < len(mel) else n["dur_f"]
    return mel, [accomp[f] for f in sorted(accomp)]


def _phrases(mel, bpm):
    """Marks each melody note with its phrase number: a phrase ends on a note with room after
    it, and a melody note with an accent starts one."""
    if not mel:
        return 0
    iois = sorted(n["room_f"] for n in mel[:-1]) or [SLOTS_PER_BEAT]
    median = iois[len(iois) // 2]
    gap = max(R.PHRASE_GAP_BEATS * SLOTS_PER_BEAT, 2 * median)
    k = 0
    for i, n in enumerate(mel):
        if n["accent"] and i > 0 and mel[i - 1]["phrase"] == k:  # an accent opens a phrase
            k += 1
        n["phrase"] = k
        rest = n["room_f"] - n["dur_f"]
        if n["room_f"] >= gap - 1e-9 or rest >= SLOTS_PER_BEAT // 2:
            k += 1
    return k + 1


def _looks(mel):
    pitches = [n["pitch"] for n in mel if n["pitch"] is not None]
    lo, hi = (min(pitches), max(pitches)) if pitches else (0, 0)
    for n in mel:
        if n["pitch"] is None:
            n["look"] = 1 + n["phrase"] % 3
        else:
            n["look"] = 1 + (n["pitch"] - lo) * 3 // (hi - lo + 1)


# ---------------------------------------------------------------- lanes

def _assign_lanes(items, split, even_ties=False):
    """Lane per pitched item: above the split right, below left, on it by the melody's step
    (a step up goes right), or, with even_ties, to the lane that has had fewer taps."""
    prev_pitch, prev_lane = None, 1
    count = {1: 0, 2: 0}
    for it in items:
        p = it["pitch"]
        if p is None:
            continue
        if p > split:
            lane = 2
        elif p < split:
            lane = 1
        elif even_ties:
            lane = 1 if count[1] < count[2] else 2 if count[2] < count[1] else prev_lane
        elif prev_pitch is None or p == prev_pitch:
            lane = prev_lane
        else:
            lane = 2 if p > prev_pitch else 1
        it["lane"] = lane
        count[lane] += 1
        prev_pitch, prev_lane = p, lane


def _lane_changes(notes):
    """Share of consecutive taps (in time order, doubles left out) that change lane."""
    by_slot = {}
    for n in notes:
        if n["c"] in chartcodes.TAPS or (n["c"] == chartcodes.HELD and n.get("_start")):
            by_slot.setdefault(n["f"], []).append(n["d"])
    lanes = [ds[0] for _, ds in sorted(by_slot.items()) if len(ds) == 1]
    steps = list(zip(lanes, lanes[1:]))
    return sum(1 for a, b in steps if a != b) / float(len(steps)) if steps else 0.0


def _easy_lanes(items):
    """Lanes for easy, where a small child's hand should move as little as it can and still
    follow the tune: of all lane sequences in which a repeated note stays in its lane, at most
    EASY_LANE_CHANGES of the consecutive taps change lane and each lane has its share of the
    taps (BALANCE), the one whose lanes correlate best with the pitch (high right, low left),
    then the one with fewer changes. Exact, by dynamic programming over (lane, changes, taps on
    the right). False when no sequence fits; the items are left as they were."""
    pitched = [it for it in items if it["pitch"] is not None and not it.get("bookend")]
    n = len(pitched)
    if n < 2:
        return False
    mean = sum(it["pitch"] for it in pitched) / float(n)
    dev = [it["pitch"] - mean for it in pitched]
    most = int(math.floor(R.EASY_LANE_CHANGES * (n - 1) + 1e-9))
    # states[(lane, changes, rights)] = (sum of dev over the right lane's taps, previous state)
    states = {(1, 0, 0): (0.0, None), (2, 0, 1): (dev[0], None)}
    history = [states]
    for i in range(1, n):
        nxt = {}
        repeat = pitched[i]["pitch"] == pitched[i - 1]["pitch"]
        for (lane, ch, right), (score, _) in states.items():
            for new in ((lane,) if repeat else (1, 2)):
                c = ch + (new != lane)
                if c > most:
                    continue
                key = (new, c, right + (new == 2))
                val = score + (dev[i] if new == 2 else 0.0)
                if key not in nxt or val > nxt[key][0] + 1e-12:
                    nxt[key] = (val, (lane, ch, right))
        states = nxt
        history.append(states)
    spread = sum(d * d for d in dev)
    best, best_key = None, None
    for (lane, ch, right), (score, _) in states.items():
        share = right / float(n)
        if not (R.BALANCE[0] + 0.02 <= share <= R.BALANCE[1] - 0.02) or spread <= 0:
            continue
        corr = score / math.sqrt(right * (n - right) / float(n) * spread)
        key = (-round(corr, 6), ch, lane)
        if best_key is None or key < best_key:
            best, best_key = (lane, ch, right), key
    if best is None:
        return False
    state = best
    for i in range(n - 1, -1, -1):
        pitched[i]["lane"] = state[0]
        state = history[i][state][1]
    # the taps before the tune and the final hold go where the hand is: the lane of the tune's
    # first tap and of its last
    for it in items:
        if it.get("bookend"):
            it["lane"] = pitched[0]["lane"] if it["f"] <= pitched[0]["f"] else pitched[-1]["lane"]
    return True


def _best_easy_lanes(items, pitches, bpm):
    """Easy's chart: lanes by _easy_lanes, or as the other levels choose them when no lane
    sequence keeps to easy's limits."""
    work = sorted((dict(it) for it in items), key=lambda it: it["f"])
    for it in work:
        it.pop("lane", None)
    if _easy_lanes(work):
        _unpitched_lanes(work)
        notes = _resolve(work, bpm, R.EASY_MIN_GAP, R.EASY_MIN_GAP, [])
        share = _share(notes)
        if R.BALANCE[0] <= share <= R.BALANCE[1]:
            return notes
    return _best_lanes(lambda sp, ev: _build(items, sp, ev, bpm, R.EASY_MIN_GAP, R.EASY_MIN_GAP, []), pitches)


def _unpitched_lanes(items):
    """Items without pitch: one lane per phrase, the lane with fewer taps so far first."""
    count = {1: 0, 2: 0}
    phrase_lane = {}
    for it in items:
        if it["pitch"] is not None or it.get("lane"):
            continue
        ph = it.get("phrase", 0)
        if ph not in phrase_lane:
            phrase_lane[ph] = 1 if count[1] <= count[2] else 2
        it["lane"] = phrase_lane[ph]
        count[it["lane"]] += 1


def _share(notes):
    """Share of the right lane among the lane notes (held notes once, doubles in both lanes)."""
    counted = [n for n in notes if n["c"] in chartcodes.TAPS or (n["c"] == chartcodes.HELD and n.get("_start"))]
    right = sum(1 for n in counted if n["d"] == 2)
    return right / float(len(counted)) if counted else 0.5


# ---------------------------------------------------------------- resolving a level

def _resolve(items, bpm, min_gap, lane_gap, drum_windows):
    """Turns chosen items into notes, dropping what breaks the level's gaps, holds or drum sections.

    Items are dicts with f, s, kind ("tap", "double", "held", "special"), lane (for non-doubles),
    look, end_f (held), flexible (lane may change to fit).
    """
    notes = []
    last_tap = {1: -1e9, 2: -1e9}  # time of the last press or release per lane
    busy = {1: -1e9, 2: -1e9}  # a held note occupies its lane until this time
    last_any = -1e9
    for it in sorted(items, key=lambda x: (x["f"], x["kind"] != "double")):
        s = it["s"]
        end_s = seconds_of(it["end_f"], bpm) if it["kind"] == "held" else s
        if any(a - R.DRUM_MARGIN < end_s and s < b + R.DRUM_MARGIN for a, b in drum_windows):
            continue
        if s - last_any < min_gap - 1e-9:
            continue

        def free(lane):
            return s > busy[lane] + R.HELD_RELEASE - 1e-9 and s - last_tap[lane] >= lane_gap - 1e-9

        kind = it["kind"]
        if kind == "double":
            if free(1) and free(2):
                for lane in (1, 2):
                    notes.append({"d": lane, "c": chartcodes.NORMAL, "t": it["look"], "f": it["f"], "s": s})
                    last_tap[lane] = s
                last_any = s
                continue
            kind = "tap"  # one hand is busy: the note stays as a single tap
        lane = it["lane"]
        if not free(lane):
            if it.get("flexible") and free(3 - lane):
                lane = 3 - lane
            else:
                continue
        if kind == "held":
            end_f = it["end_f"]
            notes.append({"d": lane, "c": chartcodes.HELD, "t": chartcodes.HELD, "f": it["f"], "s": s, "_start": True})
            notes.append({"d": lane, "c": chartcodes.HELD, "t": chartcodes.HELD, "f": end_f, "s": end_s})
            busy[lane] = end_s
            last_tap[lane] = end_s
        elif kind == "special":
            notes.append({"d": lane, "c": chartcodes.SPECIAL, "t": it["look"], "f": it["f"], "s": s})
            last_tap[lane] = s
        else:
            notes.append({"d": lane, "c": chartcodes.NORMAL, "t": it["look"], "f": it["f"], "s": s})
            last_tap[lane] = s
        last_any = s
    return notes


def _finish(notes, drum_windows, bpm):
    for a, b in drum_windows:
        fa, fb = slot_of(a, bpm), slot_of(b, bpm)
        notes.append({"d": 1, "c": chartcodes.DRUM, "t": chartcodes.DRUM, "f": fa, "s": seconds_of(fa, bpm)})
        notes.append({"d": 1, "c": chartcodes.DRUM, "t": chartcodes.DRUM, "f": fb, "s": seconds_of(fb, bpm)})
    notes.sort(key=lambda n: (n["f"], n["d"], n["c"]))
    return [{k: n[k] for k in ("d", "c", "t", "f", "s")} for n in notes]


def _drum_windows(notes, breaks, bpm, trim_beats=0.0):
    """Drum sections for a level that keeps its lane notes: each break, trimmed by trim_beats at
    either end, and kept DRUM_MARGIN clear of the level's lane notes; left out when that leaves
    less than DRUM_MIN seconds."""
    times = sorted(set([n["s"] for n in notes]))
    out = []
    for a, b in breaks:
        a += trim_beats * 60.0 / bpm
        b -= trim_beats * 60.0 / bpm
        before = [t for t in times if t <= a + 0.01]
        after = [t for t in times if t >= b - 0.01]
        if before:
            a = max(a, before[-1] + R.DRUM_MARGIN)
        if after:
            b = min(b, after[0] - R.DRUM_MARGIN)
        fa = int(math.ceil(a * bpm / 60.0 * SLOTS_PER_BEAT - 1e-9))
        fb = int(math.floor(b * bpm / 60.0 * SLOTS_PER_BEAT + 1e-9))
        if any(a - 1e-9 <= t <= b + 1e-9 for t in times) or seconds_of(fb, bpm) - seconds_of(fa, bpm) < R.DRUM_MIN:
            continue
        out.append((seconds_of(fa, bpm), seconds_of(fb, bpm)))
    return out


def _best_lanes(build, pitches):
    """Runs build(split) for every useful split pitch; keeps the chart whose lanes balance best."""
    cands = []
    ps = sorted(set(pitches))
    if not ps:
        return build(None, False)
    for i, p in enumerate(ps):
        cands.append(p)
        if i + 1 < len(ps):
            cands.append((p + ps[i + 1]) / 2.0)
    mid = ps[len(ps) // 2]
    best, best_key = None, None
    for split, even in [(c, False) for c in cands] + [(c, True) for c in ps]:
        notes = build(split, even)
        share = _share(notes)
        # a balanced chart first, then the one that keeps the most notes, then the evenest
        inside = R.BALANCE[0] + 0.02 <= share <= R.BALANCE[1] - 0.02
        key = (not inside, -_taps(notes), round(abs(share - 0.5), 2), abs(split - mid))
        if best_key is None or key < best_key:
            best, best_key = notes, key
    return best


def _taps(notes):
    held = [n for n in notes if n["c"] == chartcodes.HELD]
    return len({n["f"] for n in notes if n["c"] in chartcodes.TAPS}) + len(held) // 2


# ---------------------------------------------------------------- the levels

def _easy(mel, bpm, pulse_beats):
    on_beat = [n for n in mel if n["f"] % SLOTS_PER_BEAT == 0]
    step = pulse_beats * SLOTS_PER_BEAT
    best_phase = max(range(pulse_beats), key=lambda p: (
        sum(2 if n["accent"] else 1 for n in on_beat if (n["f"] // SLOTS_PER_BEAT - p) % pulse_beats == 0), -p))
    main = [n for n in on_beat if ((n["f"] // SLOTS_PER_BEAT) - best_phase) % pulse_beats == 0]
    chosen = {n["f"]: n for n in main}
    # strong beats that fall between the pulse (the melody rested on a pulse beat) fill in
    for n in on_beat:
        if n["f"] in chosen:
            continue
        near = [abs(n["f"] - f) for f in chosen]
        if not near or min(near) >= step:
            chosen[n["f"]] = n
    return [dict(kind="tap", **_base(n)) for _, n in sorted(chosen.items())]


def _base(n):
    return {"f": n["f"], "s": n["s"], "pitch": n["pitch"], "look": n["look"], "phrase": n.get("phrase", 0),
            "flexible": n["pitch"] is None}


def _held_end(n, bpm, lane_gap):
    """Where a hold on n ends: before the next onset with room to let go, on the grid."""
    spb = SLOTS_PER_BEAT
    release = max(spb // 2, int(math.ceil(max(R.HELD_RELEASE, lane_gap) * bpm / 60.0 * spb - 1e-9)))
    latest = min(n["f"] + n["room_f"] - release, n["f"] + n["dur_f"])
    # The release is judged by the tail's height over the head, which an exact hold leaves
    # only a few points under the perfect bound at 1x. Pressed and released on the nearest
    # 60 Hz frame, a hold whose start is taken late in its frame and whose end early is held
    # up to a frame too short, which can cost that margin: so the end is the latest slot (up
    # to half a beat early) whose frame error leaves the hold no more than RELEASE_SPARE
    # points short, counting a start midway between two frames as the later one.
    ps = _frame_phase(n["s"])
    worst_start = ps - 1.0 if ps > 0.45 else ps
    points_per_frame = 640.0 / (4 * 60.0 / bpm / 1.6) / R.FRAME_RATE
    limit = R.RELEASE_SPARE / points_per_frame
    end, best = None, None
    for cand in range(latest, latest - spb // 2 - 1, -1):
        pe = _frame_phase(seconds_of(cand, bpm))
        short = pe - worst_start
        if abs(pe) <= 0.45 and short <= limit:
            end = cand
            break
        if best is None or short < best[0]:
            best = (short, cand)
    if end is None:
        end = best[1]
    if seconds_of(end, bpm) - n["s"] < R.HELD_MIN - 1e-9:
        return None
    return end


def _frame_phase(t):
    """Where t falls in its 60 Hz frame, from -0.5 to 0.5 frames."""
    x = t * R.FRAME_RATE
    return x - math.floor(x + 0.5)


def _normal(mel, bpm, min_gap):
    spb = 60.0 / bpm
    durs = [n["dur_f"] for n in mel]
    longest = max(durs) if durs else 0
    held_from = max(longest - 1, int(math.ceil(R.NORMAL_LONG_S / spb * SLOTS_PER_BEAT)))
    accents = [n for n in mel if n["accent"]]
    if not accents:  # no accents given: each phrase's first note carries one
        seen = set()
        for n in mel:
            if n["phrase"] not in seen:
                seen.add(n["phrase"])
                accents.append(n)
    accent_f = {n["f"] for n in accents}
    chosen = []
    last = -1e9
    on_beat = {n["f"] for n in mel if n["f"] % SLOTS_PER_BEAT == 0}
    for i, n in enumerate(mel):
        # an off-beat note gives way when the next on-beat note would come too soon after it
        nxt = mel[i + 1] if i + 1 < len(mel) else None
        if n["s"] - last < min_gap - 1e-9:
            continue
        if (n["f"] not in on_beat and nxt is not None and nxt["f"] in on_beat
                and nxt["s"] - n["s"] < min_gap - 1e-9):
            continue
        item = dict(kind="tap", **_base(n))
        if n["dur_f"] >= held_from:
            end = _held_end(n, bpm, R.NORMAL_LANE_GAP)
            if end is not None:
                item.update(kind="held", end_f=end)
        if item["kind"] == "tap" and n["f"] in accent_f:
            item["kind"] = "double"
        chosen.append(item)
        last = n["s"]
    return chosen


def _hard(mel, accomp, bpm, min_gap):
    spb = 60.0 / bpm
    long_f = max(R.HARD_LONG_BEATS * SLOTS_PER_BEAT, R.HARD_LONG_S / spb * SLOTS_PER_BEAT)
    chord_hits = {a["f"] for a in accomp if a["accent"]}
    chosen = []
    last = -1e9
    for n in mel:
        if n["s"] - last < min_gap - 1e-9:
            continue
        item = dict(kind="tap", **_base(n))
        if n["dur_f"] >= long_f - 1e-9:
            end = _held_end(n, bpm, R.HARD_LANE_GAP)
            if end is not None:
                item.update(kind="held", end_f=end)
        if item["kind"] == "tap" and n["f"] in chord_hits:
            item["kind"] = "double"
        chosen.append(item)
        last = n["s"]
    # each phrase's highest plain tap becomes a special note, hearts and stars in turn
    peaks = {}
    for item in chosen:
        if item["kind"] == "tap" and item["pitch"] is not None:
            p = item["phrase"]
            if p not in peaks or item["pitch"] > peaks[p]["pitch"]:
                peaks[p] = item
    for k, item in enumerate(sorted(peaks.values(), key=lambda it: it["f"])):
        item.update(kind="special", look=chartcodes.HEART if k % 2 == 0 else chartcodes.STAR)
    # accompaniment accents that sound while the melody holds or rests: taps of the free hand
    mel_f = [n["f"] for n in mel]
    for a in accomp:
        if not a["accent"] or a["f"] in set(mel_f):
            continue
        close = min((abs(a["s"] - seconds_of(f, bpm)) for f in mel_f), default=1e9)
        if close < max(min_gap, 0.3):
            continue
        chosen.append({"kind": "tap", "f": a["f"], "s": a["s"], "pitch": None, "look": 2, "flexible": True,
                       "accomp": True})
    return chosen


def _bookends(mel, bpm, lead_in, ending, gap, lane_gap, first_note_after):
    """Taps before the tune and a hold at its end, so that a child has something to do from the
    first moment a note can have scrolled in to the last chord: taps on the band's chord hits
    of the intro (lead_in: [(seconds, pitch)]), at least gap apart, from first_note_after to
    gap before the tune; and the final chord (ending: (start, end, pitch)) held with the band
    to near its end."""
    out = []
    first = mel[0]["s"] if mel else 1e9
    last = -1e9
    for t, pitch in sorted(lead_in):
        f = slot_of(t, bpm)
        s = seconds_of(f, bpm)
        if s < first_note_after - 1e-9 or s > first - gap + 1e-9 or s - last < gap - 1e-9:
            continue
        out.append({"kind": "tap", "f": f, "s": s, "pitch": pitch, "look": 1, "phrase": -1, "flexible": False,
                    "bookend": True})
        last = s
    if ending:
        t0, t1, pitch = ending
        f0, f1 = slot_of(t0, bpm), slot_of(t1, bpm)
        n = {"f": f0, "s": seconds_of(f0, bpm), "dur_f": f1 - f0, "room_f": f1 - f0 + SLOTS_PER_BEAT}
        end = _held_end(n, bpm, lane_gap)
        item = {"kind": "tap", "f": f0, "s": n["s"], "pitch": pitch, "look": 3, "phrase": 1 << 20, "flexible": False,
                "bookend": True}
        if end is not None:
            item.update(kind="held", end_f=end)
        out.append(item)
    return out


def _place_accomp(items):
    """An accompaniment tap goes opposite the melody note before it: the other hand plays it."""
    prev = 1
    for it in sorted(items, key=lambda x: x["f"]):
        if it.get("accomp"):
            it["lane"] = 3 - prev
        elif it.get("lane"):
            prev = it["lane"]


def _build(items, split, even, bpm, min_gap, lane_gap, drums):
    work = [dict(it) for it in items]
    for it in work:
        it.pop("lane", None)
    _assign_lanes([it for it in work if not it.get("accomp")], split if split is not None else 0, even)
    _unpitched_lanes([it for it in work if not it.get("accomp")])
    _place_accomp(work)
    return _resolve(work, bpm, min_gap, lane_gap, drums)


def make_charts(song_id, heard, bpm, song_length, drum_breaks=(), first_note_after=chartcodes.FIRST_NOTE_AFTER, lead_in=(), ending=None):
    """The three charts {1: easy, 2: normal, 3: hard} of one song, as chart documents. lead_in
    and ending: the band's chord hits before the tune and its final chord (see _bookends)."""
    if not 40 <= bpm <= 240:
        raise ChartError("%s: bpm %s is outside 40-240" % (song_id, bpm))
    mel, accomp = _prepare(heard, bpm, song_length, first_note_after)
    if len(mel) < 8:
        raise ChartError("%s: only %d melody notes after %.1f s" % (song_id, len(mel), first_note_after))
    _phrases(mel, bpm)
    _looks(mel)
    pitches = [n["pitch"] for n in mel if n["pitch"] is not None]
    drums = [(float(a), float(b)) for a, b in drum_breaks]
    spb = 60.0 / bpm
    pulse = max(1, int(math.ceil(R.EASY_MIN_GAP / spb - 1e-9)))
    normal_gap = R.NORMAL_MIN_GAP
    for _ in range(12):
        ends = {
            1: _bookends(mel, bpm, lead_in, ending, pulse * spb - 1e-6, R.EASY_MIN_GAP, first_note_after),
            2: _bookends(mel, bpm, lead_in, ending, max(normal_gap, spb - 1e-6), R.NORMAL_LANE_GAP, first_note_after),
            3: _bookends(mel, bpm, lead_in, ending, max(R.HARD_MIN_GAP, spb - 1e-6), R.HARD_LANE_GAP,
                         first_note_after),
        }
        easy = _best_easy_lanes(_easy(mel, bpm, pulse) + ends[1], pitches, bpm)
        normal = _best_lanes(lambda sp, ev: _build(_normal(mel, bpm, normal_gap) + ends[2], sp, ev, bpm, normal_gap,
                                               R.NORMAL_LANE_GAP, []), pitches)
        hard = _best_lanes(lambda sp, ev: _build(_hard(mel, accomp, bpm, R.HARD_MIN_GAP) + ends[3], sp, ev, bpm,
                                             R.HARD_MIN_GAP, R.HARD_LANE_GAP, drums), pitches)
        # the levels grow by their tunes' taps: the taps before the tune and the final hold are
        # the same at every level
        e, n, h = (_taps(easy) - len(ends[1]), _taps(normal) - len(ends[2]), _taps(hard) - len(ends[3]))
        if h < R.GROWTH * n - 1e-9:
            normal_gap += 0.1  # normal too close to hard: normal keeps fewer of the quick notes
            continue
        if n < R.GROWTH * e - 1e-9:
            pulse += 1  # easy too close to normal: easy taps every other strong beat
            continue
        break
    else:
        raise ChartError("%s: the levels do not grow (%d, %d, %d taps)" % (song_id, e, n, h))
    # every level drums in the breaks: hard over the whole break, normal and easy where their
    # own notes leave room (easy a shorter section); a drum section costs no tap that is not drummed
    level_drums = {1: _drum_windows(easy, drums, bpm, R.EASY_DRUM_TRIM_BEATS), 2: _drum_windows(normal, drums, bpm),
                   3: drums}
    charts = {}
    for level, notes in ((1, easy), (2, normal), (3, hard)):
        share = _share(notes)
        if not R.BALANCE[0] - 1e-9 <= share <= R.BALANCE[1] + 1e-9:
            raise ChartError("%s %s: right lane has %.0f%% of the taps" % (song_id, LEVEL_NAMES[level], share * 100))
        charts[level] = {"note_info": {
            "id": "%s_%s" % (song_id, LEVEL_NAMES[level]),
            "beat": 4,
            "bpm": bpm,
            "song_length": round(song_length, 3),
            "start_interpolation": 0,
            "notes": _finish(notes, level_drums[level], bpm),
        }}
    return charts


def stats(chart):
    """(taps, right-lane share, doubles, held, specials, drum sections) of a chart document."""
    notes = chart["note_info"]["notes"]
    lane = [n for n in notes if n["c"] in chartcodes.TAPS]
    held = [n for n in notes if n["c"] == chartcodes.HELD]
    starts = []
    open_ = {}
    for n in held:
        if n["d"] in open_:
            del open_[n["d"]]
        else:
            open_[n["d"]] = n
            starts.append(n)
    counted = lane + starts
    right = sum(1 for n in counted if n["d"] == 2)
    slots = {}
    for n in notes:
        if n["c"] == chartcodes.NORMAL:
            slots.setdefault(n["f"], []).append(n)
    doubles = sum(1 for v in slots.values() if len(v) == 2)
    taps = len({n["f"] for n in lane}) + len(starts)
    drums = len({n["f"] for n in notes if n["c"] == chartcodes.DRUM}) // 2
    return {"taps": taps, "right": right / float(len(counted)) if counted else 0.0, "doubles": doubles,
            "held": len(starts), "specials": sum(1 for n in notes if n["c"] == chartcodes.SPECIAL), "drums": drums,
            "notes": len(notes)}


def write_chart(path, chart):
    """One note per line: a chart reads and diffs well."""
    info = chart["note_info"]
    head = {k: v for k, v in info.items() if k != "notes"}
    lines = ['{"note_info": {' + ", ".join("%s: %s" % (json.dumps(k), json.dumps(v)) for k, v in head.items())
             + ', "notes": [']
    lines += ["  " + json.dumps(n, separators=(",", ":")) + ("," if i + 1 < len(info["notes"]) else "")
              for i, n in enumerate(info["notes"])]
    lines.append("]}}")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")
