"""kill -9 during writes: a returning player finishes a play (its writes acknowledged once the run
has ended), then a play is killed without warning at a random moment: a fixed-step play, which
writes its results within about a second, a real-time one, or the first download of a song from
a slow loopback server. Afterwards the store must read back with every acknowledged write (scores
and play records never lower), no store may be found damaged, and the next play of the song must
start and finish (a content file cut by the kill is never taken for the file)."""

import random

from tools.check.campaign import common, server

NEVER_LOWER = ("highscore_", "starrate_", "playcount_", "playseconds_")
CASES = ("fixed_step", "fixed_step", "real_time", "download")


def trial(ctx, index, seed):
    rng = random.Random(seed)
    case = CASES[index % len(CASES)]
    root, data = common.trial_folder(ctx, "kill", index)
    values = dict(common.PREVIOUS_PLAYER)
    values["point"] = ("int", "700")
    values["highscore_mary_hard"] = ("int", "12345")
    common.write_store(data, values)
    result = {"kind": "kill", "case": case, "seed": seed, "where": root}
    found = []
    level = rng.choice(("easy", "normal", "hard"))
    content = None
    served = None
    try:
        if case == "download":
            served = server.ContentServer(server.slow_songs(rng.uniform(0.002, 0.02)))
            content = ["--content", served.url]
        first = ctx.launch(data, (content or []) + ["--fixed-step", "--no-draw", "--play", "twinkle:" + level,
                                                    "--autoplay", "--until-result", "--frames", "20000"], timeout=120)
        found += common.run_faults(first)
        acknowledged, dump = ctx.progress(data)
        if acknowledged is None:
            found.append("corrupt_read")
            acknowledged = {}
        song = "twinkle"
        if case == "download":
            song = rng.choice(("rowboat", "hotcrossbuns", "yankeedoodle"))  # free songs not fetched yet
            args = content + ["--fixed-step", "--no-draw", "--play", song, "--autoplay", "--until-result",
                              "--frames", "20000"]
            at = rng.uniform(0.3, 3.0)
        elif case == "fixed_step":
            args = ["--fixed-step", "--no-draw", "--play", "twinkle:" + level, "--autoplay", "--until-result",
                    "--frames", "20000"]
            at = rng.uniform(0.05, 1.6)
        else:
            args = ["--no-draw", "--play", "twinkle:" + level, "--autoplay"]
            at = rng.uniform(0.2, 5.0)
        killed = ctx.launch(data, args, timeout=60, kill_after=at)
        result["at"] = round(at, 3)
        if killed.timed_out:
            found.append("hang")
        if common.SANITIZER.search(killed.log):
            found.append("sanitizer")
        after, dump = ctx.progress(data)
        found += [f for f in common.run_faults(dump) if f != "crash"]
        if after is None:
            found.append("corrupt_read")
            after = {}
        for key, value in acknowledged.items():
            if key not in after:
                found.append("write_lost")
                result.setdefault("lost", []).append(key)
            elif key.startswith(NEVER_LOWER) and after[key] < value:
                found.append("write_lost")
                result.setdefault("lowered", []).append(key)
            elif not key.startswith(NEVER_LOWER) and key != "point" and after[key] != value:
                found.append("write_lost")
                result.setdefault("changed", []).append(key)
        if common.broken_copies(data):
            found.append("corrupt_read")
        # The next play of the same song starts and finishes.
        again = ctx.launch(data, (content or []) + ["--fixed-step", "--no-draw", "--play", song, "--autoplay",
                                                    "--until-result", "--frames", "20000"], timeout=120)
        found += common.run_faults(again)
        if again.code == 0 and case == "download" and served.parts_left(data):
            found.append("stale_part_left")
        result["code"] = again.code
    finally:
        if served:
            served.close()
    result["findings"] = sorted(set(found))
    return result
