#!/usr/bin/python3
"""Draws every picture the app ships and packs the atlases.

Writes into assets/images/: the atlases common, game, home, title and home_appjump (picture and
property list each), the loose pictures the game loads as files (backgrounds, the empty song
cell, the tutorial pages), and into assets/fonts/ the two bitmap fonts. Needs PIL; the build
never runs it, its output is committed.
"""

import math
import os

from tools.content import art
from tools.content import atlas
from tools.content import make_strings
from tools.content.art import INK, Canvas

IMAGES = os.path.join(art.OUT_ROOT, "assets", "images")
FONTS = os.path.join(art.OUT_ROOT, "assets", "fonts")

# Words in pictures come from the string tables, one picture per language: the English ones in
# images/, the Korean and Japanese ones in images/ko/ and images/ja/ (drawn with the cut-down
# Noto Sans CJK of make_fonts.py), which the game looks in first for a player of that language.
LANGUAGES = (("", None), ("ko", "NotoSansCJKkr-Bold-Subset.otf"), ("ja", "NotoSansCJKkr-Bold-Subset.otf"))
TEXTS = make_strings.tables()
_language = {"index": 0, "said": False}


def say(key):
    """The text of a string-table key in the language being drawn."""
    _language["said"] = True
    return TEXTS[_language["index"]][key]


def fitted(text, size, width):
    """The largest font size up to `size` at which `text` is at most `width` wide."""
    while size > 8 and art.font(size).getlength(text) > width:
        size *= 0.94
    return size


# Every word drawn into a badge, as (picture, language, text, size, box width, box height, drawn
# width, drawn height): the tests check that each fits its box at the size asked for, in every
# language.
BADGE_WORDS = []


def _measure(text, size, stroke):
    f = art.font(size)
    lines = text.split("\n")
    width = max(f.getbbox(line, stroke_width=int(stroke))[2] - f.getbbox(line, stroke_width=int(stroke))[0]
                for line in lines)
    return width, size * 1.05 * (len(lines) - 1) + size


def badge_words():
    """BADGE_WORDS of every language, drawn afresh."""
    english_font = art.FONT_FILE
    del BADGE_WORDS[:]
    try:
        for index, (code, font_file) in enumerate(LANGUAGES):
            _language["index"] = index
            if font_file:
                art.FONT_FILE = os.path.join(art.ROOT, "assets", "fonts", font_file)
            language_sheets()
    finally:
        _language["index"] = 0
        art.FONT_FILE = english_font
    return list(BADGE_WORDS)


def badge_text(c, cx, cy, key, size, box_w, box_h, picture, fill="white", stroke=3):
    """A badge's word at its size, never shrunk: the badge is drawn wide enough for every language.
    A word with a new line takes two lines."""
    text = say(key)
    lines = text.split("\n")
    step = size * 1.05
    for i, line in enumerate(lines):
        c.text(cx, cy + (i - (len(lines) - 1) / 2) * step, line, size, fill, INK, stroke)
    BADGE_WORDS.append((picture, LANGUAGES[_language["index"]][0] or "en", text, size, box_w, box_h)
                       + _measure(text, size, stroke))


LOOK_COLOURS = {1: "red", 2: "blue", 3: "green"}
LEVEL_COLOURS = {"easy": "green", "normal": "blue", "hard": "red"}


def frame(w, h, draw):
    c = Canvas(w, h)
    draw(c, w, h)
    return c.image()


# ---------------------------------------------------------------- shapes of the play

def look_shape(c, k, cx, cy, r, fill, width):
    if k == 1:
        c.circle(cx, cy, r, fill, INK, width)
    elif k == 2:
        c.rect(cx - r * 0.92, cy - r * 0.92, cx + r * 0.92, cy + r * 0.92, fill, INK, width, radius=r * 0.35)
    else:
        for a in range(0, 360, 60):
            c.circle(cx + r * 0.45 * math.cos(math.radians(a)), cy + r * 0.45 * math.sin(math.radians(a)), r * 0.55,
                     fill, INK, width)
        c.circle(cx, cy, r * 0.7, fill)


def note_picture(k, state):
    def draw(c, w, h):
        cx, cy = w / 2, h / 2
        if state == "touch":
            for i in range(8):
                a = math.radians(i * 45 + 22)
                c.star(cx + 70 * math.cos(a), cy + 70 * math.sin(a), 14, "yellow", width=3)
            look_shape(c, k, cx, cy, 56, art.lighter(LOOK_COLOURS[k], 0.35), 7)
            c.circle(cx, cy, 30, "white")
            c.face(cx, cy + 4, 30)
        elif state == "fail":
            look_shape(c, k, cx, cy, 52, "grey", 6)
            c.face(cx, cy + 4, 30, happy=False)
        else:
            look_shape(c, k, cx, cy, 52, LOOK_COLOURS[k], 6)
            c.circle(cx - 22, cy - 24, 9, art.lighter(LOOK_COLOURS[k], 0.7))
            c.face(cx, cy + 6, 30)
    return draw


def cont_head(fill, touch=False):
    def draw(c, w, h):
        cx, cy = w / 2, h / 2
        if touch:
            for i in range(8):
                a = math.radians(i * 45)
                c.star(cx + 70 * math.cos(a), cy + 70 * math.sin(a), 14, "yellow", width=3)
        c.circle(cx, cy, 52, fill, INK, 6)
        c.circle(cx, cy, 34, art.lighter(fill, 0.5))
        c.face(cx, cy + 4, 30, happy=fill != "grey")
    return draw


def cont_body(fill):
    def draw(c, w, h):
        c.rect(8, -10, w - 8, h + 10, fill, INK, 5)
        c.rect(26, -10, w - 26, h + 10, art.lighter(fill, 0.45))
        for y in (h * 0.25, h * 0.75):
            c.star(w / 2, y, 12, "white", width=2)
    return draw


def cont_tail(fill):
    def draw(c, w, h):
        c.ellipse(w / 2, h, 52, h - 4, fill, INK, 5)
        c.rect(8, h - 6, w - 8, h + 4, fill)
        c.rect(8, h - 6, 13, h + 4, INK)
        c.rect(w - 13, h - 6, w - 8, h + 4, INK)
    return draw


def lane_flash(fill):
    def draw(c, w, h):
        steps = 60
        for i in range(steps):
            a = int(200 * (1 - i / steps) ** 1.5)
            y0 = h - (i + 1) * h / steps
            c.rect(10, y0, w - 10, y0 + h / steps + 1, art.rgba(art.lighter(fill, 0.3), a), radius=0)
        c.ellipse(w / 2, h - 20, w / 2 - 4, 20, art.rgba(art.lighter(fill, 0.6), 230))
    return draw


def digit(ch, size, fill, w, h):
    def draw(c, _w, _h):
        c.text(w / 2, h / 2, ch, size, fill, INK, size * 0.12)
    return draw


def word(key, size, fill, extra=None, margin=16):
    text = say(key)

    def draw(c, w, h):
        if extra:
            extra(c, w, h)
        BADGE_WORDS.append(("word " + key, LANGUAGES[_language["index"]][0] or "en", text, size, w - margin, h)
                           + _measure(text, size, size * 0.12))
        c.text(w / 2, h / 2, text, fitted(text, size, w - margin), fill, INK, size * 0.12, closed=True)
    return draw


def burst(fill, inner=None):
    def draw(c, w, h):
        cx, cy = w / 2, h / 2
        c.star(cx, cy, w * 0.48, art.rgba(art.lighter(fill, 0.5), 200), None, points=12, inner=0.72)
        if inner:
            inner(c, cx, cy)
    return draw


def character(pose):
    """The drummer: a round, happy creature with big ears."""
    def draw(c, w, h):
        cx, cy = w / 2, h * 0.55
        body = "orange"
        for dx in (-1, 1):
            c.circle(cx + dx * 52, cy - 62, 24, body, INK, 5)
            c.circle(cx + dx * 52, cy - 62, 12, "pink")
        arm_l = {"idle": (-80, 20), "hit1": (-70, 60), "hit2": (-85, -40), "cheer": (-80, -90)}[pose]
        arm_r = {"idle": (80, 20), "hit1": (85, -40), "hit2": (70, 60), "cheer": (80, -90)}[pose]
        for ax, ay in (arm_l, arm_r):
            c.line([(cx + (18 if ax > 0 else -18), cy + 10), (cx + ax, cy + ay)], INK, 22)
            c.line([(cx + (18 if ax > 0 else -18), cy + 10), (cx + ax, cy + ay)], body, 13)
            c.circle(cx + ax, cy + ay, 13, "cream", INK, 4)
        c.circle(cx, cy, 70, body, INK, 6)
        c.ellipse(cx, cy + 28, 40, 30, "cream")
        c.face(cx, cy - 6, 48, happy=True)
        if pose == "cheer":
            c.ellipse(cx, cy + 22, 14, 12, INK)
    return draw


def drum_picture(c, w, h):
    cx = w / 2
    c.rect(30, 70, w - 30, h - 20, "red", INK, 7, radius=20)
    for i in range(6):
        x0 = 30 + i * (w - 60) / 6
        c.line([(x0, 90), (x0 + (w - 60) / 12, h - 40), (x0 + (w - 60) / 6, 90)], "yellow", 7)
    c.ellipse(cx, 72, w / 2 - 30, 42, "cream", INK, 7)
    c.ellipse(cx, 72, w / 2 - 70, 26, art.lighter("cream", 0.6))


def friendly_drum(pose):
    """Easy's drum: one big drum with a face on its shell, smiling ("idle") or laughing with its
    eyes shut when it is tapped ("hit")."""
    def draw(c, w, h):
        cx, top, bottom = w / 2, 88, h - 16
        c.rect(24, top, w - 24, bottom, "red", INK, 8, radius=30)
        c.rect(28, bottom - 34, w - 28, bottom - 6, "yellow", INK, 5, radius=12)  # the rim, with studs
        for i in range(7):
            c.circle(60 + i * (w - 120) / 6, bottom - 20, 6, "white", INK, 3)
        c.ellipse(cx, top, w / 2 - 24, 58, "cream", INK, 8)
        c.ellipse(cx, top, w / 2 - 74, 34, art.lighter("cream", 0.6))
        fy = (top + bottom) / 2 + 10
        for dx in (-1, 1):
            c.ellipse(cx + dx * 108, fy + 22, 26, 17, art.lighter("pink", 0.3))
        if pose == "hit":
            for dx in (-1, 1):
                c.arc(cx + dx * 62, fy - 4, 22, 200, 340, INK, 9)
            c.ellipse(cx, fy + 38, 40, 30, INK)
            c.ellipse(cx, fy + 52, 22, 12, "pink")
        else:
            c.face(cx, fy + 6, 130, happy=True)
    return draw


def button_circle(fill, icon, r=None):
    def draw(c, w, h):
        rr = r or min(w, h) / 2 - 5
        c.circle(w / 2, h / 2 + 3, rr, art.darker(fill, 0.35))
        c.circle(w / 2, h / 2 - 1, rr, fill, INK, 5)
        icon(c, w / 2, h / 2 - 1, rr * 0.55)
    return draw


def icon_check(c, x, y, r):
    c.line([(x - r * 0.8, y), (x - r * 0.2, y + r * 0.6), (x + r * 0.9, y - r * 0.6)], "white", r * 0.4)


def icon_cross(c, x, y, r):
    c.line([(x - r * 0.6, y - r * 0.6), (x + r * 0.6, y + r * 0.6)], "white", r * 0.38)
    c.line([(x + r * 0.6, y - r * 0.6), (x - r * 0.6, y + r * 0.6)], "white", r * 0.38)


def icon_play(c, x, y, r):
    c.polygon([(x - r * 0.5, y - r * 0.8), (x + r * 0.85, y), (x - r * 0.5, y + r * 0.8)], "white", "white", r * 0.2)


def icon_home(c, x, y, r):
    c.polygon([(x - r, y - r * 0.05), (x, y - r), (x + r, y - r * 0.05)], "white", "white", r * 0.2)
    c.rect(x - r * 0.65, y - r * 0.1, x + r * 0.65, y + r * 0.85, "white")
    c.rect(x - r * 0.2, y + r * 0.3, x + r * 0.2, y + r * 0.85, "blue")


def icon_replay(c, x, y, r):
    c.arc(x, y, r * 0.75, 60, 360, "white", r * 0.32)
    c.polygon([(x + r * 0.75, y - r * 0.05), (x + r * 0.35, y - r * 0.65), (x + r * 1.15, y - r * 0.6)], "white")


def icon_pause(c, x, y, r):
    c.rect(x - r * 0.6, y - r * 0.7, x - r * 0.15, y + r * 0.7, "white", radius=r * 0.1)
    c.rect(x + r * 0.15, y - r * 0.7, x + r * 0.6, y + r * 0.7, "white", radius=r * 0.1)


def icon_star(c, x, y, r):
    c.star(x, y, r, "white", None)


def icon_question(c, x, y, r):
    c.text(x, y, "?", r * 2.0, "white", INK, r * 0.15)


def icon_arrow(direction):
    def f(c, x, y, r):
        s = 1 if direction > 0 else -1
        c.polygon([(x - s * r * 0.45, y - r * 0.85), (x + s * r * 0.75, y), (x - s * r * 0.45, y + r * 0.85)],
                  "white", "white", r * 0.25)
    return f


def icon_skip(c, x, y, r):
    for dx in (-0.45, 0.45):
        c.polygon([(x + (dx - 0.45) * r, y - r * 0.6), (x + (dx + 0.45) * r, y), (x + (dx - 0.45) * r, y + r * 0.6)],
                  "white")


def cloud(c, cx, cy, s, fill, width=5):
    """A cloud as one shape: its parts' outlines first, then their fills over the inner lines."""
    parts = [(-26, 0, 24), (0, -4, 34), (28, 0, 24)]
    base = (cx - 48 * s, cy, cx + 50 * s, cy + 24 * s)
    for dx, dy, rr in parts:
        c.circle(cx + dx * s, cy + dy * s, rr * s + width, INK)
    c.rect(base[0] - width, base[1], base[2] + width, base[3] + width, INK, radius=12 * s + width)
    for dx, dy, rr in parts:
        c.circle(cx + dx * s, cy + dy * s, rr * s, fill)
    c.rect(base[0], base[1], base[2], base[3], fill, radius=12 * s)


def icon_stop(c, x, y, r):
    """A stop sign's white square."""
    c.rect(x - r * 0.42, y - r * 0.42, x + r * 0.42, y + r * 0.42, "white", radius=r * 0.08)


def stop_button(c, w, h):
    """A red octagon with a white rim and a white square: stop."""
    r = w / 2 - 6

    def octagon(cx, cy, rr):
        return [(cx + rr * math.cos(math.radians(22.5 + 45 * i)), cy + rr * math.sin(math.radians(22.5 + 45 * i)))
                for i in range(8)]
    c.polygon(octagon(w / 2, h / 2 + 4, r), art.darker("red", 0.35))
    c.polygon(octagon(w / 2, h / 2, r), "red", INK, 6)
    c.polygon(octagon(w / 2, h / 2, r - 10), None, "white", 5)
    icon_stop(c, w / 2, h / 2, r * 0.8)


def toggle(on):
    """A switch: green with its knob at the right when on, grey with it at the left when off."""
    def draw(c, w, h):
        pill("green" if on else "grey", 4)(c, w, h)
        r = (h - 10) / 2
        cx = w - 4 - r if on else 4 + r
        c.circle(cx, (h - 2) / 2, r - 6, "white", INK, 4)
    return draw


def price_badge(c, w, h):
    """Where a song's price is written over: a dark pill with a coin at its left."""
    pill("dark", 4)(c, w, h)
    coin(c, 26, h / 2 - 2, 19)


def coin(c, x, y, r):
    c.circle(x, y, r, "yellow", INK, max(2, r * 0.14))
    c.circle(x, y, r * 0.62, art.darker("yellow", 0.12))
    c.star(x, y, r * 0.45, "yellow", None)


def pill(fill, width, outline=INK):
    def draw(c, w, h):
        c.rect(4, 8, w - 4, h - 2, art.darker(fill, 0.35), radius=(h - 10) / 2)
        c.rect(4, 4, w - 4, h - 6, fill, outline, width, radius=(h - 10) / 2)
    return draw


def stars_row(n):
    def draw(c, w, h):
        for i in range(3):
            c.star(w / 2 + (i - 1) * 48, h / 2, 22, "yellow" if i < n else "grey", width=4)
    return draw


def level_panel(level, selected=None, width=200, height=70):
    fill = LEVEL_COLOURS[level]
    count = {"easy": 1, "normal": 2, "hard": 3}[level]

    def draw(c, w, h):
        f = fill if selected is not False else art.lighter(fill, 0.55)
        pill(f, 7 if selected else 5)(c, w, h)
        # The notes that tell the level without words, in a row along the top; the word below,
        # at one size in every language.
        for i in range(count):
            art.motif(c, "note", w / 2 + (i - (count - 1) / 2) * 22, h * 0.27, 10, "white")
        badge_text(c, w / 2, h * 0.6, "word_" + level, h * 0.34, w - 28, h * 0.4,
                   "level %s %dx%d" % (level, w, h))
        if selected:
            c.star(w - 14, 14, 13, "yellow", width=3)
    return draw


def speed_button(n, selected):
    def draw(c, w, h):
        fill = "orange" if selected else art.lighter("orange", 0.55)
        pill(fill, 7 if selected else 5)(c, w, h)
        # The chevrons keep a clear gap before the digit, three of them too.
        for i in range(n):
            x = 20 + i * 13
            c.line([(x, h / 2 - 16), (x + 12, h / 2 - 2), (x, h / 2 + 12)], "white", 6)
        c.text(w - 30, h / 2 - 2, "%dx" % n, h * 0.38, "white", INK, 3)
        if selected:
            c.star(w - 12, 12, 11, "yellow", width=3)
    return draw


def mark(kind):
    def draw(c, w, h):
        if kind == "best":
            c.polygon([(10, h - 10), (14, 12), (w * 0.3, h * 0.45), (w / 2, 6), (w * 0.7, h * 0.45), (w - 14, 12),
                       (w - 10, h - 10)], "yellow", INK, 4)
            for x in (w * 0.3, w / 2, w * 0.7):
                c.circle(x, h * 0.7, 5, "red")
        elif kind == "event":
            c.ellipse(w / 2, h * 0.42, w * 0.32, h * 0.36, "pink", INK, 4)
            c.line([(w / 2, h * 0.78), (w / 2 - 6, h - 2)], INK, 3)
            c.circle(w / 2 - 8, h * 0.3, 5, "white")
        else:
            r = min(w, h) / 2 - 2
            c.star(w / 2, h / 2, r, "red", points=10, inner=0.8, width=3)
            # the words stay inside the burst's round middle
            badge_text(c, w / 2, h / 2, "word_new", 22, r * 1.55, r * 1.55, "home_item_mark_new.png", stroke=2)
    return draw


def panel(c, w, h):
    c.rect(4, 4, w - 4, h - 4, "white", INK, 8, radius=40)


def dlg_icon(kind):
    def draw(c, w, h):
        cx, cy = w / 2, h / 2
        if kind == "coin":
            coin(c, cx, cy, 50)
        elif kind == "nocoin":
            coin(c, cx - 8, cy + 4, 46)
            c.circle(cx + 38, cy - 36, 22, "red", INK, 4)
            c.line([(cx + 26, cy - 36), (cx + 50, cy - 36)], "white", 7)
        elif kind == "download":
            c.circle(cx, cy, 56, "blue", INK, 5)
            c.rect(cx - 10, cy - 36, cx + 10, cy + 6, "white")
            c.polygon([(cx - 28, cy), (cx + 28, cy), (cx, cy + 32)], "white")
        elif kind == "nonet":
            cloud(c, cx, cy + 4, 1.0, "grey")
            c.circle(cx + 38, cy + 34, 22, "red", INK, 4)
            icon_cross(c, cx + 38, cy + 34, 16)
        elif kind == "exit":
            c.rect(cx - 36, cy - 50, cx + 24, cy + 50, "orange", INK, 5, radius=6)
            c.circle(cx + 10, cy + 2, 6, INK)
            c.polygon([(cx + 30, cy - 18), (cx + 58, cy + 2), (cx + 30, cy + 22)], "green", INK, 3)
        elif kind == "gift":
            c.rect(cx - 46, cy - 14, cx + 46, cy + 50, "red", INK, 5)
            c.rect(cx - 52, cy - 34, cx + 52, cy - 10, "pink", INK, 5)
            c.rect(cx - 9, cy - 34, cx + 9, cy + 50, "yellow")
            c.circle(cx - 18, cy - 44, 14, "yellow", INK, 4)
            c.circle(cx + 18, cy - 44, 14, "yellow", INK, 4)
        elif kind == "trophy":
            c.rect(cx - 40, cy - 50, cx + 40, cy + 4, "yellow", INK, 5, radius=20)
            c.rect(cx - 8, cy + 4, cx + 8, cy + 30, "yellow", INK, 4)
            c.rect(cx - 32, cy + 30, cx + 32, cy + 50, "orange", INK, 5, radius=6)
            c.star(cx, cy - 24, 18, "white", width=3)
        elif kind == "music":
            c.circle(cx, cy, 56, "purple", INK, 5)
            art.motif(c, "note", cx, cy, 36, "white")
    return draw


def small_icon(kind):
    def draw(c, w, h):
        cx, cy = w / 2, h / 2
        if kind == "perfect":
            c.star(cx, cy, 24, "yellow", width=4)
        elif kind == "good":
            c.circle(cx, cy, 22, "green", INK, 4)
            c.face(cx, cy + 2, 16)
        elif kind == "miss":
            c.circle(cx, cy, 22, "grey", INK, 4)
            c.face(cx, cy + 2, 16, happy=False)
        else:
            for dx in (-10, 10):
                c.ellipse(cx + dx, cy, 14, 10, None, "orange", 6)
    return draw


# ---------------------------------------------------------------- atlas contents

def common_frames():
    f = [
        ("dlg_panel.png", frame(120, 120, panel)),
        ("btn_ok.png", frame(124, 124, button_circle("green", icon_check))),
        ("btn_stop.png", frame(124, 124, stop_button)),
        ("btn_close.png", frame(96, 96, button_circle("red", icon_cross))),
        ("btn_home.png", frame(124, 124, button_circle("blue", icon_home))),
        ("btn_replay.png", frame(124, 124, button_circle("orange", icon_replay))),
        ("btn_resume.png", frame(124, 124, button_circle("green", icon_play))),
        ("btn_rate.png", frame(124, 124, button_circle("yellow", icon_star))),
        ("btn_start.png", frame(240, 110, lambda c, w, h: (pill("green", 7)(c, w, h), icon_play(c, w / 2, h / 2 - 2, 34)))),
        ("btn_skip.png", frame(160, 80, lambda c, w, h: (pill("purple", 5)(c, w, h), icon_skip(c, w / 2, h / 2 - 2, 26)))),
        ("btn_prev.png", frame(110, 110, button_circle("blue", icon_arrow(-1)))),
        ("btn_next.png", frame(110, 110, button_circle("blue", icon_arrow(1)))),
        ("btn_clear.png", frame(16, 16, lambda c, w, h: c.rect(0, 0, w, h, (255, 255, 255, 1)))),
        ("dlg_star_empty.png", frame(96, 96, lambda c, w, h: c.star(w / 2, h / 2, 44, "grey", width=6))),
        ("dlg_star_full.png", frame(96, 96, lambda c, w, h: (c.star(w / 2, h / 2, 44, "yellow", width=6),
                                                             c.circle(w / 2 - 10, h / 2 - 8, 6, "white")))),
        ("dlg_new_record.png", frame(290, 96, lambda c, w, h: (
            c.star(w / 2, h / 2, 46, "red", points=12, inner=0.8, width=4),
            c.rect(24, h / 2 - 22, w - 24, h / 2 + 22, "red", INK, 5, radius=20),
            badge_text(c, w / 2, h / 2, "word_new_record", 34, w - 60, 44, "dlg_new_record.png", "yellow", 4),
            c.star(22, 22, 16, "yellow", width=3), c.star(w - 22, 22, 16, "yellow", width=3)))),
        ("common_coin.png", frame(60, 60, lambda c, w, h: coin(c, w / 2, h / 2, 26))),
        ("common_minus.png", frame(40, 22, lambda c, w, h: c.rect(3, 3, w - 3, h - 3, "red", INK, 3, radius=7))),
        ("dlg_day_box.png", frame(124, 136, lambda c, w, h: (c.rect(6, 6, w - 6, h - 6, "sky", INK, 6, radius=22),
                                                             coin(c, w / 2, h / 2 - 14, 26)))),
        ("dlg_day_check.png", frame(96, 96, button_circle("green", icon_check, 40))),
        ("dlg_ribbon.png", frame(320, 76, pill("purple", 5))),
        ("common_point_panel.png", frame(250, 66, lambda c, w, h: (pill("dark", 4)(c, w, h), coin(c, 34, h / 2 - 2, 22)))),
    ]
    for kind in ("coin", "nocoin", "download", "nonet", "exit", "gift", "trophy", "music"):
        f.append(("dlg_icon_%s.png" % kind, frame(136, 136, dlg_icon(kind))))
    for kind in ("perfect", "good", "miss", "combo"):
        f.append(("dlg_icon_%s.png" % kind, frame(60, 60, small_icon(kind))))
    for level in ("easy", "normal", "hard"):
        f.append(("game_dlg_result_icon_panel_%s.png" % level, frame(210, 74, level_panel(level, True))))
    return f


def game_frames():
    f = []
    for k in (1, 2, 3):
        f.append(("normal_node_%02d.png" % k, frame(120, 120, note_picture(k, "normal"))))
        f.append(("normal_node_%02d_fail.png" % k, frame(120, 120, note_picture(k, "fail"))))
        f.append(("normal_node_%02d_touch.png" % k, frame(176, 176, note_picture(k, "touch"))))
    f += [
        ("cont_node_normal.png", frame(120, 120, cont_head("orange"))),
        ("cont_node_normal_fail.png", frame(120, 120, cont_head("grey"))),
        ("cont_node_touch.png", frame(176, 176, cont_head("yellow", True))),
        ("cont_node_body.png", frame(96, 132, cont_body("orange"))),
        ("cont_node_body_fail.png", frame(96, 132, cont_body("grey"))),
        ("cont_node_tail.png", frame(120, 60, cont_tail("orange"))),
        ("cont_node_tail_fail.png", frame(120, 60, cont_tail("grey"))),
        ("fever_node.png", frame(120, 120, note_picture(3, "normal"))),
        ("fever_node_touch.png", frame(176, 176, note_picture(3, "touch"))),
        ("fever_cont_node_body.png", frame(96, 132, cont_body("pink"))),
        ("fever_cont_node_tail.png", frame(120, 60, cont_tail("pink"))),
        ("line_normal_none.png", frame(140, 360, lane_flash("white"))),
        ("line_normal_1.png", frame(140, 360, lane_flash("red"))),
        ("line_normal_2.png", frame(140, 360, lane_flash("blue"))),
        ("line_normal_3.png", frame(140, 360, lane_flash("green"))),
        ("line_special_1.png", frame(140, 360, lane_flash("pink"))),
        ("line_special_2.png", frame(140, 360, lane_flash("yellow"))),
        ("line_cont.png", frame(140, 360, lane_flash("orange"))),
    ]
    for d in range(10):
        f.append(("top_point_%d.png" % d, frame(30, 44, digit(str(d), 40, "white", 30, 44))))
        f.append(("combo_%d.png" % d, frame(36, 54, digit(str(d), 52, "yellow", 36, 54))))
    f += [
        ("game_note_heart.png", frame(128, 128, lambda c, w, h: (c.heart(w / 2, h / 2, 56, "pink", width=6),
                                                                  c.face(w / 2, h / 2 - 4, 28)))),
        ("game_note_star.png", frame(128, 128, lambda c, w, h: (c.star(w / 2, h / 2 + 4, 60, "yellow", width=6),
                                                                 c.face(w / 2, h / 2 + 8, 26)))),
        ("game_fx_heart_burst.png", frame(220, 220, burst("pink", lambda c, x, y: c.heart(x, y, 50, "pink", width=5)))),
        ("game_fx_star_burst.png", frame(220, 220, burst("yellow", lambda c, x, y: c.star(x, y, 56, "yellow", width=5)))),
        ("game_fx_ring.png", frame(200, 200, lambda c, w, h: c.circle(w / 2, h / 2, 88, None, art.rgba("white", 230), 10))),
        ("game_fx_spark.png", frame(48, 48, lambda c, w, h: c.star(w / 2, h / 2, 22, "yellow", width=3))),
        ("game_btn_pause.png", frame(88, 88, button_circle("purple", icon_pause))),
        ("game_label_perfect.png", frame(260, 96, word("word_perfect", 52, "yellow"))),
        ("game_label_good.png", frame(220, 96, word("word_good", 56, "green"))),
        ("game_label_miss.png", frame(250, 96, word("word_miss", 54, "grey"))),
        ("game_cont_cover.png", frame(160, 160, lambda c, w, h: (c.circle(w / 2, h / 2, 70, art.rgba("yellow", 90), art.rgba("yellow", 255), 8),
                                                                 c.circle(w / 2, h / 2, 70, None, INK, 3)))),
        ("game_drum.png", frame(300, 230, drum_picture)),
        ("game_drum_big.png", frame(420, 330, friendly_drum("idle"))),
        ("game_drum_big_hit.png", frame(420, 330, friendly_drum("hit"))),
        # the ring that pulses on the big drum's head: tap here
        ("game_drum_tap_ring.png", frame(200, 200, lambda c, w, h: (c.circle(w / 2, h / 2, 86, None, INK, 16),
                                                                    c.circle(w / 2, h / 2, 86, None, "orange", 9)))),
        ("game_char_idle.png", frame(220, 230, character("idle"))),
        ("game_char_hit1.png", frame(220, 230, character("hit1"))),
        ("game_char_hit2.png", frame(220, 230, character("hit2"))),
        ("game_char_cheer.png", frame(220, 230, character("cheer"))),
        ("game_drum_bar_bg.png", frame(310, 38, lambda c, w, h: c.rect(3, 3, w - 3, h - 3, "dark", INK, 4, radius=15))),
        ("game_drum_bar.png", frame(292, 22, lambda c, w, h: c.rect(0, 0, w, h, "green", radius=10))),
        ("game_drum_clock.png", frame(84, 84, lambda c, w, h: (c.circle(w / 2, h / 2, 38, "white", INK, 5),
                                                               [c.circle(w / 2 + 28 * math.cos(a * math.pi / 6), h / 2 + 28 * math.sin(a * math.pi / 6), 3, INK) for a in range(12)]))),
        ("game_drum_hand.png", frame(12, 36, lambda c, w, h: c.rect(2, 0, w - 2, h, "red", radius=4))),
        ("game_fx_cheer.png", frame(340, 100, word("word_yay", 70, "yellow"))),
        ("game_ready.png", frame(360, 120, word("word_ready", 90, "orange"))),
        ("game_go.png", frame(360, 160, word("word_go", 130, "green"))),
        ("game_score_panel.png", frame(280, 64, pill("dark", 4))),
        ("game_combo_word.png", frame(180, 48, word("word_combo", 40, "white"))),
        ("game_combo_word_fever.png", frame(180, 48, word("word_combo", 40, "pink"))),
        ("game_fever_glow.png", frame(240, 90, lambda c, w, h: [c.rect(0, h - (i + 1) * 9, w, h - i * 9, art.rgba(col, 150 - i * 15))
                                                                   for i, col in enumerate(["red", "orange", "yellow", "green", "blue", "purple", "pink", "white", "white", "white"])])),
        ("game_fever_word.png", frame(460, 100, word("word_fever", 76, "pink"))),
        # A light tube on the play's dark side panels.
        ("game_gauge_frame.png", frame(48, 300, lambda c, w, h: c.rect(4, 4, w - 4, h - 4, art.rgba("white", 40),
                                                                         art.rgba("white", 170), 4, radius=20))),
    ]
    for i, col in enumerate(["red", "orange", "yellow", "green", "sky", "blue", "purple"], 1):
        f.append(("game_gauge_step%d.png" % i, frame(38, 38, lambda c, w, h, col=col: c.circle(w / 2, h / 2, 16, col, INK, 3))))
    for n in (1, 2, 3):
        col = {1: "green", 2: "yellow", 3: "red"}[n]
        f.append(("game_count_%d.png" % n, frame(180, 180, lambda c, w, h, n=n, col=col: (
            c.circle(w / 2, h / 2, 84, col, INK, 8), c.text(w / 2, h / 2 + 4, str(n), 130, "white", INK, 8)))))
    return f


def home_frames():
    f = [
        ("home_item_mark_best.png", frame(96, 64, mark("best"))),
        ("home_item_mark_event.png", frame(72, 84, mark("event"))),
        ("home_item_mark_new.png", frame(96, 96, mark("new"))),
        ("home_page_indicator.png", frame(30, 30, lambda c, w, h: c.circle(15, 15, 12, art.rgba("white", 200), INK, 3))),
        ("home_page_indicator_selected.png", frame(30, 30, lambda c, w, h: c.circle(15, 15, 13, "yellow", INK, 3))),
        ("home_price_badge.png", frame(136, 60, price_badge)),
        ("home_progress_track.png", frame(528, 34, lambda c, w, h: c.rect(2, 2, w - 2, h - 2, "dark", INK, 3,
                                                                          radius=(h - 4) / 2))),
        ("home_progress_cap.png", frame(16, 16, lambda c, w, h: c.circle(w / 2, h / 2, 8, "green"))),
        ("home_free_badge.png", frame(136, 60, lambda c, w, h: (pill("green", 4)(c, w, h), badge_text(
            c, w / 2, h / 2 - 2, "word_free", 28, w - 16, h - 16, "home_free_badge.png")))),
        ("home_cell_frame.png", frame(240, 240, lambda c, w, h: (c.rect(8, 14, w - 8, h - 4, art.rgba("dark", 90), radius=36),
                                                                  c.rect(8, 8, w - 8, h - 10, "white", INK, 7, radius=36)))),
        ("home_cover_default.png", frame(200, 200, lambda c, w, h: (c.rect(4, 4, w - 4, h - 4, "sky", INK, 6, radius=30),
                                                                     art.motif(c, "note", w / 2, h / 2, 70, INK)))),
        ("home_btn_prev.png", frame(104, 130, lambda c, w, h: c.polygon([(w - 16, 12), (16, h / 2), (w - 16, h - 12)], "yellow", INK, 7))),
        ("home_btn_next.png", frame(104, 130, lambda c, w, h: c.polygon([(16, 12), (w - 16, h / 2), (16, h - 12)], "yellow", INK, 7))),
        ("home_btn_notice.png", frame(96, 96, button_circle("purple", icon_question))),
        ("home_btn_invite.png", frame(96, 96, button_circle("pink", icon_star))),
        ("home_deco_sun.png", frame(150, 150, lambda c, w, h: ([c.line([(w / 2, h / 2), (w / 2 + 70 * math.cos(a * math.pi / 6), h / 2 + 70 * math.sin(a * math.pi / 6))], "yellow", 8) for a in range(12)],
                                                                c.circle(w / 2, h / 2, 46, "yellow", INK, 5), c.face(w / 2, h / 2 + 4, 34)))),
        ("home_deco_note.png", frame(100, 120, lambda c, w, h: art.motif(c, "note", w / 2, h / 2, 50, "pink"))),
        ("home_title_ribbon.png", frame(560, 80, pill("purple", 5))),
        ("home_cover_frame.png", frame(250, 250, lambda c, w, h: c.rect(6, 6, w - 6, h - 6, "white", INK, 8, radius=30))),
    ]
    for n in range(4):
        f.append(("home_songitem_star%d.png" % n, frame(156, 54, stars_row(n))))
    for n in (1, 2, 3):
        f.append(("home_dlg_ready_speed%d.png" % n, frame(124, 84, speed_button(n, False))))
        f.append(("home_dlg_ready_speed%d_t.png" % n, frame(124, 84, speed_button(n, True))))
    for level in ("easy", "normal", "hard"):
        f.append(("home_dlg_%s.png" % level, frame(200, 84, level_panel(level, False))))
        f.append(("home_dlg_%s_t.png" % level, frame(200, 84, level_panel(level, True))))
    return f + parents_frames()


def logo(c, w, h):
    letters = "Beatling"
    cols = ["red", "orange", "yellow", "green", "sky", "blue", "purple", "pink"]
    size = 110
    f = art.font(size)
    gap = 6
    widths = [f.getlength(ch) + gap for ch in letters]
    x = (w - sum(widths)) / 2
    for i, ch in enumerate(letters):
        y = h / 2 + 10 * math.sin(i * 1.2)
        c.text(x + widths[i] / 2, y, ch, size, cols[i], INK, 10)
        x += widths[i]
    art.motif(c, "note", 40, 40, 30, "pink")
    c.star(w - 40, 40, 26, "yellow", width=4)


def title_frames():
    return [
        ("title_logo.png", frame(640, 220, logo)),
        ("title_gauge_bg.png", frame(540, 48, lambda c, w, h: c.rect(3, 3, w - 3, h - 3, "white", INK, 5, radius=20))),
        ("title_gauge.png", frame(512, 26, lambda c, w, h: c.rect(0, 0, w, h, "green", radius=12))),
        ("tutorial_arrow_next.png", frame(116, 116, button_circle("orange", icon_arrow(1)))),
        ("tutorial_arrow_prev.png", frame(116, 116, button_circle("orange", icon_arrow(-1)))),
        ("tutorial_frame.png", frame(120, 120, lambda c, w, h: c.rect(4, 4, w - 4, h - 4, None, INK, 8, radius=30))),
    ]


def appjump_frames():
    """18 frames of a small painter frog hopping: a cross-promotion for a sibling app."""
    f = []
    for i in range(18):
        t = i / 18.0
        hop = math.sin(math.pi * t)
        squash = 1.0 - 0.25 * max(0.0, math.cos(math.pi * t) ** 8)

        def draw(c, w, h, hop=hop, squash=squash):
            c.ellipse(w / 2, h - 8, 34 * (1.2 - 0.5 * hop), 6, art.rgba("dark", 90))
            cy = h - 44 - 46 * hop
            ry = 32 * squash
            c.ellipse(w / 2, cy + (32 - ry), 40, ry, "green", INK, 4)
            for dx in (-18, 18):
                c.circle(w / 2 + dx, cy - ry + (32 - ry), 13, "white", INK, 4)
                c.circle(w / 2 + dx, cy - ry + (32 - ry), 5, INK)
            c.arc(w / 2, cy + (32 - ry) + 2, 16, 20, 160, INK, 4)
            c.rect(w / 2 + 34, cy - 30, w / 2 + 40, cy + 10, "orange", INK, 2)
            c.circle(w / 2 + 37, cy - 34, 7, "pink", INK, 2)
        f.append(("jump%04d.png" % (i + 1), frame(128, 140, draw)))
    return f


# ---------------------------------------------------------------- loose pictures

def empty_cell():
    c = Canvas(256, 256)
    c.rect(10, 10, 246, 246, art.rgba("white", 120), art.rgba("white", 230), 8, radius=40)
    art.motif(c, "note", 128, 128, 60, art.rgba("white", 200))
    return c.image()


def mini_note(c, k, x, y, r=30):
    look_shape(c, k, x, y, r, LOOK_COLOURS[k], 4)
    c.face(x, y + 3, r * 0.6)


def hand(c, x, y, s=1.0, press=False):
    """A pointing hand, finger tip at (x, y)."""
    c.rect(x - 12 * s, y, x + 12 * s, y + 60 * s, "cream", INK, 4, radius=12 * s)
    c.rect(x - 30 * s, y + 40 * s, x + 36 * s, y + 110 * s, "cream", INK, 4, radius=26 * s)
    if press:
        for a in range(-60, 241, 60):
            c.line([(x + 24 * math.cos(math.radians(a)), y - 24 * math.sin(math.radians(a)) - 10),
                    (x + 40 * math.cos(math.radians(a)), y - 40 * math.sin(math.radians(a)) - 10)], "yellow", 6)


def play_scene(c):
    c.rect(0, 0, 960, 640, "dark")
    for x in (149, 809):
        c.rect(x - 75, 0, x + 75, 640, art.rgba("white", 30))
        c.circle(x, 490, 64, art.rgba("white", 70), "white", 8)


def page(n):
    """Tutorial pictures: what to do, shown, not written."""
    c = Canvas(960, 640)
    if n in ("t1", "t2", "t3", "t4", "t5"):
        play_scene(c)
    if n == "t1":  # notes come down to the rings
        for i, y in enumerate((120, 260)):
            mini_note(c, 1 + i, 149, y, 44)
            mini_note(c, 3 - i, 809, y + 60, 44)
        for x in (149, 809):
            c.line([(x + 90, 140), (x + 90, 380)], "yellow", 12)
            c.polygon([(x + 66, 380), (x + 114, 380), (x + 90, 420)], "yellow")
    elif n == "t2":  # tap when the note is on the ring
        mini_note(c, 1, 149, 490, 52)
        hand(c, 149, 520, 1.2, True)
        c.star(300, 470, 40, "yellow", width=5)
    elif n == "t3":  # hold the long note
        c.rect(809 - 44, 150, 809 + 44, 490, "orange", INK, 5)
        c.circle(809, 490, 52, "orange", INK, 6)
        c.face(809, 494, 30)
        hand(c, 809, 520, 1.2, True)
    elif n == "t4":  # two notes: both hands
        for x in (149, 809):
            mini_note(c, 2, x, 490, 52)
            hand(c, x, 520, 1.2, True)
        c.text(480, 300, "+", 160, "yellow", INK, 10)
    elif n == "t5":  # drum: tap fast
        c.rect(0, 0, 960, 640, "dark")
        d = Canvas(300, 230)
        drum_picture(d, 300, 230)
        c.paste(d, 330, 250)
        ch = Canvas(220, 230)
        character("hit1")(ch, 220, 230)
        c.paste(ch, 370, 30)
        hand(c, 560, 330, 1.1, True)
        hand(c, 420, 330, 1.1, True)
    elif n == "t6":  # stars for playing well; coins come from presents and buy songs
        bg = art.scene(960, 640, "sky", "green", 0)
        c.paste(bg, 0, 0)
        for i in range(3):
            c.star(330 + i * 150, 130, 58, "yellow", width=7)
        coins_page(c, 250)
    elif n == "t7":  # stars at the end of a play
        bg = art.scene(960, 640, "sky", "green", 0)
        c.paste(bg, 0, 0)
        c.rect(180, 130, 780, 510, "white", INK, 8, radius=40)
        for i in range(3):
            c.star(330 + i * 150, 320, 70, "yellow", width=7)
    elif n == "r1":  # pick a song
        bg = art.scene(960, 640, "sky", "green", 0)
        c.paste(bg, 0, 0)
        for i, m in enumerate(("star", "lamb", "boat", "bridge")):
            x = 150 + i * 220
            c.rect(x - 90, 200, x + 90, 380, "white", INK, 7, radius=30)
            art.motif(c, m, x, 290, 60)
        hand(c, 370, 320, 1.3, True)
    elif n == "r2":  # level and speed
        c.rect(0, 0, 960, 640, "sky")
        c.rect(80, 60, 880, 580, "white", INK, 8, radius=40)
        for i, lv in enumerate(("easy", "normal", "hard")):
            img = frame(200, 84, level_panel(lv, i == 0))
            c.img.alpha_composite(img.resize((200 * art.SS, 84 * art.SS)), ((160 + i * 230) * art.SS, 180 * art.SS))
        for i in (1, 2, 3):
            img = frame(124, 84, speed_button(i, i == 1))
            c.img.alpha_composite(img.resize((124 * art.SS, 84 * art.SS)), ((220 + (i - 1) * 190) * art.SS, 360 * art.SS))
        hand(c, 260, 240, 1.0, True)
    elif n == "r3":  # presents give coins; songs cost coins
        c.rect(0, 0, 960, 640, "sky")
        coins_page(c, 120)
    return framed(c.image())


def framed(img, radius=44, border=10):
    """A page as a card: rounded corners and a dark edge, so no cloud or hill ends in a cut."""
    w, h = img.size
    mask = Canvas(w, h)
    mask.rect(0, 0, w, h, "white", radius=radius)
    card = art.Image.new("RGBA", (w, h), (0, 0, 0, 0))
    card.paste(img, (0, 0), mask.image().getchannel("A"))
    edge = Canvas(w, h)
    edge.rect(border / 2, border / 2, w - border / 2, h - border / 2, None, INK, border, radius=radius - border / 2)
    card.alpha_composite(edge.image())
    return card


def arrow_right(c, x0, x1, y):
    c.line([(x0, y), (x1 - 30, y)], INK, 24)
    c.polygon([(x1 - 44, y - 34), (x1 + 6, y), (x1 - 44, y + 34)], INK)
    c.line([(x0 + 4, y), (x1 - 30, y)], "white", 12)
    c.polygon([(x1 - 38, y - 24), (x1 - 6, y), (x1 - 38, y + 24)], "white")


def coins_page(c, top):
    """Two rows with room around their pictures: a present gives coins (+), and coins buy a song,
    which shows its price (a coin and the number) as its cell on the home screen does."""
    gift = Canvas(136, 136)
    dlg_icon("gift")(gift, 136, 136)
    y = top + 60
    c.paste(gift, 250 - 68, y - 68)
    arrow_right(c, 340, 460, y)
    coin(c, 540, y, 44)
    c.text(660, y, "+100", 64, "green", INK, 7)
    y = top + 260
    coin(c, 230, y, 44)
    c.text(340, y, "-100", 64, "red", INK, 7)
    arrow_right(c, 440, 560, y)
    c.rect(600, y - 100, 800, y + 100, "white", INK, 7, radius=30)
    art.motif(c, "star", 700, y + 10, 60)
    c.rect(612, y - 122, 742, y - 74, "dark", INK, 4, radius=22)
    coin(c, 636, y - 99, 17)
    c.text(690, y - 99, "100", 30, "white", INK, 3)


def backgrounds():
    home = art.scene(960, 640, "sky", "green", 0, sun=False)
    for i in range(8):
        art.motif(home, "note" if i % 2 else "star", 60 + i * 120, 600 - (i % 3) * 20, 18,
                  art.rgba("white", 200) if i % 2 else None)
    title = art.scene(960, 640, (255, 225, 150), "green", 1, sun=False)
    game = Canvas(960, 640, (60, 40, 110))
    for i, col in enumerate(("purple", "blue", "pink")):
        game.ellipse(160 + i * 320, 640, 260, 120, art.rgba(col, 120))
    for x in (149, 809):
        game.rect(x - 75, 0, x + 75, 640, art.rgba("white", 25))
    feet = []
    for name, colour in (("game_lane_foot.png", art.LANE_STRIPE), ("game_lane_foot_fever.png", art.FEVER_LANE_STRIPE)):
        foot = Canvas(art.LANE_WIDTH, art.LANE_FOOT_HEIGHT, colour)
        cx, cy = art.LANE_WIDTH / 2, art.LANE_FOOT_HEIGHT - art.LANE_TARGET_Y
        foot.circle(cx, cy, 64, art.rgba("white", 70), art.rgba("white", 230), 8)
        foot.circle(cx, cy, 64, None, INK, 3)
        feet.append((name, foot.image()))
    return [("home_bg.png", home.image()), ("title_bg.png", title.image()), ("game_bg.png", game.image())] + feet


# ---------------------------------------------------------------- bitmap fonts

def bitmap_font(name, chars, size, fill, stroke, folder=FONTS):
    f = art.font(size)
    pad = stroke + 2
    glyphs = []
    ascent, descent = f.getmetrics()
    line_h = ascent + descent + 2 * pad
    for ch in chars:
        l, t, r, b = f.getbbox(ch, stroke_width=stroke)
        adv = int(round(f.getlength(ch))) + stroke
        w = max(1, r - l + 2)
        h = line_h
        im = art.Image.new("RGBA", (w, h), (0, 0, 0, 0))
        d = art.ImageDraw.Draw(im)
        d.text((-l + 1, pad), ch, font=f, fill=art.rgba(fill), stroke_width=stroke, stroke_fill=INK)
        glyphs.append((ch, im, l - 1, adv))
    frames = [("g%d" % ord(ch), im) for ch, im, _, _ in glyphs if ch != " "]
    w, h, places = atlas.pack(frames, 1024)
    sheet = art.Image.new("RGBA", (w, h), (0, 0, 0, 0))
    for key, im in frames:
        x, y, _, _ = places[key]
        sheet.alpha_composite(im, (x, y))
    os.makedirs(folder, exist_ok=True)
    art.save(sheet, os.path.join(folder, name + ".png"), 64)
    lines = ['info face="%s" size=%d bold=0 italic=0 charset="" unicode=1 stretchH=100 smooth=1 aa=1 padding=0,0,0,0 spacing=2,2'
             % (name, size),
             "common lineHeight=%d base=%d scaleW=%d scaleH=%d pages=1 packed=0" % (line_h, ascent + pad, w, h),
             'page id=0 file="%s.png"' % name,
             "chars count=%d" % len(glyphs)]
    for ch, im, xoff, adv in glyphs:
        if ch == " ":
            x = y = gw = gh = 0
        else:
            x, y, gw, gh = places["g%d" % ord(ch)]
        lines.append("char id=%d x=%d y=%d width=%d height=%d xoffset=%d yoffset=0 xadvance=%d page=0 chnl=15"
                     % (ord(ch), x, y, gw, gh, xoff, adv))
    with open(os.path.join(folder, name + ".fnt"), "w") as fh:
        fh.write("\n".join(lines) + "\n")


def tutorial_pages():
    """(file name, picture, whether it carries words) of every tutorial page."""
    first = ["t1", "t2", "t3", "t4", "t5", "t6"]
    review = ["r1", "r2", "r3", "t3", "t4", "t5", "t7"]
    out = []
    for name, n in [("tutorial_%d.png" % i, n) for i, n in enumerate(first, 1)] + \
            [("i_popup_%d.png" % i, n) for i, n in enumerate(review, 1)]:
        _language["said"] = False
        out.append((name, page(n), _language["said"]))
    return out


def language_sheets():
    """The atlases as drawn in the current language, and the names of those that carry words."""
    makers = {"common": common_frames, "game": game_frames, "home": home_frames, "title": title_frames,
              "home_appjump": appjump_frames}
    sheets, worded = {}, set()
    for base, make in makers.items():
        _language["said"] = False
        sheets[base] = make()
        if _language["said"]:
            worded.add(base)
    return sheets, worded


def other_languages():
    """The atlases with words and the text font, in each language but English."""
    english_font = art.FONT_FILE
    try:
        for index, (code, font_file) in enumerate(LANGUAGES):
            if not code:
                continue
            _language["index"] = index
            art.FONT_FILE = os.path.join(art.ROOT, "assets", "fonts", font_file)
            sheets, worded = language_sheets()
            for base in sorted(worded):
                atlas.write(os.path.join(IMAGES, code), base, sheets[base])
            for name, im, said in tutorial_pages():
                if said:
                    art.save(im, os.path.join(IMAGES, code, name), 64)
            letters = sorted(set("".join(chr(c) for c in range(32, 127)) + "".join(TEXTS[index].values())))
            bitmap_font("font_text", "".join(letters), 34, "white", 3, os.path.join(FONTS, code))
            print("%-13s %s" % (code, " ".join(sorted(worded))))
    finally:
        _language["index"] = 0
        art.FONT_FILE = english_font


# ---------------------------------------------------------------- the parents' area
# Pictures without words (the labels over them carry the words): the cog on home, the gate's two
# hand buttons, the settings' buttons, the calibration pad, the break picture and the gentle badge.

def cog(c, w, h):
    cx, cy, r = w / 2, h / 2, min(w, h) / 2 - 8
    teeth = []
    for i in range(16):
        a = math.radians(i * 22.5 - 11.25)
        rr = r if i % 2 == 0 else r * 0.78
        teeth.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        a2 = math.radians(i * 22.5 + 11.25)
        teeth.append((cx + rr * math.cos(a2), cy + rr * math.sin(a2)))
    c.polygon(teeth, "grey", INK, 4)
    c.circle(cx, cy, r * 0.36, "white", INK, 4)


def sign_button(fill, plus):
    def draw(c, w, h):
        button_circle(fill, lambda c2, x, y, r: (c2.line([(x - r, y), (x + r, y)], "white", r * 0.4),
                                                 c2.line([(x, y - r), (x, y + r)], "white", r * 0.4) if plus else None))(c, w, h)
    return draw


def tap_pad(c, w, h):
    """The calibration pad: the drum drawn small enough to sit inside its circle."""
    drum = Canvas(300, 230)
    drum_picture(drum, 300, 230)
    c.circle(w / 2, h / 2, w / 2 - 6, art.rgba("white", 120), INK, 5)
    dw, dh = int(w * 0.62), int(w * 0.62 * 230 / 300)
    small = drum.image().resize((dw * art.SS, dh * art.SS), art.Image.LANCZOS)
    c.img.alpha_composite(small, (int((w - dw) / 2 * art.SS), int((h - dh) / 2 * art.SS)))


def sleepy_moon(c, w, h):
    c.circle(w / 2, h / 2, 110, "dark")
    for i, (x, y) in enumerate(((50, 50), (250, 40), (230, 200), (70, 190))):
        c.star(x, y, 14 + 3 * (i % 2), "yellow", width=3)
    c.circle(w / 2 - 10, h / 2, 80, "yellow", INK, 6)
    c.circle(w / 2 + 30, h / 2 - 25, 70, "dark")
    c.arc(w / 2 - 40, h / 2 + 5, 12, 20, 160, INK, 5)
    c.arc(w / 2 - 40, h / 2 + 40, 18, 20, 160, INK, 5)


def gentle_badge(c, w, h):
    c.circle(w / 2, h / 2, w / 2 - 4, "pink", INK, 5)
    c.heart(w / 2, h / 2 + 2, w / 2 - 22, "white", INK, 4)


def parents_frames():
    return [
        ("home_btn_parents.png", frame(76, 76, cog)),
        ("parents_btn_minus.png", frame(60, 60, sign_button("blue", False))),
        ("parents_btn_plus.png", frame(60, 60, sign_button("blue", True))),
        ("parents_btn_toggle_on.png", frame(200, 60, toggle(True))),
        ("parents_btn_toggle_off.png", frame(200, 60, toggle(False))),
        ("parents_btn_wide.png", frame(320, 84, pill("purple", 5))),
        ("parents_tap_pad.png", frame(280, 280, tap_pad)),
        ("parents_break.png", frame(300, 240, sleepy_moon)),
        ("parents_badge_gentle.png", frame(84, 84, gentle_badge)),
    ]


def main():
    os.makedirs(IMAGES, exist_ok=True)
    os.makedirs(FONTS, exist_ok=True)
    sheets, _ = language_sheets()
    seen = {}
    for base, frames in sheets.items():
        for name, _ in frames:
            if name in seen:
                raise SystemExit("frame %s is in both %s and %s" % (name, seen[name], base))
            seen[name] = base
        atlas.write(IMAGES, base, frames)
        print("%-13s %3d frames" % (base, len(frames)))
    art.save(empty_cell(), os.path.join(IMAGES, "home_item_empty.png"), 32)
    for name, im in backgrounds():
        art.save(im, os.path.join(IMAGES, name), 64)
    for name, im, _ in tutorial_pages():
        art.save(im, os.path.join(IMAGES, name), 64)
    bitmap_font("font_number", "0123456789,.%-+x ", 44, "white", 4)
    bitmap_font("font_text", "".join(chr(c) for c in range(32, 127)), 34, "white", 3)
    other_languages()


if __name__ == "__main__":
    main()
