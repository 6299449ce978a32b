"""Sound files in and out, shared by the generators, the importer and the checks: the one sample
rate of everything the tools make, ffmpeg's decoder, 16-bit WAV files and ffmpeg's EBU R128
loudness meter. Needs numpy and ffmpeg.
"""

import re
import subprocess
import wave

import numpy as np

# Every sound the tools make and master runs at this rate; the game opens its device at it too.
RATE = 44100


class AudioError(ValueError):
    """A file that cannot be read or measured as sound; the message names it and says why."""


def _last_line(stderr, default):
    return (stderr.decode(errors="replace").strip().splitlines() or [default])[-1]


def channels_of(path):
    """The channel count of the file's first audio stream (ffprobe)."""
    r = subprocess.run(["ffprobe", "-v", "error", "-select_streams", "a:0", "-show_entries", "stream=channels",
                        "-of", "csv=p=0", path], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise AudioError("%s cannot be decoded (%s)" % (path, _last_line(r.stderr, "no audio stream")))
    return int(r.stdout.decode().strip().split(",")[0] or 1)


def decode(path, channels=None, rate=RATE):
    """The file's first audio stream as float32 samples, shape (frames, channels), resampled to
    rate and mixed to channels (None: as many as the file has), through ffmpeg."""
    if channels is None:
        channels = channels_of(path)
    r = subprocess.run(["ffmpeg", "-v", "error", "-nostdin", "-i", path, "-map", "0:a:0", "-f", "f32le",
                        "-ac", str(channels), "-ar", str(rate), "-"], stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise AudioError("%s cannot be decoded (%s)" % (path, _last_line(r.stderr, "unknown error")))
    data = np.frombuffer(r.stdout, dtype="<f4")
    return data[: len(data) // channels * channels].reshape(-1, channels).copy()


def read_wav(path, rate=RATE, dtype=np.float64):
    """A 16-bit WAV file's samples in -1..1, shape (frames, channels); an AudioError unless the file
    is 16-bit at rate Hz."""
    with wave.open(path, "rb") as w:
        ch, width, got, n = w.getnchannels(), w.getsampwidth(), w.getframerate(), w.getnframes()
        raw = w.readframes(n)
    if width != 2 or got != rate:
        raise AudioError("%s: expected 16-bit %d Hz, got %d-bit %d Hz" % (path, rate, width * 8, got))
    return np.frombuffer(raw, dtype="<i2").astype(dtype).reshape(-1, ch) / 32768.0


def write_wav(path, samples, rate=RATE, truncate=False):
    """Writes samples (frames,) or (frames, channels) within -1..1 as a 16-bit WAV file, not dithered:
    each sample rounded to the nearest step, or with truncate cut toward zero (what the importer's
    songs are mastered from)."""
    if samples.ndim == 1:
        samples = samples[:, None]
    if truncate:
        pcm = (np.clip(samples, -1.0, 1.0) * 32767).astype("<i2")
    else:
        pcm = np.clip(np.round(samples * 32767.0), -32768, 32767).astype("<i2")
    with wave.open(path, "wb") as w:
        w.setnchannels(samples.shape[1])
        w.setsampwidth(2)
        w.setframerate(rate)
        w.writeframes(pcm.tobytes())


def loudness(path):
    """(integrated loudness in LUFS, true peak in dBTP) of a sound file, by ffmpeg's EBU R128 meter."""
    r = subprocess.run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af", "ebur128=peak=true", "-f", "null", "-"],
                       stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    err = r.stderr.decode(errors="replace")
    summary = err[err.rfind("Summary:"):]
    i = re.search(r"I:\s+(-?[\d.]+|-inf) LUFS", summary)
    tp = re.search(r"True peak:\s+Peak:\s+(-?[\d.]+|-inf) dBFS", summary)
    if r.returncode != 0 or not i or not tp:
        raise AudioError("cannot measure the loudness of %s: %s" % (path, err.strip()[-2000:] or "ffmpeg printed no summary"))
    return float(i.group(1)), float(tp.group(1))
