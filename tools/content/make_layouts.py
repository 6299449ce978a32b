#!/usr/bin/python3
"""Writes every layout file of the game (assets/*.ccbi) in the format of docs/layout-format.md.

Each screen, dialog, widget and effect is described here once, with small helpers, so the
shared rules hold everywhere: members bind to the file's root, dialog roots are 0 x 0 and lay
their contents around the screen centre, one-shot effects hide themselves when their timeline
ends, the lane buttons send touch-down and touch-up-inside. Pure Python; the build never runs it.
"""

import json
import os

from tools.content import art

OUT = os.path.join(art.OUT_ROOT, "assets")
FONT_NUMBER = "font_number.fnt"
FONT_TEXT = "font_text.fnt"
TTF = "NanumSquareRoundB"
ALL = []


# ---------------------------------------------------------------- helpers

def node(cls="Node", custom=None, member=None, pos=None, children=None, props=None, anims=None, callback=None,
         name=None, custom_props=None):
    n = {"class": cls}
    if custom:
        n["customClass"] = custom
    if name:
        n["name"] = name
    if member:
        n["member"] = member
    if callback:
        n["callback"] = callback
    p = dict(props or {})
    if pos is not None:
        p["position"] = list(pos)
    if p:
        n["properties"] = p
    if custom_props:
        n["custom"] = custom_props
    if anims:
        n["animations"] = anims
    if children:
        n["children"] = children
    return n


def sprite(frame, pos=(0, 0), member=None, anchor=None, scale=None, anims=None, children=None, visible=None,
           opacity=None, name=None, flip_x=None):
    p = {"spriteFrame": frame}
    if anchor is not None:
        p["anchorPoint"] = list(anchor)
    if scale is not None:
        p["scale"] = scale
    if visible is not None:
        p["visible"] = visible
    if opacity is not None:
        p["opacity"] = opacity
    if flip_x:
        p["flipX"] = True
    return node("Sprite", member=member, pos=pos, props=p, anims=anims, children=children, name=name)


def panel(w, h, pos=(0, 0)):
    return node("Scale9Sprite", pos=pos, props={"spriteFrame": "dlg_panel.png", "preferredSize": [w, h],
                                                "capInsets": [48, 48, 48, 48]}, name="panel")


def button(selector, frame, pos, size, member=None, events=None, name=None, visible=None, priority=None,
           scale=None):
    p = {"background": {"normal": frame}} if frame is not None else {}
    p.update({"preferredSize": list(size), "zoomOnTouchDown": True})
    if scale is not None:
        p["scale"] = scale
    if priority is not None:
        p["touchPriority"] = priority
    if visible is not None:
        p["visible"] = visible
    cb = {"selector": selector}
    if events:
        cb["events"] = events
    return node("ControlButton", member=member, pos=pos, props=p, callback=cb, name=name or selector)


def bm_label(text, pos, member=None, font=FONT_NUMBER, anchor=None, scale=None, color=None):
    p = {"fntFile": font, "text": text}
    if anchor is not None:
        p["anchorPoint"] = list(anchor)
    if scale is not None:
        p["scale"] = scale
    if color is not None:
        p["color"] = list(color)
    return node("LabelBMFont", member=member, pos=pos, props=p)


def sub(file, pos=(0, 0), member=None, scale=None, visible=None, props=None):
    p = {"file": file}
    if scale is not None:
        p["scale"] = scale
    if visible is not None:
        p["visible"] = visible
    p.update(props or {})
    return node("SubLayout", member=member, pos=pos, props=p)


def kf(t, v, easing=None):
    k = {"time": t, "value": v}
    if easing:
        k["easing"] = easing
    return k


def seq(name, length, auto=False, next_=None, sounds=None):
    s = {"name": name, "length": length}
    if auto:
        s["autoPlay"] = True
    if next_:
        s["next"] = next_
    if sounds:
        s["sounds"] = sounds
    return s


def layout(name, root, sheets=(), sequences=()):
    doc = {"format": "beatling-layout", "version": 1}
    if sheets:
        doc["spriteSheets"] = [s + ".plist" for s in sheets]
    if sequences:
        doc["sequences"] = list(sequences)
    doc["root"] = root
    ALL.append((name, doc))


def screen_root(custom, children):
    return node("Layer", custom=custom, props={"contentSize": [960, 640], "position": [0, 0]}, children=children)


def dialog_root(custom, children):
    return node("Node", custom=custom, props={"contentSize": [0, 0]}, children=children)


POP = "backOut"


# ---------------------------------------------------------------- one-shot effects

def one_shot(name, children, length, auto=False, sheets=("game",)):
    """An effect that plays "Default Timeline" and hides itself when it ends."""
    layout(name, node("Node", custom="GameObjectAutoHide", children=children), sheets,
           [seq("Default Timeline", length, auto=auto)])


# A judgement label is placed at its lane's x, 100 points above the hit line; its picture shows
# under the hit circle instead, on the dark foot of the lane, where no note is still to come, no
# gauge is and every colour reads.
JUDGEMENT_DROP, JUDGEMENT_SCALE = -208, 0.66


def judgement(frame_name, rise=True):
    y = JUDGEMENT_DROP
    s = JUDGEMENT_SCALE
    anims = {"Default Timeline": {
        "scale": [kf(0, s * 0.4, POP), kf(0.15, s * 1.1), kf(0.25, s)],
        "position": [kf(0, [0, y], "out"), kf(0.5, [0, y + (6 if rise else -6)])],
        "opacity": [kf(0, 255), kf(0.35, 255), kf(0.5, 0)],
    }}
    return [sprite(frame_name, (0, y), scale=s, anims=anims)]


def flying(offset_x):
    ring = sprite("game_fx_ring.png", (offset_x, 0), anims={"Default Timeline": {
        "scale": [kf(0, 0.4, "out"), kf(0.35, 1.3)], "opacity": [kf(0, 255), kf(0.35, 0)]}})
    sparks = []
    for i, (dx, dy) in enumerate(((-90, 70), (90, 70), (-60, 120), (60, 120), (0, 140))):
        sparks.append(sprite("game_fx_spark.png", (offset_x, 0), anims={"Default Timeline": {
            "position": [kf(0, [offset_x, 0], "out"), kf(0.4, [offset_x + dx, dy])],
            "rotation": [kf(0, 0), kf(0.4, 180 if i % 2 else -180)],
            "opacity": [kf(0, 255), kf(0.25, 255), kf(0.4, 0)]}}))
    return [ring] + sparks


def point_out():
    coin = sprite("common_coin.png", (0, 0), anims={"Default Timeline": {
        "position": [kf(0, [0, 0], "out"), kf(0.8, [0, 90])],
        "scale": [kf(0, 0.5, POP), kf(0.25, 1.3)],
        "opacity": [kf(0, 255), kf(0.55, 255), kf(0.8, 0)]}})
    minus = bm_label("-", (-48, 0), scale=1.2)
    minus["animations"] = {"Default Timeline": {"position": [kf(0, [-48, 0], "out"), kf(0.8, [-48, 90])],
                                                "opacity": [kf(0, 255), kf(0.55, 255), kf(0.8, 0)]}}
    return [coin, minus]


def effects():
    one_shot("game_note_hit_perfect.ccbi", judgement("game_label_perfect.png"), 0.5)
    one_shot("game_note_hit_good.ccbi", judgement("game_label_good.png"), 0.5)
    one_shot("game_note_hit_miss.ccbi", judgement("game_label_miss.png", rise=False), 0.5)
    one_shot("game_note_effect.ccbi", flying(0), 0.4)
    # The right effect is placed at (492, 150) by the game, so its pictures sit 317 points to the
    # right to land on the right lane (x 809).
    one_shot("game_note_effect_right.ccbi", flying(317), 0.4)
    burst = {"scale": [kf(0, 0.3, POP), kf(0.3, 1.2)], "rotation": [kf(0, 0), kf(0.5, 40)],
             "opacity": [kf(0, 255), kf(0.3, 255), kf(0.5, 0)]}
    # Heart notes (type 100) show the hit file named "star" and star notes the one named "hart",
    # so each file draws the burst of the note that shows it.
    one_shot("game_note_special_star_hit.ccbi", [sprite("game_fx_heart_burst.png", anims={"Default Timeline": burst})], 0.5)
    one_shot("game_note_special_hart_hit.ccbi", [sprite("game_fx_star_burst.png", anims={"Default Timeline": burst})], 0.5)
    one_shot("game_drum_outroeffect.ccbi", [
        sprite("game_fx_star_burst.png", anims={"Default Timeline": {
            "scale": [kf(0, 0.2, POP), kf(0.4, 1.6)], "opacity": [kf(0, 255), kf(0.7, 255), kf(1.0, 0)]}}),
        sprite("game_fx_cheer.png", (0, 30), anims={"Default Timeline": {
            "scale": [kf(0, 0.2, POP), kf(0.3, 1.0)], "position": [kf(0, [0, 30]), kf(1.0, [0, 80])],
            "opacity": [kf(0, 255), kf(0.7, 255), kf(1.0, 0)]}}),
    ], 1.0, auto=True)
    one_shot("home_pointout.ccbi", point_out(), 0.8, auto=True, sheets=("common",))
    one_shot("game_pointout.ccbi", point_out(), 0.8, auto=True, sheets=("common",))
    ready = sprite("game_ready.png", (0, 40), anims={"Default Timeline": {
        "scale": [kf(0, 0.2, POP), kf(0.3, 1.0)], "visible": [kf(0, True), kf(0.8, False)]}})
    go = sprite("game_go.png", (0, 40), visible=False, anims={"Default Timeline": {
        "visible": [kf(0, False), kf(0.8, True)], "scale": [kf(0.8, 0.3, POP), kf(1.1, 1.2)],
        "opacity": [kf(0.8, 255), kf(1.3, 255), kf(1.6, 0)]}})
    one_shot("game_readygo.ccbi", [ready, go], 1.6, auto=True)


# ---------------------------------------------------------------- play screen

LANE_CENTRES = (149, 809)


# The play screen puts the fever panel this many points above the screen's bottom.
FEVER_PANEL_Y = 90


def lanes(colour, stripe, foot, name, y=0):
    """Solid lanes: each lane's foot picture with its hit circle, its colour above it, and the
    same colour out to the screen's edge, so each side of the screen, where a child taps, is
    one dark panel (the feet first, so they go out in one draw); `y` is where the screen's
    bottom is."""
    half = art.LANE_WIDTH // 2

    def solid(x0, y0, w, h, what, fill=colour):
        return node("LayerColor", pos=(x0, y + y0), props={"contentSize": [w, h], "color": list(fill[:3]),
                                                            "opacity": 255}, name=what)

    feet = [sprite(foot, (x - half, y), anchor=(0, 0), name=name + " foot") for x in LANE_CENTRES]
    tops = [solid(x - half, art.LANE_FOOT_HEIGHT, art.LANE_WIDTH, 640 - art.LANE_FOOT_HEIGHT, name, stripe)
            for x in LANE_CENTRES]
    left, right = LANE_CENTRES
    sides = [solid(0, 0, left - half, 640, name + " side"),
             solid(right + half, 0, 960 - right - half, 640, name + " side")]
    return feet + tops + sides


def play_screen():
    # Solid and dark: every note keeps a 3:1 contrast whatever the slideshow shows.
    plain_lanes = lanes(art.LANE, art.LANE_STRIPE, "game_lane_foot.png", "lane")
    children = [
        sprite("game_bg.png", (480, 320), name="background"),
        node(member="mCoverBaseNode", pos=(0, 0), name="slideshow"),
    ] + plain_lanes + [
        node(member="mFeverEffectBaseNode", pos=(0, 0)),
        sub("game_side_fevergauge.ccbi", (28, 330), member="mSideFeverGaugeLeft"),
        sub("game_side_fevergauge.ccbi", (932, 330), member="mSideFeverGaugeRight"),
        node(member="mNoteLineBaseLeft", pos=(149, 150)),
        node(member="mNoteLineBaseRight", pos=(809, 150)),
        node(member="mBaseNode", pos=(0, 0)),
        node(member="mEffectBaseNode", pos=(0, 0)),
        sub("game_navscore.ccbi", (480, 600), member="mNavScore"),
        # The lane buttons cover each hit circle and its lane strip (x 0..232 and 728..960) below
        # the pause button; they report touch down (1) and touch up inside (32). Where they reach
        # into the drum's zone (192..768 x 128..512) the drum, which hears touches first, takes
        # them while a drum section is on screen. They draw nothing: the lanes show where to tap.
        button("onBtnLeftTouch:", None, (116, 260), (232, 520), events=["touchDown", "touchUpInside"],
               name="left lane"),
        button("onBtnRightTouch:", None, (844, 260), (232, 520), events=["touchDown", "touchUpInside"],
               name="right lane"),
        # The pause button hears touches before the resume countdown, which swallows every
        # touch at priority 0, so a child can stop the game again while it counts down.
        button("onBtnPause:", "game_btn_pause.png", (900, 590), (88, 88), events=["touchUpInside"], priority=-1),
        node("LabelTTF", member="mLbTestNoteCnt", pos=(480, 40),
             props={"fontName": TTF, "fontSize": 24, "text": "0", "visible": False}),
    ]
    for c in children:
        if c.get("callback", {}).get("selector") in ("onBtnLeftTouch:", "onBtnRightTouch:"):
            c["properties"]["zoomOnTouchDown"] = False
    layout("game_main.ccbi", screen_root("GameMainLayer", children), ("common", "game"))

    layout("game_note_normal.ccbi", node(custom="GameNoteNormal", children=[
        sprite("normal_node_01.png", member="mNote")]), ("game",))
    wiggle = {"idle": {"rotation": [kf(0, -8, "inOut"), kf(0.4, 8, "inOut"), kf(0.8, -8)]}}
    layout("game_note_special_hart.ccbi", node(custom="GameNoteNormal", children=[
        sprite("game_note_heart.png", member="mNote", anims=wiggle)]), ("game",), [seq("idle", 0.8, True, "idle")])
    layout("game_note_special_star.ccbi", node(custom="GameNoteNormal", children=[
        sprite("game_note_star.png", member="mNote", anims=wiggle)]), ("game",), [seq("idle", 0.8, True, "idle")])
    # Held note: the body grows upwards from the head (anchor at its bottom), the tail sits on top.
    layout("game_note_cont.ccbi", node(custom="GameNoteCont", children=[
        sprite("cont_node_body.png", (0, 0), member="mSprBody", anchor=(0.5, 0)),
        sprite("cont_node_tail.png", (0, 132), member="mSprTail", anchor=(0.5, 0)),
        sprite("cont_node_normal.png", (0, 0), member="mSprHead"),
        sub("game_note_cont_cover.ccbi", (0, 0), member="mCover"),
        node(member="mCoverOutroSuccessBase", pos=(0, 0)),
    ]), ("game",))
    layout("game_note_cont_cover.ccbi", node(custom="GameNoteContCover", children=[
        sprite("game_cont_cover.png", member="mCover", anims={
            "intro": {"scale": [kf(0, 0.5, POP), kf(0.25, 1.0)], "opacity": [kf(0, 255)]},
            "outro_fail": {"scale": [kf(0, 1.0), kf(0.3, 1.4)], "opacity": [kf(0, 255), kf(0.3, 0)]}})]),
        ("game",), [seq("intro", 0.25), seq("outro_fail", 0.3)])
    layout("game_note_normal_hit.ccbi", node(custom="GameNoteNormalHit", children=[
        sprite("normal_node_01_touch.png", member="mNote", anims={"Default Timeline": {
            "scale": [kf(0, 0.8, "out"), kf(0.3, 1.35)], "opacity": [kf(0, 255), kf(0.15, 255), kf(0.3, 0)]}})]),
        ("game",), [seq("Default Timeline", 0.3)])
    layout("game_note_bar_base.ccbi", node(custom="GameNoteBarBase", children=[
        sprite("line_normal_none.png", member="mSprDefault", anchor=(0.5, 0.06), anims={"Default Timeline": {
            "opacity": [kf(0, 255), kf(0.25, 0)], "scale": [kf(0, [1.0, 1.0]), kf(0.25, [0.7, 1.05])]}})]),
        ("game",), [seq("Default Timeline", 0.25)])

    # score, combo, gauges
    digits = [sprite("top_point_0.png", (-90 + 30 * i, 0), member="mNum%d" % (10 ** (6 - i))) for i in range(7)]
    layout("game_navscore.ccbi", node(custom="GameNavScore", children=[
        sprite("game_score_panel.png"), node(member="mScoreBase", children=digits)]), ("game",))
    steps = ["mSprDo", "mSprRe", "mSprMi", "mSprPa", "mSprSol", "mSprRa", "mSprSi"]
    layout("game_side_fevergauge.ccbi", node(custom="GameSideFeverGauge", children=[
        sprite("game_gauge_frame.png")] + [sprite("game_gauge_step%d.png" % (i + 1), (0, -120 + 40 * i), member=m)
                                          for i, m in enumerate(steps)]), ("game",))
    layout("game_combo_number.ccbi", node(custom="GameComboNumber", children=[
        node(member="mBaseNode", children=[sprite("combo_0.png", (-33 + 33 * i, 0), member=m)
                                           for i, m in enumerate(("mNum100", "mNum10", "mNum1"))])]), ("game",))
    for name, word in (("game_combo2.ccbi", "game_combo_word.png"), ("game_combo3.ccbi", "game_combo_word_fever.png")):
        layout(name, node(custom="GameComboPanel", children=[
            node(member="mBaseNode", anims={"Default Timeline": {"scale": [kf(0, 1.3, "out"), kf(0.15, 1.0)]}},
                 children=[sub("game_combo_number.ccbi", (16, 16), member="mComboNumber"),
                           sprite(word, (0, -30))])]), ("game",), [seq("Default Timeline", 0.15)])
    # The lanes glow a warm pink while the fever lasts. Solid, as the lanes are, so they take the
    # plain lanes' place instead of washing over them.
    fever_lanes = lanes(art.FEVER_LANE, art.FEVER_LANE_STRIPE, "game_lane_foot_fever.png", "fever lane",
                        y=-FEVER_PANEL_Y)
    layout("game_fever.ccbi", node(children=fever_lanes + [
        sprite("game_fever_glow.png", (480, -FEVER_PANEL_Y), anchor=(0.5, 0), scale=[4.0, 1.4], anims={
            "Default Timeline": {"opacity": [kf(0, 255), kf(0.5, 160)]}}),
        sprite("game_fever_word.png", (480, 40), scale=0.6, anims={
            "Default Timeline": {"scale": [kf(0, 0.9, POP), kf(0.3, 0.6)]}}),
    ]), ("game",), [seq("Default Timeline", 0.5)])

    # countdown: one timeline, auto-played, whose single end resumes the play
    counts = []
    for i, n in enumerate((3, 2, 1)):
        counts.append(sprite("game_count_%d.png" % n, visible=i == 0, anims={"Default Timeline": {
            "visible": [kf(0, i == 0)] + ([kf(float(i), True)] if i else []) + [kf(float(i + 1), False)],
            "scale": [kf(float(i), 0.4, POP), kf(i + 0.3, 1.0)]}}))
    layout("game_resume_countdown.ccbi", node(custom="GameResumeCountDown", children=counts), ("game",),
           [seq("Default Timeline", 3.0, auto=True)])

    # drum
    layout("game_note_drum.ccbi", node(custom="GameNoteDrum", children=[
        sub("game_drum_char.ccbi", (0, 120), member="mChar"),
        sprite("game_drum.png", (0, -20)),
        sub("game_drum_progress.ccbi", (0, -175), member="mProgress"),
    ]), ("game",))
    hit = lambda f: {"spriteFrame": [kf(0, f), kf(0.14, "game_char_idle.png")],  # noqa: E731
                     "scale": [kf(0, [1.08, 0.92], "out"), kf(0.14, [1.0, 1.0])]}
    layout("game_drum_char.ccbi", node(custom="GameDrumChar", children=[
        sprite("game_char_idle.png", anims={
            "intro": {"scale": [kf(0, 0.2, POP), kf(0.3, 1.0)], "spriteFrame": [kf(0, "game_char_idle.png")]},
            "hit1": hit("game_char_hit1.png"), "hit2": hit("game_char_hit2.png"),
            "outro": {"spriteFrame": [kf(0, "game_char_cheer.png")],
                      "position": [kf(0, [0, 0], "out"), kf(0.25, [0, 40], "bounceOut"), kf(0.6, [0, 0])]}})]),
        ("game",), [seq("intro", 0.3), seq("hit1", 0.14), seq("hit2", 0.14), seq("outro", 1.0)])
    layout("game_drum_progress.ccbi", node(custom="GameDrumProgress", anims={
        "intro": {"scale": [kf(0, 0.3, POP), kf(0.3, 1.0)]},
        "outro": {"scale": [kf(0, 1.0), kf(0.3, 0.0)]}}, children=[
        sprite("game_drum_bar_bg.png", (20, 0)),
        sprite("game_drum_bar.png", (-126, 0), member="mProgressBar", anchor=(0, 0.5)),
        sprite("game_drum_clock.png", (-170, 0)),
        sprite("game_drum_hand.png", (-170, 0), member="mSec", anchor=(0.5, 0.1)),
    ]), ("game",), [seq("intro", 0.3), seq("outro", 0.3)])

    # easy's drum: one big friendly drum that fills the drum's zone. It is the character itself:
    # it pops up, breathes while it waits, squashes and laughs at every tap and bounces at the
    # end; a ring pulsing on its head shows where to tap. The bar shows the time left, no clock.
    layout("game_note_drum_easy.ccbi", node(custom="GameNoteDrum", children=[
        sub("game_drum_char_easy.ccbi", (0, 20), member="mChar"),
        sub("game_drum_progress_easy.ccbi", (0, -220), member="mProgress"),
    ]), ("game",))
    laugh = lambda squash: {"spriteFrame": [kf(0, "game_drum_big_hit.png"), kf(0.2, "game_drum_big.png")],  # noqa: E731
                            "scale": [kf(0, squash, "out"), kf(0.2, [1.0, 1.0])]}
    flash = {"visible": [kf(0, True)], "scale": [kf(0, [1.0, 0.32], "out"), kf(0.2, [2.1, 0.66])],
             "opacity": [kf(0, 255), kf(0.2, 0)]}
    layout("game_drum_char_easy.ccbi", node(custom="GameDrumChar", children=[
        sprite("game_drum_big.png", anims={
            "intro": {"scale": [kf(0, 0.2, POP), kf(0.35, 1.0)], "spriteFrame": [kf(0, "game_drum_big.png")]},
            "idle": {"scale": [kf(0, [1.0, 1.0]), kf(0.5, [1.03, 0.97]), kf(1.0, [1.0, 1.0])]},
            "hit1": laugh([1.08, 0.9]), "hit2": laugh([1.1, 0.88]),
            "outro": {"spriteFrame": [kf(0, "game_drum_big_hit.png")], "scale": [kf(0, [1.0, 1.0])],
                      "position": [kf(0, [0, 0], "out"), kf(0.25, [0, 40], "bounceOut"), kf(0.6, [0, 0])]}}),
        sprite("game_drum_tap_ring.png", (0, 77), visible=False, anims={
            "intro": {"visible": [kf(0, False)]},
            "idle": {"visible": [kf(0, True)], "scale": [kf(0, [1.2, 0.38]), kf(1.0, [1.9, 0.6])],
                     "opacity": [kf(0, 230), kf(1.0, 0)]},
            "hit1": flash, "hit2": flash,
            "outro": {"visible": [kf(0, False)]}}),
    ]), ("game",), [seq("intro", 0.35, next_="idle"), seq("idle", 1.0, next_="idle"), seq("hit1", 0.2, next_="idle"),
                    seq("hit2", 0.2, next_="idle"), seq("outro", 1.0)])
    layout("game_drum_progress_easy.ccbi", node(custom="GameDrumProgress", anims={
        "intro": {"scale": [kf(0, 0.3, POP), kf(0.3, 1.0)]},
        "outro": {"scale": [kf(0, 1.0), kf(0.3, 0.0)]}}, children=[
        sprite("game_drum_bar_bg.png"),
        sprite("game_drum_bar.png", (-146, 0), member="mProgressBar", anchor=(0, 0.5)),
    ]), ("game",), [seq("intro", 0.3), seq("outro", 0.3)])


# ---------------------------------------------------------------- dialogs

def star_widget(custom, file, size, pitch, sheets):
    children = []
    seqs = []
    for i in range(3):
        x = (i - 1) * pitch
        full = sprite("dlg_star_full.png", (x, 0), scale=size, visible=False)
        full["animations"] = {}
        children += [sprite("dlg_star_empty.png", (x, 0), scale=size), full]
    for n in range(4):
        seqs.append(seq("star%d" % n, 0.2 + 0.25 * n))
        for i in range(3):
            full = children[2 * i + 1]
            if i < n:
                t = 0.25 * i
                full["animations"]["star%d" % n] = {
                    "visible": [kf(0, False), kf(t, True)],
                    "scale": [kf(t, size * 0.2, POP), kf(t + 0.25, size)]}
            else:
                full["animations"]["star%d" % n] = {"visible": [kf(0, False)]}
    layout(file, node(custom=custom, children=children), sheets, seqs)


def point_widget(custom, file, spent=False):
    free = sprite("home_free_badge.png", (0, 0), visible=True, anims={
        "free": {"visible": [kf(0, True)], "scale": [kf(0, 0.6, POP), kf(0.2, 1.0)]},
        "paid": {"visible": [kf(0, False)]}})
    paid = node(pos=(0, 0), props={"visible": False}, anims={
        "free": {"visible": [kf(0, False)]},
        "paid": {"visible": [kf(0, True)], "scale": [kf(0, 0.6, POP), kf(0.2, 1.0)]}},
        children=[sprite("common_coin.png", (-50, 0)), bm_label("0", (-18, 0), member="mLbPoint", anchor=(0, 0.5))]
        # On the result the price is what the play took: a minus before the coin, never a reward.
        + ([sprite("common_minus.png", (-100, 0))] if spent else []))
    layout(file, node(custom=custom, children=[free, paid]), ("common", "home"), [seq("free", 0.2), seq("paid", 0.2)])


def count_label(custom, file, scale, panel_frame=None):
    children = []
    if panel_frame:
        children.append(sprite(panel_frame))
    children.append(bm_label("0", (20 if panel_frame else 0, 0), member="mLbTotalPoint", scale=scale))
    layout(file, node(custom=custom, children=children), ("common",))


def message_box(file, custom, icon, extra=(), width=560, height=380):
    children = [panel(width, height), sprite(icon, (0, 45), scale=1.3)] + list(extra) + [
        button("onBtnOk:", "btn_ok.png", (0, -120), (124, 124), member="mBtnOk"),
        button("onBtnClose:", "btn_close.png", (width / 2 - 30, height / 2 - 30), (96, 96), member="mBtnClose"),
    ]
    layout(file, dialog_root(custom, children), ("common",))


def ready_dialog(file, custom):
    levels = [("mBtnEasy", "onBtnEasy:", "home_dlg_easy.png", "mStarRateEasy"),
              ("mBtnNormal", "onBtnNormal:", "home_dlg_normal.png", "mStarRateNormal"),
              ("mBtnHard", "onBtnHard:", "home_dlg_hard.png", "mStarRateHard")]
    children = [
        panel(840, 580),
        sprite("home_title_ribbon.png", (-130, 262), scale=[0.8, 1.0]),
        bm_label("", (-130, 266), member="mLbTitle", font=FONT_TEXT, scale=0.75),
        sprite("home_cover_frame.png", (-250, 70)),
        # The song picture (32 x 32) is added at the centre of this layer, scaled up with it.
        node("LayerColor", member="mCoverImgRoot", pos=(-266, 54),
             props={"contentSize": [32, 32], "color": [255, 245, 220], "opacity": 255, "scale": 6.5}),
        sub("home_readygame_point.ccbi", (-250, -130), member="mLbPoint"),
        # Exactly over the home screen's balance, so only this one shows.
        sub("home_mypoint.ccbi", (350, 272), member="mLbTotalPoint"),
    ]
    for i, (member, selector, frame_name, star) in enumerate(levels):
        x = -20 + 160 * i
        children.append(button(selector, frame_name, (x, 150), (200, 84), member=member))
        children[-1]["properties"]["scale"] = 0.78
        children.append(sub("home_readygame_starrate.ccbi", (x, 90), member=star, scale=0.5))
    for i in range(3):
        n = i + 1
        children.append(button("onBtnSpeed%dX:" % n, "home_dlg_ready_speed%d.png" % n, (0 + 140 * i, -10), (124, 84),
                               member="mBtnSpeed%dX" % n))
    children += [
        button("onBtnStart:", "btn_start.png", (140, -140), (240, 110), member="mBtnStart"),
        button("onBtnClose:", "btn_close.png", (150, 262), (96, 96), member="mBtnClose"),
        # The download bar: a rounded track (hidden until a download begins), the bar in it with a
        # round end at each side, the words above it.
        node(member="mNodeProgressTrack", props={"visible": False}, children=[
            sprite("home_progress_track.png", (140, -238)), sprite("home_progress_cap.png", (-107, -238))]),
        node("LayerColor", member="mProgress", pos=(-107, -246),
             props={"contentSize": [494, 16], "color": [100, 210, 90], "opacity": 255, "anchorPoint": [0, 0.5],
                    "scale": [0.0, 1.0]}),
        sprite("home_progress_cap.png", (-107, -238), member="mSprProgressEnd", visible=False),
        bm_label("", (140, -211), member="mLbDownload", font=FONT_TEXT, scale=0.5),
    ]
    layout(file, dialog_root(custom, children), ("common", "home"))


def daily_present(file, amounts):
    n = len(amounts)
    pitch = 200 if n == 3 else 150
    scale = 1.0 if n == 3 else 0.9
    children = [panel(240 + pitch * n, 440), sprite("dlg_icon_gift.png", (0, 130), scale=0.8)]
    for i, amount in enumerate(amounts):
        x = (i - (n - 1) / 2) * pitch
        # The days still to come wait as faint boxes, so the panel is never empty around today's.
        children.append(sprite("dlg_day_box.png", (x, -10), scale=scale, opacity=70, name="day to come"))
        day = sprite("dlg_day_box.png", (x, -10), member="mSprDay%d" % (i + 1), scale=scale,
                     children=[bm_label(str(amount), (62, 34), scale=0.6)])
        check = sprite("dlg_day_check.png", (x + 48 * scale, 44 * scale), member="mSprDayCheck%d" % (i + 1),
                       scale=0.6 * scale)
        children += [day, check]
    children += [button("onBtnOk:", "btn_ok.png", (0, -150), (124, 124), member="mBtnOk"),
                 button("onBtnClose:", "btn_close.png", ((240 + pitch * n) / 2 - 30, 190), (96, 96), member="mBtnClose")]
    layout(file, dialog_root("HomeDlgDailyPresent", children), ("common",))


def dialogs():
    # widgets shared by the dialogs
    star_widget("HomeReadyGameStarRate", "home_readygame_starrate.ccbi", 0.8, 80, ("common",))
    star_widget("GameDlgResultStarRate", "game_dlg_result_starrate.ccbi", 1.0, 105, ("common",))
    point_widget("HomeReadyGamePoint", "home_readygame_point.ccbi")
    point_widget("GameDlgResultPoint", "game_dlg_result_point.ccbi", spent=True)
    count_label("HomeMyPoint", "home_mypoint.ccbi", 0.8, "common_point_panel.png")
    count_label("GameDlgResultScore", "game_dlg_result_score.ccbi", 1.3)
    count_label("GameDlgResultSmallScore", "game_dlg_result_smallscore.ccbi", 0.75)

    ready_dialog("home_readygame.ccbi", "HomeReadyGame")
    ready_dialog("home_dlg_freesongtutorial.ccbi", "HomeDlgFreeSongTutorial")
    message_box("home_dlg_needpoint.ccbi", "HomeDlgNeedPoint", "dlg_icon_nocoin.png")
    # Stop (the red stop sign, OK) or keep going (the play arrow, also the back key).
    layout("home_dlg_canceldownload.ccbi", dialog_root("HomeDlgCancelDownload", [
        panel(560, 380), sprite("dlg_icon_download.png", (0, 60), scale=1.1),
        button("onBtnOk:", "btn_stop.png", (-110, -100), (124, 124), member="mBtnOk"),
        button("onBtnClose:", "btn_resume.png", (110, -100), (124, 124), member="mBtnClose"),
    ]), ("common",))
    message_box("home_dlg_networkdisabled.ccbi", "HomeDlgNetworkDisabled", "dlg_icon_nonet.png")
    message_box("home_dlg_exitgame.ccbi", "HomeDlgExitGame", "dlg_icon_exit.png")
    message_box("tutorial_dlg_complete.ccbi", "TutorialDlgComplete", "dlg_icon_trophy.png",
                [sprite("common_coin.png", (150, 40)), bm_label("+500", (150, -10), scale=0.8)])
    message_box("home_dlg_freesongtutorial_finished_android.ccbi", "HomeDlgFreeSongTutorialFinished",
                "dlg_icon_trophy.png", [sprite("common_coin.png", (150, 40)), bm_label("+300", (150, -10), scale=0.8)])
    message_box("home_dlg_freesongtutorial_finished.ccbi", "HomeDlgFreeSongTutorialFinished",
                "dlg_icon_trophy.png", [sprite("common_coin.png", (150, 40)), bm_label("+500", (150, -10), scale=0.8)])
    daily_present("home_dlg_dailypresent_android.ccbi", [100, 200, 300])
    daily_present("home_dlg_dailypresent.ccbi", [500, 600, 700, 800, 900])

    layout("game_dlg_pause.ccbi", dialog_root("GameDlgPause", [
        panel(560, 360),
        sprite("game_btn_pause.png", (0, 90), scale=1.3),
        button("onBtnResume:", "btn_resume.png", (-110, -60), (124, 124), member="mBtnResume"),
        button("onBtnHome:", "btn_home.png", (110, -60), (124, 124), member="mBtnHome"),
        button("onBtnClose:", "btn_close.png", (250, 150), (96, 96), member="mBtnClose"),
    ]), ("common", "game"))

    counts = []
    for i, (member, icon) in enumerate((("mLbPerfect", "dlg_icon_perfect.png"), ("mLbGood", "dlg_icon_good.png"),
                                        ("mLbMiss", "dlg_icon_miss.png"), ("mLbMaxCombo", "dlg_icon_combo.png"))):
        x, y = (-30 if i % 2 == 0 else 230), (-40 if i < 2 else -110)
        counts += [sprite(icon, (x - 40, y)), sub("game_dlg_result_smallscore.ccbi", (x + 40, y), member=member)]
    layout("game_dlg_result.ccbi", dialog_root("GameDlgResult", [
        panel(880, 590),
        sprite("home_cover_frame.png", (-290, 110), scale=0.85),
        # the song icon (32 x 32) replaces this picture's texture, shown 5.6 times larger
        sprite("home_cover_default.png", (-290, 110), member="mSprSongIcon", scale=0.9),
        sprite("game_dlg_result_icon_panel_easy.png", (-290, -60), member="mSprSongLevel"),
        sub("game_dlg_result_point.ccbi", (-290, -150), member="mNeedPoint"),
        sub("game_dlg_result_starrate.ccbi", (100, 210), member="mStarRate"),
        sprite("dlg_new_record.png", (318, 120), member="mSprNewRecord", scale=0.8),
        sub("game_dlg_result_gentle.ccbi", (-380, 230)),
        node(member="mScoreRoot", children=[
            sub("game_dlg_result_score.ccbi", (100, 100), member="mLbScore"),
            sprite("home_item_mark_best.png", (-10, 35), scale=0.5),
            bm_label("0", (30, 35), member="mLbHighScore", anchor=(0, 0.5), scale=0.6),
        ] + counts),
        button("onBtnHome:", "btn_home.png", (30, -220), (124, 124), member="mBtnHome"),
        button("onBtnReplay:", "btn_replay.png", (230, -220), (124, 124), member="mBtnReplay"),
        button("onBtnClose:", "btn_close.png", (410, 265), (96, 96), member="mBtnClose"),
    ]), ("common", "game", "home"))


# ---------------------------------------------------------------- start-up and home

def shell():
    for file, frame_name in (("tutorial_next_arrow.ccbi", "tutorial_arrow_next.png"),
                             ("tutorial_prev_arrow.ccbi", "tutorial_arrow_prev.png")):
        anims = {"idle": {"position": [kf(0, [0, 0], "inOut"),
                                       kf(0.5, [12 if "next" in file else -12, 0], "inOut"), kf(1.0, [0, 0])]}}
        layout(file, node(custom="TutorialNextArrow", children=[sprite(frame_name, anims=anims)]), ("title",),
               [seq("idle", 1.0, True, "idle")])
    # No backdrop: the movie plays beneath the screen, and the skip arrow shows over it.
    layout("intro_main.ccbi", screen_root("IntroMainLayer", [
        sub("tutorial_next_arrow.ccbi", (880, 80), member="mNextArrow", visible=False),
        button("onBtnNext:", "btn_clear.png", (880, 80), (140, 140)),
    ]), ("common", "title"))
    layout("title_progressbar.ccbi", node(custom="TitleProgressBar", children=[
        sprite("title_gauge_bg.png"),
        # A nine-slice gauge: it grows in width between its rounded ends, never stretching them.
        node("Scale9Sprite", member="mGauge", pos=(-256, 0),
             props={"spriteFrame": "title_gauge.png", "preferredSize": [512, 26], "capInsets": [13, 12, 13, 12],
                    "anchorPoint": [0, 0.5]}),
        bm_label("0.00%", (0, -50), member="mLbPercent", scale=0.7),
        node("LabelTTF", member="mLbMsg", pos=(0, 50), props={"fontName": TTF, "fontSize": 24, "text": ""}),
    ]), ("title",))
    logo = {"Default Timeline": {"scale": [kf(0, 1.0, "inOut"), kf(0.8, 1.05, "inOut"), kf(1.6, 1.0)]}}
    layout("title_main.ccbi", screen_root("TitleMainLayer", [
        sprite("title_bg.png", (480, 320)),
        sprite("title_logo.png", (480, 400), anims=logo),
        sub("title_progressbar.ccbi", (480, 140), member="mProgress"),
    ]), ("title",), [seq("Default Timeline", 1.6, True, "Default Timeline")])
    layout("tutorial_main.ccbi", screen_root("TutorialMainLayer", [
        node("LayerColor", props={"contentSize": [960, 640], "color": [150, 215, 255], "opacity": 255}),
        # The pages are shown smaller than the screen, below the skip button, so the arrows at its
        # sides and the buttons above cover none of them.
        node(member="mImgBase", pos=(480, 300), props={"scale": 0.78}),
        sub("tutorial_prev_arrow.ccbi", (55, 300), member="mArrowPrev", scale=0.78),
        sub("tutorial_next_arrow.ccbi", (905, 300), member="mArrowNext", scale=0.78),
        button("onBtnPrev:", "btn_clear.png", (55, 300), (100, 160)),
        button("onBtnNext:", "btn_clear.png", (905, 300), (100, 160)),
        button("onBtnClose:", "btn_close.png", (905, 585), (96, 96), member="mBtnClose"),
        button("onBtnSkip:", "btn_skip.png", (860, 590), (160, 80), member="mBtnSkip"),
    ]), ("common", "title"))

    layout("home_songitem.ccbi", node(custom="HomeSongItem", props={"contentSize": [224, 224],
                                                                     "anchorPoint": [0.5, 0.5]}, children=[
        node("Menu", pos=(0, 0), props={"contentSize": [224, 224]}, children=[
            node("MenuItemImage", pos=(112, 112), props={"normal": "home_cell_frame.png"},
                 callback={"selector": "onCoverImgTouched:"})]),
        sprite("home_cover_default.png", (112, 118), member="mMenuCoverImg"),
        sprite("home_free_badge.png", (68, 205), member="mSprFree"),
        # A song that costs coins shows its price where the free badge would be.
        node(member="mNodePrice", pos=(68, 205), props={"visible": False}, children=[
            sprite("home_price_badge.png", (0, 0)),
            bm_label("", (14, 0), member="mLbPrice", scale=0.55)]),
        sprite("home_songitem_star0.png", (112, 18), member="mSprStarPoint"),
        sprite("home_item_mark_new.png", (196, 200), member="mSprItemMark"),
    ]), ("common", "home"))
    layout("home_topani.ccbi", node(custom="HomeTopAni", children=[
        node(pos=(250, 578), children=[sprite("home_deco_sun.png", (0, 0), member="mSpr01", scale=0.7)]),
        node(pos=(640, 585), children=[sprite("home_deco_note.png", (0, 0), member="mSpr02", scale=0.7)]),
    ]), ("home",))
    coins = []
    for i, (dx, dy) in enumerate(((-60, 60), (0, 90), (60, 60))):
        coins.append(sprite("common_coin.png", (0, 0), anims={"Default Timeline": {
            "position": [kf(0, [0, -60], "out"), kf(0.5, [dx, dy]), kf(1.0, [0, 0], "in")],
            "scale": [kf(0, 0.4, POP), kf(0.3, 1.1), kf(1.0, 0.6)],
            "opacity": [kf(0, 255), kf(0.85, 255), kf(1.0, 0)]}}))
    layout("common_chargepoint.ccbi", node(custom="CommonChargePoint", children=coins), ("common",),
           [seq("Default Timeline", 1.0)])
    layout("home_main.ccbi", screen_root("HomeMainLayer", [
        sprite("home_bg.png", (480, 320)),
        sub("home_topani.ccbi", (0, 0)),
        sprite("title_logo.png", (470, 592), scale=0.4),
        node("LayerGradient", member="mSongItemPanel", pos=(107, 130),
             props={"contentSize": [0, 0], "anchorPoint": [0, 0], "startOpacity": 0, "endOpacity": 0}),
        node(custom="HomePageIndicator", member="mPageIndicator", pos=(480, 100)),
        node(custom="HomeAppJump", member="mBtnAppJump", pos=(880, 80)),
        button("onBtnAppJump:", "btn_clear.png", (880, 80), (130, 150)),
        button("onBtnPrev:", "home_btn_prev.png", (62, 322), (104, 130)),
        button("onBtnNext:", "home_btn_next.png", (898, 322), (104, 130)),
        button("onBtnNotice:", "home_btn_notice.png", (60, 588), (96, 96)),
        button("onBtnInviteKatalkFriend:", "home_btn_invite.png", (160, 588), (96, 96),
               member="mBtnInviteKatalkFriend"),
        sub("home_mypoint.ccbi", (830, 592), member="mLbTotalPoint"),
        sub("common_chargepoint.ccbi", (760, 592), member="mPointChargeEffect"),
        sub("home_parents_button.ccbi", (56, 56)),
    ]), ("common", "home", "title"))


# ---------------------------------------------------------------- the parents' area
# The cog on home, the parental gate, the settings, calibration, the progress page, the break
# screen and the gentle badge of the result dialog. Labels bound as "text:<key>" show the string
# table's text of <key>; the text written here is the English one.

def text_label(key, english, pos, scale=0.55, anchor=None):
    return bm_label(english, pos, member="text:" + key, font=FONT_TEXT, scale=scale, anchor=anchor)


def value_label(member, pos, scale=0.6, anchor=None):
    return bm_label("", pos, member=member, font=FONT_TEXT, scale=scale, anchor=anchor)


def wide_button(selector, key, english, pos, width=300):
    return [button(selector, "parents_btn_wide.png", pos, (width, 84), member="mBtn" + selector[5:-1]),
            text_label(key, english, pos, 0.5)]


def parents_dialog(file, custom, title_key, title, children, width=860, height=600):
    # The title ribbon keeps clear of the close button in the corner, however narrow the dialog.
    ribbon = min(0.9, (width / 2 - 40 - 48 - 12) * 2 / 560)
    layout(file, dialog_root(custom, [
        panel(width, height),
        sprite("home_title_ribbon.png", (0, height / 2 - 40), scale=[ribbon, 1.0]),
        text_label(title_key, title, (0, height / 2 - 36), 0.65),
    ] + children + [
        button("onBtnClose:", "btn_close.png", (width / 2 - 40, height / 2 - 40), (96, 96), member="mBtnClose"),
    ]), ("common", "home"))


def parents_area():
    layout("home_parents_button.ccbi", node(custom="HomeParentsButton", children=[
        button("onBtnParents:", "home_btn_parents.png", (0, 0), (76, 76), name="parents")]), ("home",))

    # A number in words on the left, the pad on the right: ten plain keys, drawn without hands
    # or pictures, placed clear of the points the desktop's lane and drum keys touch
    # ((95, 260), (865, 260), (480, 320) on screen), so no key held down ever taps a digit.
    keys = []
    for digit in range(10):
        col, row = ((digit - 1) % 3, (digit - 1) // 3) if digit else (1, 3)
        x, y = 150 + 88 * col, 130 - 88 * row
        keys.append(node("LayerColor", member="mNodeKey%d" % digit, pos=(x - 38, y - 38),
                         props={"contentSize": [76, 76], "color": [255, 170, 60], "opacity": 255},
                         children=[bm_label(str(digit), (38, 38), scale=0.8)]))
    parents_dialog("home_dlg_parent_gate.ccbi", "HomeDlgParentGate", "parents_gate_title", "For grown-ups", [
        text_label("parents_gate_ask", "Tap the number:", (-190, 150), 0.55),
        value_label("mLbNumber", (-190, 80), 0.7),
        bm_label("", (-190, -10), member="mLbEntry", scale=0.9),
        value_label("mLbRest", (-190, -120), 0.45),
    ] + keys, width=920, height=560)

    rows = []
    for i, (key, english, kind, what) in enumerate((
            ("parents_gentle", "Gentle judging", "toggle", "Gentle"),
            ("parents_music", "Music volume", "steps", "Music"),
            ("parents_effects", "Effects volume", "steps", "Effects"),
            ("parents_free_play", "Free play", "toggle", "FreePlay"),
            ("parents_limit", "Daily play time", "steps", "Limit"),
            ("parents_offset", "Audio offset", "calibrate", "Offset"))):
        y = 190 - 68 * i
        rows.append(text_label(key, english, (-390, y), 0.5, anchor=(0, 0.5)))
        if kind == "toggle":
            rows += [button("onBtn%s:" % what, "parents_btn_toggle_off.png", (150, y), (200, 60), member="mBtn" + what),
                     value_label("mLb" + what, (150, y))]
        elif kind == "steps":
            rows += [button("onBtn%sDown:" % what, "parents_btn_minus.png", (20, y), (60, 60),
                            member="mBtn%sDown" % what),
                     value_label("mLb" + what, (150, y)),
                     button("onBtn%sUp:" % what, "parents_btn_plus.png", (280, y), (60, 60), member="mBtn%sUp" % what)]
        else:
            rows += [value_label("mLb" + what, (20, y), anchor=(0, 0.5))]
            rows += wide_button("onBtnCalibrate:", "parents_calibrate", "Calibrate", (260, y), 240)
    rows += wide_button("onBtnProgress:", "parents_progress", "Progress", (0, -245), 320)
    parents_dialog("home_dlg_parents.ccbi", "HomeDlgParents", "parents_title", "Parents", rows)

    parents_dialog("home_dlg_parent_calibration.ccbi", "HomeDlgParentCalibration", "parents_calibration_title",
                   "Audio offset", [
        text_label("parents_calibration_hint", "Press start, then tap the drum on every click", (0, 185), 0.45),
        button("onBtnTap:", "parents_tap_pad.png", (-170, -20), (280, 280), member="mBtnTap", events=["touchDown"]),
        text_label("parents_calibration_taps", "Taps", (200, 80), 0.5),
        value_label("mLbTaps", (200, 40)),
        text_label("parents_calibration_result", "Offset", (200, -20), 0.5),
        value_label("mLbResult", (200, -60), 0.7),
    ] + wide_button("onBtnStart:", "parents_calibration_start", "Start", (-170, -225), 260) + [
        button("onBtnOk:", "btn_ok.png", (200, -200), (124, 124), member="mBtnOk"),
    ])

    # The columns of the list under "mNodeList" (at x -400): titles from 0, each level's stars and
    # score around 330, 480 and 630, the plays ending at 770.
    headers = [text_label("parents_progress_song", "Song", (-400, 205), 0.42, anchor=(0, 0.5))]
    for i, (key, english) in enumerate((("level_easy", "Easy"), ("level_normal", "Normal"), ("level_hard", "Hard"))):
        headers.append(text_label(key, english, (-70 + 150 * i, 205), 0.42))
    headers.append(text_label("parents_progress_plays", "Plays", (370, 205), 0.42, anchor=(1, 0.5)))
    parents_dialog("home_dlg_parent_progress.ccbi", "HomeDlgParentProgress", "parents_progress", "Progress",
                   headers + [
        node(member="mNodeList", pos=(-400, 172)),
        # With more songs than a page holds: the pages turn under the list.
        button("onBtnPrevPage:", "home_btn_prev.png", (-80, -50), (104, 130), member="mBtnPrevPage", scale=0.4),
        value_label("mLbPage", (0, -50), 0.45),
        button("onBtnNextPage:", "home_btn_next.png", (80, -50), (104, 130), member="mBtnNextPage", scale=0.4),
        text_label("parents_progress_minutes", "Minutes played, last 14 days", (0, -88), 0.42),
        # The key to the gentle heart, right under the scores it marks.
        sprite("parents_badge_gentle.png", (-392, -40), scale=0.2),
        text_label("parents_progress_gentle", "gentle best", (-378, -40), 0.34, anchor=(0, 0.5)),
        node(member="mNodeChart", pos=(-350, -245)),
    ], width=900, height=620)

    parents_dialog("home_dlg_breaktime.ccbi", "HomeDlgBreakTime", "parents_break_title", "Time for a break!", [
        sprite("parents_break.png", (0, 40)),
        text_label("parents_break_text", "Let's play again tomorrow", (0, -90), 0.55),
        button("onBtnOk:", "btn_ok.png", (0, -180), (124, 124), member="mBtnOk"),
    ], width=640, height=520)

    layout("game_dlg_result_gentle.ccbi", node(custom="GameDlgResultGentleBadge", children=[
        sprite("parents_badge_gentle.png", (0, 0))]), ("home",))


def main():
    effects()
    play_screen()
    dialogs()
    shell()
    parents_area()
    names = [n for n, _ in ALL]
    assert len(names) == len(set(names)), "a layout is written twice"
    os.makedirs(OUT, exist_ok=True)
    for name, doc in ALL:
        with open(os.path.join(OUT, name), "w") as f:
            f.write(json.dumps(doc, indent=1) + "\n")
    print("%d layouts" % len(ALL))


if __name__ == "__main__":
    main()
