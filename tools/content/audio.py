#!/usr/bin/python3
"""Rendering and mastering of generated music, shared by the content generators.

MIDI goes through FluidSynth with Debian's General MIDI sound font; every finished file is
cut, faded and brought to one loudness with ffmpeg, so that songs, previews and effects sit
at the same level and a child never gets a sudden loud song. Every step is deterministic:
the same input gives the same bytes, which lets a fresh run be compared with committed files.
"""

import json
import os
import re
import subprocess

from tools.content.audiofile import RATE, decode, loudness

SOUND_FONT = "/usr/share/sounds/sf2/FluidR3_GM.sf2"
# Synth gain: loud enough to keep the 16-bit render well above its noise, low enough that a
# full arrangement never clips before mastering brings it to the target.
SYNTH_GAIN = 0.4
# The MP3 encoder's reconstruction overshoots sample peaks a little; mastering aims this far
# below the true-peak ceiling so the encoded file still stays under it.
ENCODER_HEADROOM_DB = 1.0


def _run(cmd, capture=False):
    r = subprocess.run(cmd, check=False, stdout=subprocess.PIPE, stderr=subprocess.PIPE)
    if r.returncode != 0:
        raise RuntimeError("%s failed (%d): %s" % (cmd[0], r.returncode, r.stderr.decode(errors="replace")[-2000:]))
    return r.stderr.decode(errors="replace") if capture else None


def render_midi(mid_path, wav_path, gain=SYNTH_GAIN):
    """The MIDI file as a 44.1 kHz stereo 16-bit WAV (the synth's tail included)."""
    _run(["fluidsynth", "-ni", "-q", "-F", wav_path, "-r", str(RATE), "-T", "wav", "-O", "s16",
          "-g", "%g" % gain, "-R", "1", "-C", "0", SOUND_FONT, mid_path])


def _cut_filters(start, length, fade_in, fade_out):
    f = []
    if start is not None or length is not None:
        a = "atrim=start=%.6f" % (start or 0.0)
        if length is not None:
            a += ":duration=%.6f" % length
        f += [a, "asetpts=PTS-STARTPTS"]
    if fade_in > 0:
        f.append("afade=t=in:st=0:d=%.3f:curve=tri" % fade_in)
    if fade_out > 0:
        if length is None:
            raise ValueError("a fade-out needs the length of the cut")
        f.append("afade=t=out:st=%.6f:d=%.3f:curve=tri" % (length - fade_out, fade_out))
    return f


def _loudnorm_measure(path, filters, target_lufs, true_peak):
    af = ",".join(filters + ["loudnorm=I=%g:TP=%g:LRA=20:print_format=json" % (target_lufs, true_peak)])
    err = _run(["ffmpeg", "-hide_banner", "-nostats", "-i", path, "-af", af, "-f", "null", "-"], capture=True)
    m = re.search(r"\{[^{}]*\"input_i\"[^{}]*\}", err, re.S)
    if not m:
        raise RuntimeError("ffmpeg loudnorm printed no measurement for %s" % path)
    return json.loads(m.group(0))


def _encode_args(out_path, bitrate):
    if out_path.endswith(".mp3"):
        return ["-c:a", "libmp3lame", "-b:a", bitrate, "-write_xing", "1", "-id3v2_version", "0",
                "-write_id3v1", "0", "-f", "mp3"]
    if out_path.endswith(".wav"):
        return ["-c:a", "pcm_s16le", "-f", "wav"]
    raise ValueError("write .mp3 or .wav, not %s" % out_path)


def master(wav_in, out_path, bitrate="160k", start=None, length=None, fade_in=0.0, fade_out=0.0,
           target_lufs=-16.0, true_peak=-1.0):
    """Cuts, fades and loudness-normalises wav_in into out_path (MP3 or WAV by extension).

    Two loudnorm passes in linear mode: the gain is one number for the whole file, so the
    music keeps its dynamics. When the gain would push the peaks over the ceiling, a
    transparent limiter first takes the few highest peaks (drum hits) down, so the linear
    gain can still reach the target.
    """
    headroom = ENCODER_HEADROOM_DB if out_path.endswith(".mp3") else 0.0
    for _ in range(4):
        peak = _master_once(wav_in, out_path, bitrate, _cut_filters(start, length, fade_in, fade_out),
                            target_lufs, true_peak - headroom)
        if peak is None or peak <= true_peak:
            return
        # Very sharp attacks (plucks, clicks) can overshoot in the encoder by more than the
        # headroom: aim lower by what went over, which lets the limiter take those peaks down
        # while the loudness stays on target.
        headroom += peak - true_peak + 0.3
    raise RuntimeError("%s: the true peak stays above %g dBTP" % (out_path, true_peak))


def _master_once(wav_in, out_path, bitrate, pre, target_lufs, aim_tp):
    """One mastering pass aiming at aim_tp; answers the encoded file's true peak (None for WAV)."""
    m = _loudnorm_measure(wav_in, pre, target_lufs, aim_tp)
    gain = target_lufs - float(m["input_i"])
    over = float(m["input_tp"]) + gain - aim_tp
    if over > 0:
        # Limit at a level where the gained peaks land 0.5 dB under the ceiling; limiting takes a
        # little loudness away, which the second measurement accounts for.
        ceiling_db = aim_tp - 0.5 - gain
        limit = min(1.0, max(0.0625, 10 ** (ceiling_db / 20.0)))
        pre = pre + ["aresample=%d" % (RATE * 4),
                     "alimiter=limit=%.6f:attack=2:release=60:level=disabled:asc=1" % limit,
                     "aresample=%d" % RATE]
        m = _loudnorm_measure(wav_in, pre, target_lufs, aim_tp)
    norm = ("loudnorm=I=%g:TP=%g:LRA=20:linear=true:measured_I=%s:measured_TP=%s:measured_LRA=%s:"
            "measured_thresh=%s:offset=%s" % (target_lufs, aim_tp, m["input_i"], m["input_tp"], m["input_lra"],
                                              m["input_thresh"], m["target_offset"]))
    os.makedirs(os.path.dirname(os.path.abspath(out_path)), exist_ok=True)
    _write(wav_in, out_path, pre + [norm], bitrate)
    if out_path.endswith(".mp3"):
        # The encoder's low-pass takes a few tenths of a dB of loudness away; one correction
        # by the measured difference brings the file back onto the target.
        got, peak = loudness(out_path)
        if abs(got - target_lufs) > 0.1:
            _write(wav_in, out_path, pre + [norm, "volume=%.2fdB" % (target_lufs - got)], bitrate)
            got, peak = loudness(out_path)
        return peak
    return None


def _write(wav_in, out_path, filters, bitrate):
    af = ",".join(filters + ["aresample=%d" % RATE])
    _run(["ffmpeg", "-hide_banner", "-nostats", "-v", "error", "-y", "-fflags", "+bitexact", "-i", wav_in,
          "-map_metadata", "-1", "-af", af, "-ar", str(RATE), "-ac", "2", "-flags:a", "+bitexact"]
         + _encode_args(out_path, bitrate) + [out_path])


def duration(path):
    """The decoded length of an audio file in seconds (what a player really plays)."""
    return len(decode(path)) / float(RATE)


if __name__ == "__main__":
    import sys
    for p in sys.argv[1:]:
        i, tp = loudness(p)
        print("%-40s %6.1f LUFS %6.1f dBTP %6.2f s" % (p, i, tp, duration(p)))
