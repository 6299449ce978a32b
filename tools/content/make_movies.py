#!/usr/bin/python3
"""Renders the two intro movies (assets/movies/first_intro.mp4 and intro.mp4) from generated
frames with ffmpeg: the first-run movie shows the notes, the drummer and the logo arriving;
the short one only the logo. Their sound is a jingle played on the home music's instruments
and timed to the pictures: a note for each note that lands, the drummer's drum, a chord for
the logo. Needs PIL, ffmpeg, fluidsynth and mido; the build never runs it.
"""

import math
import os
import subprocess
import tempfile

from tools.content import art
from tools.content import audio, audiofile
from tools.content import make_images
from tools.content import make_sounds as snd

OUT = os.path.join(art.OUT_ROOT, "assets", "movies")
W, H, FPS = 480, 320, 24
# when things appear: the notes drop in one after another, then the drummer, then the logo
NOTE_STEP, NOTE_FIRST = 0.35, 0.3
DRUMMER_AT = 2.2
LOGO_FULL, LOGO_SHORT = 3.2, 0.3


def ease(t):
    t = max(0.0, min(1.0, t))
    return 1 - (1 - t) ** 3


def draw_frame(t, length, full):
    c = art.scene(W, H, (255, 225, 150), "green", 1)
    if full:
        # notes bounce in from the top, one after another
        for i, k in enumerate((1, 2, 3, 1, 2)):
            start = NOTE_FIRST + NOTE_STEP * i
            p = ease((t - start) / 0.6)
            if t > start:
                x = 60 + i * 90
                y = -40 + p * (200 + 10 * math.sin(t * 6 + i))
                make_images.mini_note(c, k, x, y, 24)
        if t > DRUMMER_AT:
            p = ease((t - DRUMMER_AT) / 0.5)
            ch = art.Canvas(220, 230)
            make_images.character("hit1" if int(t * 6) % 2 else "hit2")(ch, 220, 230)
            img = ch.image().resize((int(110 * max(p, 0.05)), int(115 * max(p, 0.05))))
            c.img.alpha_composite(img.resize((img.size[0] * art.SS, img.size[1] * art.SS)),
                                  (int((W / 2 - img.size[0] / 2) * art.SS), int((H * 0.62 - img.size[1] / 2) * art.SS)))
    logo_at = LOGO_FULL if full else LOGO_SHORT
    if t > logo_at:
        p = ease((t - logo_at) / 0.6)
        lg = art.Canvas(640, 220)
        make_images.logo(lg, 640, 220)
        s = 0.6 * (0.3 + 0.7 * p)
        img = lg.image().resize((int(640 * s), int(220 * s)))
        c.img.alpha_composite(img.resize((img.size[0] * art.SS, img.size[1] * art.SS)),
                              (int((W / 2 - img.size[0] / 2) * art.SS), int((H * 0.28 - img.size[1] / 2) * art.SS)))
    im = c.image().convert("RGB")
    fade = min(1.0, t / 0.3, (length - t) / 0.4)
    if fade < 1.0:
        im = art.Image.blend(art.Image.new("RGB", im.size, (0, 0, 0)), im, max(0.0, fade))
    return im


def jingle_parts(length, full):
    """The movie's music, timed to what draw_frame shows."""
    logo = LOGO_FULL if full else LOGO_SHORT
    tune, chime, harp, bass, drums = [], [], [], [], []
    if full:
        # each note chimes as it lands (its fall is mostly over a quarter second after it appears)
        for i, pitch in enumerate((72, 76, 79, 84, 88)):
            t = NOTE_FIRST + NOTE_STEP * i + 0.25
            tune.append((t, 0.4, pitch, 100))
            chime.append((t, 0.4, pitch + 12, 55))
        # the drummer beats his drum six times a second, the way his picture swings
        hits = int((logo - DRUMMER_AT) * 6)
        for k in range(hits):
            t = DRUMMER_AT + k / 6.0
            drums.append((t, 0.15, snd.LOW_TOM if k % 2 else snd.MID_TOM, 70 + 6 * k))
        drums.append((DRUMMER_AT, 0.3, snd.KICK, 90))
        # after the logo a little tune, as the home screen's music will go on
        step = 0.28
        for k, pitch in enumerate((76, 79, 84, 81, 79, 76)):
            tune.append((logo + 0.5 + k * step, step * 0.95, pitch, 90))
        tune.append((logo + 0.5 + 6 * step, 0.8, 72, 90))
    else:
        # a sparkle runs up into the logo
        for k, pitch in enumerate((79, 84, 88, 91)):
            chime.append((logo - 0.24 + k * 0.06, 0.3, pitch, 70))
    # the logo arrives on a C major chord: harp spread upwards, bells and a soft bass
    for k, pitch in enumerate((48, 55, 60, 64, 67, 72)):
        harp.append((logo + k * 0.04, length - logo, pitch, 95))
    chime += [(logo, 1.2, 84, 95), (logo, 1.2, 88, 80), (logo, 1.2, 91, 70)]
    bass.append((logo, length - logo, 36, 85))
    drums.append((logo, 0.8, snd.TRIANGLE, 80))
    return [("gm", snd.MUSIC_BOX, tune, 110, 60), ("gm", snd.GLOCKENSPIEL, chime, 90, 70),
            ("gm", snd.HARP, harp, 100, 60), ("gm", snd.ACOUSTIC_BASS, bass, 90, 30), ("gm", snd.DRUMS, drums)]


def soundtrack(tmp, length, full):
    mid = os.path.join(tmp, "jingle.mid")
    wav = os.path.join(tmp, "jingle_render.wav")
    out = os.path.join(tmp, "jingle.wav")
    snd.write_midi(mid, jingle_parts(length, full), end=length)
    audio.render_midi(mid, wav)
    # mastered like the songs; the AAC encoder's overshoot gets a decibel of room
    audio.master(wav, out, start=0.0, length=length, fade_out=0.5, target_lufs=-16.0, true_peak=-2.0)
    return out


def movie(name, length, full):
    with tempfile.TemporaryDirectory() as tmp:
        for i in range(int(length * FPS)):
            draw_frame(i / FPS, length, full).save(os.path.join(tmp, "f%04d.png" % i))
        music = soundtrack(tmp, length, full)
        # one encoder thread: x264 splits its work by thread count, and the same movie must
        # come out byte for byte on any machine
        subprocess.run([
            "ffmpeg", "-v", "error", "-y", "-fflags", "+bitexact", "-framerate", str(FPS),
            "-i", os.path.join(tmp, "f%04d.png"), "-i", music, "-t", "%.2f" % length, "-map", "0:v", "-map", "1:a",
            "-map_metadata", "-1", "-flags", "+bitexact",
            "-c:v", "libx264", "-threads", "1", "-preset", "veryslow", "-crf", "30", "-pix_fmt", "yuv420p",
            "-movflags", "+faststart", "-c:a", "aac", "-b:a", "128k", "-ar", str(audiofile.RATE), "-ac", "2",
            os.path.join(OUT, name)], check=True)


def main():
    os.makedirs(OUT, exist_ok=True)
    movie("first_intro.mp4", 6.0, True)
    movie("intro.mp4", 2.5, False)


if __name__ == "__main__":
    main()
