"""Small songs with known note times for the importer's tests, made on the spot.

- a MIDI file: a one-voice melody over chords, a bass and drums, at 100 beats per minute,
  starting 1.2 s in (so the importer must add a lead-in);
- a "recording": plucked tones synthesised with numpy, loud on the beats and soft between them,
  written as a WAV file.
Both last about 25 s. Times are in seconds from the start of the file. At 100 beats per minute
every slot of the chart grid (a twelfth of a beat, 50 ms) starts on a frame of the game's
60 frames a second, so the bot's presses and releases land exactly on the notes.
"""

import math
import wave

import mido
import numpy as np

BPM = 100
TPB = 480
START_BEAT = 2  # the music starts 1.2 s in

# (beats, pitch or None for a rest); two bars of four beats per line
MELODY = [
    (1, 72), (1, 74), (0.5, 76), (0.5, 77), (1, 79), (2, 81), (1, 79), (1, None),
    (1 / 3, 76), (1 / 3, 76), (1 / 3, 76), (1, 74), (2, 72), (1, 76), (1, 79), (1, 77), (1, 76),
    (0.5, 74), (0.5, 72), (0.5, 74), (0.5, 76), (2, 77), (1, 76), (1, 74), (2, 72),
    (1.5, 79), (0.5, 77), (1, 76), (1, 74), (0.25, 72), (0.25, 74), (0.25, 76), (0.25, 77), (1, 79), (2, 72),
    (1, 84), (1, 83), (1, 81), (1, 79), (1, 77), (1, 76), (2, 72),
]
CHORDS = [(48, 52, 55), (53, 57, 60), (55, 59, 62), (48, 52, 55)]


def melody_notes():
    """[(beat, beats, pitch)] of the fixture's melody."""
    out, beat = [], START_BEAT
    for length, pitch in MELODY:
        if pitch is not None:
            out.append((beat, length, pitch))
        beat += length
    return out


def melody_beats():
    return sum(length for length, _ in MELODY)


def seconds(beat, bpm=BPM):
    return beat * 60.0 / bpm


def melody_times():
    return [seconds(b) for b, _, _ in melody_notes()]


def accompaniment_times():
    """Onsets of the chords, bass and drums (a superset of what can be an accent)."""
    beats = int(math.ceil(melody_beats()))
    return [seconds(START_BEAT + k * 0.5) for k in range(2 * beats)]


def _track(events, name):
    """events: [(tick, message)] -> a track with delta times."""
    track = mido.MidiTrack([mido.MetaMessage("track_name", name=name, time=0)])
    now = 0
    for tick, msg in sorted(events, key=lambda e: (e[0], e[1].type == "note_on")):
        track.append(msg.copy(time=tick - now))
        now = tick
    track.append(mido.MetaMessage("end_of_track", time=0))
    return track


def _note(events, channel, pitch, beat, beats, velocity):
    t0 = int(round(beat * TPB))
    t1 = int(round((beat + beats) * TPB)) - 10
    events.append((t0, mido.Message("note_on", channel=channel, note=pitch, velocity=velocity)))
    events.append((t1, mido.Message("note_off", channel=channel, note=pitch, velocity=0)))


def write_midi(path, melody_channel=0, extra_high_chords=False):
    """The fixture MIDI file (type 1): tempo track, melody, chords, bass, drums.

    extra_high_chords adds a chord part above the melody with more notes than it, which must
    not be taken for the melody because it plays several notes at once."""
    mid = mido.MidiFile(type=1, ticks_per_beat=TPB)
    meta = mido.MidiTrack([mido.MetaMessage("set_tempo", tempo=mido.bpm2tempo(BPM), time=0),
                           mido.MetaMessage("time_signature", numerator=4, denominator=4, time=0),
                           mido.MetaMessage("end_of_track", time=0)])
    mid.tracks.append(meta)
    beats = int(math.ceil(melody_beats()))
    mel = [(0, mido.Message("program_change", channel=melody_channel, program=73))]
    for beat, length, pitch in melody_notes():
        _note(mel, melody_channel, pitch, beat, length, 100)
    chords, bass, drums = [(0, mido.Message("program_change", channel=1, program=0))], \
        [(0, mido.Message("program_change", channel=2, program=32))], []
    for k in range(beats):
        beat = START_BEAT + k
        chord = CHORDS[(k // 4) % len(CHORDS)]
        if k % 2 == 0:
            for p in chord:
                _note(chords, 1, p, beat, 2, 70 if k % 4 else 85)
        _note(bass, 2, chord[0] - 12, beat, 1, 90)
        _note(drums, 9, 36 if k % 2 == 0 else 38, beat, 0.25, 100 if k % 4 == 0 else 80)
        _note(drums, 9, 42, beat + 0.5, 0.25, 60)
    mid.tracks += [_track(mel, "Melody"), _track(chords, "Chords"), _track(bass, "Bass"), _track(drums, "Drums")]
    if extra_high_chords:
        high = [(0, mido.Message("program_change", channel=3, program=48))]
        for k in range(2 * beats):
            chord = CHORDS[(k // 8) % len(CHORDS)]
            for p in chord:
                _note(high, 3, p + 36, START_BEAT + k * 0.5, 0.5, 50)
        mid.tracks.append(_track(high, "Strings"))
    mid.save(path)
    return mid


# ---------------------------------------------------------------- the "recording"

SR = 44100
AUDIO_BPM = 100
AUDIO_LENGTH = 25.0


def audio_onsets():
    """[(time, loud)] of the synthesised recording: every beat loud, some off-beats soft,
    a bar of rest in the middle, starting 1 s in."""
    spb = 60.0 / AUDIO_BPM
    out = []
    beats = int((AUDIO_LENGTH - 2.5) / spb)
    for k in range(beats):
        bar, beat = divmod(k, 4)
        if bar == 5:
            continue  # a bar of silence
        t = 1.0 + k * spb
        out.append((t, True))
        if (bar % 2 == 1 and beat in (1, 3)) or (bar % 4 == 2 and beat == 2):
            out.append((t + spb / 2, False))
    return out


def write_recording(path, onsets=None, length=AUDIO_LENGTH):
    """Plucked tones (a noisy attack and a decaying harmonic tone) at the given onsets."""
    onsets = audio_onsets() if onsets is None else onsets
    rng = np.random.default_rng(7)
    buf = np.zeros(int(length * SR), dtype=np.float64)
    pitches = [60, 64, 67, 72, 69, 65, 62, 67]
    for k, (t, loud) in enumerate(onsets):
        f = 440.0 * 2 ** ((pitches[k % len(pitches)] + (12 if not loud else 0) - 69) / 12.0)
        n = int(0.45 * SR)
        i = np.arange(n) / SR
        tone = sum(a * np.sin(2 * np.pi * f * h * i) for h, a in ((1, 1.0), (2, 0.5), (3, 0.25), (4, 0.12)))
        env = np.exp(-i / 0.12)
        attack = rng.uniform(-1, 1, n) * np.exp(-i / 0.004)
        note = (0.8 if loud else 0.35) * (0.5 * tone * env + 0.5 * attack)
        o = int(round(t * SR))
        end = min(len(buf), o + n)
        buf[o:end] += note[:end - o]
    buf *= 0.8 / max(1e-9, np.max(np.abs(buf)))
    pcm = (buf * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


# ---------------------------------------------------------------- recordings with a known beat

def beat_times(bpm, seconds, start=1.0, drift=0.0, drift_period=None):
    """Beats from `start` on, at bpm, with the tempo swinging by +-drift (a share, 0.08 for 8 %)
    in one slow wave over the song, as people who play without a click drift."""
    period = drift_period or seconds
    out, t = [], start
    while t < seconds - 1.5:
        out.append(t)
        tempo = bpm * (1 + drift * math.sin(2 * math.pi * (t - start) / period))
        t += 60.0 / tempo
    return out


def beat_pattern(beats, swing=0.0, rng=None):
    """[(time, strong, chord)] for beats: every beat sounds, loud on each bar's first and third,
    an eighth note between some beats (late by `swing` of the beat's second half: 1/3 for a
    triplet swing), a two-note chord on every other bar's first beat, and one bar of rest."""
    out = []
    for k, t in enumerate(beats):
        bar, beat = divmod(k, 4)
        if bar % 6 == 5:
            continue  # a bar of rest
        chord = beat == 0 and bar % 2 == 0
        out.append((t, beat in (0, 2), chord))
        if k + 1 < len(beats) and (beat == 1 or (beat == 3 and bar % 2)):
            half = (beats[k + 1] - t) / 2
            out.append((t + half * (1 + swing), False, False))
    return out


def write_tones(path, notes, length, kind="pluck", seed=1):
    """A recording of `notes` [(time, strong, chord)]: plucks (a noisy attack on a decaying
    tone) or tones (a soft-edged sine with harmonics); a chord sounds two pitches a fifth and
    an octave apart... of different timbre so the spectrum shows two sounds."""
    rng = np.random.default_rng(seed)
    buf = np.zeros(int(length * SR), dtype=np.float64)
    pitches = [60, 64, 67, 72, 69, 65, 62, 67]
    for k, (t, strong, chord) in enumerate(notes):
        n = int(0.4 * SR)
        i = np.arange(n) / SR
        voices = [pitches[k % len(pitches)]] + ([pitches[k % len(pitches)] - 17] if chord else [])
        note = np.zeros(n)
        for v, p in enumerate(voices):
            f = 440.0 * 2 ** ((p - 69) / 12.0)
            partials = ((1, 1.0), (2, 0.5), (3, 0.25), (4, 0.12)) if v == 0 else ((1, 1.0), (3, 0.4), (5, 0.2))
            tone = sum(a * np.sin(2 * np.pi * f * h * i) for h, a in partials)
            if kind == "pluck":
                env = np.exp(-i / 0.12)
                attack = rng.uniform(-1, 1, n) * np.exp(-i / 0.004)
                note += 0.5 * tone * env + 0.5 * attack
            else:
                env = np.minimum(1.0, i / 0.008) * np.exp(-i / 0.25)
                note += tone * env
        note *= (0.8 if strong else 0.4) * np.minimum(1.0, (n - np.arange(n)) / (0.02 * SR))  # no click at the end
        o = int(round(t * SR))
        end = min(len(buf), o + n)
        buf[o:end] += note[:end - o]
    buf *= 0.8 / max(1e-9, np.max(np.abs(buf)))
    pcm = (buf * 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def write_humanised_midi(path, bpm, bars, jitter=0.02, seed=5):
    """A melody over a bass, every note moved by up to +-jitter seconds at random, as a person
    plays; returns [(time, strong, chord)] in seconds from the file's start."""
    rng = np.random.default_rng(seed)
    spb = 60.0 / bpm
    mid = mido.MidiFile(type=0, ticks_per_beat=TPB)
    track = mido.MidiTrack([mido.MetaMessage("set_tempo", tempo=mido.bpm2tempo(bpm), time=0),
                            mido.Message("program_change", channel=0, program=0, time=0),
                            mido.Message("program_change", channel=1, program=32, time=0)])
    events, notes = [], []
    pitches = [72, 74, 76, 77, 79, 77, 76, 74]
    for k in range(bars * 4):
        bar, beat = divmod(k, 4)
        if bar % 6 == 5:
            continue
        shift = float(rng.uniform(-jitter, jitter))
        t = 1.0 + k * spb + shift
        tick = int(round(t / spb * TPB))
        chord = beat == 0
        p = pitches[k % len(pitches)]
        events.append((tick, mido.Message("note_on", channel=0, note=p, velocity=100 if beat in (0, 2) else 80)))
        events.append((tick + TPB * 3 // 4, mido.Message("note_off", channel=0, note=p)))
        if chord:
            events.append((tick, mido.Message("note_on", channel=1, note=p - 24, velocity=100)))
            events.append((tick + TPB, mido.Message("note_off", channel=1, note=p - 24)))
        notes.append((tick * spb / TPB, beat in (0, 2), chord))
    now = 0
    for tick, msg in sorted(events, key=lambda e: (e[0], e[1].type == "note_on")):
        track.append(msg.copy(time=tick - now))
        now = tick
    mid.tracks.append(track)
    mid.save(path)
    return notes
