"""Packs pictures into one atlas picture and writes its property-list description."""

import os

from PIL import Image

from tools.content import art

PAD = 2


def _shelves(order, width):
    x = y = shelf = 0
    places = {}
    for name, im in order:
        w, h = im.size
        if x + w + PAD > width:
            x, y, shelf = 0, y + shelf, 0
        places[name] = (x, y, w, h)
        x += w + PAD
        shelf = max(shelf, h + PAD)
    height = 1
    while height < y + shelf:
        height *= 2
    return height, places


def pack(frames, max_width=2048):
    """frames: list of (name, image). Returns (width, height, {name: (x, y, w, h)}) of the
    smallest power-of-two picture that the shelf packing finds."""
    order = sorted(frames, key=lambda f: (-f[1].size[1], -f[1].size[0], f[0]))
    widest = max(im.size[0] for _, im in frames) + PAD
    best = None
    width = 64
    while width <= max_width:
        if width >= widest:
            height, places = _shelves(order, width)
            if height <= max_width:
                key = (width * height, max(width, height))
                if best is None or key < best[0]:
                    best = (key, width, height, places)
        width *= 2
    if best is None:
        raise SystemExit("the frames do not fit in %d x %d" % (max_width, max_width))
    return best[1], best[2], best[3]


def write(folder, base, frames, colours=128):
    names = [n for n, _ in frames]
    if len(set(names)) != len(names):
        raise SystemExit("%s: a frame name is used twice" % base)
    w, h, places = pack(frames)
    sheet = Image.new("RGBA", (w, h), (0, 0, 0, 0))
    for name, im in frames:
        x, y, _, _ = places[name]
        sheet.alpha_composite(im, (x, y))
    art.save(sheet, os.path.join(folder, base + ".png"), colours, snap=True)
    lines = [
        '<?xml version="1.0" encoding="UTF-8"?>',
        '<plist version="1.0">', "<dict>", "  <key>frames</key>", "  <dict>",
    ]
    for name in sorted(places):
        x, y, fw, fh = places[name]
        lines += [
            "    <key>%s</key>" % name, "    <dict>",
            "      <key>frame</key><string>{{%d,%d},{%d,%d}}</string>" % (x, y, fw, fh),
            "      <key>offset</key><string>{0,0}</string>",
            "      <key>rotated</key><false/>",
            "      <key>sourceSize</key><string>{%d,%d}</string>" % (fw, fh),
            "    </dict>",
        ]
    lines += [
        "  </dict>", "  <key>metadata</key>", "  <dict>",
        "    <key>format</key><integer>2</integer>",
        "    <key>textureFileName</key><string>%s.png</string>" % base,
        "    <key>size</key><string>{%d,%d}</string>" % (w, h),
        "  </dict>", "</dict>", "</plist>",
    ]
    with open(os.path.join(folder, base + ".plist"), "w") as f:
        f.write("\n".join(lines) + "\n")
    return places
