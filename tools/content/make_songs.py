#!/usr/bin/python3
"""Makes the demo songs of the content server: audio, preview, charts and pictures.

For every melody of melodies.py this arranges a short song for a small band (midi.py: a
count-in, the melody a few times with a drum break in the middle, a final chord), renders it
with FluidSynth and a General MIDI sound font and masters it to one loudness (audio.py), cuts
a preview from its chorus, and makes three charts from the very notes it played
(chartmaker.py), so every tap falls on a note the child hears.

Usage: python3 -m tools.content.make_songs [--midi DIR] [--charts-only] [ID ...]   (no ID: every song)
Writes into content/songs/<id>/ under the output root (BEATLING_OUT_ROOT, default the
checkout). The same input gives the same bytes. Needs Debian's python3-mido, python3-numpy,
python3-pil, fluidsynth, fluid-soundfont-gm and ffmpeg; nothing in the build runs it, its
output is committed.
"""

import argparse
import os
import shutil
import sys
import tempfile

# A run writes nothing but its outputs (no byte-code next to the sources), so it can be
# pointed at a scratch tree and compared with the committed files.
sys.dont_write_bytecode = True
from tools.content import art
from tools.content import audio
from tools.content import chartcodes, chartmaker
from tools.content import midi
from tools.content.melodies import SONGS

OUT = os.path.join(art.OUT_ROOT, "content", "songs")
PREVIEW_LENGTH = 15.0
PREVIEW_FADE_IN = 0.5
PREVIEW_FADE_OUT = 1.5
SONG_FADE_OUT = 1.0  # the last chord's ring fades to silence at the end of the file
SONG_BITRATE = "160k"
PREVIEW_BITRATE = "128k"


def preview_start(song, arr):
    """Seconds into the song where the preview begins: the chorus of the last pass that has it."""
    chorus = song.get("chorus", 0)
    passes = [s for s in arr.sections if s[0] == "melody"]
    start = None
    for (_, b0, _), (s0, s1) in zip(passes, arr.slices):
        if s0 - 1e-9 <= chorus < s1:
            start = b0 + (chorus - s0)
    if start is None:
        start = passes[-1][1]
    t = arr.seconds(start)
    return max(0.0, min(t, arr.seconds(arr.end) - PREVIEW_LENGTH - 0.5))


def pictures(song, folder):
    col = song["colour"]
    m = song["motif"]
    art.song_icon(col, m, os.path.join(folder, "icon.png"))
    c = art.Canvas(256, 256)
    c.rect(6, 6, 250, 250, art.lighter(col, 0.6), art.INK, 10, radius=48)
    art.motif(c, m, 128, 136, 90)
    art.save(c.image(), os.path.join(folder, "cover.png"), 64)
    art.song_screenshots(col, m, folder)


def intro_hits(arr):
    """[(seconds, pitch)]: the first beat of the intro on which the band strikes its chord (the
    chord's top note), from the first moment a note may come (a 6/8 intro starts sooner: its
    second beat). Only that one: the intro is played softly, and on its other beats the drums
    or the bass alone can cover the chord."""
    for name, a, b in arr.sections:
        if name != "intro":
            continue
        chords = sorted((beat, pitch) for beat, _, ch, pitch, _ in arr.events
                        if ch == midi.CH_ACCOMP and a - 1e-9 <= beat < b - 1e-9 and abs(beat - round(beat)) < 0.03
                        and arr.seconds(round(beat)) >= chartmaker.R.FIRST_NOTE_AFTER - 1e-9)
        if chords:
            first = round(chords[0][0])
            return [(arr.seconds(first), max(p for beat, p in chords if round(beat) == first))]
    return []


def final_chord(arr):
    """(start, end, pitch) of the ending's home chord, the lead's note."""
    for name, a, b in arr.sections:
        if name == "ending":
            lead = [pitch for beat, _, ch, pitch, _ in arr.events if ch == midi.CH_LEAD and abs(beat - a) < 1e-9]
            if lead:
                return arr.seconds(a), arr.seconds(b), max(lead)
    return None


def make_song(song, midi_dir=None, charts_only=False):
    folder = os.path.join(OUT, song["id"])
    os.makedirs(folder, exist_ok=True)
    arr = midi.arrange(song)
    length = arr.seconds(arr.end)
    if not 45.0 <= length <= 75.0:
        raise SystemExit("%s: %.1f s is outside 45-75 s" % (song["id"], length))
    if not charts_only:
        render(song, arr, folder, length, midi_dir)
    song_mp3 = os.path.join(folder, "song.mp3")
    real_length = audio.duration(song_mp3)
    breaks = [(arr.seconds(a), arr.seconds(b)) for name, a, b in arr.sections if name == "break"]
    charts = chartmaker.make_charts(song["id"], arr.heard_seconds(), song["tempo"], real_length, breaks,
                                    lead_in=intro_hits(arr), ending=final_chord(arr))
    for level, chart in charts.items():
        chartmaker.write_chart(os.path.join(folder, "%s_%s.json" % (song["id"], chartcodes.LEVEL_NAMES[level])),
                               chart)
    if not charts_only:
        pictures(song, folder)
    st = [chartmaker.stats(charts[lv]) for lv in (1, 2, 3)]
    print("%-13s %5.1f s %3d bpm %-9s taps %s  right %s" % (
        song["id"], real_length, song["tempo"], midi.key_name(song).replace(" major", ""),
        "/".join(str(s["taps"]) for s in st), "/".join("%.0f%%" % (s["right"] * 100) for s in st)))


def render(song, arr, folder, length, midi_dir):
    with tempfile.TemporaryDirectory() as tmp:
        mid = os.path.join(tmp, "song.mid")
        arr.write(mid)
        if midi_dir:
            os.makedirs(midi_dir, exist_ok=True)
            shutil.copyfile(mid, os.path.join(midi_dir, song["id"] + ".mid"))
        wav = os.path.join(tmp, "song.wav")
        audio.render_midi(mid, wav)
        song_mp3 = os.path.join(folder, "song.mp3")
        audio.master(wav, song_mp3, bitrate=SONG_BITRATE, start=0.0, length=length, fade_out=SONG_FADE_OUT)
        audio.master(wav, os.path.join(folder, "preview.mp3"), bitrate=PREVIEW_BITRATE,
                     start=preview_start(song, arr), length=PREVIEW_LENGTH, fade_in=PREVIEW_FADE_IN,
                     fade_out=PREVIEW_FADE_OUT)


def main(argv):
    ap = argparse.ArgumentParser(description="Makes the demo songs (audio, preview, charts, pictures).")
    ap.add_argument("ids", nargs="*", help="songs to make (default: all)")
    ap.add_argument("--midi", metavar="DIR", help="also keep each song's MIDI arrangement in DIR")
    ap.add_argument("--charts-only", action="store_true",
                    help="only remake the charts, from the arrangement and the song file already there")
    a = ap.parse_args(argv)
    known = {s["id"] for s in SONGS}
    unknown = [i for i in a.ids if i not in known]
    if unknown:
        raise SystemExit("unknown song id: %s (known: %s)" % (", ".join(unknown), ", ".join(sorted(known))))
    for song in SONGS:
        if not a.ids or song["id"] in a.ids:
            make_song(song, a.midi, a.charts_only)


if __name__ == "__main__":
    main(sys.argv[1:])
