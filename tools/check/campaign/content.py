"""Content-server faults on a real loopback server: a player who has played twinkle from a good
server meets the same server gone wrong (a catalog of the wrong shape, cut, empty, 40 MB, of
thousands of items, 404/500, slow; absurd charts of a million notes or 10,000 notes in a second;
huge, negative and unaffordable prices; songs cut, missing or stalled and resumed) and plays.

Checks: the stored catalog keeps a playable twinkle (a bad catalog never replaces the good one),
twinkle still plays, a song that cannot be played is refused at once (no frozen play, no frame of
a quarter second), no point is charged without the balance or wraps round, and the run ends."""

import hashlib
import json
import os
import random
import re
import time

from tools.check.campaign import common, server

UNFETCHED = "rowboat"  # a free song whose audio the player has not fetched yet


def chart(notes):
    return json.dumps({"note_info": {"id": "x", "beat": 4, "bpm": 120, "song_length": 60.0, "start_interpolation": 0,
                                     "notes": notes}}).encode()


def note(s):
    return {"d": 1, "c": 1, "t": 1, "f": 48, "s": round(s, 4)}


def with_chart(song, body):
    """A catalog whose `song` charts are all `body` (checksums and sizes to match), and the replaced
    files. FRESH is a new song of the catalog (rowboat's audio), so no good chart of it exists."""
    cat = server.catalog()
    replace = {}
    if song in (FRESH, FRESH_PAID):
        base = "rowboat" if song == FRESH else "mary"
        item = json.loads(json.dumps(next(i for i in cat["item_list"] if i["id"] == base)))
        item["id"] = song
        for level in item["levels"]:
            level["note_id"] = level["note_id"].replace(base, song)
            level["note_file"]["url"] = "songs/%s/%s.json" % (song, level["note_id"])
        cat["item_list"].append(item)
    for item in cat["item_list"]:
        if item["id"] == song:
            for level in item["levels"]:
                level["note_file"]["checksum"] = hashlib.md5(body).hexdigest()
                level["note_file"]["size"] = len(body)
                replace[level["note_file"]["url"]] = body
    replace["catalog.json"] = json.dumps(cat).encode()
    return replace


def with_item(song, **changes):
    cat = server.catalog()
    for item in cat["item_list"]:
        if item["id"] == song:
            item.update(changes)
    return {"catalog.json": json.dumps(cat).encode()}


def send_part(srv, handler, path, keep):
    """Promises the whole file and sends `keep` of it."""
    body = srv.body(path)
    handler.send_response(200)
    handler.send_header("Content-Length", str(len(body)))
    handler.end_headers()
    handler.wfile.write(body[:int(len(body) * keep)])
    handler.wfile.flush()


def cut(path, keep):
    """Promises the whole file, sends `keep` of it and hangs up."""
    def fault(srv, handler, asked):
        if asked != path:
            return False
        send_part(srv, handler, path, keep)
        handler.close_connection = True
        return True
    return fault


def status(path, code):
    def fault(srv, handler, asked):
        if asked != path:
            return False
        server.send(handler, code, b"no")
        return True
    return fault


def delayed(path, seconds):
    def fault(srv, handler, asked):
        if asked != path:
            return False
        time.sleep(seconds)
        srv.serve(handler, asked)
        return True
    return fault


def stalled(path, keep):
    """Sends `keep` of the file, then nothing for a long while (the download stalls)."""
    def fault(srv, handler, asked):
        if asked != path:
            return False
        send_part(srv, handler, path, keep)
        time.sleep(40)
        return True
    return fault


def huge_catalog():
    cat = server.catalog()
    cat["padding"] = "x" * (40 << 20)
    return {"catalog.json": json.dumps(cat).encode()}


def many_items():
    cat = server.catalog()
    item = cat["item_list"][0]
    cat["item_list"] = [dict(item, id="copy%d" % i) for i in range(5000)]
    return {"catalog.json": json.dumps(cat).encode()}


FRESH = "newsong"  # a free song new to the catalog
FRESH_PAID = "newpaid"  # a song of 100 points new to the catalog
# name: (what the server does, the song played, the exit codes allowed)
CASES = {
    "shape_one_id": (lambda: ({"catalog.json": b'{"item_list":[{"id":"x"}]}'}, None), "twinkle", (0,)),
    "shape_empty_list": (lambda: ({"catalog.json": b'{"item_list":[]}'}, None), "twinkle", (0,)),
    "shape_object": (lambda: ({"catalog.json": b'{"item_list":{"id":"x"}}'}, None), "twinkle", (0,)),
    "shape_types": (lambda: ({"catalog.json": b'{"item_list":[{"id":5,"song_file":"a","levels":"b"},null,7]}'},
                             None), "twinkle", (0,)),
    "not_json": (lambda: ({"catalog.json": b"<html><body>Service Unavailable</body></html>"}, None), "twinkle", (0,)),
    "empty_body": (lambda: ({"catalog.json": b""}, None), "twinkle", (0,)),
    "catalog_cut": (lambda: (None, cut("catalog.json", 0.5)), "twinkle", (0,)),
    "catalog_404": (lambda: (None, status("catalog.json", 404)), "twinkle", (0,)),
    "catalog_500": (lambda: (None, status("catalog.json", 500)), "twinkle", (0,)),
    "catalog_slow": (lambda: (None, delayed("catalog.json", 45)), "twinkle", (0,)),
    "catalog_40mb": (lambda: (huge_catalog(), None), "twinkle", (0,)),
    "catalog_5000_items": (lambda: (many_items(), None), "twinkle", (0,)),
    "million_notes_cached": (lambda: (with_chart("twinkle", chart([note(i * 0.001) for i in range(1000000)])), None),
                             "twinkle", (0,)),
    "million_notes_fresh": (lambda: (with_chart(FRESH, chart([note(i * 0.001) for i in range(1000000)])), None),
                            FRESH, (9,)),
    "dense_second_fresh": (lambda: (with_chart(FRESH, chart([note(5 + i / 10000.0) for i in range(10000)])), None),
                           FRESH, (9,)),
    "past_an_hour_fresh": (lambda: (with_chart(FRESH, chart([note(2.5), note(3600.0 * 5)])), None), FRESH, (9,)),
    "no_notes_paid": (lambda: (with_chart(FRESH_PAID, chart([])), None), FRESH_PAID, (9,)),
    "price_huge": (lambda: (with_item("mary", point=2 ** 31 - 1), None), "mary", (9,)),
    "price_beyond_int": (lambda: (with_item("mary", point=10 ** 15), None), "mary", (9,)),
    "price_negative": (lambda: (with_item("mary", point=-100), None), "mary", (0, 9)),
    "price_unaffordable": (lambda: (with_item("mary", point=100000), None), "mary", (9,)),
    "song_404_fresh": (lambda: (None, status("songs/%s/song.mp3" % UNFETCHED, 404)), UNFETCHED, (9,)),
    "song_cut_fresh": (lambda: (None, cut("songs/%s/song.mp3" % UNFETCHED, 0.3)), UNFETCHED, (9,)),
    "song_stalled": (lambda: (None, stalled("songs/%s/song.mp3" % UNFETCHED, 0.4)), UNFETCHED, (9,)),
    "chart_not_json_fresh": (lambda: (with_chart(FRESH, b"{\"note_info\": [1, 2"), None), FRESH, (9,)),
}
NAMES = sorted(CASES)
STATS = re.compile(r"max_ms=([0-9.]+)")


def playable_twinkle(data):
    try:
        with open(os.path.join(data, "content", "catalog.json"), encoding="utf-8") as f:
            cat = json.load(f)
        item = next(i for i in cat["item_list"] if isinstance(i, dict) and i.get("id") == "twinkle")
        return bool(item["song_file"]["url"]) and any(lv["note_file"]["url"] for lv in item["levels"])
    except (OSError, ValueError, KeyError, TypeError, StopIteration):
        return False


def trial(ctx, index, seed):
    rng = random.Random(seed)
    case = NAMES[index % len(NAMES)]
    make, song, codes = CASES[case]
    root, data = common.trial_folder(ctx, "content", index)
    values = dict(common.PREVIOUS_PLAYER)
    points = rng.choice((0, 50, 700))
    values["point"] = ("int", str(points))
    common.write_store(data, values)
    result = {"kind": "content", "case": case, "seed": seed, "where": root}
    found = []
    good = server.ContentServer()
    try:
        first = ctx.launch(data, ["--content", good.url, "--fixed-step", "--no-draw", "--play", "twinkle",
                                  "--autoplay", "--until-result", "--frames", "20000"], timeout=120)
        found += common.run_faults(first)
    finally:
        good.close()
    before, dump = ctx.progress(data)
    if before is not None:
        points = before.get("point", points)
    replace, fault = make()
    bad = server.ContentServer(fault, replace)
    try:
        args = ["--content", bad.url, "--fixed-step", "--no-draw", "--play", song, "--autoplay", "--until-result",
                "--frames", "20000", "--stats", "--msgbox-answers", "1"]
        run = ctx.launch(data, args, timeout=150)
    finally:
        bad.close()
    found += common.run_faults(run, codes)
    result["code"] = run.code
    result["seconds"] = round(run.seconds, 1)
    if not playable_twinkle(data):
        found.append("bad_catalog_kept")
    frame = STATS.search(run.log)
    if run.timed_out or (frame and float(frame.group(1)) > 250.0):
        found.append("play_frozen")
        result["max_ms"] = frame.group(1) if frame else None
    if case == "song_stalled":
        # What arrived before the stall waits; from a good server the song comes whole and plays.
        good = server.ContentServer()
        try:
            again = ctx.launch(data, ["--content", good.url, "--fixed-step", "--no-draw", "--play", song,
                                      "--autoplay", "--until-result", "--frames", "20000"], timeout=120)
        finally:
            good.close()
        found += common.run_faults(again)
        if server.ContentServer.parts_left(data):
            found.append("stale_part_left")
    after, dump = ctx.progress(data)
    found += common.run_faults(dump)
    point = (after or {}).get("point", 0)
    # What a play may have done to the points: mary's faults and the new paid song never let a play
    # start, so nothing is charged; a price below zero credits the player, by the rules; twinkle
    # and the free songs cost nothing.
    allowed = {points}
    if case == "price_negative" and run.code == 0:
        allowed = {points + 100}
    if not isinstance(point, int) or isinstance(point, bool) or point < 0 or point not in allowed:
        found.append("charge_without_balance")
        result["point"] = point
    # A bad catalog still leaves twinkle playable from the last good one.
    if case.startswith(("shape_", "not_json", "empty_body", "catalog_")) and run.code != 0:
        found.append("bad_catalog_kept")
    result["findings"] = sorted(set(found))
    return result
