"""Shared drawing kit for every picture of the game: one palette, one shape language.

Shapes are drawn four times larger and scaled down, which gives smooth edges without an
anti-aliasing rasterizer. Every shape has a thick dark outline, so it reads on any background,
and friendly shapes get a face: children who cannot read recognise pictures, not words.
"""

import math
import os

from PIL import Image, ImageDraw, ImageFilter, ImageFont

SS = 4  # supersampling factor

INK = (50, 40, 80, 255)
WHITE = (255, 255, 255, 255)
# The play's lanes are solid so no pixel of the slideshow under them is ever filled; during a
# fever they glow as if a warm pink lay over them at 70/255.
LANE = (48, 40, 64, 255)
FEVER_LANE = (105, 54, 93, 255)
# The lanes themselves are a stripe a little lighter than the dark around them, as the tutorial's
# pictures draw them; still dark enough for every note to keep its contrast.
LANE_STRIPE = (62, 52, 84, 255)
FEVER_LANE_STRIPE = (116, 62, 104, 255)
# The lanes' foot: the part of a lane that holds its hit circle, one picture with the circle on
# it (centred LANE_TARGET_Y points above the foot's bottom), so the circle costs no pixels of
# its own.
LANE_WIDTH, LANE_FOOT_HEIGHT, LANE_TARGET_Y = 160, 232, 150

PALETTE = {
    "ink": INK,
    "white": WHITE,
    "red": (255, 85, 85, 255),
    "orange": (255, 160, 50, 255),
    "yellow": (255, 215, 40, 255),
    "green": (100, 210, 90, 255),
    "blue": (70, 160, 255, 255),
    "purple": (170, 110, 255, 255),
    "pink": (255, 120, 190, 255),
    "sky": (150, 215, 255, 255),
    "grey": (170, 170, 185, 255),
    "dark": (40, 30, 70, 255),
    "cream": (255, 245, 220, 255),
}

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
# Where the generators write: the checkout itself, or another tree laid out the same way
# (BEATLING_OUT_ROOT), so that a fresh run can be compared with the committed files.
OUT_ROOT = os.environ.get("BEATLING_OUT_ROOT") or ROOT
FONT_FILE = os.path.join(ROOT, "assets", "fonts", "NanumSquareRoundB.ttf")


def rgba(c, a=None):
    if c is None:
        return None
    if isinstance(c, str):
        c = PALETTE[c]
    if len(c) == 3:
        c = tuple(c) + (255,)
    if a is not None:
        c = c[:3] + (a,)
    return tuple(c)


def lighter(c, f=0.45):
    c = rgba(c)
    return tuple(int(v + (255 - v) * f) for v in c[:3]) + (c[3],)


def darker(c, f=0.35):
    c = rgba(c)
    return tuple(int(v * (1 - f)) for v in c[:3]) + (c[3],)


def font(size):
    return ImageFont.truetype(FONT_FILE, int(size))


class _Blend:
    """Draws see-through colours over what is there (PIL's draw would replace the pixels)."""

    def __init__(self, canvas):
        self.canvas = canvas

    def __enter__(self):
        self.saved = self.canvas.d
        self.layer = Image.new("RGBA", self.canvas.img.size, (0, 0, 0, 0))
        self.canvas.d = ImageDraw.Draw(self.layer)
        return self

    def __exit__(self, *exc):
        self.canvas.d = self.saved
        self.canvas.img.alpha_composite(self.layer)


def _see_through(*colours):
    return any(c is not None and rgba(c)[3] < 255 for c in colours)


def _blended(method):
    def wrapper(self, *args, **kwargs):
        colours = [a for a in args if isinstance(a, (tuple, str))] + [v for v in kwargs.values()
                                                                       if isinstance(v, (tuple, str))]
        colours = [c for c in colours if not isinstance(c, str) or c in PALETTE]
        if self._blending or not _see_through(*colours):
            return method(self, *args, **kwargs)
        self._blending = True
        try:
            with _Blend(self):
                return method(self, *args, **kwargs)
        finally:
            self._blending = False
    return wrapper


class Canvas:
    """A picture of w x h pixels; coordinates are in final pixels, y down."""

    def __init__(self, w, h, bg=(0, 0, 0, 0)):
        self.w, self.h = w, h
        self.img = Image.new("RGBA", (w * SS, h * SS), rgba(bg))
        self.d = ImageDraw.Draw(self.img)
        self._blending = False

    def _s(self, *v):
        return [x * SS for x in v]

    @_blended
    def rect(self, x0, y0, x1, y1, fill, outline=None, width=0, radius=0):
        box = self._s(x0, y0, x1, y1)
        ol = rgba(outline) if outline else None
        if radius:
            self.d.rounded_rectangle(box, radius * SS, fill=rgba(fill), outline=ol, width=int(width * SS))
        else:
            self.d.rectangle(box, fill=rgba(fill), outline=ol, width=int(width * SS))

    @_blended
    def ellipse(self, cx, cy, rx, ry, fill, outline=None, width=0):
        box = self._s(cx - rx, cy - ry, cx + rx, cy + ry)
        self.d.ellipse(box, fill=rgba(fill) if fill else None, outline=rgba(outline) if outline else None,
                       width=int(width * SS))

    def circle(self, cx, cy, r, fill, outline=None, width=0):
        self.ellipse(cx, cy, r, r, fill, outline, width)

    @_blended
    def polygon(self, pts, fill, outline=None, width=0):
        sp = [(x * SS, y * SS) for x, y in pts]
        self.d.polygon(sp, fill=rgba(fill) if fill else None)
        if outline and width:
            self.d.line(sp + [sp[0]], fill=rgba(outline), width=int(width * SS), joint="curve")
            r = width * SS / 2
            for x, y in sp:
                self.d.ellipse((x - r, y - r, x + r, y + r), fill=rgba(outline))

    @_blended
    def line(self, pts, colour, width):
        sp = [(x * SS, y * SS) for x, y in pts]
        self.d.line(sp, fill=rgba(colour), width=int(width * SS), joint="curve")
        r = width * SS / 2
        for x, y in (sp[0], sp[-1]):
            self.d.ellipse((x - r, y - r, x + r, y + r), fill=rgba(colour))

    @_blended
    def arc(self, cx, cy, r, start, end, colour, width):
        box = self._s(cx - r, cy - r, cx + r, cy + r)
        self.d.arc(box, start, end, fill=rgba(colour), width=int(width * SS))

    def star(self, cx, cy, r, fill, outline=INK, width=None, points=5, inner=0.5, rot=-90):
        pts = []
        for i in range(points * 2):
            rr = r if i % 2 == 0 else r * inner
            a = math.radians(rot + i * 180.0 / points)
            pts.append((cx + rr * math.cos(a), cy + rr * math.sin(a)))
        self.polygon(pts, fill, outline, width if width is not None else max(1, r * 0.12))

    def heart(self, cx, cy, r, fill, outline=INK, width=None):
        pts = []
        for i in range(120):
            t = 2 * math.pi * i / 120
            x = 16 * math.sin(t) ** 3
            y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
            pts.append((cx + x * r / 17, cy - y * r / 17 - r * 0.05))
        self.polygon(pts, fill, outline, width if width is not None else max(1, r * 0.12))

    def face(self, cx, cy, r, happy=True):
        """Two eyes and a smile (or a frown) inside a radius r."""
        er = r * 0.13
        self.ellipse(cx - r * 0.35, cy - r * 0.15, er, er * 1.3, INK)
        self.ellipse(cx + r * 0.35, cy - r * 0.15, er, er * 1.3, INK)
        self.circle(cx - r * 0.31, cy - r * 0.22, er * 0.4, WHITE)
        self.circle(cx + r * 0.39, cy - r * 0.22, er * 0.4, WHITE)
        if happy:
            self.arc(cx, cy + r * 0.05, r * 0.35, 20, 160, INK, max(1, r * 0.09))
        else:
            self.arc(cx, cy + r * 0.55, r * 0.3, 200, 340, INK, max(1, r * 0.09))

    def text(self, cx, cy, s, size, fill, outline=INK, stroke=None, closed=False):
        f = font(size * SS)
        sw = int((stroke if stroke is not None else max(1, size * 0.1)) * SS)
        if closed and outline and sw > 12:
            # A thick outline can leave a hairline sliver of see-through inside a tight curve (the
            # G of "GO!"): `closed` text is drawn on its own layer whose alpha is closed (grown,
            # then shrunk back) so every sliver fills while the letters' outer edge stays put.
            layer = Image.new("RGBA", self.img.size, (0, 0, 0, 0))
            ImageDraw.Draw(layer).text((cx * SS, cy * SS), s, font=f, fill=rgba(fill), anchor="mm",
                                       stroke_width=sw, stroke_fill=rgba(outline))
            box = layer.getbbox()
            if not box:
                return
            pad = 8
            box = (max(0, box[0] - pad), max(0, box[1] - pad), min(layer.size[0], box[2] + pad),
                   min(layer.size[1], box[3] + pad))
            part = layer.crop(box)
            alpha = part.getchannel("A").filter(ImageFilter.MaxFilter(13)).filter(ImageFilter.MinFilter(13))
            ink = Image.new("RGBA", part.size, rgba(outline))
            ink.putalpha(alpha)
            ink.alpha_composite(part)
            self.img.alpha_composite(ink, (box[0], box[1]))
            return
        self.d.text((cx * SS, cy * SS), s, font=f, fill=rgba(fill), anchor="mm",
                    stroke_width=sw, stroke_fill=rgba(outline) if outline else None)

    def paste(self, other, x, y):
        """Paste another canvas's picture with its top left at (x, y)."""
        self.img.alpha_composite(other.img, (int(x * SS), int(y * SS)))

    def image(self):
        return self.img.resize((self.w, self.h), Image.LANCZOS)


def _snapped(rgb, reach=12):
    """The palette's colour nearest to `rgb` when it lies within `reach` on every channel."""
    best = min(PALETTE.values(), key=lambda c: max(abs(a - b) for a, b in zip(c[:3], rgb)))
    return list(best[:3]) if max(abs(a - b) for a, b in zip(best[:3], rgb)) <= reach else list(rgb)


def save(img, path, colours=96, snap=False):
    """Saves a PNG; flat art quantizes to a small palette without visible loss. With `snap`, the
    palette's colours that lie close to one of ours take its exact value."""
    os.makedirs(os.path.dirname(path), exist_ok=True)
    # Pictures drawn with alpha keep their palette method, with their alpha dropped or not.
    had_alpha = img.mode == "RGBA"
    if had_alpha and img.getchannel("A").getextrema()[0] >= 250:
        # A picture with no see-through part (resampling leaves at most a trace of alpha) is
        # stored without alpha, so the game knows it hides what lies under it.
        img = img.convert("RGB")
    if colours:
        if had_alpha:
            q = img.quantize(colors=colours, method=Image.FASTOCTREE)
            if q.palette.mode == "RGBA":
                # What was drawn solid stays solid: the palette averages traces of alpha (250 to
                # 254) into shapes, which would make the game blend them over what is under.
                entries = q.getpalette(rawmode="RGBA")
                for i in range(3, len(entries), 4):
                    if entries[i] >= 250:
                        entries[i] = 255
                        if not snap:
                            continue
                        # A flat colour of the palette keeps its exact value, whatever else the
                        # sheet holds: a panel is the same white in every language's atlas.
                        entries[i - 3:i] = _snapped(entries[i - 3:i])
                q.putpalette(entries, rawmode="RGBA")
        else:
            q = img.convert("RGB").quantize(colors=colours, method=Image.MEDIANCUT)
        q.save(path, optimize=True)
    else:
        img.save(path, optimize=True)


# ---- motifs: one friendly picture per idea, drawn into a box centred at (cx, cy) of radius r ----

def motif(c, name, cx, cy, r, colour=None):
    w = max(2, r * 0.09)
    if name == "star":
        c.star(cx, cy, r, colour or "yellow", width=w)
        c.face(cx, cy + r * 0.1, r * 0.5)
    elif name == "heart":
        c.heart(cx, cy, r, colour or "pink", width=w)
        c.face(cx, cy, r * 0.5)
    elif name == "lamb":
        for a in range(0, 360, 45):
            c.circle(cx + r * 0.55 * math.cos(math.radians(a)), cy + r * 0.35 * math.sin(math.radians(a)),
                     r * 0.35, "white", INK, w)
        c.ellipse(cx, cy, r * 0.7, r * 0.45, "white")
        for dx in (-0.4, 0.4):
            c.rect(cx + r * dx - r * 0.08, cy + r * 0.5, cx + r * dx + r * 0.08, cy + r * 0.95, "dark", radius=r * 0.05)
        c.ellipse(cx + r * 0.75, cy - r * 0.3, r * 0.3, r * 0.25, "dark", INK, w)
        c.circle(cx + r * 0.82, cy - r * 0.35, r * 0.05, WHITE)
    elif name == "boat":
        c.polygon([(cx - r, cy), (cx + r, cy), (cx + r * 0.65, cy + r * 0.5), (cx - r * 0.65, cy + r * 0.5)],
                  colour or "red", INK, w)
        c.rect(cx - r * 0.04, cy - r * 0.9, cx + r * 0.04, cy, "dark")
        c.polygon([(cx + r * 0.08, cy - r * 0.85), (cx + r * 0.75, cy - r * 0.12), (cx + r * 0.08, cy - r * 0.12)],
                  "white", INK, w)
        c.face(cx, cy + r * 0.22, r * 0.35)
    elif name == "bridge":
        c.rect(cx - r, cy - r * 0.25, cx + r, cy + r * 0.05, colour or "orange", INK, w)
        for dx in (-0.65, 0, 0.65):
            c.rect(cx + r * dx - r * 0.12, cy - r * 0.6, cx + r * dx + r * 0.12, cy + r * 0.7, "grey", INK, w)
        c.polygon([(cx - r * 0.77, cy - r * 0.6), (cx - r * 0.65, cy - r * 0.85), (cx - r * 0.53, cy - r * 0.6)], "red", INK, w)
        c.polygon([(cx + r * 0.53, cy - r * 0.6), (cx + r * 0.65, cy - r * 0.85), (cx + r * 0.77, cy - r * 0.6)], "red", INK, w)
        c.polygon([(cx - r * 0.12, cy - r * 0.6), (cx, cy - r * 0.85), (cx + r * 0.12, cy - r * 0.6)], "red", INK, w)
    elif name == "barn":
        c.rect(cx - r * 0.75, cy - r * 0.2, cx + r * 0.75, cy + r * 0.8, colour or "red", INK, w)
        c.polygon([(cx - r * 0.95, cy - r * 0.15), (cx, cy - r * 0.9), (cx + r * 0.95, cy - r * 0.15)], "dark", INK, w)
        c.rect(cx - r * 0.3, cy + r * 0.2, cx + r * 0.3, cy + r * 0.8, "white", INK, w)
        c.line([(cx - r * 0.3, cy + r * 0.2), (cx + r * 0.3, cy + r * 0.8)], INK, w)
        c.line([(cx + r * 0.3, cy + r * 0.2), (cx - r * 0.3, cy + r * 0.8)], INK, w)
    elif name == "bell":
        c.polygon([(cx - r * 0.45, cy - r * 0.5), (cx + r * 0.45, cy - r * 0.5), (cx + r * 0.8, cy + r * 0.55),
                   (cx - r * 0.8, cy + r * 0.55)], colour or "yellow", INK, w)
        c.circle(cx, cy - r * 0.5, r * 0.45, colour or "yellow", INK, w)
        c.rect(cx - r * 0.44, cy - r * 0.5, cx + r * 0.44, cy + r * 0.5, colour or "yellow")
        c.circle(cx, cy + r * 0.7, r * 0.18, "dark", INK, w)
        c.face(cx, cy - r * 0.05, r * 0.45)
    elif name == "bun":
        c.ellipse(cx, cy + r * 0.1, r * 0.9, r * 0.65, colour or "orange", INK, w)
        c.line([(cx - r * 0.5, cy + r * 0.1), (cx + r * 0.5, cy + r * 0.1)], "white", w * 2)
        c.line([(cx, cy - r * 0.35), (cx, cy + r * 0.55)], "white", w * 2)
    elif name == "drum":
        c.rect(cx - r * 0.8, cy - r * 0.35, cx + r * 0.8, cy + r * 0.65, colour or "red", INK, w)
        # Four teeth span the body from one rim to the other, kept clear of its outline.
        for i in range(4):
            x0 = cx - r * 0.72 + i * r * 0.36
            c.line([(x0, cy - r * 0.2), (x0 + r * 0.18, cy + r * 0.5), (x0 + r * 0.36, cy - r * 0.2)], "yellow", w)
        c.ellipse(cx, cy - r * 0.35, r * 0.8, r * 0.28, "cream", INK, w)
        c.line([(cx - r * 0.6, cy - r * 1.0), (cx - r * 0.15, cy - r * 0.45)], "dark", w * 1.5)
        c.line([(cx + r * 0.6, cy - r * 1.0), (cx + r * 0.15, cy - r * 0.45)], "dark", w * 1.5)
        c.circle(cx - r * 0.6, cy - r * 1.0, r * 0.1, "red", INK, w * 0.7)
        c.circle(cx + r * 0.6, cy - r * 1.0, r * 0.1, "red", INK, w * 0.7)
    elif name == "sun":
        for a in range(0, 360, 30):
            x, y = math.cos(math.radians(a)), math.sin(math.radians(a))
            c.line([(cx + x * r * 0.7, cy + y * r * 0.7), (cx + x * r * 0.98, cy + y * r * 0.98)], "orange", w * 1.6)
        c.circle(cx, cy, r * 0.62, colour or "yellow", INK, w)
        c.face(cx, cy, r * 0.45)
    elif name == "sleighbell":
        c.line([(cx - r, cy - r * 0.5), (cx - r * 0.45, cy - r * 0.3), (cx + r * 0.45, cy - r * 0.3),
                (cx + r, cy - r * 0.5)], "green", w * 2.2)
        for dx in (-0.45, 0.45):
            bx, by = cx + r * dx, cy + r * 0.12
            c.circle(bx, by, r * 0.4, colour or "yellow", INK, w)
            c.line([(bx - r * 0.22, by + r * 0.2), (bx + r * 0.22, by + r * 0.2)], INK, w * 0.8)
            for ex in (-0.22, 0.22):
                c.circle(bx + r * ex, by + r * 0.2, r * 0.06, INK)
            c.circle(bx - r * 0.16, by - r * 0.17, r * 0.09, WHITE)
        c.polygon([(cx, cy - r * 0.3), (cx - r * 0.32, cy - r * 0.55), (cx - r * 0.32, cy - r * 0.05)], "red", INK, w)
        c.polygon([(cx, cy - r * 0.3), (cx + r * 0.32, cy - r * 0.55), (cx + r * 0.32, cy - r * 0.05)], "red", INK, w)
        c.circle(cx, cy - r * 0.3, r * 0.1, "red", INK, w)
    elif name == "hat":
        c.ellipse(cx + r * 0.36, cy - r * 0.58, r * 0.13, r * 0.45, "white", INK, w)
        c.ellipse(cx, cy + r * 0.45, r * 0.95, r * 0.25, colour or "blue", INK, w)
        c.polygon([(cx - r * 0.55, cy + r * 0.45), (cx - r * 0.45, cy - r * 0.35), (cx + r * 0.45, cy - r * 0.35),
                   (cx + r * 0.55, cy + r * 0.45)], colour or "blue", INK, w)
        c.rect(cx - r * 0.5, cy + r * 0.1, cx + r * 0.5, cy + r * 0.3, "red", INK, w * 0.6)
        c.face(cx, cy - r * 0.05, r * 0.3)
    elif name == "jackbox":
        c.rect(cx - r * 0.6, cy + r * 0.05, cx + r * 0.6, cy + r * 0.95, colour or "pink", INK, w)
        c.line([(cx - r * 0.6, cy + r * 0.5), (cx + r * 0.6, cy + r * 0.5)], INK, w * 0.6)
        c.line([(cx - r * 0.15, cy + r * 0.05), (cx + r * 0.15, cy - r * 0.12), (cx - r * 0.15, cy - r * 0.28),
                (cx + r * 0.1, cy - r * 0.4)], INK, w * 1.2)
        c.circle(cx, cy - r * 0.62, r * 0.32, "cream", INK, w)
        c.face(cx, cy - r * 0.62, r * 0.26)
        c.polygon([(cx - r * 0.3, cy - r * 0.82), (cx, cy - r * 1.05), (cx + r * 0.3, cy - r * 0.82)], "yellow", INK, w)
    elif name == "note":
        c.ellipse(cx - r * 0.3, cy + r * 0.5, r * 0.35, r * 0.28, colour or "dark")
        c.rect(cx - r * 0.0, cy - r * 0.8, cx + r * 0.08, cy + r * 0.5, colour or "dark")
        c.polygon([(cx, cy - r * 0.8), (cx + r * 0.55, cy - r * 0.45), (cx + r * 0.55, cy - r * 0.2), (cx, cy - r * 0.5)],
                  colour or "dark")
    else:
        c.circle(cx, cy, r, colour or "blue", INK, w)
        c.face(cx, cy, r * 0.8)


def scene(w, h, sky, ground, seed=0, sun=True):
    """A bright sky with round hills and a sun: the background of song pictures and pages."""
    c = Canvas(w, h, sky)
    if sun:
        c.circle(w * (0.15 + 0.7 * (seed % 2)), h * 0.2, h * 0.1, "yellow", None)
    c.ellipse(w * 0.2, h * 1.05, w * 0.55, h * 0.35, ground)
    c.ellipse(w * 0.85, h * 1.1, w * 0.5, h * 0.35, lighter(ground, 0.2))
    for i in range(3):
        x = w * ((0.25 + 0.3 * i + 0.1 * seed) % 1.0)
        y = h * (0.18 + 0.08 * ((i + seed) % 2))
        for dx, rr in ((-0.05, 0.05), (0, 0.07), (0.05, 0.05)):
            c.circle(x + w * dx, y, h * rr, "white")
    return c


# ---------------- a song's pictures ----------------

def song_icon(colour, name, path):
    """A song's icon: one bold shape on a round tile, drawn at the 220 points a home cell shows
    it at (the game scales an icon by its pixel width, so a larger file shows at the same size,
    only sharper)."""
    c = Canvas(224, 224)
    c.rect(7, 7, 217, 217, lighter(colour, 0.6), INK, 14, radius=49)
    motif(c, name, 112, 119, 77)
    save(c.image(), path, 64)


def song_screenshots(colour, name, folder, decorate=None, motif_y=380, motif_r=170):
    """The three slideshow pictures behind the lanes: the song's motif in a landscape that
    changes from picture to picture, with notes and stars along the ground. `decorate(canvas)`
    draws anything else (a title) before the motif."""
    grounds = ["green", "blue", "purple"]
    for k in range(3):
        c = scene(960, 640, lighter(colour, 0.55 - 0.15 * k), grounds[k], seed=k)
        if decorate is not None:
            decorate(c)
        motif(c, name, 480 + (k - 1) * 200, motif_y, motif_r)
        for j in range(4):
            x = 110 + j * 250 + 40 * k
            motif(c, "note" if (j + k) % 2 else "star", x % 960, 560 - (j % 2) * 40, 34,
                  darker(colour, 0.2) if (j + k) % 2 else None)
        save(c.image(), os.path.join(folder, "screenshot%d.png" % (k + 1)), 48)
