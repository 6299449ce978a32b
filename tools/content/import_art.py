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
    art.song_icon(col, motif, os.path.join(folder, "icon.png"))
    # cover: the motif above the title
    c = art.Canvas(256, 256)
    c.rect(6, 6, 250, 250, art.lighter(col, 0.6), art.INK, 10, radius=48)
    lines, size = _lines(title, 30, 216)
    text_h = len(lines) * size * 1.15
    art.motif(c, motif, 128, 116 - text_h * 0.25, 0.85 * (70 - text_h * 0.3))
    _title(c, title, 128, 236 - text_h, 216, size)
    art.save(c.image(), os.path.join(folder, "cover.png"), 64)
    art.song_screenshots(col, motif, folder, decorate=lambda c: _title(c, title, 480, 36, 760, 52),
                         motif_y=390, motif_r=150)
