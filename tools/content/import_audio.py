"""Finds the notes of a recording for the song importer, with aubio, and charts them.

The onsets are where something starts to sound. Each onset gets a strength (how much louder the
sound gets there) and is refined to the steepest rise of the sound's energy near aubio's
estimate, which aubio places within a few milliseconds only on clean attacks. The beat comes
from import_beats.py, which follows the recording's own beats, also where the tempo drifts.

The charts: easy taps the strongest of the recording's own beats, about one a second or fewer
but never leaving more than 2.5 s of music untapped, one lane at a time; normal follows the
recording's rhythm and hard takes every onset, with the chart maker's gaps, holds and lanes; a
double note stays only where two sounds start together. Every tap is on an onset.

The chart format has one tempo and a grid of 12 slots a beat, and a note's seconds must be its
slot's: the chart's tempo is the clapped tempo doubled or halved into 96-192 bpm, the song is
moved by less than a beat of silence so that its first sounding beat falls on the grid, and
each note keeps the seconds of its onset put on the nearest slot (at most 26 ms away). A steady
recording's beats fall on the grid's beats; a drifting one is charted as it is played.
"""

import math
import subprocess

import aubio
import numpy as np

from tools.content import chartcodes
from tools.content.audiofile import RATE, AudioError

HOP = 256
WIN = 1024
MIN_GAP = 0.05  # seconds between two onsets
METHOD = "kl"
MIN_GAIN = 5.0  # dB: where the sound gets hardly louder, aubio hears a note change its tone, not a new one
REFINE = 0.01  # seconds around aubio's onset searched for the steepest rise  # a beat counts as heard when an onset lies this close


def probe_duration(path):
    """The duration ffmpeg reports, or an AudioError when the file holds no audio it can read."""
    r = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries",
                        "stream=codec_type:format=duration", "-of", "default=noprint_wrappers=1", path],
                       capture_output=True, text=True)
    fields = dict(line.split("=", 1) for line in r.stdout.splitlines() if "=" in line)
    if r.returncode != 0 or fields.get("codec_type") != "audio":
        why = (r.stderr.strip().splitlines() or ["no audio stream"])[-1]
        raise AudioError("%s is not an audio file that can be read (%s)" % (path, why))
    try:
        return float(fields.get("duration", "nan"))
    except ValueError:
        return float("nan")


def _energy(mono, hop=64):
    """Energy per 64 samples (1.5 ms), lightly smoothed."""
    n = len(mono) // hop
    e = (mono[: n * hop].astype(np.float64) ** 2).reshape(n, hop).sum(axis=1)
    return np.convolve(e, np.ones(3) / 3, mode="same"), hop


def _refine(t, energy, hop, search):
    """The steepest energy rise within `search` seconds of t (in log energy, so a soft note
    after a loud one is found as well as a loud one after silence)."""
    le = np.log10(energy + 1e-10)
    a = max(1, int((t - search) * RATE / hop))
    b = min(len(le) - 1, int((t + search) * RATE / hop) + 1)
    if b <= a:
        return t
    rise = le[a:b + 1] - le[a - 1:b]
    k = int(np.argmax(rise))
    return (a + k) * hop / RATE


def _strength(t, energy, hop, before=0.05, after=0.06):
    """How many dB louder the 60 ms after t are than the 50 ms before it, and the peak after."""
    i = int(t * RATE / hop)
    pre = energy[max(0, i - int(before * RATE / hop)):max(1, i)]
    post = energy[i:i + max(1, int(after * RATE / hop))]
    if len(post) == 0:
        return 0.0, 0.0
    p0 = float(np.mean(pre)) if len(pre) else 0.0
    p1 = float(np.max(post))
    return 10 * np.log10((p1 + 1e-10) / (p0 + 1e-10)), p1


def analyse(mono, method=METHOD, min_gain=MIN_GAIN, search=REFINE):
    """Beats, tempo and onsets of a mono float32 signal at 44.1 kHz."""
    mono = np.ascontiguousarray(mono, dtype=np.float32)
    if len(mono) < WIN or float(np.max(np.abs(mono))) < 1e-4:
        raise AudioError("the recording is silent: no notes to chart")
    onset = aubio.onset(method, WIN, HOP, RATE)
    onset.set_minioi_s(MIN_GAP)
    onset.set_silence(-50.0)
    tempo = aubio.tempo("default", WIN, HOP, RATE)
    raw, beats = [], []
    pad = np.zeros(WIN, dtype=np.float32)
    sig = np.concatenate([mono, pad])
    for i in range(0, len(mono), HOP):
        frame = sig[i:i + HOP]
        if onset(frame):
            raw.append(onset.get_last_s())
        if tempo(frame):
            beats.append(tempo.get_last_s())
    energy, ehop = _energy(mono)
    onsets = []
    for t in raw:
        t = _refine(t, energy, ehop, search) if search else t
        gain, peak = _strength(t, energy, ehop)
        if gain < min_gain:
            continue  # nothing got louder: the tail of a note, not a new one
        if onsets and t - onsets[-1]["time"] < MIN_GAP:
            if peak > onsets[-1]["peak"]:
                onsets[-1].update(time=t, gain=gain, peak=peak)
            continue
        onsets.append({"time": t, "gain": gain, "peak": peak})
    if not onsets:
        raise AudioError("no notes were found in the recording")
    top = max(o["peak"] for o in onsets)
    for o in onsets:
        o["level"] = 10 * np.log10((o["peak"] + 1e-12) / top)  # dB below the loudest onset
    periods = np.diff(beats) if len(beats) > 2 else np.array([])
    bpm = 60.0 / float(np.median(periods)) if len(periods) else float(tempo.get_bpm() or 0.0)
    return {"onsets": onsets, "beats": beats, "bpm": bpm}


def strong(onsets, window=4.0, drop_db=6.0):
    """Onsets at most drop_db below the loudest onset of the surrounding window (so a quiet
    verse still has strong onsets) that also stand out from what sounded before them."""
    times = np.array([o["time"] for o in onsets])
    peaks = np.array([o["peak"] for o in onsets])
    out = []
    for o in onsets:
        near = peaks[np.abs(times - o["time"]) <= window / 2]
        if 10 * np.log10((o["peak"] + 1e-12) / (near.max() + 1e-12)) >= -drop_db and o["gain"] >= 3.0:
            out.append(o)
    return out


def chart_bpm(bpm, low=96.0, high=192.0):
    """The detected tempo, doubled or halved into low..high: the scroll speed stays readable and
    the chart grid (12 slots a beat) is fine enough that snapping moves a note by at most
    60 / (low * 24) s (26 ms at 96)."""
    if not bpm or not np.isfinite(bpm) or bpm <= 0:
        bpm = 120.0
    if abs(bpm - round(bpm)) <= 0.1:
        bpm = float(round(bpm))  # a recording made to a click: its own whole tempo
    while bpm < low - 1e-6:
        bpm *= 2
    while bpm >= high - 1e-6:
        bpm /= 2
    return bpm if bpm == round(bpm) else round(bpm, 2)


def snap(t, bpm):
    """The chart grid's time for t: 12 slots a beat, 4 decimals, as the chart maker writes it."""
    f = round(t * bpm / 60 * 12)
    return round(f * 60 / (bpm * 12), 4)


def heard_notes(onsets, strong_onsets, bpm, shift, phrase_beats, nudge=0.025):
    """The recording's onsets as heard notes for the chart maker, moved by shift seconds.

    Strong onsets are the melody (no pitch: lanes change from phrase to phrase), the others
    accompaniment accents. An onset within `nudge` of a beat of the grid is put on it, so the
    easy chart, which taps beats, finds it. Phrases end every `phrase_beats` beats of the
    grid: the last melody onset before the line gets a rest after it.
    """
    beat = 60.0 / bpm
    strong_times = {o["time"] for o in strong_onsets}
    heard = []
    for o in onsets:
        t = o["time"] + shift
        on = round(t / beat) * beat
        if abs(on - t) <= nudge:
            t = on
        heard.append({"time": t, "pitch": None, "part": "melody" if o["time"] in strong_times else "accomp",
                      "accent": o["time"] not in strong_times, "dur": 0.0})
    mel = [h for h in heard if h["part"] == "melody"]
    end = heard[-1]["time"] + 1.0 if heard else 0.0
    for k, h in enumerate(mel):
        nxt = mel[k + 1]["time"] if k + 1 < len(mel) else end
        h["dur"] = nxt - h["time"]
        if int(h["time"] / beat + 1e-6) // phrase_beats != int(nxt / beat + 1e-6) // phrase_beats:
            h["dur"] = max(0.05, h["dur"] - 0.6 * beat)  # the rest that ends a phrase
    for k, h in enumerate(heard):
        if h["part"] == "accomp":
            h["dur"] = min(0.2, (heard[k + 1]["time"] - h["time"]) if k + 1 < len(heard) else 0.2)
    return heard


# ---------------------------------------------------------------- charts of a recording

EASY_GAP = 0.9  # seconds between two easy taps at the least: about one a second
EASY_MOST = 2.5  # ... and at the most, wherever the music plays
EASY_BLOCK = 4  # easy taps in one lane before it changes
SLOTS = 12


def _slot(t, bpm):
    return int(round(t * bpm / 60.0 * SLOTS))


def _secs(f, bpm):
    return round(f * 60.0 / (bpm * SLOTS), 4)


REST = 1.5  # seconds without an onset found: a rest, not music to tap (a soft note may go unfound)


def music_time(times, a, b):
    """Seconds from a to b less the rests in it (gaps of REST or more between onsets)."""
    inside = [a] + [t for t in times if a < t < b] + [b]
    return (b - a) - sum(y - x for x, y in zip(inside, inside[1:]) if y - x >= REST and (x > a or y < b))


def easy_notes(beats, onsets, bpm, first_after, length, gap=EASY_GAP):
    """The easy chart's notes: the recording's strongest beats, every `step` beats where step
    keeps taps at least EASY_GAP apart, on the phase whose beats fall on the most strong
    onsets; a gap longer than EASY_MOST while the music plays gets the onset nearest its middle.
    Times are the onsets' own (a beat's tap is the onset that starts it), put on the chart grid;
    one lane at a time, changing every EASY_BLOCK taps."""
    times = np.array([o["time"] for o in onsets])
    strength = {o["time"]: o.get("peak", 1.0) for o in onsets}  # how loud each onset is
    beats = [b for b in beats if first_after <= b <= length - 0.05]
    if len(beats) < 2 or not len(times):
        return []

    def onset_at(t, tol=0.03):
        j = int(np.argmin(np.abs(times - t)))
        return float(times[j]) if abs(times[j] - t) <= tol else None
    # a slow clap has a sounding half-beat between its beats: those are beats to choose from too,
    # so that the strongest (a bar's first and third) can be found whichever the tracker took
    if float(np.median(np.diff(beats))) > 0.7:
        finer, sounding = [], 0
        for a, b in zip(beats, beats[1:]):
            mid = onset_at((a + b) / 2)
            sounding += mid is not None
            finer += [a, mid if mid is not None else (a + b) / 2]  # silent ones keep the count even
        if sounding >= 0.4 * len(beats):
            beats = finer + [beats[-1]]
    period = float(np.median(np.diff(beats)))
    step = max(1, int(math.ceil(gap / period - 1e-9)))

    def phase_score(p):
        return sum(strength.get(onset_at(b), 0.0) for b in beats[p::step])
    phase = max(range(step), key=lambda p: (phase_score(p), -p))
    taps = sorted({t for t in (onset_at(b) for b in beats[phase::step]) if t is not None})
    # a long gap while the music plays: the onset nearest its middle (a beat first)
    playing = [t for t in times if first_after <= t <= length - 0.05]
    for _ in range(len(playing)):
        edges = [playing[0] - EASY_GAP] + taps + [playing[-1] + EASY_GAP]
        added = False
        for a, b in zip(edges, edges[1:]):
            if music_time(playing, a, b) <= EASY_MOST - 0.1:  # room for the move onto the chart grid
                continue
            inside = [t for t in playing if a + 0.5 <= t <= b - 0.5]
            if not inside:
                continue  # a rest: nothing to tap
            on_beat = [t for t in inside if any(abs(t - x) <= 0.03 for x in beats)]
            pick = min(on_beat or inside, key=lambda t: abs(t - (a + b) / 2))
            taps = sorted(taps + [pick])
            added = True
            break
        if not added:
            break
    notes, seen = [], set()
    for k, t in enumerate(taps):
        f = _slot(t, bpm)
        s = _secs(f, bpm)
        if f in seen or s < first_after or s > length - 0.05:
            continue
        seen.add(f)
        lane = 1 + (len(notes) // EASY_BLOCK) % 2
        notes.append({"d": lane, "c": chartcodes.NORMAL, "t": chartcodes.NORMAL_LOOKS[(len(notes) // EASY_BLOCK) % 3], "f": f, "s": s})
    return notes


def only_real_doubles(chart, poly_times, tol=0.03):
    """A double note stays only where two sounds start together (an onset in poly_times within
    tol); elsewhere it keeps one hand, the two lanes taking turns."""
    notes = chart["note_info"]["notes"]
    poly = np.array(sorted(poly_times)) if poly_times else np.array([])
    by_slot = {}
    for n in notes:
        if n["c"] in chartcodes.TAPS:
            by_slot.setdefault(n["f"], []).append(n)
    drop, turn = set(), 0
    for f, pair in sorted(by_slot.items()):
        if len(pair) != 2:
            continue
        s = pair[0]["s"]
        if len(poly) and float(np.min(np.abs(poly - s))) <= tol:
            continue
        drop.add(id(pair[turn % 2]))
        turn += 1
    chart["note_info"]["notes"] = [n for n in notes if id(n) not in drop]
    return len(drop)


def recording_charts(chartmaker, song_id, heard, bpm, length, easy_for, first_after):
    """The three charts of a recording, built with the chart maker's levels: normal follows the
    recording's rhythm (every onset, with normal's gaps), hard every onset with hard's gaps, and
    easy is easy_for(min_gap): the recording's own beats (see easy_notes), made sparser until
    normal has clearly more taps. Lanes change from phrase to phrase."""
    cm, R = chartmaker, chartmaker.level_rules
    mel, _ = cm._prepare(heard, bpm, length, first_after)
    if len(mel) < 8:
        raise cm.ChartError("%s: only %d notes after %.1f s" % (song_id, len(mel), first_after))
    cm._phrases(mel, bpm)
    cm._looks(mel)
    normal_gap = R.NORMAL_MIN_GAP
    for _ in range(12):
        normal = cm._build(cm._normal(mel, bpm, normal_gap), None, False, bpm, normal_gap, R.NORMAL_LANE_GAP, [])
        hard = cm._build(cm._hard(mel, [], bpm, R.HARD_MIN_GAP), None, False, bpm, R.HARD_MIN_GAP,
                         R.HARD_LANE_GAP, [])
        if cm._taps(hard) >= R.GROWTH * cm._taps(normal) - 1e-9:
            break
        normal_gap += 0.1
    n_taps = cm._taps(normal)
    gap = EASY_GAP
    while True:
        easy = easy_for(gap)
        if len(easy) * R.GROWTH <= n_taps or gap + 0.25 > EASY_MOST - 0.3:
            break
        gap += 0.25
    charts = {}
    for level, notes in ((1, easy), (2, cm._finish(normal, [], bpm)), (3, cm._finish(hard, [], bpm))):
        charts[level] = {"note_info": {"id": "%s_%s" % (song_id, chartcodes.LEVEL_NAMES[level]), "beat": 4, "bpm": bpm,
                                       "song_length": round(length, 3), "start_interpolation": 0,
                                       "notes": notes}}
    return charts
