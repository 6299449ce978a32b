#!/usr/bin/python3
"""Measures the voices over the music in a recording of a play, as the player heard it.

Record a play with SDL's disk audio driver (the game's whole output, effects, voices and song
mixed as the device gets them), then give the recording and the song:

    SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=play.raw beatling --headless --no-draw \\
        --data-dir DIR --play popweasel --level hard --autoplay --until-result
    python3 -m tools.check.voicemix play.raw content/songs/popweasel/song.mp3

(DIR holds a player with the points the song costs: docs/voices.md shows one.)

The recording is raw 16-bit stereo at 44.1 kHz, the format the game opens the device with.
The song is found in it by cross-correlation; in every 50 ms step the music's gain in the mix is
the least-squares fit of the song to the recording (the voices and effects do not correlate with
it), so the ducking shows as that gain going down. Each voice line is found where its own sound
file matches the rest of the mix, and for each one found the table gives when it was said, how
far the music was ducked under it (its gain against its level when nothing ducks it, the
90th percentile of the gain over the play), and the loudness (EBU R128, over the line's length) of the
voice and of the music under it, both as they are in the recording.
"""

import os
import re
import subprocess
import sys
import tempfile

import numpy as np

from tools.content import audiofile

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
SOUNDS = os.path.join(REPO, "assets", "sounds")
SR = audiofile.RATE  # the rate the game opens its device at, which the recording keeps
STEP = 0.05
# the lines a play says: the cheers, the calls and the result voices
VOICES = ["game_cheer%d" % k for k in range(1, 9)] + ["game_dlg_result_voice_%d" % k for k in range(1, 7)] + [
    "game_state1", "game_state3"]


def decode(path):
    return audiofile.decode(path, channels=1, rate=SR)[:, 0].astype(np.float64)


def read_raw(path):
    x = np.fromfile(path, dtype="<i2").astype(np.float64) / 32768.0
    return x[: len(x) // 2 * 2].reshape(-1, 2).mean(axis=1)


def xcorr(a, b):
    """Cross-correlation of a with b at every lag (b slid along a), by FFT."""
    n = 1 << int(np.ceil(np.log2(len(a) + len(b))))
    return np.fft.irfft(np.fft.rfft(a, n) * np.conj(np.fft.rfft(b, n)), n)[: len(a)]


def lufs(x):
    """Integrated loudness of a mono signal by ffmpeg's EBU R128 meter (-70 for silence)."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "x.f32")
        x.astype("<f4").tofile(wav)
        run = subprocess.run(["ffmpeg", "-nostats", "-hide_banner", "-f", "f32le", "-ar", str(SR), "-ac", "1", "-i", wav,
                              "-af", "apad=pad_dur=0.4,ebur128", "-f", "null", "-"],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
    m = re.search(r"I:\s+(-?[\d.]+|-inf|nan) LUFS", run.stderr[run.stderr.rfind("Summary:"):])
    v = float(m.group(1)) if m else -70.0
    return v if np.isfinite(v) else -70.0


def measure(recording, song):
    mix = read_raw(recording)
    music = decode(song)
    # where the song starts in the recording: its first 20 s against the whole recording
    head = music[: 20 * SR]
    lag = int(np.argmax(xcorr(mix, head)))
    aligned = np.zeros_like(mix)
    n = min(len(music), len(mix) - lag)
    aligned[lag:lag + n] = music[:n]
    step = int(STEP * SR)
    gains = np.zeros(len(mix) // step)
    for k in range(len(gains)):
        s = aligned[k * step:(k + 1) * step]
        e = float(np.dot(s, s))
        gains[k] = float(np.dot(mix[k * step:(k + 1) * step], s)) / e if e > 1e-6 else np.nan
    heard = np.repeat(np.nan_to_num(gains), step)
    heard = np.concatenate([heard, np.zeros(len(mix) - len(heard))]) * aligned
    rest = mix - heard
    # the music's own level: what the gain is most of the time when nothing ducks it
    g = gains[np.isfinite(gains) & (gains > 0)]
    full = float(np.percentile(g, 90)) if len(g) else 1.0
    rows = []
    for name in VOICES:
        path = os.path.join(SOUNDS, name + ".mp3")
        voice = decode(path)
        c = xcorr(rest, voice)
        run = np.concatenate([[0.0], np.cumsum(rest ** 2)])
        ends = np.minimum(np.arange(len(c)) + len(voice), len(rest))
        energy = np.sqrt(np.maximum(run[ends] - run[np.arange(len(c))], 0.0))
        score = c / (np.linalg.norm(voice) * np.maximum(energy, 1e-9))
        for at in np.nonzero(score > 0.6)[0]:
            if score[at] < score[max(0, at - SR // 4):at + SR // 4].max():
                continue  # not the best match near there
            seg = slice(at, at + len(voice))
            said = rest[seg]
            v_gain = float(np.dot(said, voice[: len(said)])) / float(np.dot(voice, voice))
            k0, k1 = at // step, (at + len(voice)) // step
            under = gains[k0 + int(0.15 / STEP):k1]
            under = under[np.isfinite(under) & (under > 0)]
            duck = 20 * np.log10(np.median(under) / full) if len(under) else float("nan")
            rows.append((at / SR, name, duck, lufs(voice * v_gain), lufs(heard[seg])))
    rows.sort()
    return lag / SR, gains, rows


def main(argv):
    if len(argv) != 3:
        print(__doc__)
        return 2
    start, gains, rows = measure(argv[1], argv[2])
    g = gains[np.isfinite(gains) & (gains > 0)]
    print("song starts at %.2f s of the recording; music gain over the play (dB, 0 = as mastered): "
          "90th percentile %.1f, median %.1f, 5th percentile %.1f" %
          (start, 20 * np.log10(np.percentile(g, 90)), 20 * np.log10(np.median(g)), 20 * np.log10(np.percentile(g, 5))))
    print("| at (s) | line | music ducked (dB) | voice (LUFS) | music under it (LUFS) | voice above music (LU) |")
    print("| --- | --- | --- | --- | --- | --- |")
    for at, name, duck, v, m in rows:
        print("| %.2f | %s | %.1f | %.1f | %.1f | %.1f |" % (at, name, duck, v, m, v - m))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
