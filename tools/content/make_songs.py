#!/usr/bin/python3
"""Makes the demo songs of the content server: audio, preview, charts and pictures.

For every melody of melodies.py this arranges a short song (count-in, the melody a few times,
a drum break, a final chord), synthesizes it with a toy piano, a strummed accompaniment, a bass
and a drum kit, and derives three charts from the very notes it played, so every tap falls on a
note the child hears. Run it from anywhere; it writes into content/songs/. Needs PIL and ffmpeg;
nothing in the build runs it, its output is committed.
"""

import array
import json
import math
import os
import random
import subprocess
import sys
import tempfile
import wave
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art  # noqa: E402
from melodies import SONGS  # noqa: E402

SR = 22050
TICKS_PER_BEAT = 12
LEVEL_NAMES = {1: "easy", 2: "normal", 3: "hard"}
FIRST_NOTE_AFTER = 2.0  # seconds: no note in a song's first seconds
OUT = os.path.join(art.OUT_ROOT, "content", "songs")

NOTE_INDEX = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def midi_of(name):
    base = NOTE_INDEX[name[0]]
    rest = name[1:]
    if rest.startswith("#"):
        base += 1
        rest = rest[1:]
    elif rest.startswith("b"):
        base -= 1
        rest = rest[1:]
    return 12 * (int(rest) + 1) + base


def parse_beats(text):
    if "/" in text:
        a, b = text.split("/")
        return float(a) / float(b)
    return float(text)


def parse_melody(text):
    notes = []
    for token in text.split():
        name, _, dur = token.partition(":")
        beats = parse_beats(dur) if dur else 1.0
        notes.append((None if name == "R" else midi_of(name), beats))
    return notes


def freq(m):
    return 440.0 * 2 ** ((m - 69) / 12.0)


# ---------------- synthesis ----------------

_cache = {}


def tone(kind, m, length):
    """One note of an instrument as a list of samples (cached: songs repeat their notes)."""
    key = (kind, m, round(length, 3))
    if key in _cache:
        return _cache[key]
    f = freq(m)
    if kind == "piano":
        parts, tau, amp = ((1, 1.0), (2, 0.45), (3, 0.2), (4, 0.08)), 0.45, 0.30
    elif kind == "bright":
        parts, tau, amp = ((1, 1.0), (2, 0.6), (3, 0.35), (5, 0.12)), 0.35, 0.26
    elif kind == "strum":
        parts, tau, amp = ((1, 1.0), (2, 0.3), (3, 0.15)), 0.25, 0.07
    else:  # bass
        parts, tau, amp = ((1, 1.0), (2, 0.25)), 0.35, 0.30
    n = int(min(length + 0.25, 1.6) * SR)
    out = [0.0] * n
    w = 2 * math.pi * f / SR
    rel = int(0.08 * SR)
    hold = int(length * SR)
    for i in range(n):
        env = math.exp(-i / (tau * SR)) * min(1.0, i / 60.0)
        if i > hold:
            env *= max(0.0, 1.0 - (i - hold) / rel)
        if env <= 0:
            break
        s = 0.0
        for h, a in parts:
            s += a * math.sin(w * h * i)
        out[i] = amp * env * s
    _cache[key] = out
    return out


def drum(kind, loud=1.0):
    key = ("drum", kind, loud)
    if key in _cache:
        return _cache[key]
    rnd = random.Random(zlib.crc32(kind.encode()))
    n = int(0.25 * SR)
    out = [0.0] * n
    phase = 0.0
    prev = 0.0
    for i in range(n):
        t = i / SR
        if kind == "kick":
            f = 50 + 90 * math.exp(-t * 30)
            phase += 2 * math.pi * f / SR
            out[i] = 0.55 * loud * math.exp(-t * 14) * math.sin(phase)
        elif kind == "snare":
            noise = rnd.uniform(-1, 1)
            out[i] = loud * (0.22 * math.exp(-t * 25) * noise + 0.15 * math.exp(-t * 30) * math.sin(2 * math.pi * 190 * t))
        elif kind == "tom":
            f = 110 + 60 * math.exp(-t * 20)
            phase += 2 * math.pi * f / SR
            out[i] = 0.45 * loud * math.exp(-t * 10) * math.sin(phase)
        else:  # hat: a high-passed click of noise
            noise = rnd.uniform(-1, 1)
            out[i] = loud * 0.07 * math.exp(-t * 90) * (noise - prev)
            prev = noise
    _cache[key] = out
    return out


def mix(buf, samples, at):
    o = int(at * SR)
    end = min(len(buf), o + len(samples))
    for i in range(o, end):
        buf[i] += samples[i - o]


def write_wav(path, buf):
    peak = max(1e-6, max(abs(v) for v in buf))
    gain = 0.89 / peak
    pcm = array.array("h", (int(max(-1.0, min(1.0, v * gain)) * 32767) for v in buf))
    with wave.open(path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(SR)
        w.writeframes(pcm.tobytes())


def encode_mp3(wav, mp3, bitrate, start=None, length=None, fade=False):
    cmd = ["ffmpeg", "-v", "error", "-y"]
    if start is not None:
        cmd += ["-ss", "%.3f" % start, "-t", "%.3f" % length]
    cmd += ["-i", wav]
    if fade:
        cmd += ["-af", "afade=t=in:d=0.5,afade=t=out:st=%.3f:d=1.5" % (length - 1.5)]
    cmd += ["-map_metadata", "-1", "-ac", "1", "-ar", str(SR), "-c:a", "libmp3lame", "-b:a", bitrate, mp3]
    subprocess.run(cmd, check=True)


# ---------------- arrangement ----------------

def chord_for(notes_in_bar, tonic):
    chords = [("I", [0, 4, 7]), ("V", [7, 11, 2]), ("IV", [5, 9, 0])]
    best, best_score = chords[0], -1.0
    for name, pcs in chords:
        score = sum(d for m, d in notes_in_bar if m is not None and (m - tonic) % 12 in pcs)
        if score > best_score + 1e-9:
            best, best_score = (name, pcs), score
    return best


def arrange(song):
    tempo, bar = song["tempo"], song["bar"]
    melody = parse_melody(song["melody"])
    mbeats = sum(d for _, d in melody)
    spb = 60.0 / tempo
    intro = bar * 2 if bar >= 4 else bar * 4
    brk = 8
    outro = bar if bar >= 4 else bar * 2
    passes = 1
    while (intro + (passes + 1) * mbeats + brk + outro) * spb <= 72.0:
        passes += 1
    total = intro + passes * mbeats + brk + outro
    if not 45.0 <= total * spb <= 75.0:
        raise SystemExit("%s: %.1f s is outside 45-75 s" % (song["id"], total * spb))
    break_after = (passes + 1) // 2
    tonic = midi_of(song["key"] + "3") % 12
    # timeline of sections in beats
    events = []  # melody notes: dict(beat, dur, midi, pass, idx)
    sections = [("intro", 0, intro)]
    t = intro
    for p in range(passes):
        start = t
        for idx, (m, d) in enumerate(melody):
            if m is not None:
                events.append({"beat": t, "dur": d, "midi": m, "pass": p, "idx": idx, "last": idx == len(melody) - 1})
            t += d
        sections.append(("melody", start, t))
        if p + 1 == break_after:
            sections.append(("break", t, t + brk))
            t += brk
    sections.append(("outro", t, t + outro))
    return {
        "tempo": tempo, "bar": bar, "spb": spb, "melody": melody, "mbeats": mbeats, "passes": passes,
        "events": events, "sections": sections, "total_beats": total, "length": total * spb, "tonic": tonic,
    }


def arrange_loop(song):
    """The melody once, with no count-in, break or ending: music that loops seamlessly."""
    melody = parse_melody(song["melody"])
    spb = 60.0 / song["tempo"]
    events, t = [], 0.0
    for idx, (m, d) in enumerate(melody):
        if m is not None:
            events.append({"beat": t, "dur": d, "midi": m, "pass": 0, "idx": idx, "last": False})
        t += d
    return {"tempo": song["tempo"], "bar": song["bar"], "spb": spb, "events": events,
            "sections": [("melody", 0, t)], "length": t * spb, "tonic": midi_of(song["key"] + "3") % 12}


def synthesize(song, arr):
    spb, bar = arr["spb"], arr["bar"]
    n = int((arr["length"] + 1.0) * SR)
    buf = [0.0] * n
    tonic = arr["tonic"]
    # bars and their chords
    for name, s, e in arr["sections"]:
        b = s
        while b < e - 1e-9:
            bar_end = min(e, b + bar)
            if name == "melody":
                inside = [(ev["midi"], min(ev["beat"] + ev["dur"], bar_end) - max(ev["beat"], b))
                          for ev in arr["events"] if ev["beat"] < bar_end - 1e-9 and ev["beat"] + ev["dur"] > b + 1e-9]
                last_bar = bar_end >= e - 1e-9
                _, pcs = chord_for(inside, tonic) if not last_bar else ("I", [0, 4, 7])
            else:
                pcs = [0, 4, 7]
            root = 48 + (tonic + pcs[0]) % 12
            if name == "outro":
                for pc in pcs:
                    mix(buf, tone("strum", 60 + (tonic + pc) % 12, bar * spb), b * spb)
                mix(buf, tone("bass", root - 12, bar * spb), b * spb)
                mix(buf, tone("piano", 72 + tonic % 12, bar * spb), b * spb)
                mix(buf, drum("kick"), b * spb)
                break
            beat = b
            k = 0
            while beat < bar_end - 1e-9:
                at = beat * spb
                if name != "break":
                    for j, pc in enumerate(pcs):
                        mix(buf, tone("strum", 60 + (tonic + pc) % 12, 0.5 * spb), at + j * 0.012)
                    if k % 2 == 0:
                        mix(buf, tone("bass", root - 12, spb * 1.5), at)
                if name == "break":
                    mix(buf, drum("tom", 1.2) if k % 2 else drum("kick", 1.2), at)
                    mix(buf, drum("tom", 0.9), at + 0.5 * spb)
                    mix(buf, drum("hat", 1.3), at + 0.5 * spb)
                else:
                    mix(buf, drum("kick") if k % 2 == 0 else drum("snare"), at)
                    mix(buf, drum("hat"), at)
                    mix(buf, drum("hat", 0.6), at + 0.5 * spb)
                beat += 1
                k += 1
            b = bar_end
    for ev in arr["events"]:
        kind = "bright" if ev["pass"] % 2 else "piano"
        mix(buf, tone(kind, ev["midi"] + 12, ev["dur"] * spb * 0.9), ev["beat"] * spb)
    return buf


# ---------------- charts ----------------

def note(d, c, t, beat, spb):
    return {"d": d, "c": c, "t": t, "f": int(round(beat * TICKS_PER_BEAT)), "s": round(beat * spb, 4)}


def lanes_and_looks(kept, lo, hi):
    prev_m, lane = None, 1
    for ev in kept:
        if prev_m is not None:
            if ev["midi"] > prev_m:
                lane = 2
            elif ev["midi"] < prev_m:
                lane = 1
        ev["lane"] = lane
        ev["look"] = 1 + (ev["midi"] - lo) * 3 // (hi - lo + 1)
        prev_m = ev["midi"]


def derive_chart(song, arr, level):
    spb = arr["spb"]
    evs = [dict(e) for e in arr["events"]]
    lo = min(e["midi"] for e in evs)
    hi = max(e["midi"] for e in evs)
    on_beat = lambda e: abs(e["beat"] - round(e["beat"])) < 1e-6  # noqa: E731
    kept, last = [], -1e9
    if level == 1:
        min_gap, pick = 0.9, on_beat
    elif level == 2:
        min_gap, pick = 0.5, on_beat
    else:
        min_gap, pick = 0.25, (lambda e: True)
    for e in evs:
        t = e["beat"] * spb
        if t < FIRST_NOTE_AFTER or not pick(e) or t - last < min_gap - 1e-9:
            continue
        kept.append(e)
        last = t
    lanes_and_looks(kept, lo, hi)
    notes = []
    held_done = False
    specials = 0
    long_count = 0
    for i, e in enumerate(kept):
        nxt = kept[i + 1]["beat"] if i + 1 < len(kept) else e["beat"] + e["dur"]
        room = min(e["dur"], nxt - e["beat"])
        is_long = room >= 2 - 1e-9
        if level == 2 and e["last"]:
            notes += [note(1, 1, e["look"], e["beat"], spb), note(2, 1, e["look"], e["beat"], spb)]
        elif level == 2 and is_long and not held_done and e["pass"] == min(1, arr["passes"] - 1):
            notes += [note(e["lane"], 300, 300, e["beat"], spb),
                      note(e["lane"], 300, 300, e["beat"] + room - 0.5, spb)]
            held_done = True
        elif level == 3 and is_long:
            long_count += 1
            if long_count % 2 == 0 or e["last"]:
                notes += [note(1, 1, e["look"], e["beat"], spb), note(2, 1, e["look"], e["beat"], spb)]
            else:
                notes += [note(e["lane"], 300, 300, e["beat"], spb),
                          note(e["lane"], 300, 300, e["beat"] + room - 0.5, spb)]
        elif level == 3 and i % 11 == 5:
            specials += 1
            t = 100 if specials % 2 else 101
            notes.append(note(e["lane"], 100, t, e["beat"], spb))
        else:
            notes.append(note(e["lane"], 1, e["look"], e["beat"], spb))
    if level == 3:
        for name, s, e in arr["sections"]:
            if name == "break":
                notes += [note(1, 200, 200, s, spb), note(1, 200, 200, e - 0.5, spb)]
    notes.sort(key=lambda n: (n["s"], n["d"], n["c"]))
    return {
        "note_info": {
            "id": "%s_%s" % (song["id"], LEVEL_NAMES[level]),
            "beat": 4,
            "bpm": arr["tempo"],
            "song_length": round(arr["length"], 3),
            "start_interpolation": 0,
            "notes": notes,
        }
    }


def write_chart(path, chart):
    info = chart["note_info"]
    head = {k: v for k, v in info.items() if k != "notes"}
    lines = ['{"note_info": {' + ", ".join("%s: %s" % (json.dumps(k), json.dumps(v)) for k, v in head.items())
             + ', "notes": [']
    lines += ["  " + json.dumps(n, separators=(",", ":")) + ("," if i + 1 < len(info["notes"]) else "")
              for i, n in enumerate(info["notes"])]
    lines.append("]}}")
    with open(path, "w") as f:
        f.write("\n".join(lines) + "\n")


# ---------------- pictures ----------------

def pictures(song, folder):
    col = song["colour"]
    m = song["motif"]
    # icon: 32 x 32, shown 6.875 times larger on home, so one bold shape on a round tile
    c = art.Canvas(128, 128)
    c.rect(4, 4, 124, 124, art.lighter(col, 0.6), art.INK, 8, radius=28)
    art.motif(c, m, 64, 68, 44)
    art.save(c.image().resize((32, 32), art.Image.LANCZOS), os.path.join(folder, "icon.png"), 64)
    c = art.Canvas(256, 256)
    c.rect(6, 6, 250, 250, art.lighter(col, 0.6), art.INK, 10, radius=48)
    art.motif(c, m, 128, 136, 90)
    art.save(c.image(), os.path.join(folder, "cover.png"), 64)
    grounds = ["green", "blue", "purple"]
    for k in range(3):
        sky = art.lighter(col, 0.55 - 0.15 * k)
        c = art.scene(960, 640, sky, grounds[k], seed=k)
        art.motif(c, m, 480 + (k - 1) * 200, 380, 170)
        for j in range(4):
            x = 110 + j * 250 + 40 * k
            art.motif(c, "note" if (j + k) % 2 else "star", x % 960, 560 - (j % 2) * 40, 34,
                      art.darker(col, 0.2) if (j + k) % 2 else None)
        art.save(c.image(), os.path.join(folder, "screenshot%d.png" % (k + 1)), 48)


def main():
    only = set(sys.argv[1:])
    for song in SONGS:
        if only and song["id"] not in only:
            continue
        folder = os.path.join(OUT, song["id"])
        os.makedirs(folder, exist_ok=True)
        arr = arrange(song)
        buf = synthesize(song, arr)
        with tempfile.TemporaryDirectory() as tmp:
            wav = os.path.join(tmp, "song.wav")
            write_wav(wav, buf)
            encode_mp3(wav, os.path.join(folder, "song.mp3"), "32k")
            mel = [s for s in arr["sections"] if s[0] == "melody"][0]
            encode_mp3(wav, os.path.join(folder, "preview.mp3"), "24k", start=mel[1] * arr["spb"], length=15.0,
                       fade=True)
        for level in (1, 2, 3):
            chart = derive_chart(song, arr, level)
            write_chart(os.path.join(folder, "%s_%s.json" % (song["id"], LEVEL_NAMES[level])), chart)
        pictures(song, folder)
        print("%-14s %5.1f s, %d passes" % (song["id"], arr["length"], arr["passes"]))


if __name__ == "__main__":
    main()
