#!/usr/bin/python3
"""Arranges a melody into a small band and writes it as a General MIDI file.

A song of melodies.py names its melody, its key, tempo and feel, and the band: the lead
instruments of each pass, an accompaniment style, a bass and a drum groove. The arrangement
is a count-in, an intro, the melody a few times (a drum break in the middle), and a final
chord. Besides the MIDI file it gives the notes a child hears, for the charts: every melody
note, and the accompaniment's accents (chord hits on phrase starts, and chord hits while the
melody holds a long note), which are played louder so they stand out.
"""

import math

import mido

TPB = 480  # MIDI ticks per beat: divisible by 12 (the chart grid) and by 3 (triplets)
NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}
PROGRAMS = {
    "piano": 0, "celesta": 8, "glockenspiel": 9, "music box": 10, "vibraphone": 11, "marimba": 12,
    "xylophone": 13, "nylon guitar": 24, "ukulele": 24, "acoustic bass": 32, "finger bass": 33,
    "pizzicato strings": 45, "harp": 46,
}
KITS = {"standard": 0, "room": 8, "brush": 40}
DRUM = {"kick": 36, "side stick": 37, "snare": 38, "clap": 39, "brush": 40, "closed hat": 42, "pedal hat": 44,
        "low tom": 45, "mid tom": 47, "high tom": 48, "top tom": 50, "crash": 49, "tambourine": 54,
        "cowbell": 56, "high wood": 76, "low wood": 77, "triangle": 81, "shaker": 82, "claves": 75}
CH_LEAD, CH_LEAD2, CH_ACCOMP, CH_BASS, CH_SPARKLE, CH_STAB, CH_DRUMS = 0, 1, 2, 3, 4, 5, 9
KEY_NAMES = ["C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"]
CHORDS = {"I": (0, 4, 7), "IV": (5, 9, 0), "V": (7, 11, 2), "vi": (9, 0, 4), "ii": (2, 5, 9)}
CHORD_PRIOR = {"I": 0.35, "V": 0.25, "IV": 0.2, "vi": 0.0, "ii": -0.05}


def midi_of(name):
    base = NOTE_INDEX[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        base, rest = base + 1, rest[1:]
    elif rest.startswith("b"):
        base, rest = base - 1, rest[1:]
    return 12 * (int(rest) + 1) + base


def parse_beats(text):
    if "/" in text:
        a, b = text.split("/")
        return float(a) / float(b)
    return float(text)


def parse_melody(text):
    """[(pitch or None, beats, starts_phrase)]; "|" marks where a phrase starts."""
    notes, mark = [], False
    for token in text.split():
        if token == "|":
            mark = True
            continue
        name, _, dur = token.partition(":")
        notes.append((None if name == "R" else midi_of(name), parse_beats(dur) if dur else 1.0, mark))
        mark = False
    return notes


def key_name(song):
    return KEY_NAMES[(NOTE_INDEX[song["key"]] + song.get("transpose", 0)) % 12] + " major"


def _tick(beat):
    return int(round(beat * TPB))


class Arrangement:
    """The band's notes in beats; written out as MIDI, read back as heard notes."""

    def __init__(self, tempo):
        self.tempo = tempo
        self.events = []  # (beat, duration, channel, pitch, velocity)
        self.programs = {}  # channel -> (program, volume, pan, reverb)
        self.heard = []  # heard-note dicts in beats
        self.sections = []  # (name, start beat, end beat)
        self.end = 0.0

    def note(self, beat, dur, ch, pitch, vel):
        self.events.append((beat, dur, ch, int(pitch), max(1, min(127, int(vel)))))

    def seconds(self, beat):
        return beat * 60.0 / self.tempo

    def write(self, path):
        mid = mido.MidiFile(type=0, ticks_per_beat=TPB)
        track = mido.MidiTrack()
        mid.tracks.append(track)
        timed = [(0, 0, mido.MetaMessage("set_tempo", tempo=int(round(60e6 / self.tempo))))]
        for ch, (prog, vol, pan, rev) in sorted(self.programs.items()):
            timed += [(0, 1, mido.Message("program_change", channel=ch, program=prog)),
                      (0, 1, mido.Message("control_change", channel=ch, control=7, value=vol)),
                      (0, 1, mido.Message("control_change", channel=ch, control=10, value=pan)),
                      (0, 1, mido.Message("control_change", channel=ch, control=91, value=rev)),
                      (0, 1, mido.Message("control_change", channel=ch, control=93, value=0))]
        for beat, dur, ch, pitch, vel in self.events:
            on = _tick(beat)
            off = max(on + 1, _tick(beat + dur))
            # note-offs sort before note-ons of the same tick, so a repeated note restarts cleanly
            timed.append((on, 3, mido.Message("note_on", channel=ch, note=pitch, velocity=vel)))
            timed.append((off, 2, mido.Message("note_off", channel=ch, note=pitch, velocity=0)))
        timed.sort(key=lambda e: (e[0], e[1], e[2].channel if not e[2].is_meta else -1,
                                  getattr(e[2], "note", 0), getattr(e[2], "control", 0)))
        now = 0
        for tick, _, msg in timed:
            track.append(msg.copy(time=tick - now))
            now = tick
        # the file lasts to the end of the arrangement, so the synth renders the whole ending
        track.append(mido.MetaMessage("end_of_track", time=max(0, _tick(self.end) - now)))
        mid.save(path)

    def heard_seconds(self):
        spb = 60.0 / self.tempo
        return [dict(h, time=h["time"] * spb, dur=h["dur"] * spb) for h in self.heard]


# ---------------------------------------------------------------- harmony

def _chord_for(notes, tonic_pc, start, end):
    """The best of I, IV, V, vi, ii under the melody notes sounding in [start, end)."""
    best, best_score = "I", -1e9
    for name, pcs in CHORDS.items():
        score = CHORD_PRIOR[name]
        for beat, dur, pitch in notes:
            a, b = max(beat, start), min(beat + dur, end)
            if pitch is None or b <= a:
                continue
            weight = (b - a) * (1.5 if abs(beat - start) < 1e-9 else 1.0)
            score += weight if (pitch - tonic_pc) % 12 in pcs else -0.6 * weight
        if score > best_score + 1e-9:
            best, best_score = name, score
    return best


def harmonise(melody_events, tonic_pc, start, end, bar):
    """Chords as (start, end, name): one per bar, or per half bar of four when the halves differ."""
    out = []
    b = start
    while b < end - 1e-9:
        e = min(end, b + bar)
        last = e >= end - 1e-9
        whole = "I" if last else _chord_for(melody_events, tonic_pc, b, e)
        if bar == 4 and not last:
            h1 = _chord_for(melody_events, tonic_pc, b, b + 2)
            h2 = _chord_for(melody_events, tonic_pc, b + 2, e)
            if h1 != h2:
                out += [(b, b + 2, h1), (b + 2, e, h2)]
                b = e
                continue
        out.append((b, e, whole))
        b = e
    return out


def _voicing(root_pc, pcs, low=55):
    """Chord tones from the first at or above low, close position, plus the root an octave up."""
    root = low + (root_pc - low) % 12
    notes = sorted(low + (pc - low) % 12 for pc in pcs)
    while notes[0] != root:  # rotate so the root is at the bottom
        notes = notes[1:] + [notes[0] + 12]
    return notes + [root + 12]


# ---------------------------------------------------------------- grooves

def _drum_bar(arr, groove, start, bar, triplet, vel=1.0):
    hit = lambda b, name, v: arr.note(start + b, 0.25, CH_DRUMS, DRUM[name], v * vel)  # noqa: E731
    sub = [i / 3.0 for i in range(3 * bar)] if triplet else [i / 2.0 for i in range(2 * bar)]
    if groove == "brush":
        hit(0, "kick", 60)
        for b in range(bar):
            hit(b, "pedal hat" if b % 2 == 0 else "brush", 40 if b % 2 else 30)
    elif groove == "shuffle":
        hit(0, "kick", 70)
        for b in range(1, bar):
            hit(b, "side stick", 55)
        for i, s in enumerate(sub):
            hit(s, "closed hat", 38 if i % 3 == 0 else 26)
    elif groove == "march":
        for b in range(bar):
            hit(b, "kick", 60 if b % 2 == 0 else 45)
            if b % 2:
                hit(b, "snare", 48)
        hit(bar - 0.5, "snare", 30)
    elif groove == "wood":
        hit(0, "kick", 65)
        if bar >= 4:
            hit(2, "kick", 55)
        for b in range(bar):
            hit(b + 0.5, "high wood" if b % 2 else "low wood", 45)
    elif groove == "sleigh":
        for b in range(bar):
            hit(b, "kick" if b % 2 == 0 else "snare", 60 if b % 2 == 0 else 45)
        for s in sub:
            hit(s, "tambourine", 40)
    elif groove == "waltz":
        hit(0, "kick", 65)
        for b in range(1, bar):
            hit(b, "closed hat", 40)
    else:  # "pop"
        for b in range(bar):
            hit(b, "kick" if b % 2 == 0 else "side stick", 62 if b % 2 == 0 else 50)
        for i, s in enumerate(sub):
            hit(s, "closed hat", 34 if i % 2 == 0 else 22)


def _drum_break(arr, start, beats, triplet):
    """Eight beats of drums alone: a call-and-response of kick and claps, then a tom run."""
    half = beats // 2
    for b in range(half):
        arr.note(start + b, 0.25, CH_DRUMS, DRUM["kick"], 85)
        arr.note(start + b, 0.25, CH_DRUMS, DRUM["clap"] if b % 2 else DRUM["closed hat"], 75 if b % 2 else 45)
        if b % 2 == 0:
            arr.note(start + b + (2 / 3.0 if triplet else 0.5), 0.25, CH_DRUMS, DRUM["kick"], 70)
    toms = ["top tom", "high tom", "mid tom", "low tom"]
    step = 1 / 3.0 if triplet else 0.5
    n = int(round((beats - half) / step))
    for i in range(n):
        arr.note(start + half + i * step, 0.25, CH_DRUMS, DRUM[toms[(i * len(toms)) // n]], 70 + (i * 20) // n)
    for b in range(half, beats):
        arr.note(start + b, 0.25, CH_DRUMS, DRUM["kick"], 80)


def _accomp_segment(arr, style, chord_notes, start, end, triplet, vel):
    """The accompaniment under one chord from start to end (beats)."""
    b = start
    while b < end - 1e-9:
        beat_in = b - math.floor(b + 1e-9)
        if style == "strum":
            for j, p in enumerate(chord_notes):
                arr.note(b + j * 0.02, 0.9, CH_ACCOMP, p, vel)
            off = 2 / 3.0 if triplet else 0.5
            if b + off < end - 1e-9:
                for j, p in enumerate(reversed(chord_notes[1:])):
                    arr.note(b + off + j * 0.02, 0.4, CH_ACCOMP, p, vel * 0.6)
            b += 1
        elif style == "arp":
            step = 1 / 3.0 if triplet else 0.5
            order = [0, 2, 1, 3] if not triplet else [0, 2, 1]
            k = int(round((b - start) / step))
            p = chord_notes[order[k % len(order)]]
            arr.note(b, step * 1.6, CH_ACCOMP, p, vel if beat_in < 1e-9 else vel * 0.8)
            b += step
        elif style == "oompah":
            if int(round(b - start)) % 2 == 1:
                for p in chord_notes[:3]:
                    arr.note(b, 0.45, CH_ACCOMP, p, vel)
            b += 1
        else:  # "block": short chords on every beat
            for p in chord_notes[:3]:
                arr.note(b, 0.5, CH_ACCOMP, p, vel if int(round(b - start)) % 2 == 0 else vel * 0.75)
            b += 1


def _bass_segment(arr, root_pc, start, end, vel):
    root = 36 + root_pc % 12
    length = end - start
    arr.note(start, min(length, 2) * 0.9, CH_BASS, root, vel)
    if length >= 2 - 1e-9:
        arr.note(start + length / 2.0, length / 2.0 * 0.9, CH_BASS, root + 7 if root + 7 <= 47 else root - 5,
                 vel * 0.85)


# ---------------------------------------------------------------- the song

def arrange(song):
    """The song's Arrangement (see the module's doc)."""
    tempo, bar = song["tempo"], song["bar"]
    triplet = song.get("feel") == "triplet"
    melody = parse_melody(song["melody"])
    mbeats = sum(d for _, d, _ in melody)
    spb = 60.0 / tempo
    written_tonic = NOTE_INDEX[song["key"]]
    shift = song.get("transpose", 0)
    band = song["band"]
    leads = band["lead"]
    # a bar of four counts the band in; a 6/8 bar (two beats of three quavers) does it alone, its
    # six quavers clicked, so its tune starts as soon as a 4/4 one does
    count_in = bar if bar >= 3 or triplet else 2 * bar
    intro = bar if bar >= 3 else 2 * bar
    brk = 8 if bar in (2, 4) else 2 * bar
    outro = bar if bar >= 3 else 2 * bar
    tail = 2.0  # seconds of ring after the last chord

    form = song.get("form")
    if form is None:
        passes = 1
        while (count_in + intro + (passes + 1) * mbeats + brk + outro) * spb + tail <= 72.0:
            passes += 1
        brk_after = (passes + 1) // 2
        form = []
        for p in range(passes):
            form.append((0, mbeats))
            if p + 1 == brk_after:
                form.append("break")
        if passes == 1:  # a long tune: after the break, its second half once more
            half = bar * round(mbeats / 2.0 / bar)
            form.append((half, mbeats))
    arr = Arrangement(tempo)
    arr.programs[CH_LEAD] = (PROGRAMS[leads[0]], 110, 64, 40)
    arr.programs[CH_LEAD2] = (PROGRAMS[leads[1 % len(leads)]], 110, 60, 40)
    arr.programs[CH_ACCOMP] = (PROGRAMS[band["accomp"][0]], 80, 40, 45)
    arr.programs[CH_BASS] = (PROGRAMS[band.get("bass", "acoustic bass")], 96, 64, 20)
    arr.programs[CH_SPARKLE] = (PROGRAMS[band.get("sparkle", "glockenspiel")], 70, 92, 50)
    arr.programs[CH_STAB] = (PROGRAMS[band["accomp"][0]], 100, 80, 45)
    arr.programs[CH_DRUMS] = (KITS[band.get("kit", "standard")], 90, 64, 30)
    style = band["accomp"][1]
    groove = band.get("groove", "pop")
    lead_octave = band.get("octave", 12)

    # count-in: sticks on every beat, the first of each bar louder (in 6/8 softly on the quavers too)
    for b in range(count_in):
        arr.note(b, 0.25, CH_DRUMS, DRUM["claves"], 90 if b % bar == 0 else 65)
        if triplet:
            for q in (1 / 3.0, 2 / 3.0):
                arr.note(b + q, 0.2, CH_DRUMS, DRUM["claves"], 40)
    arr.sections.append(("count-in", 0, count_in))
    t = count_in
    chords_all = []

    def band_under(start, end, mel_events, chord_vel, sparkle):
        chords = harmonise(mel_events, written_tonic, start, end, bar) if mel_events else \
            [(b0, min(end, b0 + bar), "I") for b0 in _frange(start, end, bar)]
        for c0, c1, name in chords:
            pcs = [(written_tonic + shift + pc) % 12 for pc in CHORDS[name]]
            notes = _voicing(pcs[0], pcs)
            _accomp_segment(arr, style, notes, c0, c1, triplet, chord_vel)
            _bass_segment(arr, pcs[0], c0, c1, 82)
            chords_all.append((c0, c1, notes))
        b0 = start
        while b0 < end - 1e-9:
            _drum_bar(arr, groove, b0, bar, triplet, 1.0 if sparkle else 0.8)
            b0 += bar
        return chords

    # intro: the band alone on the home chord
    band_under(t, t + intro, [], 60, False)
    arr.sections.append(("intro", t, t + intro))
    t += intro
    pass_no = 0
    slices = [s for s in form if s != "break"]
    for item in form:
        if item == "break":
            _drum_break(arr, t, brk, triplet)
            arr.sections.append(("break", t, t + brk))
            # a crash brings the band back in
            arr.note(t + brk, 1.0, CH_DRUMS, DRUM["crash"], 70)
            t += brk
            continue
        s0, s1 = item
        final = pass_no == len(slices) - 1
        ch = CH_LEAD if pass_no % 2 == 0 else CH_LEAD2
        start = t
        mel_events = []
        b = 0.0
        phrase_start = True
        prev_long = False
        for idx, (pitch, dur, mark) in enumerate(melody):
            if b >= s0 - 1e-9 and b + dur <= s1 + 1e-9:
                at = start + b - s0
                if pitch is not None:
                    p = pitch + shift + lead_octave
                    starts = mark or phrase_start or prev_long
                    arr.note(at, dur * 0.92, ch, p, 100 if starts else 88)
                    if final or pass_no % 2 == 1:
                        arr.note(at, min(dur, 1.0) * 0.9, CH_SPARKLE, p + 12, 52)
                    arr.heard.append({"time": at, "dur": dur, "pitch": p, "part": "melody", "accent": starts})
                    mel_events.append((at, dur, pitch))
                    phrase_start = False
                    prev_long = dur >= 2 - 1e-9
                else:
                    phrase_start = True
            b += dur
        end = start + (s1 - s0)
        chords = band_under(start, end, mel_events, 58 if pass_no == 0 else 64, pass_no > 0)
        _accents(arr, chords, mel_events, start, end, bar, written_tonic, shift, triplet)
        arr.sections.append(("melody", start, end))
        t = end
        pass_no += 1
    # ending: the home chord on everything, a crash, and the tonic on the sparkle
    pcs = [(written_tonic + shift + pc) % 12 for pc in CHORDS["I"]]
    for p in _voicing(pcs[0], pcs):
        arr.note(t, outro * 0.95, CH_ACCOMP, p, 80)
    arr.note(t, outro, CH_BASS, 36 + pcs[0], 90)
    arr.note(t, outro, CH_LEAD, 60 + pcs[0] + 12, 100)
    arr.note(t, outro, CH_SPARKLE, 72 + pcs[0] + 12, 70)
    arr.note(t, 1.0, CH_DRUMS, DRUM["crash"], 75)
    arr.note(t, 0.25, CH_DRUMS, DRUM["kick"], 90)
    arr.sections.append(("ending", t, t + outro))
    arr.end = t + outro + tail / spb
    arr.melody_beats = mbeats
    arr.slices = slices
    return arr


def _frange(a, b, step):
    x = a
    while x < b - 1e-9:
        yield x
        x += step


def _accents(arr, chords, mel_events, start, end, bar, written_tonic, shift, triplet):
    """Chord hits that stand out: on each phrase's first downbeat with the melody, and on the
    beats where the melody holds a long note. They are played louder, with a triangle."""
    onsets = {round(b, 6) for b, _, _ in mel_events}
    heard_f = {round(h["time"], 6): h for h in arr.heard if h["part"] == "melody"}
    hits = []
    for b, d, _ in mel_events:
        h = heard_f.get(round(b, 6))
        on_bar = abs(((b - start) / bar) - round((b - start) / bar)) < 1e-9
        if h is not None and h["accent"] and on_bar:
            hits.append(b)
        if d >= 2 - 1e-9:
            k = 1
            while k < d - 1e-9:
                if round(b + k, 6) not in onsets:
                    hits.append(b + k)
                k += 1
            # and a pick-up just before the melody moves on: "ta - ta"
            hits.append(b + d - (1 / 3.0 if triplet else 0.5))
    for at in hits:
        chord = next((c for c in chords if c[0] <= at + 1e-9 < c[1] + 1e-9 and at < c[1] - 1e-9), chords[-1])
        pcs = [(written_tonic + shift + pc) % 12 for pc in CHORDS[chord[2]]]
        notes = _voicing(pcs[0], pcs, low=72)
        for p in notes[:3]:
            arr.note(at, 0.3, CH_STAB, p, 112)
        arr.note(at, 0.5, CH_DRUMS, DRUM["triangle"], 70)
        arr.heard.append({"time": at, "dur": 0.5, "pitch": notes[2], "part": "accomp", "accent": True})
