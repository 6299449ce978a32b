#!/usr/bin/python3
"""Makes every sound the app ships besides the songs: the effects (real instruments of the
General MIDI sound font through FluidSynth, and a few soft synthesised pops from sox), the
spoken lines and narration in English, Korean and Japanese (voices.py) and the looping home
music "bgm.mp3". Writes assets/sounds/ (Korean and Japanese voices in assets/sounds/ko/ and
assets/sounds/ja/ under the English names). Needs fluidsynth, fluid-soundfont-gm, sox, ffmpeg,
festival with festvox-us-slt-hts, espeak-ng, numpy and mido; the build never runs it, its
output is committed.
"""

import os
import re
import subprocess
import tempfile
from concurrent.futures import ThreadPoolExecutor

import mido
import numpy as np

from tools.content import art
from tools.content import audio
from tools.content import voices
from tools.content.audiofile import RATE, read_wav, write_wav

OUT = os.path.join(art.OUT_ROOT, "assets", "sounds")

# General MIDI programs (counting from 0) of the instruments the effects and the music use
CELESTA, GLOCKENSPIEL, MUSIC_BOX, VIBRAPHONE, MARIMBA, XYLOPHONE = 8, 9, 10, 11, 12, 13
ACOUSTIC_BASS, PIZZICATO, HARP, FLUTE, KALIMBA = 32, 45, 46, 73, 108
DRUMS = "drums"  # the percussion channel; its "pitches" are the kit's keys
KICK, SIDE_STICK, SNARE_SOFT, CLAP, LOW_TOM, MID_TOM, HI_TOM = 36, 37, 38, 39, 45, 47, 50
TAMBOURINE, SHAKER, TRIANGLE_MUTE, TRIANGLE, WOOD_HI, WOOD_LO, CLAVES = 54, 70, 80, 81, 76, 77, 75


def notes(program, *events, vel=96):
    """An instrument part: events are (time s, length s, pitch) or (time, length, pitch, velocity)."""
    return ("gm", program, [e if len(e) == 4 else e + (vel,) for e in events])


def run_of(program, start, step, pitches, length, vel=96):
    return notes(program, *[(start + i * step, length, p, vel) for i, p in enumerate(pitches)])


def synth(delay, args):
    """A sox "synth" chain started after delay seconds."""
    return ("sox", delay, args)


# name -> parts mixed together. Taps and pops are tiny synthesised sounds (an instrument would
# ring on under the song); every cue is played by the toy instruments of the home music.
EFFECTS = {
    # buttons: a wooden pop, and two quick xylophone steps for the choice buttons
    "btn_default": [notes(MARIMBA, (0, 0.12, 84, 100)), notes(DRUMS, (0, 0.05, WOOD_HI, 50))],
    "btn_type1": [run_of(XYLOPHONE, 0, 0.06, [84, 91], 0.1, vel=100)],
    # a coin drops into the purse
    "charge_point_1": [notes(MUSIC_BOX, (0, 0.09, 83, 110), (0.08, 0.5, 88, 110)),
                       notes(GLOCKENSPIEL, (0.08, 0.4, 100, 60))],
    "game_dlg_pause": [run_of(MARIMBA, 0, 0.13, [79, 72], 0.3, vel=105)],
    # the resume countdown: one clear tick per second
    "game_dlg_pause_beep": [notes(MARIMBA, (0, 0.2, 81, 110)), notes(DRUMS, (0, 0.05, CLAVES, 45))],
    "game_dlg_result_shows": [run_of(XYLOPHONE, 0, 0.12, [72, 76, 79], 0.2, vel=100),
                              notes(GLOCKENSPIEL, (0.36, 1.0, 84, 100), (0.36, 1.0, 88, 80)),
                              notes(HARP, (0.36, 1.0, 60, 90), (0.36, 1.0, 64, 90), (0.36, 1.0, 67, 90)),
                              notes(DRUMS, (0.36, 0.5, TRIANGLE, 70))],
    # one, two or three stars: a chime for each
    "game_dlg_result_star1": [notes(GLOCKENSPIEL, (0, 0.6, 88, 105)), notes(CELESTA, (0, 0.6, 76, 70))],
    "game_dlg_result_star2": [notes(GLOCKENSPIEL, (0, 0.4, 88, 105), (0.15, 0.6, 91, 105)),
                              notes(CELESTA, (0.15, 0.6, 79, 70))],
    "game_dlg_result_star3": [notes(GLOCKENSPIEL, (0, 0.4, 88, 105), (0.15, 0.4, 91, 105), (0.3, 0.8, 96, 110)),
                              notes(CELESTA, (0.3, 0.8, 84, 75))],
    # fever: a rising sparkle, then twinkles for the five seconds fever lasts; pentatonic, so
    # that it clashes as little as it can with whatever song it plays over
    "game_enter_fever": [run_of(CELESTA, 0, 0.06, [72, 74, 76, 79, 81, 84, 86, 88, 91, 93, 96], 0.3, vel=90),
                         notes(DRUMS, (0, 0.4, TAMBOURINE, 70), (0.66, 0.6, TRIANGLE, 60)),
                         run_of(GLOCKENSPIEL, 0.9, 0.3, [91, 88, 93, 84, 91, 96, 88, 93, 91, 86, 88, 84,
                                                         91, 93], 0.35, vel=52)],
    "game_note_cont": [synth(0, "synth 0.2 sine 420:660 fade q 0.004 0.2 0.14 vol 0.8"),
                       synth(0, "synth 0.2 sine 840:1320 fade q 0.004 0.12 0.09 vol 0.12")],
    "game_note_default": [synth(0, "synth 0.075 sine 1100:720 fade q 0.002 0.075 0.06 vol 0.85"),
                          synth(0, "synth 0.02 pinknoise fade q 0.001 0.02 0.018 highpass 2000 vol 0.12")],
    "game_note_drum": [notes(DRUMS, (0, 0.3, KICK, 110), (0, 0.3, LOW_TOM, 105))],
    # a miss: a soft low "bonk" going down, never a buzzer
    "game_note_fail": [synth(0, "synth 0.24 triangle 300:150 fade q 0.005 0.24 0.16 lowpass 1200 vol 0.8"),
                       notes(DRUMS, (0, 0.1, WOOD_LO, 55))],
    "game_state9": [run_of(GLOCKENSPIEL, 0, 0.06, [91, 93, 96, 98, 100], 0.3, vel=95)],
    # coins tumbling into the purse
    "home_dailybonus_2": [run_of(MUSIC_BOX, 0, 0.07, [83, 88, 83, 88, 91, 95], 0.3, vel=105),
                          notes(DRUMS, (0.35, 0.5, TRIANGLE, 55))],
    "home_game_start": [run_of(XYLOPHONE, 0, 0.1, [72, 79], 0.15, vel=105),
                        notes(XYLOPHONE, (0.2, 0.5, 84, 115)), notes(GLOCKENSPIEL, (0.2, 0.6, 88, 85)),
                        notes(DRUMS, (0.2, 0.3, TAMBOURINE, 70))],
    "note_touch_special": [run_of(GLOCKENSPIEL, 0, 0.03, [84, 86, 88, 91, 93, 96, 98, 100], 0.25, vel=85),
                           notes(DRUMS, (0, 0.5, TRIANGLE, 70))],
    "tutorial_finished": [run_of(XYLOPHONE, 0, 0.15, [79, 79], 0.15, vel=105),
                          notes(XYLOPHONE, (0.3, 0.8, 84, 115)),
                          notes(GLOCKENSPIEL, (0.3, 1.0, 88, 90), (0.3, 1.0, 91, 80)),
                          notes(HARP, (0.3, 1.0, 60, 90), (0.3, 1.0, 64, 90), (0.3, 1.0, 67, 90)),
                          notes(DRUMS, (0.3, 0.5, TRIANGLE, 70))],
}
WAV_EFFECTS = {"game_dlg_pause_beep", "game_dlg_result_star1", "game_dlg_result_star2", "game_dlg_result_star3",
               "game_note_default"}
# Loudness of each sound: the loudest 400 ms of it (EBU momentary loudness), in LUFS. The songs
# sit at -16 LUFS integrated, with their loudest moments around -12. Cues and voices come just
# below those, so a cheer is heard over the song; the sounds of every tap play over the song
# many times a second, so they sit lower; fever's twinkles play under the song for five seconds.
LOUDNESS = {"game_note_default": -20, "game_note_cont": -20, "game_note_drum": -19, "game_note_fail": -20,
            "btn_default": -18, "btn_type1": -18, "game_dlg_pause_beep": -18, "game_enter_fever": -19}
DEFAULT_LOUDNESS = -14
# Nothing goes above this peak (dB of full scale, between samples too), which leaves room for
# the MP3 encoder
PEAK_CEILING_DB = -1.5
MAX_LIMIT_DB = 6.0
# MP3 bit rates (mono): speech keeps every consonant at 64 kbit/s; the bells' overtones need more
EFFECT_BITRATE, VOICE_BITRATE = "96k", "64k"

# The home music loops under the menus and under the tutorial's narration, so it sits well
# below the songs and the voices: a child must hear every word over it.
BGM_LUFS = -21.0

VOICES = voices.EN  # name -> the English line (the string tables show these as captions)


def run(cmd, capture=False):
    # sox dithers with random noise unless it runs repeatable (-R): the same sources must give
    # the same files, so regenerating changes nothing that did not change.
    if cmd[0] == "sox" and "-R" not in cmd:
        cmd = ["sox", "-R"] + cmd[1:]
    r = subprocess.run(cmd, check=False, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (cmd[0], r.returncode, r.stderr.decode(errors="replace")[-2000:]))
    return r.stderr.decode(errors="replace") if capture else None


# --- MIDI --------------------------------------------------------------------------------------

TICKS = 960  # per beat; at the fixed 60 beats a minute below, per second


def write_midi(path, parts, end=None):
    """Writes the "gm" parts ("gm", program, [(time, length, pitch, velocity)] and optionally the
    channel volume and reverb send) as one MIDI file, one channel per part (the drum part on the
    percussion channel). end: the time in seconds the file lasts at least, so that the synth
    goes on rendering the instruments' ring and the reverb after the last note."""
    mf = mido.MidiFile(ticks_per_beat=TICKS)
    track = mido.MidiTrack()
    mf.tracks.append(track)
    track.append(mido.MetaMessage("set_tempo", tempo=1000000, time=0))
    events = []  # (tick, order, message): note-offs before note-ons at the same tick
    channel = 0
    for kind, program, evs, *opts in parts:
        if program == DRUMS:
            ch = 9
        else:
            ch = channel
            channel += 1
            if channel == 9:
                channel = 10
            events.append((0, 0, mido.Message("program_change", program=program, channel=ch)))
            volume = opts[0] if opts else 100
            events.append((0, 0, mido.Message("control_change", control=7, value=volume, channel=ch)))
            events.append((0, 0, mido.Message("control_change", control=91, value=opts[1] if len(opts) > 1 else 50,
                                              channel=ch)))
        for t, d, pitch, vel in evs:
            on = int(round(t * TICKS))
            off = max(on + 1, int(round((t + d) * TICKS)))
            events.append((on, 2, mido.Message("note_on", note=pitch, velocity=vel, channel=ch)))
            events.append((off, 1, mido.Message("note_off", note=pitch, velocity=0, channel=ch)))
    events.sort(key=lambda e: (e[0], e[1], e[2].channel, getattr(e[2], "note", 0)))
    last = 0
    for tick, _, msg in events:
        track.append(msg.copy(time=tick - last))
        last = tick
    if end is not None:
        stop = int(round(end * TICKS))
        if stop > last:
            # a harmless controller keeps the file running until the given end
            track.append(mido.Message("control_change", control=110, value=0, channel=15, time=stop - last))
            last = stop
    track.append(mido.MetaMessage("end_of_track", time=0))
    mf.save(path)


def render_parts(tmp, name, parts):
    """Mixes a sound's parts into one mono signal."""
    mix = np.zeros(0)

    def add(sig):
        nonlocal mix
        if len(sig) > len(mix):
            mix = np.concatenate([mix, np.zeros(len(sig) - len(mix))])
        mix[: len(sig)] += sig

    gm = [p for p in parts if p[0] == "gm"]
    if gm:
        mid = os.path.join(tmp, name + ".mid")
        wav = os.path.join(tmp, name + "_gm.wav")
        end = max(t + d for p in gm for t, d, _, _ in p[2]) + 0.5
        write_midi(mid, gm, end)
        audio.render_midi(mid, wav)
        add(read_wav(wav).mean(axis=1))
    for k, (kind, delay, args) in enumerate(p for p in parts if p[0] == "sox"):
        wav = os.path.join(tmp, "%s_sox%d.wav" % (name, k))
        run(["sox", "-n", "-r", str(RATE), "-c", "1", "-b", "16", wav] + args.split() + ["pad", "%.3f" % delay])
        add(read_wav(wav)[:, 0])
    return mix


def trim_tail(sig, floor_db=-45.0, fade=0.1):
    """Cuts the silence after the sound's ring and fades the last moment out, so nothing clicks."""
    level = 10 ** (floor_db / 20.0) * max(1e-9, np.max(np.abs(sig)))
    loud = np.nonzero(np.abs(sig) > level)[0]
    end = int(loud[-1]) + 1 if len(loud) else len(sig)
    sig = sig[:end].copy()
    n = min(len(sig), int(fade * RATE))
    if n:
        sig[-n:] *= np.linspace(1.0, 0.0, n)
    return sig


def momentary_max(path):
    """The loudest EBU momentary loudness (400 ms window) of a file; shorter sounds are padded
    with silence, so a click is measured as the short sound it is."""
    err = run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af", "apad=pad_dur=0.4,ebur128",
               "-f", "null", "-"], capture=True)
    values = [float(v) for v in re.findall(r"M:\s*(-?[\d.]+)", err)]
    if not values:
        raise RuntimeError("ffmpeg ebur128 measured nothing in %s" % path)
    return max(values)


def level(tmp, name, sig, target):
    """Brings a mono signal to the target loudness without going over the peak ceiling: a fast
    limiter takes the few sharpest peaks (a "g", a drum's attack) down by up to MAX_LIMIT_DB, so
    that a spiky sound still reaches the loudness of the others; past that the sound stays
    quieter rather than being squashed."""
    probe = os.path.join(tmp, name + "_probe.wav")
    out = os.path.join(tmp, name + "_level.wav")
    write_wav(probe, sig / max(1e-9, np.max(np.abs(sig))) * 0.5)
    probe_peak_db = 20 * np.log10(0.5)
    gain_db = target - momentary_max(probe)
    over = probe_peak_db + gain_db - PEAK_CEILING_DB
    if over > MAX_LIMIT_DB:
        gain_db -= over - MAX_LIMIT_DB
    for attempt in range(2):
        # the limiter works at four times the rate, so the peaks between samples are caught too
        run(["ffmpeg", "-hide_banner", "-v", "error", "-y", "-i", probe, "-af",
             "volume=%.4fdB,aresample=%d,alimiter=limit=%.6f:attack=1:release=40:level=disabled:asc=1,aresample=%d"
             % (gain_db, RATE * 4, 10 ** (PEAK_CEILING_DB / 20.0), RATE), "-c:a", "pcm_s16le", out])
        # limiting takes a little loudness away; one more pass makes it up where there is room
        short = target - momentary_max(out)
        if attempt or short < 0.3 or over > MAX_LIMIT_DB:
            break
        gain_db += short
    return read_wav(out)[:, 0]


def to_output(tmp, key, sig, out_path, bitrate=EFFECT_BITRATE):
    wav = os.path.join(tmp, key + "_out.wav")
    write_wav(wav, sig)
    if out_path.endswith(".wav"):
        os.replace(wav, out_path)
        return
    run(["ffmpeg", "-hide_banner", "-v", "error", "-y", "-fflags", "+bitexact", "-i", wav, "-map_metadata", "-1",
         "-ac", "1", "-ar", str(RATE), "-flags:a", "+bitexact", "-c:a", "libmp3lame", "-b:a", bitrate,
         "-write_xing", "1", "-id3v2_version", "0", "-write_id3v1", "0", "-f", "mp3", out_path])


def make_effect(tmp, name, parts):
    sig = trim_tail(render_parts(tmp, name, parts))
    sig = level(tmp, name, sig, LOUDNESS.get(name, DEFAULT_LOUDNESS))
    to_output(tmp, name, sig, os.path.join(OUT, name + (".wav" if name in WAV_EFFECTS else ".mp3")))


def make_voice(tmp, lang, name, text, speak):
    key = (lang + "_" if lang else "") + name
    work = os.path.join(tmp, lang or "en")  # the speakers name their files after the line
    os.makedirs(work, exist_ok=True)
    wav = os.path.join(tmp, key + "_voice.wav")
    speak(work, name, text, wav)
    sig = read_wav(wav)[:, 0]
    sig = level(tmp, key, sig - np.mean(sig), LOUDNESS.get(name, DEFAULT_LOUDNESS))
    to_output(tmp, key, sig, os.path.join(OUT, lang, name + ".mp3"), VOICE_BITRATE)


# --- the home music ----------------------------------------------------------------------------

BGM_BPM = 92
BGM_BARS = 16  # one pass of the loop


def bgm_parts(passes=3):
    """The home music: a calm, original little tune in C over I - vi - IV - V (- V7 - I), two eight-bar
    halves (music box, then the celesta answering), with marimba chords, a soft double bass and
    a light shaker and rim click. Written `passes` times in a row so the middle pass can be cut
    out as a seamless loop (it starts with the ring and reverb of the pass before)."""
    beat = 60.0 / BGM_BPM
    bar = 4 * beat
    c, am, f, g, g7 = (48, [60, 64, 67]), (45, [57, 60, 64]), (41, [57, 60, 65]), (43, [55, 59, 62]), (43, [55, 59, 65])
    chords = [c, am, f, g, c, am, g7, c]  # each half comes home to C before the next begins
    # (beat in bar, length in beats, pitch) per bar of each half
    tune_a = [[(0, 1, 76), (1, 1, 79), (2, 2, 84)], [(0, 1, 81), (1, 1, 79), (2, 2, 76)],
              [(0, 1, 77), (1, 1, 81), (2, 1, 79), (3, 1, 77)], [(0, 3, 74), (3, 1, 79)],
              [(0, 1, 76), (1, 1, 79), (2, 1.5, 84), (3.5, 0.5, 86)], [(0, 1, 88), (1, 1, 84), (2, 2, 81)],
              [(0, 1, 77), (1, 1, 76), (2, 1, 74), (3, 1, 71)], [(0, 4, 72)]]
    tune_b = [[(0, 1.5, 79), (1.5, 0.5, 76), (2, 1, 79), (3, 1, 84)], [(0, 2, 81), (2, 1, 76), (3, 1, 72)],
              [(0, 1, 74), (1, 1, 77), (2, 1, 81), (3, 1, 84)], [(0, 2, 83), (2, 2, 79)],
              [(0, 1.5, 79), (1.5, 0.5, 81), (2, 1, 79), (3, 1, 76)], [(0, 1, 72), (1, 1, 76), (2, 2, 81)],
              [(0, 1, 77), (1, 1, 74), (2, 1, 79), (3, 1, 71)], [(0, 3, 72), (3, 1, 67)]]
    melody_a, melody_b, marimba, bass, bell, drums = [], [], [], [], [], []
    for p in range(passes):
        for b in range(BGM_BARS):
            t0 = (p * BGM_BARS + b) * bar
            root, chord = chords[b % 8]
            half = b // 8
            for at, length, pitch in (tune_a if half == 0 else tune_b)[b % 8]:
                (melody_a if half == 0 else melody_b).append((t0 + at * beat, length * beat * 0.95, pitch, 88))
            # marimba: the chord broken in eighths, gently
            pattern = [chord[0], chord[1], chord[2], chord[1]] * 2
            for i, pitch in enumerate(pattern):
                marimba.append((t0 + i * beat / 2, beat * 0.45, pitch, 58 if i % 2 else 66))
            bass.append((t0, 1.8 * beat, root - 12, 78))
            bass.append((t0 + 2 * beat, 1.8 * beat, root - 12 + 7, 68))
            if half == 1:
                # a bell high above the celesta every other beat in the second half
                bell.append((t0, beat, chord[2] + 24, 40))
                bell.append((t0 + 2 * beat, beat, chord[1] + 24, 36))
            for i in range(8):
                drums.append((t0 + i * beat / 2, 0.1, SHAKER, 30 if i % 2 else 20))
            drums.append((t0, 0.2, KICK, 52))
            drums.append((t0 + beat, 0.1, SIDE_STICK, 38))
            drums.append((t0 + 3 * beat, 0.1, SIDE_STICK, 38))
            if b % 8 == 7:
                drums.append((t0 + 3 * beat, 0.5, TRIANGLE_MUTE, 45))
    # ("gm", program, events, channel volume, reverb send)
    return [("gm", MUSIC_BOX, melody_a, 112, 60), ("gm", CELESTA, melody_b, 112, 60),
            ("gm", MARIMBA, marimba, 78, 50), ("gm", ACOUSTIC_BASS, bass, 92, 30),
            ("gm", GLOCKENSPIEL, bell, 60, 70), ("gm", DRUMS, drums)], BGM_BARS * bar


def render_bgm(tmp, out_path, lufs=BGM_LUFS):
    parts, loop = bgm_parts()
    mid = os.path.join(tmp, "bgm.mid")
    wav = os.path.join(tmp, "bgm_render.wav")
    write_midi(mid, parts)
    audio.render_midi(mid, wav)
    audio.master(wav, out_path, bitrate="160k", start=loop, length=loop, target_lufs=lufs)


# ---------------------------------------------------------------- the parents' area
# The calibration metronome: 20 short clicks 0.6 s apart, the first at 1.0 s, every fourth one
# higher, so a grown-up hears the beat at once. The times must match AudioCalibration in the game.
METRONOME = {"file": "parents_metronome.wav", "clicks": 20, "first": 1.0, "interval": 0.6}


def write_metronome(path):
    length = METRONOME["first"] + METRONOME["interval"] * METRONOME["clicks"] + 0.5
    sig = np.zeros(int(round(length * RATE)))
    t = np.arange(int(0.04 * RATE)) / RATE
    for k in range(METRONOME["clicks"]):
        pitch = 1760.0 if k % 4 == 0 else 1320.0
        click = np.sin(2 * np.pi * pitch * t) * np.exp(-t / 0.008) * 0.6
        at = int(round((METRONOME["first"] + METRONOME["interval"] * k) * RATE))
        sig[at:at + len(click)] += click
    write_wav(path, sig)


def main():
    os.makedirs(OUT, exist_ok=True)
    for lang in voices.LANGUAGES:
        os.makedirs(os.path.join(OUT, lang), exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        jobs = [(make_effect, (tmp, name, parts)) for name, parts in EFFECTS.items()]
        for lang, (texts, speak) in voices.LANGUAGES.items():
            jobs += [(make_voice, (tmp, lang, name, text, speak)) for name, text in texts.items()]
        jobs.append((render_bgm, (tmp, os.path.join(OUT, "bgm.mp3"))))
        jobs.append((write_metronome, (os.path.join(OUT, METRONOME["file"]),)))
        # each job runs its own programs on its own temporary files, so they may overlap
        with ThreadPoolExecutor(max_workers=min(4, len(os.sched_getaffinity(0)))) as pool:
            for f in [pool.submit(fn, *args) for fn, args in jobs]:
                f.result()
    count = sum(len([n for n in files if n.endswith((".mp3", ".wav"))]) for _, _, files in os.walk(OUT))
    print("%d sounds" % count)


if __name__ == "__main__":
    main()
