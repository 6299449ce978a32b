#!/usr/bin/python3
"""Renders the two intro movies (assets/movies/first_intro.mp4 and intro.mp4) from generated
frames with ffmpeg: the first-run movie shows the notes, the drummer and the logo arriving;
the short one only the logo. Needs PIL and ffmpeg; the build never runs it.
"""

import math
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art  # noqa: E402
import make_images  # noqa: E402

OUT = os.path.join(art.OUT_ROOT, "assets", "movies")
W, H, FPS = 480, 320, 24


def ease(t):
    t = max(0.0, min(1.0, t))
    return 1 - (1 - t) ** 3


def draw_frame(t, length, full):
    c = art.scene(W, H, (255, 225, 150), "green", 1)
    if full:
        # notes bounce in from the top, one after another
        for i, k in enumerate((1, 2, 3, 1, 2)):
            start = 0.3 + 0.35 * i
            p = ease((t - start) / 0.6)
            if t > start:
                x = 60 + i * 90
                y = -40 + p * (200 + 10 * math.sin(t * 6 + i))
                make_images.mini_note(c, k, x, y, 24)
        if t > 2.2:
            p = ease((t - 2.2) / 0.5)
            ch = art.Canvas(220, 230)
            make_images.character("hit1" if int(t * 6) % 2 else "hit2")(ch, 220, 230)
            img = ch.image().resize((int(110 * max(p, 0.05)), int(115 * max(p, 0.05))))
            c.img.alpha_composite(img.resize((img.size[0] * art.SS, img.size[1] * art.SS)),
                                  (int((W / 2 - img.size[0] / 2) * art.SS), int((H * 0.62 - img.size[1] / 2) * art.SS)))
    logo_at = 3.2 if full else 0.3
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


def movie(name, length, full):
    with tempfile.TemporaryDirectory() as tmp:
        for i in range(int(length * FPS)):
            draw_frame(i / FPS, length, full).save(os.path.join(tmp, "f%04d.png" % i))
        music = os.path.join(art.ROOT, "assets", "sounds", "bgm.mp3")
        subprocess.run([
            "ffmpeg", "-v", "error", "-y", "-framerate", str(FPS), "-i", os.path.join(tmp, "f%04d.png"),
            "-i", music, "-t", "%.2f" % length, "-map", "0:v", "-map", "1:a",
            "-af", "afade=t=out:st=%.2f:d=0.5" % (length - 0.5), "-map_metadata", "-1",
            "-c:v", "libx264", "-preset", "veryslow", "-crf", "30", "-pix_fmt", "yuv420p", "-movflags", "+faststart",
            "-c:a", "aac", "-b:a", "48k", "-ac", "1", os.path.join(OUT, name)], check=True)


def main():
    os.makedirs(OUT, exist_ok=True)
    movie("first_intro.mp4", 6.0, True)
    movie("intro.mp4", 2.5, False)


if __name__ == "__main__":
    main()
