"""Finds the beat and the notes of a recording for the song importer, with aubio.

The onsets are where something starts to sound; the beats are aubio's beat tracking. Each onset
gets a strength (how much louder the sound gets there) and is refined to the steepest rise of
the sound's energy near aubio's estimate, which aubio places within a few milliseconds only on
clean attacks. The strong onsets are the song's "melody" for the chart maker and the others its
accompaniment accents: easy taps the strong onsets on the beat, normal the strong onsets, hard
every onset, so every tap is on something the child hears.

The chart's grid is uniform (12 slots a beat), so the beat is fitted as one steady period and
phase, and the song is moved by less than a beat of silence so that the beats fall on the
grid's beats. A recording with a steady tempo charts best.
"""

import subprocess

import aubio
import numpy as np

SR = 44100
HOP = 256
WIN = 1024
MIN_GAP = 0.05  # seconds between two onsets
BEAT_ONSET = 0.06
METHOD = "kl"
MIN_GAIN = 5.0  # dB: where the sound gets hardly louder, aubio hears a note change its tone, not a new one
REFINE = 0.01  # seconds around aubio's onset searched for the steepest rise  # a beat counts as heard when an onset lies this close


class AudioError(Exception):
    pass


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


def decode(path, channels=2):
    """The whole file as float32 samples, shape (n, channels), at 44.1 kHz, through ffmpeg."""
    r = subprocess.run(["ffmpeg", "-v", "error", "-nostdin", "-i", path, "-map", "0:a:0", "-f", "f32le",
                        "-ac", str(channels), "-ar", str(SR), "-"], capture_output=True)
    if r.returncode != 0:
        why = (r.stderr.decode(errors="replace").strip().splitlines() or ["unknown error"])[-1]
        raise AudioError("%s cannot be decoded (%s)" % (path, why))
    data = np.frombuffer(r.stdout, dtype="<f4")
    return data[: len(data) // channels * channels].reshape(-1, channels).copy()


def _energy(mono, hop=64):
    """Energy per 64 samples (1.5 ms), lightly smoothed."""
    n = len(mono) // hop
    e = (mono[: n * hop].astype(np.float64) ** 2).reshape(n, hop).sum(axis=1)
    return np.convolve(e, np.ones(3) / 3, mode="same"), hop


def _refine(t, energy, hop, search):
    """The steepest energy rise within `search` seconds of t (in log energy, so a soft note
    after a loud one is found as well as a loud one after silence)."""
    le = np.log10(energy + 1e-10)
    a = max(1, int((t - search) * SR / hop))
    b = min(len(le) - 1, int((t + search) * SR / hop) + 1)
    if b <= a:
        return t
    rise = le[a:b + 1] - le[a - 1:b]
    k = int(np.argmax(rise))
    return (a + k) * hop / SR


def _strength(t, energy, hop, before=0.05, after=0.06):
    """How many dB louder the 60 ms after t are than the 50 ms before it, and the peak after."""
    i = int(t * SR / hop)
    pre = energy[max(0, i - int(before * SR / hop)):max(1, i)]
    post = energy[i:i + max(1, int(after * SR / hop))]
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
    onset = aubio.onset(method, WIN, HOP, SR)
    onset.set_minioi_s(MIN_GAP)
    onset.set_silence(-50.0)
    tempo = aubio.tempo("default", WIN, HOP, SR)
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
    while bpm < low:
        bpm *= 2
    while bpm >= high:
        bpm /= 2
    if abs(bpm - round(bpm)) <= 0.1:
        return float(round(bpm))  # a recording made to a click: its own whole tempo
    return round(bpm, 2)


def snap(t, bpm):
    """The chart grid's time for t: 12 slots a beat, 4 decimals, as the chart maker writes it."""
    f = round(t * bpm / 60 * 12)
    return round(f * 60 / (bpm * 12), 4)


def full_beats(beats, length):
    """aubio's beats with the ones it skipped put back: gaps of about n beats get n - 1 beats,
    and the beats before it locked on and after its last one are carried on at its period."""
    if len(beats) < 2:
        return list(beats)
    period = float(np.median(np.diff(beats)))
    out = [beats[0]]
    for b in beats[1:]:
        gap = b - out[-1]
        n = int(round(gap / period))
        if n >= 2 and abs(gap - n * period) < 0.25 * period:
            out += [out[-1] + gap * k / n for k in range(1, n)]
        out.append(b)
    while out[0] - period > 0:
        out.insert(0, out[0] - period)
    while out[-1] + period < length:
        out.append(out[-1] + period)
    return out


def beat_grid(beats, onsets, length):
    """(period, phase): the steady beat t = phase + k * period that best fits aubio's beats where
    they fall on an onset (least squares, twice leaving out the beats that stray)."""
    full = full_beats(beats, length)
    if len(full) < 2:
        return None, None
    period = float(np.median(np.diff(full)))
    times = np.array([o["time"] for o in onsets])
    pts = []
    for k, b in enumerate(full):
        j = int(np.argmin(np.abs(times - b)))
        if abs(times[j] - b) <= BEAT_ONSET:
            pts.append((k, times[j]))
    if len(pts) < 4:
        return period, full[0]
    k = np.array([p[0] for p in pts], dtype=np.float64)
    t = np.array([p[1] for p in pts])
    keep = np.ones(len(k), dtype=bool)
    for _ in range(3):
        slope, phase = np.polyfit(k[keep], t[keep], 1)
        resid = np.abs(t - (phase + slope * k))
        new = resid <= max(0.02, period / 8)
        if new.sum() < 4 or (new == keep).all():
            break
        keep = new
    return float(slope), float(phase)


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
