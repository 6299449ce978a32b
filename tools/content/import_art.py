"""Pictures of an imported song in the house style: the icon, the cover and three slideshow
pictures, drawn with the shared kit of art.py.

An imported song has no picture of its own, and must never look like a demo song, so it gets a
shape of its own made from its title: a flower, a star, a rounded polygon or a cloud of dots
with 3 to 9 parts, turned and shaped by the title, in a colour whose hue comes from the title
too, with a friendly face. The same title always gives the same pictures. The title itself is
never drawn into a picture: the game shows it as a label, in the player's language where the
song has a translation and as written elsewhere.
"""

import colorsys
import hashlib
import math
import os
import unicodedata

from tools.content import art

KINDS = ("flower", "star", "polygon", "dots")


def look(title):
    """The shape and colour of a title: (colour, kind, parts, turn in degrees, depth 0..1)."""
    key = unicodedata.normalize("NFC", " ".join(title.split())).casefold()
    h = hashlib.sha256(key.encode("utf-8")).digest()
    hue = int.from_bytes(h[0:2], "big") / 65536.0
    sat = 0.55 + 0.25 * h[2] / 255.0
    val = 0.80 + 0.15 * h[3] / 255.0
    r, g, b = colorsys.hsv_to_rgb(hue, sat, val)
    colour = (int(r * 255), int(g * 255), int(b * 255), 255)
    kind = KINDS[h[4] % len(KINDS)]
    parts = 3 + h[5] % 7
    turn = (h[6] / 255.0) * 360.0 / parts
    depth = 0.25 + 0.45 * h[7] / 255.0
    return colour, kind, parts, turn, depth


def shape(c, title, cx, cy, r, face=True):
    """The title's shape, centred at (cx, cy) in a box of radius r."""
    colour, kind, parts, turn, depth = look(title)
    w = max(2, r * 0.08)
    if kind == "flower":
        petal = r * (0.28 + 0.2 * depth)
        for k in range(parts):
            a = math.radians(turn + k * 360.0 / parts)
            c.circle(cx + (r - petal) * math.cos(a), cy + (r - petal) * math.sin(a), petal,
                     art.lighter(colour, 0.25), art.INK, w)
        c.circle(cx, cy, r * 0.55, colour, art.INK, w)
    elif kind == "star":
        c.star(cx, cy, r, colour, width=w, points=max(parts, 4), inner=0.45 + 0.35 * (1 - depth), rot=turn - 90)
        c.circle(cx, cy, r * 0.42, art.lighter(colour, 0.35))
    elif kind == "polygon":
        n = max(parts, 3)
        pts = [(cx + r * 0.95 * math.cos(math.radians(turn + k * 360.0 / n)),
                cy + r * 0.95 * math.sin(math.radians(turn + k * 360.0 / n))) for k in range(n)]
        c.polygon(pts, colour, art.INK, w)
        inner = [(cx + (x - cx) * 0.6, cy + (y - cy) * 0.6) for x, y in pts]
        c.polygon(inner, art.lighter(colour, 0.3))
    else:  # dots around a round body
        dot = r * (0.12 + 0.1 * depth)
        for k in range(parts):
            a = math.radians(turn + k * 360.0 / parts)
            c.circle(cx + (r - dot) * math.cos(a), cy + (r - dot) * math.sin(a), dot, art.darker(colour, 0.15),
                     art.INK, w * 0.7)
        c.circle(cx, cy, r * (0.92 - 2 * dot / r), colour, art.INK, w)
    if face:
        c.face(cx, cy + r * 0.05, r * 0.38)


def draw(song_id, title, folder):
    colour = look(title)[0]
    # icon: the shape on a round tile, at the 220 points a home cell shows it at
    c = art.Canvas(224, 224)
    c.rect(7, 7, 217, 217, art.lighter(colour, 0.6), art.INK, 14, radius=49)
    shape(c, title, 112, 114, 80)
    art.save(c.image(), os.path.join(folder, "icon.png"), 64)
    # cover: the same, larger and with a ring of small shapes
    c = art.Canvas(256, 256)
    c.rect(6, 6, 250, 250, art.lighter(colour, 0.6), art.INK, 10, radius=48)
    shape(c, title, 128, 128, 92)
    art.save(c.image(), os.path.join(folder, "cover.png"), 64)
    # slideshow: the shape in a landscape that changes from picture to picture, small ones along
    # the ground; nothing in the band the score and the lanes cover is drawn as text
    grounds = ["green", "blue", "purple"]
    for k in range(3):
        c = art.scene(960, 640, art.lighter(colour, 0.55 - 0.15 * k), grounds[k], seed=k)
        shape(c, title, 480 + (k - 1) * 200, 360, 160)
        for j in range(4):
            x = (110 + j * 250 + 40 * k) % 960
            shape(c, title, x, 560 - (j % 2) * 40, 30, face=False)
        art.save(c.image(), os.path.join(folder, "screenshot%d.png" % (k + 1)), 48)
