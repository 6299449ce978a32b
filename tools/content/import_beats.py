"""The beat of a recording, as a child would clap it, for the song importer.

1. An onset envelope: how much new sound starts in each 10 ms (the log spectrum's rise, summed
   over its bins).
2. The tempo: the envelope's autocorrelation, weighted towards the tempos people tap, gives the
   beat period; its octave is then chosen as a child claps: between 60 and 125 beats a minute
   (a 180 bpm pulse is clapped at 90, a 50 bpm one at 100).
3. The beats: a dynamic-programming tracker over the envelope, which at every frame keeps the
   best chain of beats ending there, each beat as strong as can be and each gap close to the
   period. It runs twice, the second time with the period the first run measured around each
   moment, so a tempo that drifts (a song played by people) is followed as it is played.
4. Each beat is put on the onset that starts it, when one lies within 50 ms.
"""

import numpy as np

FPS = 100.0  # envelope frames a second
N_FFT = 2048
CLAP = (60.0, 125.0)  # the tempos a child claps, in beats a minute
PRIOR_BPM, PRIOR_OCTAVES = 110.0, 1.0  # where people's tapping tempos centre, and how widely
TIGHTNESS = 60.0  # how much a gap may differ from the period (higher: less)
ON_ONSET = 0.05


def envelope(mono, sr):
    """The onset envelope at FPS frames a second, scaled to unit spread."""
    hop = int(round(sr / FPS))
    mono = np.concatenate([np.zeros(N_FFT // 2, dtype=np.float32), mono])  # frame i centred at i / FPS
    n = 1 + max(0, (len(mono) - N_FFT) // hop)
    win = np.hanning(N_FFT).astype(np.float32)
    env = np.zeros(n)
    prev = None
    for start in range(0, n, 512):
        idx = np.arange(start, min(n, start + 512))
        frames = np.stack([mono[i * hop:i * hop + N_FFT] for i in idx])
        if frames.shape[1] < N_FFT:
            frames = np.pad(frames, ((0, 0), (0, N_FFT - frames.shape[1])))
        mag = np.log1p(100.0 * np.abs(np.fft.rfft(frames * win, axis=1)))
        both = mag if prev is None else np.vstack([prev[None, :], mag])
        rise = np.maximum(0.0, np.diff(both, axis=0)).sum(axis=1)
        if prev is None:
            rise = np.concatenate([[0.0], rise])
        env[idx] = rise
        prev = mag[-1]
    env -= np.convolve(env, np.ones(31) / 31, mode="same")  # the local mean: only what stands out
    env = np.maximum(env, 0.0)
    sd = env.std()
    return env / sd if sd > 0 else env


def tempo_period(env):
    """The beat period in frames (fractional), from the weighted autocorrelation."""
    lo, hi = int(FPS * 60 / 240), int(FPS * 60 / 40)
    x = env - env.mean()
    ac = np.correlate(x, x, mode="full")[len(x) - 1:len(x) + hi + 2]
    lags = np.arange(len(ac), dtype=np.float64)
    with np.errstate(divide="ignore"):
        bpm = 60.0 * FPS / lags
        weight = np.exp(-0.5 * (np.log2(bpm / PRIOR_BPM) / PRIOR_OCTAVES) ** 2)
    score = ac * weight
    # a period's multiples strengthen it: a pulse shows at 1, 2 and 3 times its lag
    total = score.copy()
    for m in (2, 3):
        idx = np.arange(len(score)) * m
        ok = idx < len(ac)
        total[ok] += 0.5 * ac[idx[ok]] * weight[ok]
    k = lo + int(np.argmax(total[lo:hi + 1]))
    if 0 < k < len(total) - 1:  # parabolic peak
        a, b, c = total[k - 1], total[k], total[k + 1]
        denom = a - 2 * b + c
        if denom < 0:
            return k + 0.5 * (a - c) / denom
    return float(k)


def clap_period(period):
    """The period's octave that a child claps."""
    bpm = 60.0 * FPS / period
    while bpm < CLAP[0]:
        bpm *= 2
    while bpm >= CLAP[1]:
        bpm /= 2
    return 60.0 * FPS / bpm


def track(env, period):
    """Beat frames by dynamic programming; period is a number or one per frame."""
    n = len(env)
    per = np.broadcast_to(np.asarray(period, dtype=np.float64), (n,))
    score = env.astype(np.float64).copy()
    back = -np.ones(n, dtype=np.int64)
    for t in range(n):
        p = per[t]
        a, b = int(t - 2 * p), int(t - p / 2)
        if b < 0:
            continue
        a = max(a, 0)
        taus = np.arange(a, b + 1)
        cost = -TIGHTNESS * np.log((t - taus) / p) ** 2
        cand = score[taus] + cost
        j = int(np.argmax(cand))
        if cand[j] > 0:
            score[t] += cand[j]
            back[t] = taus[j]
    # end on the best beat of the last period
    p = per[-1]
    tail = np.arange(max(0, int(n - p)), n)
    t = int(tail[np.argmax(score[tail])])
    beats = [t]
    while back[t] >= 0:
        t = int(back[t])
        beats.append(t)
    return np.array(beats[::-1])


def local_period(beats, n, smooth=8):
    """The period around each frame, from the tracked beats' gaps (a running median)."""
    gaps = np.diff(beats).astype(np.float64)
    if len(gaps) < 3:
        return None
    med = np.array([np.median(gaps[max(0, i - smooth // 2):i + smooth // 2 + 1]) for i in range(len(gaps))])
    mids = (beats[:-1] + beats[1:]) / 2.0
    return np.interp(np.arange(n), mids, med)


def _tracked(env, period):
    beats = track(env, period)
    again = local_period(beats, len(env))
    return track(env, again) if again is not None else beats


def _on_onsets(times, onsets):
    """Each beat moved onto the onset within ON_ONSET of it, and whether it had one."""
    out, hit = [], []
    for t in times:
        j = int(np.argmin(np.abs(onsets - t))) if len(onsets) else -1
        ok = j >= 0 and abs(onsets[j] - t) <= ON_ONSET
        out.append(float(onsets[j]) if ok else float(t))
        hit.append(ok)
    return np.array(out), np.array(hit, dtype=bool)


def beats_of(mono, sr, onset_times=()):
    """{"bpm": the clapped tempo, "beats": [seconds], "steady": whether the gaps keep within 2%
    of their median}. The octave: of the clapped period and its double and half, the fastest
    (below 125 bpm) whose beats fall on onsets nearly as often as the best one's."""
    env = envelope(mono, sr)
    base = clap_period(tempo_period(env))
    onsets = np.array(sorted(onset_times))
    span = (onsets[0] - 0.1, onsets[-1] + 0.1) if len(onsets) else (0.0, len(env) / FPS)
    cands = []
    for period in (base / 2, base, base * 2):
        bpm = 60.0 * FPS / period
        if not 50.0 <= bpm < CLAP[1]:
            continue
        times, hit = _on_onsets(_tracked(env, period) / FPS, onsets)
        inside = (times >= span[0]) & (times <= span[1])
        share = float(hit[inside].mean()) if inside.any() else 0.0
        cands.append((bpm, period, times, hit, share))
    best = max(c[4] for c in cands)
    bpm, period, times, hit, share = max((c for c in cands if c[4] >= 0.85 * best), key=lambda c: c[0])
    gaps = np.diff(times)
    if len(gaps) < 2:
        return {"bpm": bpm, "beats": list(times), "steady": True, "on_onsets": share}
    med = float(np.median(gaps))
    steady = bool(np.percentile(np.abs(gaps - med), 90) <= 0.02 * med + 0.012)
    if steady:
        # the tempo: a straight line through the beats that sound (robust to the odd late one)
        k = np.round((times - times[0]) / med)
        use = hit if hit.sum() >= 4 else np.ones(len(times), dtype=bool)
        slope = float(np.polyfit(k[use], times[use], 1)[0])
        tempo = 60.0 / slope
    else:
        sounding = (times >= span[0]) & (times <= span[1])
        t = times[sounding] if sounding.sum() >= 2 else times
        tempo = 60.0 * (len(t) - 1) / (t[-1] - t[0])  # the mean over the music
    return {"bpm": tempo, "beats": [float(t) for t in times], "steady": steady, "on_onsets": share}


def voices(mono, sr, t, window=0.046, lo=60.0, hi=4000.0):
    """How many sounds start at t, as the spectrum shows them: the peaks of what got louder
    (the 46 ms after t against the 46 ms before) are explained by harmonic series, the
    strongest first; a further series that explains a quarter or more of the new sound is a
    second sound (a second pitch, or a drum's noise that no series explains)."""
    n = int(window * sr)
    i = int(t * sr)
    if i - n < 0 or i + n > len(mono):
        return 1
    win = np.hanning(n)
    spec = lambda x: np.abs(np.fft.rfft(x * win, 4 * n))  # noqa: E731
    rise = np.maximum(0.0, spec(mono[i:i + n]) - spec(mono[i - n:i]))
    freqs = np.fft.rfftfreq(4 * n, 1.0 / sr)
    band = (freqs >= lo) & (freqs <= hi)
    x = np.where(band, rise, 0.0)
    top = x.max()
    if top <= 0:
        return 1
    peaks = [(freqs[k], x[k]) for k in range(1, len(x) - 1)
             if x[k] >= 0.15 * top and x[k] >= x[k - 1] and x[k] > x[k + 1]]
    total = sum(a for _, a in peaks)
    left = list(peaks)
    count = 0
    while left and sum(a for _, a in left) > 0.2 * total and count < 4:
        f = max(left, key=lambda p: p[1])[0]
        best = None
        for f0 in (f, f / 2, f / 3):
            if f0 < lo:
                continue
            hits = [p for p in left if abs(p[0] / f0 - round(p[0] / f0)) * f0 <= max(0.03 * p[0], 6.0)
                    and round(p[0] / f0) >= 1]
            got = sum(a for _, a in hits)
            if best is None or got > best[0] + 1e-9:
                best = (got, hits)
        if count and best[0] < 0.25 * total:
            break  # a stray peak or two, not a second sound
        count += 1
        left = [p for p in left if p not in best[1]]
    return max(1, count)
