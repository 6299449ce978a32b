#!/usr/bin/python3
"""Makes every sound the app ships: effects (sox), spoken lines and narration (espeak-ng) and
the home music (the song synthesizer). Writes assets/sounds/. Needs sox, espeak-ng and ffmpeg;
the build never runs it, its output is committed.
"""

import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art  # noqa: E402
import make_songs  # noqa: E402

OUT = os.path.join(art.OUT_ROOT, "assets", "sounds")
SR = 22050

# name -> list of sox "synth" effect chains, mixed together (each: (delay s, sox arguments))
EFFECTS = {
    "btn_default": [(0, "synth 0.09 sine 700:1300 fade 0 0.09 0.06 vol 0.7")],
    "btn_type1": [(0, "synth 0.06 square 1200 fade 0 0.06 0.04 vol 0.25"),
                  (0.06, "synth 0.08 square 1600 fade 0 0.08 0.05 vol 0.25")],
    "charge_point_1": [(0, "synth 0.1 square 988 fade 0 0.1 0.02 vol 0.3"),
                       (0.09, "synth 0.35 square 1319 fade 0 0.35 0.3 vol 0.3")],
    "game_dlg_pause": [(0, "synth 0.12 sine 660 fade 0 0.12 0.05 vol 0.6"),
                       (0.12, "synth 0.2 sine 440 fade 0 0.2 0.15 vol 0.6")],
    "game_dlg_pause_beep": [(0, "synth 0.16 sine 1000 fade 0.005 0.16 0.04 vol 0.6")],
    "game_dlg_result_shows": [(0.0, "synth 0.18 triangle 523 fade 0 0.18 0.05 vol 0.5"),
                              (0.15, "synth 0.18 triangle 659 fade 0 0.18 0.05 vol 0.5"),
                              (0.30, "synth 0.18 triangle 784 fade 0 0.18 0.05 vol 0.5"),
                              (0.45, "synth 0.7 triangle 1047 fade 0 0.7 0.5 vol 0.55")],
    "game_dlg_result_star1": [(0, "synth 0.5 sine 1319 fade 0 0.5 0.45 vol 0.6")],
    "game_dlg_result_star2": [(0, "synth 0.3 sine 1319 fade 0 0.3 0.25 vol 0.6"),
                              (0.15, "synth 0.5 sine 1568 fade 0 0.5 0.45 vol 0.6")],
    "game_dlg_result_star3": [(0, "synth 0.3 sine 1319 fade 0 0.3 0.25 vol 0.6"),
                              (0.15, "synth 0.3 sine 1568 fade 0 0.3 0.25 vol 0.6"),
                              (0.30, "synth 0.6 sine 2093 fade 0 0.6 0.55 vol 0.6")],
    "game_enter_fever": [(0.25 * i, "synth 0.5 sine %d fade 0 0.5 0.4 vol 0.22" % f)
                         for i, f in enumerate([523, 659, 784, 1047, 784, 659] * 3 + [523, 659])],
    "game_note_cont": [(0, "synth 0.22 sine 380:640 fade 0 0.22 0.12 vol 0.7")],
    "game_note_default": [(0, "synth 0.07 sine 1050:700 fade 0 0.07 0.05 vol 0.8"),
                          (0, "synth 0.03 whitenoise fade 0 0.03 0.025 vol 0.15")],
    "game_note_drum": [(0, "synth 0.25 sine 150:55 fade 0 0.25 0.2 vol 0.9"),
                       (0, "synth 0.06 pinknoise fade 0 0.06 0.05 vol 0.25")],
    "game_note_fail": [(0, "synth 0.28 triangle 320:140 fade 0 0.28 0.15 vol 0.6")],
    "game_state9": [(0.06 * i, "synth 0.25 sine %d fade 0 0.25 0.2 vol 0.35" % f)
                    for i, f in enumerate([1568, 1760, 2093, 2349, 2637])],
    "home_dailybonus_2": [(0.07 * i, "synth 0.18 square %d fade 0 0.18 0.12 vol 0.2" % f)
                          for i, f in enumerate([988, 1319, 988, 1319, 1568, 1976])],
    "home_game_start": [(0.0, "synth 0.12 square 523 fade 0 0.12 0.04 vol 0.25"),
                        (0.1, "synth 0.12 square 784 fade 0 0.12 0.04 vol 0.25"),
                        (0.2, "synth 0.4 square 1047 fade 0 0.4 0.3 vol 0.28")],
    "note_touch_special": [(0, "synth 0.35 sine 800:2400 fade 0 0.35 0.2 vol 0.45"),
                           (0.05, "synth 0.3 sine 1600:3200 fade 0 0.3 0.2 vol 0.2")],
    "tutorial_finished": [(0.0, "synth 0.15 triangle 784 fade 0 0.15 0.05 vol 0.5"),
                          (0.15, "synth 0.15 triangle 784 fade 0 0.15 0.05 vol 0.5"),
                          (0.30, "synth 0.8 triangle 1047 fade 0 0.8 0.6 vol 0.55"),
                          (0.30, "synth 0.8 triangle 1319 fade 0 0.8 0.6 vol 0.35")],
}
# Peak level in dB of full scale. The sounds of every tap play over the song many times a second,
# so they sit well below it; one-off cues and voices are louder.
PEAK_DB = {"game_note_default": -9, "game_note_cont": -9, "game_note_drum": -7, "game_note_fail": -9,
           "btn_default": -6, "btn_type1": -6}
DEFAULT_PEAK_DB = -3
WAV_EFFECTS = {"game_dlg_pause_beep", "game_dlg_result_star1", "game_dlg_result_star2", "game_dlg_result_star3",
               "game_note_default"}

# name -> (text, sparkle after it)
VOICES = {
    "game_cheer1": "Yay!", "game_cheer2": "Great!", "game_cheer3": "Super!", "game_cheer4": "Wow!",
    "game_cheer5": "Well done!", "game_cheer6": "Hooray!", "game_cheer7": "Awesome!", "game_cheer8": "Fantastic!",
    "game_dlg_result_voice_1": "Wow! A new record!",
    "game_dlg_result_voice_2": "Good job!", "game_dlg_result_voice_3": "Nice playing!",
    "game_dlg_result_voice_4": "You did it!", "game_dlg_result_voice_5": "Lovely music!",
    "game_dlg_result_voice_6": "Let's play again!",
    "game_state1": "Ready? Go!",
    "game_state3": "Fever time!",
    "home_dailybonus_1": "A present for you!",
    "tutorial_1": "Hello! The notes come down to the circles.",
    "tutorial_2": "When a note reaches its circle, tap!",
    "tutorial_3": "A long note? Press and hold, and let go at the top.",
    "tutorial_4": "Two notes at once? Tap with both hands!",
    "tutorial_5": "Drum time! Tap the drum as fast as you can!",
    "tutorial_6": "Play well, and win stars and coins!",
    "tutorial_7": "Here is a song for you. Press play!",
    "tutorial_8": "Pick a song you like.",
    "tutorial_9": "Choose easy, normal or hard, and how fast the notes fall.",
    "tutorial_10": "Songs cost coins. Come back every day for a present!",
}


def run(cmd):
    # sox dithers with random noise unless it runs repeatable (-R): the same sources must give
    # the same files, so regenerating changes nothing that did not change.
    if cmd[0] == "sox" and "-R" not in cmd:
        cmd = ["sox", "-R"] + cmd[1:]
    subprocess.run(cmd, check=True)


def to_output(wav, name, is_wav):
    if is_wav:
        run(["sox", wav, "-r", str(SR), "-c", "1", "-b", "16", os.path.join(OUT, name + ".wav")])
    else:
        run(["ffmpeg", "-v", "error", "-y", "-i", wav, "-map_metadata", "-1", "-ac", "1", "-ar", str(SR),
             "-c:a", "libmp3lame", "-b:a", "32k", os.path.join(OUT, name + ".mp3")])


def effect(tmp, name, parts):
    pieces = []
    for k, (delay, args) in enumerate(parts):
        p = os.path.join(tmp, "%s_%d.wav" % (name, k))
        run(["sox", "-R", "-n", "-r", str(SR), "-c", "1", "-b", "16", p] + args.split() + ["pad", "%.3f" % delay])
        pieces.append(p)
    mixed = os.path.join(tmp, name + ".wav")
    peak = str(PEAK_DB.get(name, DEFAULT_PEAK_DB))
    if len(pieces) == 1:
        run(["sox", pieces[0], mixed, "norm", peak])
    else:
        run(["sox", "-m"] + pieces + [mixed, "norm", peak])
    return mixed


def voice(tmp, name, text):
    raw = os.path.join(tmp, name + "_raw.wav")
    run(["espeak-ng", "-v", "en-us+f4", "-s", "140", "-p", "70", "-a", "180", "-w", raw, text])
    out = os.path.join(tmp, name + ".wav")
    run(["sox", raw, "-r", str(SR), out, "gain", "-8", "highpass", "120", "reverb", "20", "norm", str(DEFAULT_PEAK_DB)])
    return out


def music(tmp):
    """The home music: a calm, original little loop over I - vi - IV - V."""
    song = {"id": "bgm", "tempo": 96, "bar": 4, "key": "C",
            "melody": ("E4 G4 C5 G4 E4 G4 C5:2 A4 C5 E5 C5 A4 C5 E5:2 "
                       "F4 A4 C5 A4 F4 A4 C5:2 G4 B4 D5 B4 G4:2 R:2 ") * 2}
    arr = make_songs.arrange_loop(song)
    buf = make_songs.synthesize(song, arr)
    wav = os.path.join(tmp, "bgm.wav")
    make_songs.write_wav(wav, buf[: int(arr["length"] * make_songs.SR)])
    quiet = os.path.join(tmp, "bgm_quiet.wav")
    run(["sox", wav, quiet, "vol", "0.6"])
    return quiet


def main():
    os.makedirs(OUT, exist_ok=True)
    with tempfile.TemporaryDirectory() as tmp:
        for name, parts in EFFECTS.items():
            to_output(effect(tmp, name, parts), name, name in WAV_EFFECTS)
        for name, text in VOICES.items():
            to_output(voice(tmp, name, text), name, False)
        to_output(music(tmp), "bgm", False)
    print("%d sounds" % len(os.listdir(OUT)))


if __name__ == "__main__":
    main()
