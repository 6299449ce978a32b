#!/usr/bin/python3
"""Renders review sheets, headless: every atlas with its frame names, and a rough preview of
every layout (sprites, nine-slice panels, labels, colour layers and buttons at their designed
places; the timelines' first frame is not applied). For looking at, not for testing.

  python3 -m tools.content.contact_sheets [OUT_DIR]     (default: a folder in the system's temp directory)
  python3 -m tools.content.contact_sheets --tile SHEET.png SHOT.png...   tiles the launcher's screenshots (from
                                   --screenshot) four to a row, each with its file name
"""

import json
import os
import plistlib
import sys
import tempfile

from PIL import Image, ImageDraw, ImageFont

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
ASSETS = os.path.join(ROOT, "assets")
IMAGES = os.path.join(ASSETS, "images")
FONT = os.path.join(ASSETS, "fonts", "NanumSquareRoundB.ttf")


def load_frames():
    frames = {}
    for name in sorted(os.listdir(IMAGES)):
        if not name.endswith(".plist"):
            continue
        with open(os.path.join(IMAGES, name), "rb") as f:
            doc = plistlib.load(f)
        sheet = Image.open(os.path.join(IMAGES, doc["metadata"]["textureFileName"])).convert("RGBA")
        for frame, info in doc["frames"].items():
            (x, y), (w, h) = [tuple(int(v) for v in part.strip("{}").split(","))
                              for part in info["frame"].replace("},{", "}|{").strip("{}").split("|")]
            frames[frame] = (name, sheet.crop((x, y, x + w, y + h)))
    return frames


def atlas_sheets(frames, out):
    font = ImageFont.truetype(FONT, 12)
    by_sheet = {}
    for frame, (sheet, im) in sorted(frames.items()):
        by_sheet.setdefault(sheet, []).append((frame, im))
    for sheet, items in by_sheet.items():
        cell = 190
        cols = 8
        rows = (len(items) + cols - 1) // cols
        page = Image.new("RGBA", (cols * cell, rows * (cell + 16)), (110, 110, 130, 255))
        d = ImageDraw.Draw(page)
        for i, (frame, im) in enumerate(items):
            x, y = (i % cols) * cell, (i // cols) * (cell + 16)
            thumb = im.copy()
            thumb.thumbnail((cell - 10, cell - 10))
            page.alpha_composite(thumb, (x + (cell - thumb.size[0]) // 2, y + (cell - thumb.size[1]) // 2))
            d.text((x + 4, y + cell), "%s %dx%d" % (frame, im.size[0], im.size[1]), font=font, fill="white")
        page.save(os.path.join(out, "atlas_" + sheet.replace(".plist", ".png")))


class Preview:
    def __init__(self, frames):
        self.frames = frames
        self.fonts = {}

    def picture(self, name):
        if name in self.frames:
            return self.frames[name][1]
        path = os.path.join(IMAGES, name)
        return Image.open(path).convert("RGBA") if os.path.exists(path) else None

    def render(self, file, canvas, origin):
        with open(os.path.join(ASSETS, file)) as f:
            doc = json.load(f)
        self.node(doc["root"], canvas, origin, (1.0, 1.0), is_root=True)

    def node(self, n, canvas, parent_origin, parent_scale, is_root=False):
        p = n.get("properties", {})
        cls = n["class"]
        pos = p.get("position", [0, 0])
        if isinstance(pos, dict):
            pos = pos["value"]
        if is_root:
            pos = [0, 0]
        scale = p.get("scale", 1.0)
        sx, sy = (scale, scale) if not isinstance(scale, list) else scale
        sx, sy = sx * parent_scale[0], sy * parent_scale[1]
        if p.get("visible") is False:
            return
        size = [0, 0]
        im = None
        if cls == "Sprite":
            im = self.picture(p.get("spriteFrame", ""))
        elif cls == "Scale9Sprite":
            src = self.picture(p.get("spriteFrame", ""))
            if src:
                im = src.resize([int(v) for v in p.get("preferredSize", src.size)])
        elif cls == "ControlButton":
            bg = p.get("background", {})
            src = self.picture(bg.get("normal", "") if isinstance(bg, dict) else bg)
            if src:
                im = src.resize([int(v) for v in p.get("preferredSize", src.size)])
        elif cls == "MenuItemImage":
            im = self.picture(p.get("normal", ""))
        elif cls in ("LabelBMFont", "LabelTTF"):
            text = p.get("text", "") or ("[%s]" % n.get("member", "")) if cls == "LabelBMFont" else p.get("text", "")
            if text:
                f = ImageFont.truetype(FONT, 40 if cls == "LabelBMFont" else int(p.get("fontSize", 24)))
                box = f.getbbox(text, stroke_width=3)
                im = Image.new("RGBA", (box[2] + 4, box[3] + 4))
                ImageDraw.Draw(im).text((2, 2), text, font=f, fill="white", stroke_width=3, stroke_fill=(50, 40, 80))
        elif cls in ("LayerColor",):
            cs = p.get("contentSize", [0, 0])
            col = p.get("color", [255, 255, 255]) + [p.get("opacity", 255)]
            if cs[0] and cs[1]:
                im = Image.new("RGBA", (int(cs[0]), int(cs[1])), tuple(col))
        if im is not None:
            size = list(im.size)
        elif "contentSize" in p:
            size = list(p["contentSize"])
        is_layer = cls.startswith("Layer") or cls == "Menu"
        anchor = p.get("anchorPoint", [0.5, 0.5] if cls in ("Sprite", "Scale9Sprite", "ControlButton", "MenuItemImage",
                                                            "LabelBMFont", "LabelTTF") else [0, 0])
        if is_layer and "anchorPoint" not in p:
            anchor = [0.5, 0.5]
        px, py = parent_origin[0] + pos[0] * parent_scale[0], parent_origin[1] + pos[1] * parent_scale[1]
        if is_layer:  # position is the bottom-left corner; scaling is about the anchor
            ax, ay = anchor[0] * size[0], anchor[1] * size[1]
            left, bottom = px + ax * parent_scale[0] - ax * sx, py + ay * parent_scale[1] - ay * sy
        else:
            left, bottom = px - anchor[0] * size[0] * sx, py - anchor[1] * size[1] * sy
        if im is not None and sx > 0 and sy > 0:
            w, h = max(1, int(size[0] * sx)), max(1, int(size[1] * sy))
            if p.get("flipX"):
                im = im.transpose(Image.FLIP_LEFT_RIGHT)
            img = im.resize((w, h))
            if "opacity" in p and cls != "LayerColor":
                a = img.getchannel("A").point(lambda v: v * p["opacity"] // 255)
                img.putalpha(a)
            canvas.alpha_composite(img, (int(left), int(640 - bottom - h)))
        if cls == "SubLayout":
            with open(os.path.join(ASSETS, p["file"])) as f:
                sub = json.load(f)["root"]
            self.node(sub, canvas, (px, py), (sx, sy), is_root=True)
            return
        origin = (left, bottom) if (im is not None or is_layer or size != [0, 0]) else (px, py)
        for child in n.get("children", []):
            self.node(child, canvas, origin, (sx, sy))


def layout_sheets(frames, out):
    pv = Preview(frames)
    names = sorted(n for n in os.listdir(ASSETS) if n.endswith(".ccbi"))
    for name in names:
        with open(os.path.join(ASSETS, name)) as f:
            root = json.load(f)["root"]
        canvas = Image.new("RGBA", (960, 640), (90, 90, 110, 255))
        is_screen = root["class"] == "Layer"
        origin = (0, 0) if is_screen else (480, 320)
        try:
            pv.render(name, canvas, origin)
        except (OSError, KeyError, ValueError) as e:
            print("%s: %s" % (name, e))
        canvas.convert("RGB").save(os.path.join(out, name.replace(".ccbi", ".png")))


def tile(sheet, shots, cols=4, width=480):
    font = ImageFont.truetype(FONT, 14)
    thumbs = []
    for shot in shots:
        im = Image.open(shot).convert("RGB")
        thumbs.append((os.path.basename(shot), im.resize((width, width * im.size[1] // im.size[0]))))
    h = max(t.size[1] for _, t in thumbs) + 20
    rows = (len(thumbs) + cols - 1) // cols
    page = Image.new("RGB", (cols * (width + 4), rows * h), (40, 40, 50))
    d = ImageDraw.Draw(page)
    for i, (name, im) in enumerate(thumbs):
        x, y = (i % cols) * (width + 4), (i // cols) * h
        page.paste(im, (x, y))
        d.text((x + 4, y + im.size[1] + 2), name, font=font, fill="white")
    page.save(sheet)


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--tile":
        tile(sys.argv[2], sys.argv[3:])
        return
    out = sys.argv[1] if len(sys.argv) > 1 else os.path.join(tempfile.gettempdir(), "beatling_contact_sheets")
    os.makedirs(out, exist_ok=True)
    frames = load_frames()
    atlas_sheets(frames, out)
    layout_sheets(frames, out)
    print("review sheets in %s" % out)


if __name__ == "__main__":
    main()
