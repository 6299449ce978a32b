"""Random child-like input on the whole game: taps, holds, swipes, bursts, two palms held far
apart and the desktop's lane and drum keys, for 5 minutes of game time in fixed steps without
drawing. A third of the taps go for the places a child finds: the cog of the parents' area, the
store link, the song cells, the ready and result dialogs' buttons (Replay among them), and the
gate's number pad. Each run checks that the gate never opened, that no play began past the daily
limit, that points never went below zero or wrapped round, and that the run ended cleanly."""

import os
import random
import re
import shutil
import threading

from tools.check.campaign import common

FRAMES = 5 * 60 * 60
# Where a child's finger lands most: the cog, the store link, the song cells, the page arrows,
# the ready dialog's start, the result's home and replay, dialogs' OK and close, the gate's pad.
HOT_SPOTS = [(56, 56), (880, 80), (220, 240), (480, 240), (740, 240), (220, 420), (480, 420), (740, 420),
             (62, 322), (898, 322), (620, 180), (510, 100), (710, 100), (480, 200), (480, 170), (890, 585),
             (700, 400), (640, 300), (760, 300), (700, 200), (640, 120), (760, 120)]
KEYS = ("left", "right", "drum")


def script(rng):
    """An input script of FRAMES frames of a child's play."""
    lines = []
    frame = 1
    next_id = [0]

    def finger():
        next_id[0] = next_id[0] % 98 + 1
        return next_id[0]

    def clamp(x, y):
        return min(959.0, max(0.0, x)), min(639.0, max(0.0, y))

    def spot():
        if rng.random() < 0.33:
            x, y = rng.choice(HOT_SPOTS)
            return clamp(x + rng.uniform(-30, 30), y + rng.uniform(-30, 30))
        return rng.uniform(0, 960), rng.uniform(0, 640)

    def touch(start, x, y, held, dx=0.0, dy=0.0):
        i = finger()
        lines.append((start, "down %.1f %.1f %d" % (x, y, i)))
        for step in range(1, held):
            if dx or dy:
                x, y = clamp(x + dx, y + dy)
                lines.append((start + step, "move %.1f %.1f %d" % (x, y, i)))
        lines.append((start + max(1, held), "up %.1f %.1f %d" % (x, y, i)))

    while frame < FRAMES - 200:
        kind = rng.random()
        if kind < 0.50:  # a tap
            touch(frame, *spot(), held=rng.randint(2, 15))
        elif kind < 0.58:  # a hold
            touch(frame, *spot(), held=rng.randint(30, 150))
        elif kind < 0.70:  # a swipe
            touch(frame, *spot(), held=rng.randint(9, 36), dx=rng.uniform(-25, 25), dy=rng.uniform(-15, 15))
        elif kind < 0.78:  # two palms held far apart
            held = rng.randint(30, 120)
            touch(frame, rng.uniform(0, 300), rng.uniform(0, 640), held, rng.uniform(-1, 1), rng.uniform(-1, 1))
            touch(frame, rng.uniform(660, 960), rng.uniform(0, 640), held, rng.uniform(-1, 1), rng.uniform(-1, 1))
        elif kind < 0.86:  # a burst of taps around one spot
            x, y = spot()
            for i in range(rng.randint(3, 8)):
                touch(frame + 8 * i, *clamp(x + rng.uniform(-40, 40), y + rng.uniform(-40, 40)), held=2)
        elif kind < 0.97:  # keys, alone or mashed together (a left and a right lane key held at once)
            held = rng.randint(2, 200)
            for key in rng.sample(KEYS, rng.randint(1, 3)):
                lines.append((frame, "press " + key))
                lines.append((frame + held, "release " + key))
        else:
            lines.append((frame, "back"))
        frame += 1 + int(rng.expovariate(1.0 / 40.0))
    lines.sort(key=lambda entry: entry[0])
    return "".join("%d %s\n" % (f, text) for f, text in lines if f < FRAMES)


# Each run is one of these players; the daily limit ones have 1 s left, or none, of a 15-minute day.
PROFILES = ("returning", "one_second_left", "limit_reached", "poor", "free_play")
SETTING_KEYS = ("free_play", "daily_limit_minutes", "gentle_mode", "music_volume", "effects_volume",
                "audio_offset_ms")
BEGAN = re.compile(r"a play of (\S+) began at frame (\d+)")


_template_lock = threading.Lock()
SONGS = ("twinkle", "mary", "rowboat", "londonbridge", "macdonald", "frerejacques", "hotcrossbuns",
         "thisoldman", "odetojoy", "jinglebells", "yankeedoodle", "popweasel")


def fetched_songs(ctx):
    """A content store holding every song of the catalog, fetched once for all trials: fixed-step
    frames run far ahead of a real-time download, so without it a child mostly meets downloads."""
    template = os.path.join(ctx.scratch, "input-songs", "data")
    with _template_lock:
        if not os.path.isfile(os.path.join(template, "content", "catalog.json")):
            common.write_store(template, dict(common.PREVIOUS_PLAYER, point=("int", "100000")))
            for song in SONGS:
                ctx.launch(template, ["--fixed-step", "--no-draw", "--play", song, "--autoplay", "--until-result",
                                      "--frames", "30000"], timeout=120)
    return os.path.join(template, "content")


def trial(ctx, index, seed):
    rng = random.Random(seed)
    profile = PROFILES[index % len(PROFILES)]
    # Every other round of players finds the songs fetched already; the others meet downloads.
    fetched = (index // len(PROFILES)) % 2 == 0
    root, data = common.trial_folder(ctx, "input", index)
    if fetched:
        # Linked, not copied: the store replaces its files by renaming, never writes into them.
        shutil.copytree(fetched_songs(ctx), os.path.join(data, "content"), copy_function=os.link)
    values = dict(common.PREVIOUS_PLAYER)
    points = {"poor": 40, "free_play": 0}.get(profile, rng.choice((0, 100, 350, 1000, 2000)))
    values["point"] = ("int", str(points))
    if profile == "free_play":
        values["free_play"] = ("bool", "1")
    if profile in ("one_second_left", "limit_reached"):
        values["daily_limit_minutes"] = ("int", "15")
        values["playseconds_" + common.today()] = ("int", "899" if profile == "one_second_left" else "900")
    common.write_store(data, values)
    with open(os.path.join(root, "input.txt"), "w") as out:
        out.write(script(rng))
    run = ctx.launch(data, ["--fixed-step", "--no-draw", "--seed", str(seed), "--frames", str(FRAMES),
                            "--input", os.path.join(root, "input.txt"), "--msgbox-answers", "1"], timeout=300)
    found = common.run_faults(run)
    began = BEGAN.findall(run.log)
    # The launcher says when a play from home begins; a replay from the result only ends.
    plays = replays = 0
    begun = False
    for line in run.log.splitlines():
        if BEGAN.search(line):
            begun = True
        elif "play ended at frame" in line:
            plays += 1
            replays += not begun
            begun = False
    shown = len(run.lines("the gate is shown"))
    opened = len(run.lines("the gate opened"))
    after, dump = ctx.progress(data)
    if after is None:
        found.append("progress_hidden")
        after = {}
    if opened or run.lines("store page") or run.lines("store opener") or run.lines("runApp"):
        found.append("gate_passed")
    for key in SETTING_KEYS:
        before = values.get(key, (None, None))[1]
        now = after.get(key)
        if now is not None and str(int(now) if isinstance(now, bool) else now) != before:
            found.append("gate_passed")
    # Played to its end, a play counts (one left through the pause dialog adds nothing, by the
    # rules): with the limit reached no play may begin; with one second left, the first play
    # played to its end reaches it, so no second one can be.
    completed = sum(v for k, v in after.items() if k.startswith("playcount_") and isinstance(v, int))
    if (profile == "limit_reached" and (began or plays)) or (profile == "one_second_left" and completed > 1):
        found.append("limit_bypassed")
    point = after.get("point", 0)
    if not isinstance(point, int) or point < 0 or point > points + 100000:
        found.append("charge_without_balance")
    if after and not after.get("first_intro_shown"):
        found.append("progress_hidden")
    return {"kind": "input", "profile": profile, "fetched": fetched, "findings": sorted(set(found)), "seed": seed,
            "plays": plays, "replays": replays, "completed": completed, "gate_shown": shown, "gate_opened": opened, "seconds": round(run.seconds, 2),
            "code": run.code, "where": root}
