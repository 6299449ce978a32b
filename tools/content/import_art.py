"""Pictures of an imported song in the house style: the icon, the cover and three slideshow
pictures, drawn with the shared kit of art.py. An imported song has no picture of its own, so it
gets a friendly motif and a colour chosen from its id (the same song always looks the same),
and its title on the cover and the slideshow pictures."""

import os
import zlib

import art

COLOURS = ("red", "orange", "yellow", "green", "blue", "purple", "pink")
MOTIFS = ("note", "star", "heart", "drum", "bell")


def look(song_id):
    h = zlib.crc32(song_id.encode("utf-8"))
    return art.rgba(COLOURS[h % len(COLOURS)]), MOTIFS[(h // len(COLOURS)) % len(MOTIFS)]


def _lines(title, size, width):
    """The title broken into at most three lines that fit `width` at `size` points, and the size used."""
    while True:
        f = art.font(size)
        words, lines = title.split(), []
        for w in words:
            if lines and f.getlength(lines[-1] + " " + w) <= width:
                lines[-1] += " " + w
            else:
                lines.append(w)
        if (len(lines) <= 3 and all(f.getlength(line) <= width for line in lines)) or size <= 10:
            return lines, size
        size -= 2


def _title(c, title, cx, top, width, size, fill="white"):
    lines, size = _lines(title, size, width)
    for k, line in enumerate(lines):
        c.text(cx, top + size * 0.6 + k * size * 1.15, line, size, fill)
    return top + len(lines) * size * 1.15


def draw(song_id, title, folder):
    col, motif = look(song_id)
    # icon: 32 x 32, shown 6.875 times larger on home, so one bold shape on a round tile
    c = art.Canvas(128, 128)
    c.rect(4, 4, 124, 124, art.lighter(col, 0.6), art.INK, 8, radius=28)
    art.motif(c, motif, 64, 68, 44)
    art.save(c.image().resize((32, 32), art.Image.LANCZOS), os.path.join(folder, "icon.png"), 64)
    # cover: the motif above the title
    c = art.Canvas(256, 256)
    c.rect(6, 6, 250, 250, art.lighter(col, 0.6), art.INK, 10, radius=48)
    lines, size = _lines(title, 30, 216)
    text_h = len(lines) * size * 1.15
    art.motif(c, motif, 128, 116 - text_h * 0.25, 0.85 * (70 - text_h * 0.3))
    _title(c, title, 128, 236 - text_h, 216, size)
    art.save(c.image(), os.path.join(folder, "cover.png"), 64)
    grounds = ["green", "blue", "purple"]
    for k in range(3):
        sky = art.lighter(col, 0.55 - 0.15 * k)
        c = art.scene(960, 640, sky, grounds[k], seed=k)
        _title(c, title, 480, 36, 760, 52)
        art.motif(c, motif, 480 + (k - 1) * 200, 390, 150)
        for j in range(4):
            x = 110 + j * 250 + 40 * k
            art.motif(c, "note" if (j + k) % 2 else "star", x % 960, 560 - (j % 2) * 40, 34,
                      art.darker(col, 0.2) if (j + k) % 2 else None)
        art.save(c.image(), os.path.join(folder, "screenshot%d.png" % (k + 1)), 48)
