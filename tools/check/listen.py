#!/usr/bin/python3
"""Listens to the songs of a content root and fails when a chart does not match what is heard.

For every song of the catalog (or every songs/<id>/ folder when there is no catalog):
  - every tap of every level (normal and special notes, held notes' presses) must fall on a
    pitched sound: a child taps to the melody, and a tap on nothing but drums or silence is a
    tap on a note nobody hears;
  - at least ONSET_SHARE of each level's taps must have an audio onset within ONSET_WINDOW;
  - each level's first note must come within FIRST_NOTE_SPARE of the earliest moment a note can
    have scrolled in, at every scroll speed: a child waits for no note through a long count-in;
  - no two songs and no two previews may sound the same (compared on the decoded sound, so a
    copy encoded again is still caught);
  - songs and previews must be loudness-normalised: integrated loudness within LOUDNESS_TOLERANCE
    of TARGET_LUFS and a true peak of at most MAX_TRUE_PEAK.

Prints one line per song and then every fault; the exit status is 1 when there is one.

    python3 -m tools.check.listen [CONTENT_ROOT]        (default: the repository's content/)
"""

import json
import os
import sys
from concurrent.futures import ThreadPoolExecutor

import numpy as np

from tools.content import audiofile, chartcodes
from tools.content.audiofile import loudness
from tools.content.chartcodes import LEVEL_NAMES

ROOT = os.path.join(os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__)))), "content")
SR = 22050

ONSET_WINDOW = 0.035  # seconds either side of a tap
ONSET_SHARE = 0.90
TARGET_LUFS = -16.0
LOUDNESS_TOLERANCE = 1.0  # LU
MAX_TRUE_PEAK = -1.0  # dBTP
# Two songs (or previews) whose loudness outlines correlate this closely are the same music.
SAME_SOUND = 0.95
MAX_LAG = 40  # outline steps of 50 ms: a copy that starts up to 2 s later

# Pitched: in the PITCH_WINDOW after a tap, the sound between PITCH_BAND Hz must hold narrow
# spectral peaks (tones: a melody note and its overtones) carrying at least PITCHED_SHARE of
# that band's energy, and those peaks must be no quieter than PITCHED_LEVEL dB below the song's
# mean power: drums are broadband noise or sit below the band, and a melody that is far too
# quiet under the drums is as good as silent to a child.
PITCH_WINDOW = (0.010, 0.090)
PITCH_BAND = (180.0, 5000.0)
PITCHED_SHARE = 0.35
PITCHED_LEVEL = 20.0

# The earliest moment a note can come: not in a song's first FIRST_NOTE_AFTER seconds (the chart
# linter's rule), and not before it has scrolled from the top of the screen to the hit line. The
# scroll is the game's: a beat factor by the chart's "beat", four beats a screen, faster by the
# speed factor, and the hit line 150 points above the bottom of a 640-point screen.
FIRST_NOTE_AFTER = 2.0
FIRST_NOTE_SPARE = 1.0
BEAT_FACTORS = {2: 1.2999999523162842, 4: 1.600000023841858, 8: 1.899999976158142}
SPEED_FACTORS = {1: 1.0, 2: 1.5, 3: 2.0}


def travel_time(bpm, beat, speed):
    """Seconds a note takes from the top of the screen to the hit line."""
    seconds_per_beat = 60.0 / bpm / BEAT_FACTORS.get(beat, 1.0)
    return seconds_per_beat * (640 // 132) / SPEED_FACTORS[speed] * (1.0 - 150.0 / 640.0)


def late_first_note(info):
    """(first note's second, earliest moment, speed) when the first note comes more than
    FIRST_NOTE_SPARE after the earliest moment at some speed, else None."""
    times = [float(n["s"]) for n in info.get("notes", []) if "s" in n]
    if not times:
        return None
    first = min(times)
    for speed in sorted(SPEED_FACTORS):
        earliest = max(FIRST_NOTE_AFTER, travel_time(float(info["bpm"]), int(info.get("beat", 4)), speed))
        if first > earliest + FIRST_NOTE_SPARE + 1e-6:
            return first, earliest, speed
    return None


# Spectral flux for onsets: short frames for timing, log magnitudes so that a quiet note
# among loud drums still counts.
FLUX_FRAME = 512
FLUX_HOP = 128


def decode(path):
    """The file as mono float64 samples at SR (an AudioError, a ValueError, when it cannot be read)."""
    return audiofile.decode(path, channels=1, rate=SR)[:, 0].astype(np.float64)


def frames(x, size, hop):
    """Centred frames: frame k is centred on sample k * hop."""
    x = np.pad(x, (size // 2, size // 2))
    n = 1 + (len(x) - size) // hop
    return np.lib.stride_tricks.as_strided(x, (n, size), (x.strides[0] * hop, x.strides[0]))


def onset_times(x):
    mag = np.abs(np.fft.rfft(frames(x, FLUX_FRAME, FLUX_HOP) * np.hanning(FLUX_FRAME), axis=1))
    logmag = np.log1p(1000.0 * mag)
    flux = np.concatenate(([0.0], np.maximum(0.0, np.diff(logmag, axis=0)).sum(axis=1)))
    # A peak: the largest within +-3 frames and clearly above the flux around it.
    k = 3
    padded = np.pad(flux, (k, k))
    local_max = np.max(np.lib.stride_tricks.sliding_window_view(padded, 2 * k + 1), axis=1)
    m = int(0.15 * SR / FLUX_HOP)
    around = np.convolve(flux, np.ones(2 * m + 1) / (2 * m + 1), mode="same")
    delta = 0.1 * np.percentile(flux, 99)
    peaks = np.nonzero((flux >= local_max) & (flux > around + delta))[0]
    return peaks * FLUX_HOP / SR


def pitched(x, t, mean_power):
    """(pitched?, peak share, level of the peaks in dB relative to the song's mean power)."""
    a, b = int((t + PITCH_WINDOW[0]) * SR), int((t + PITCH_WINDOW[1]) * SR)
    seg = x[a:b]
    if len(seg) < b - a:
        seg = np.pad(seg, (0, b - a - len(seg)))
    n = 4096
    spec = np.abs(np.fft.rfft(seg * np.hanning(len(seg)), n)) ** 2
    freqs = np.fft.rfftfreq(n, 1.0 / SR)
    band = (freqs >= PITCH_BAND[0]) & (freqs <= PITCH_BAND[1])
    p = spec[band]
    total = p.sum()
    if total <= 0:
        return False, 0.0, -np.inf
    # A tone is a bin that tops its neighbours and stands 10 dB over the band's median around
    # it; its energy is the bins of its main lobe.
    width = 24
    floor = np.median(np.lib.stride_tricks.sliding_window_view(np.pad(p, width, mode="edge"), 2 * width + 1), axis=1)
    top = (p >= np.roll(p, 1)) & (p >= np.roll(p, -1)) & (p > 10.0 * floor)
    lobe = np.zeros(len(p), bool)
    for d in range(-3, 4):
        lobe |= np.roll(top, d)
    tonal = p[lobe].sum()
    share = tonal / total
    # Per-sample power of the tones, comparable with the song's mean square.
    level = 10 * np.log10(max(tonal, 1e-30) * 2.0 / (np.sum(np.hanning(len(seg)) ** 2) * len(seg)) / mean_power)
    return share >= PITCHED_SHARE and level >= -PITCHED_LEVEL, share, level


def outline(x):
    """A loudness outline in three bands, 50 ms steps, for telling songs apart."""
    size = 2048
    hop = int(0.05 * SR)
    f = frames(x, size, hop)
    spec = np.abs(np.fft.rfft(f * np.hanning(size), axis=1)) ** 2
    freqs = np.fft.rfftfreq(size, 1.0 / SR)
    bands = [(0, 200), (200, 1000), (1000, 2500), (2500, 11025)]
    out = np.stack([np.log10(1e-9 + spec[:, (freqs >= lo) & (freqs < hi)].sum(axis=1)) for lo, hi in bands], axis=1)
    return out


def same_sound(a, b):
    """The best correlation of two outlines over up to MAX_LAG steps of shift (1.0: the same
    music, also when one starts a little later)."""
    best = 0.0
    for lag in range(-MAX_LAG, MAX_LAG + 1):
        x, y = (a[lag:], b) if lag >= 0 else (a, b[-lag:])
        n = min(len(x), len(y))
        if n < 100:
            continue
        x, y = x[:n].ravel(), y[:n].ravel()
        x, y = x - x.mean(), y - y.mean()
        d = np.sqrt((x * x).sum() * (y * y).sum())
        best = max(best, float((x * y).sum() / d) if d > 0 else 1.0)
    return best


def load_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def find_songs(root):
    """[(id, song path, preview path, {level: chart path})] from the catalog, else the folders."""
    songs = []
    catalog = os.path.join(root, "catalog.json")
    if os.path.isfile(catalog):
        for item in load_json(catalog).get("item_list", []):
            def path(obj):
                url = obj.get("url", "") if isinstance(obj, dict) else ""
                return os.path.join(root, *url.split("/")) if url else ""
            charts = {lv.get("level"): path(lv.get("note_file")) for lv in item.get("levels", [])}
            songs.append((item.get("id", "?"), path(item.get("song_file")), path(item.get("preview_song")), charts))
        return songs
    base = os.path.join(root, "songs")
    for sid in sorted(os.listdir(base)) if os.path.isdir(base) else []:
        folder = os.path.join(base, sid)
        charts = {lv: os.path.join(folder, "%s_%s.json" % (sid, w)) for lv, w in LEVEL_NAMES.items()
                  if os.path.isfile(os.path.join(folder, "%s_%s.json" % (sid, w)))}
        songs.append((sid, os.path.join(folder, "song.mp3"), os.path.join(folder, "preview.mp3"), charts))
    return songs


def tap_times(chart_path):
    """(note index, second) of every press a chart asks for: normal and special notes, and the
    first end of each held note (the second is a release)."""
    notes = load_json(chart_path)["note_info"]["notes"]
    return [(i, float(notes[i]["s"])) for i in chartcodes.presses(notes)]


def listen_song(entry):
    sid, song, preview, charts = entry
    faults, row = [], {"id": sid, "levels": {}}
    try:
        x = decode(song)
        row["song_loudness"] = loudness(song)
        row["preview_loudness"] = loudness(preview)
        px = decode(preview)
    except (ValueError, OSError) as e:
        return row, [str(e)], None, None
    mean_power = float(np.mean(x * x)) or 1e-30
    onsets = onset_times(x)
    for level in sorted(charts):
        path = charts[level]
        try:
            taps = tap_times(path)
            late = late_first_note(load_json(path)["note_info"])
        except (OSError, ValueError, KeyError, TypeError) as e:
            faults.append("%s: cannot read the chart: %s" % (path, e))
            continue
        if late:
            faults.append("%s: the first note comes at %.2f s, more than %.0f s after the earliest moment a note can"
                          " (%.2f s at %dx)" % (path, late[0], FIRST_NOTE_SPARE, late[1], late[2]))
        heard, tuned, unpitched = 0, 0, []
        for i, t in taps:
            near = onsets[np.searchsorted(onsets, t - ONSET_WINDOW):np.searchsorted(onsets, t + ONSET_WINDOW, side="right")]
            heard += len(near) > 0
            ok, share, level_db = pitched(x, t, mean_power)
            tuned += ok
            if not ok:
                unpitched.append("note %d at %.3f s (%s)" % (i, t, "no tone" if share == 0 else
                                 "tones %.0f%% of the sound, %.0f dB under the song" % (100 * share, -level_db)))
        n = len(taps)
        first = min(t for _, t in taps) if taps else 0.0
        row["levels"][level] = (n, heard / n if n else 1.0, tuned / n if n else 1.0, first)
        if n and heard / n < ONSET_SHARE:
            faults.append("%s: only %d of %d taps (%.0f%%) have an onset in the song within %.0f ms; at least %.0f%% must"
                          % (path, heard, n, 100.0 * heard / n, 1000 * ONSET_WINDOW, 100 * ONSET_SHARE))
        if unpitched:
            faults.append("%s: %d of %d taps fall on no pitched sound, first %s"
                          % (path, len(unpitched), n, "; ".join(unpitched[:3])))
    for what, path, (lufs, peak) in (("song", song, row["song_loudness"]), ("preview", preview, row["preview_loudness"])):
        if abs(lufs - TARGET_LUFS) > LOUDNESS_TOLERANCE:
            faults.append("%s: the %s's loudness is %.1f LUFS, not %.0f +- %.0f" % (path, what, lufs, TARGET_LUFS, LOUDNESS_TOLERANCE))
        if peak > MAX_TRUE_PEAK:
            faults.append("%s: the %s's true peak is %.1f dBTP, above %.0f" % (path, what, peak, MAX_TRUE_PEAK))
    return row, faults, outline(x), outline(px)


def main(argv):
    root = argv[0] if argv else os.environ.get("CONTENT_ROOT") or ROOT
    songs = find_songs(root)
    if not songs:
        print("error: no song found under %s" % root, file=sys.stderr)
        return 1
    with ThreadPoolExecutor(max_workers=max(1, min(4, os.cpu_count() or 1))) as pool:
        results = list(pool.map(listen_song, songs))
    faults = []
    print("%-14s %-16s %-20s %-20s %-20s %-13s %s" % ("song", "taps e/n/h", "on an onset e/n/h", "pitched e/n/h",
                                                      "first tap e/n/h", "song LUFS/TP", "preview LUFS/TP"))
    for row, song_faults, _, _ in results:
        lv = row["levels"]
        cells = [" / ".join(str(lv[k][0]) if k in lv else "-" for k in LEVEL_NAMES),
                 " / ".join("%3.0f%%" % (100 * lv[k][1]) if k in lv else "-" for k in LEVEL_NAMES),
                 " / ".join("%3.0f%%" % (100 * lv[k][2]) if k in lv else "-" for k in LEVEL_NAMES),
                 " / ".join("%.2f" % lv[k][3] if k in lv else "-" for k in LEVEL_NAMES)]
        loud = ["%.1f / %.1f" % row[k] if k in row else "-" for k in ("song_loudness", "preview_loudness")]
        print("%-14s %-16s %-20s %-20s %-20s %-13s %s" % (row["id"], cells[0], cells[1], cells[2], cells[3], loud[0],
                                                          loud[1]))
        faults += song_faults
    for kind, k, col in (("songs", 1, 2), ("previews", 2, 3)):
        for a in range(len(songs)):
            for b in range(a + 1, len(songs)):
                oa, ob = results[a][col], results[b][col]
                if oa is None or ob is None:
                    continue
                r = same_sound(oa, ob)
                if r >= SAME_SOUND:
                    faults.append("%s and %s sound the same (%s %s, %s; outlines correlate %.3f)"
                                  % (songs[a][0], songs[b][0], kind, songs[a][k], songs[b][k], r))
    for f in faults:
        print("error: " + f, file=sys.stderr)
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
