"""Reads a MIDI file for the song importer: its notes in seconds, its parts, and which part is
the melody a child would sing along to.

A part is the notes of one channel of one track. The melody is the part a listener follows:
the richest in notes among the parts that mostly play one note at a time, and of those the
highest. Chords in the chosen part are reduced to their top note, the one that is heard as the
tune. Everything else is accompaniment; its strongest strokes on the beat are the accents the
hard chart may add.
"""

import bisect
import statistics

import mido

DRUM_CHANNEL = 9  # channel 10 in the MIDI numbering musicians use
CHORD_WINDOW = 0.03  # seconds: onsets this close count as one stroke
MONO_SHARE = 0.8  # a part is "mostly one voice" when this share of its strokes is a single note
RICH_SHARE = 0.5  # parts with at least this share of the richest part's notes compete on pitch
MIN_MELODY_NOTES = 8


class MidiError(Exception):
    pass


def read(path):
    try:
        mid = mido.MidiFile(path)
    except (OSError, EOFError, ValueError, KeyError, IndexError, TypeError) as e:
        raise MidiError("%s is not a MIDI file that can be read (%s)" % (path, e or type(e).__name__))
    if mid.type == 2:
        raise MidiError("%s is a MIDI file of type 2 (independent sequences), which cannot be played as one song" % path)
    if not mid.ticks_per_beat or mid.ticks_per_beat <= 0:
        raise MidiError("%s has no usable time division" % path)
    return mid


class TempoMap:
    """Ticks to seconds through every tempo change of the file (type 1 files keep them in any track)."""

    def __init__(self, mid):
        self.tpb = mid.ticks_per_beat
        changes = {}
        for track in mid.tracks:
            tick = 0
            for msg in track:
                tick += msg.time
                if msg.type == "set_tempo":
                    changes[tick] = msg.tempo
        ticks = sorted(changes)
        self.ticks, self.tempos, self.starts = [0], [changes.get(0, 500000)], [0.0]
        for t in ticks:
            if t == 0:
                continue
            self.starts.append(self.seconds(t))
            self.ticks.append(t)
            self.tempos.append(changes[t])

    def seconds(self, tick):
        k = bisect.bisect_right(self.ticks, tick) - 1
        return self.starts[k] + (tick - self.ticks[k]) * self.tempos[k] / 1e6 / self.tpb

    def bpm_at(self, tick):
        k = bisect.bisect_right(self.ticks, tick) - 1
        return 60e6 / self.tempos[k]


def notes_of(mid, tempo):
    """Every sounding note: dict(track, channel, pitch, velocity, tick, time, dur)."""
    out = []
    for ti, track in enumerate(mid.tracks):
        tick = 0
        open_notes = {}
        for msg in track:
            tick += msg.time
            if msg.type == "note_on" and msg.velocity > 0:
                open_notes.setdefault((msg.channel, msg.note), []).append((tick, msg.velocity))
            elif msg.type in ("note_off", "note_on"):
                started = open_notes.get((msg.channel, msg.note))
                if started:
                    t0, vel = started.pop(0)
                    out.append(_note(ti, msg.channel, msg.note, vel, t0, tick, tempo))
        for (channel, pitch), started in open_notes.items():
            for t0, vel in started:
                out.append(_note(ti, channel, pitch, vel, t0, max(tick, t0 + 1), tempo))
    out.sort(key=lambda n: (n["time"], n["track"], n["channel"], -n["pitch"]))
    return out


def _note(track, channel, pitch, velocity, t0, t1, tempo):
    start = tempo.seconds(t0)
    return {"track": track, "channel": channel, "pitch": pitch, "velocity": velocity, "tick": t0,
            "time": start, "dur": max(0.01, tempo.seconds(t1) - start)}


def strokes(notes):
    """Groups notes whose onsets lie within CHORD_WINDOW of the group's first onset."""
    groups = []
    for n in sorted(notes, key=lambda n: n["time"]):
        if groups and n["time"] - groups[-1][0]["time"] <= CHORD_WINDOW:
            groups[-1].append(n)
        else:
            groups.append([n])
    return groups


def describe_parts(notes, track_names=None):
    """One summary per (track, channel) that plays notes, in file order."""
    parts = {}
    for n in notes:
        parts.setdefault((n["track"], n["channel"]), []).append(n)
    out = []
    for (track, channel), ns in sorted(parts.items()):
        groups = strokes(ns)
        single = sum(1 for g in groups if len(g) == 1)
        out.append({
            "track": track, "channel": channel, "notes": ns, "count": len(ns),
            "mono": single / len(groups), "pitch": statistics.mean(n["pitch"] for n in ns),
            "drums": channel == DRUM_CHANNEL,
            "name": (track_names or {}).get(track, ""),
        })
    return out


def track_names(mid):
    names = {}
    for ti, track in enumerate(mid.tracks):
        for msg in track:
            if msg.type == "track_name" and msg.name.strip():
                names[ti] = msg.name.strip()
                break
    return names


def pick_melody(parts, track=None):
    """The part that carries the tune; `track` limits the choice to one track of the file."""
    pool = [p for p in parts if not p["drums"]]
    if track is not None:
        pool = [p for p in pool if p["track"] == track]
        if not pool:
            have = sorted({p["track"] for p in parts if not p["drums"]})
            raise MidiError("track %d plays no notes outside the drum channel (tracks with notes: %s)"
                            % (track, ", ".join(map(str, have)) or "none"))
    if not pool:
        raise MidiError("the file has no notes outside the drum channel, so there is no melody to chart")
    mono = [p for p in pool if p["mono"] >= MONO_SHARE]
    pool = mono or pool
    richest = max(p["count"] for p in pool)
    rich = [p for p in pool if p["count"] >= RICH_SHARE * richest]
    return max(rich, key=lambda p: (p["pitch"], p["count"], -p["track"], -p["channel"]))


def top_voice(notes):
    """One note per stroke: the highest, lasting until the next stroke at most."""
    groups = strokes(notes)
    out = []
    for k, g in enumerate(groups):
        top = max(g, key=lambda n: n["pitch"])
        n = dict(top)
        n["time"] = g[0]["time"]
        n["tick"] = g[0]["tick"]
        if k + 1 < len(groups):
            n["dur"] = min(n["dur"], groups[k + 1][0]["time"] - n["time"])
        out.append(n)
    return out


def bar_ticks(mid):
    """The length of a bar in ticks, from the file's first time signature (4/4 without one)."""
    for track in mid.tracks:
        for msg in track:
            if msg.type == "time_signature":
                return max(1, int(round(msg.numerator * mid.ticks_per_beat * 4 / msg.denominator)))
    return 4 * mid.ticks_per_beat


def accents(accomp, melody, tpb, bar, velocity_share=0.75):
    """The accompaniment's strokes as heard notes. An accent is a strong stroke on a beat of the
    file: a chord of three or more notes, or one of the loudest quarter. Where the melody starts
    a note too, only the first beat of a bar counts, so a hard chart gets one chord hit a bar at
    most, not one on every beat the band plays."""
    if not accomp:
        return []
    vels = sorted(n["velocity"] for n in accomp if n["channel"] != DRUM_CHANNEL) or [128]
    loud = vels[min(len(vels) - 1, int(velocity_share * len(vels)))]
    mel_times = [n["time"] for n in melody]
    out = []
    for g in strokes(accomp):
        t = g[0]["time"]
        k = bisect.bisect_left(mel_times, t - CHORD_WINDOW)
        with_melody = k < len(mel_times) and abs(mel_times[k] - t) <= CHORD_WINDOW
        tick = g[0]["tick"]
        pitched = [n for n in g if n["channel"] != DRUM_CHANNEL]
        strong = len(pitched) >= 3 or any(n["velocity"] >= loud for n in pitched)
        out.append({
            "time": t,
            "dur": max(n["dur"] for n in g),
            "pitch": max(n["pitch"] for n in pitched) if pitched else None,
            "part": "accomp",
            "accent": bool(pitched and strong and tick % tpb == 0 and (not with_melody or tick % bar == 0)),
        })
    return out


def analyse(path, melody_track=None):
    """Reads the file and returns everything the importer needs, times in seconds from its start."""
    mid = read(path)
    tempo = TempoMap(mid)
    notes = notes_of(mid, tempo)
    if not notes:
        raise MidiError("%s has no notes" % path)
    parts = describe_parts(notes, track_names(mid))
    chosen = pick_melody(parts, melody_track)
    melody = top_voice(chosen["notes"])
    if len(melody) < MIN_MELODY_NOTES:
        raise MidiError("the melody (track %d, channel %d) has only %d notes; a chart needs at least %d"
                        % (chosen["track"], chosen["channel"] + 1, len(melody), MIN_MELODY_NOTES))
    accomp = [n for n in notes if (n["track"], n["channel"]) != (chosen["track"], chosen["channel"])]
    # the chart's grid follows the tempo the melody is mostly played at
    weight = {}
    for k, n in enumerate(melody):
        nxt = melody[k + 1]["time"] if k + 1 < len(melody) else n["time"] + n["dur"]
        bpm = round(tempo.bpm_at(n["tick"]), 4)
        weight[bpm] = weight.get(bpm, 0.0) + (nxt - n["time"])
    bpm = max(weight, key=lambda b: (weight[b], -b))
    if abs(bpm - round(bpm)) < 0.001:
        bpm = float(round(bpm))  # a tempo meant as whole beats a minute, stored in microseconds a beat
    heard = [{"time": n["time"], "dur": n["dur"], "pitch": n["pitch"], "part": "melody", "accent": False}
             for n in melody]
    heard += accents(accomp, melody, mid.ticks_per_beat, bar_ticks(mid))
    heard.sort(key=lambda h: (h["time"], h["part"] != "melody"))
    end = max(n["time"] + n["dur"] for n in notes)
    return {
        "mid": mid, "parts": parts, "melody_part": chosen, "melody": melody, "heard": heard, "bpm": bpm,
        "length": max(end, mid.length), "first_note": min(n["time"] for n in notes),
        "tempo_changes": len(tempo.ticks) - 1,
    }
