"""Store corruptions: the progress store of a returning player, damaged in one way (cut at every
kind of place, a line split, NUL bytes, flipped bits, a file of 16 MB or more, a folder, a FIFO or
a device in its place, a full disk once the song is fetched), then read back by a restarted app
and written by a play.

Checks: no damaged line is read as a value (every value read is one that was written), every
undamaged line is read back, a damaged store keeps a .broken copy, a store that cannot be written
is said to the player (a message box), and the game starts, plays and ends in its time."""

import os
import random
import subprocess

from tools.check.campaign import common

CASES = ("cut_in_header", "cut_in_type", "cut_in_key", "cut_in_value", "cut_in_check", "cut_at_line_end",
         "cut_anywhere", "split_line", "nul_byte", "nul_run", "bit_flip", "bit_flips", "flip_in_header", "huge_tail", "huge_line",
         "huge_valid", "folder", "fifo", "device", "full_disk", "crlf", "bom")


def player(rng):
    """A returning player's progress: {key: (type, value)}."""
    values = dict(common.PREVIOUS_PLAYER)
    values["point"] = ("int", str(rng.choice((0, 5, 700, 12345, 999999))))
    for song in ("twinkle", "mary", "rowboat", "macdonald"):
        for level in ("easy", "normal", "hard"):
            if rng.random() < 0.6:
                values["highscore_%s_%s" % (song, level)] = ("int", str(rng.randint(10, 99999)))
                values["starrate_%s_%s" % (song, level)] = ("int", str(rng.randint(1, 3)))
        values["playcount_" + song] = ("int", str(rng.randint(1, 400)))
    values["music_volume"] = ("int", str(rng.randint(0, 100)))
    values["audio_offset_ms"] = ("int", str(rng.randint(-200, 200)))
    values["player_name"] = ("string", rng.choice(("Mia", "Léa\tb", "민준", "a\\b")))
    values["calibrated"] = ("double", "%.3f" % rng.uniform(-50, 50))
    return values


def field_offset(text, rng, field):
    """A byte offset inside field `field` (0 type .. 3 check) of a random line after the header."""
    lines = text.split("\n")[1:-1]
    at = len(text.split("\n")[0]) + 1
    pick = rng.randrange(len(lines))
    for line in lines[:pick]:
        at += len(line.encode("utf-8")) + 1
    parts = lines[pick].split("\t")
    start = at + sum(len(p.encode("utf-8")) + 1 for p in parts[:field])
    return start + rng.randrange(max(1, len(parts[field].encode("utf-8"))))


def damage(case, raw, text, rng):
    """The damaged bytes of the store."""
    if case == "cut_in_header":
        return raw[:rng.randrange(1, len("beatling-properties 2"))]
    if case.startswith("cut_in_"):
        field = ("type", "key", "value", "check").index(case[len("cut_in_"):])
        return raw[:field_offset(text, rng, field)]
    if case == "cut_at_line_end":
        ends = [i + 1 for i, b in enumerate(raw) if b == 10]
        return raw[:rng.choice(ends[1:])]
    if case == "cut_anywhere":
        return raw[:rng.randrange(1, len(raw))]
    if case == "split_line":
        at = field_offset(text, rng, rng.randrange(4))
        return raw[:at] + b"\n" + raw[at:]
    if case == "nul_byte":
        at = field_offset(text, rng, rng.choice((1, 2, 2, 3)))
        return raw[:at] + b"\0" + raw[at + 1:]
    if case == "nul_run":
        at = rng.randrange(len(raw))
        return raw[:at] + b"\0" * rng.randint(2, 4096) + raw[at + rng.randint(0, 64):]
    if case == "flip_in_header":
        out = bytearray(raw)
        out[rng.randrange(len("beatling-properties 2"))] ^= 1 << rng.randrange(8)
        return bytes(out)
    if case in ("bit_flip", "bit_flips"):
        out = bytearray(raw)
        for _ in range(1 if case == "bit_flip" else rng.randint(2, 6)):
            at = rng.randrange(len(out))
            out[at] ^= 1 << rng.randrange(8)
        return bytes(out)
    if case == "huge_tail":  # a good store followed by 16 MB of junk
        return raw + bytes(rng.getrandbits(8) for _ in range(4096)) * 4096
    if case == "huge_line":  # one line of 16 MB in the middle
        at = field_offset(text, rng, 2)
        return raw[:at] + b"7" * (16 << 20) + raw[at:]
    if case == "huge_valid":  # a store of 16 MB of well-formed lines, the player's at its start
        filler = "".join(common.store_line("int", "filler_%07d" % i, str(i)) for i in range(8192)).encode()
        return raw + filler * 48
    if case == "crlf":
        return raw.replace(b"\n", b"\r\n")
    if case == "bom":
        return b"\xef\xbb\xbf" + raw
    raise ValueError(case)


def expected(raw, damaged):
    """The lines of `raw` still whole in `damaged` (each a key that must read back), and whether
    anything of `damaged` is damage (a line that is not one of raw's, or a last line cut off)."""
    good = set(raw.split(b"\n")[1:-1])
    header = damaged.split(b"\n")[0].lstrip(b"\xef\xbb\xbf").rstrip(b"\r")
    kept, broken = set(), header != b"beatling-properties 2"
    pieces = damaged.split(b"\n")
    last = pieces.pop()  # after the last newline: a cut line, or nothing
    if last:
        broken = True
    for piece in pieces[1:]:
        line = piece[:-1] if piece.endswith(b"\r") else piece
        if line in good:
            kept.add(line.split(b"\t")[1].decode("utf-8"))
        elif line:
            broken = True
    limit = 4 << 20
    if len(damaged) > limit:  # only the first 4 MB are read
        kept = {k for k in kept if damaged.find(("\t%s\t" % k).encode()) < limit - 200}
        broken = True
    return kept, broken


def read_back(value, kind, written):
    """Whether a value read back is the one written of its type."""
    if kind == "bool":
        return value is (written == "1")
    if kind == "int":
        return isinstance(value, int) and not isinstance(value, bool) and value == int(written)
    if kind == "double":
        return isinstance(value, float) and abs(value - float(written)) < 1e-9
    return value == written


def mount_small_disk(path):
    """A 16 MB tmpfs at `path`, for a full disk; False when it cannot be mounted."""
    os.makedirs(path, exist_ok=True)
    return subprocess.run(["mount", "-t", "tmpfs", "-o", "size=16m,nr_inodes=256", "tmpfs", path],
                          stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL).returncode == 0


def trial(ctx, index, seed):
    rng = random.Random(seed)
    case = CASES[index % len(CASES)]
    root, data = common.trial_folder(ctx, "store", index)
    values = player(rng)
    found = []
    result = {"kind": "store", "case": case, "seed": seed, "where": root}
    mounted = False
    if case == "full_disk":
        mounted = mount_small_disk(data)
        if not mounted:
            result["skipped"] = "no tmpfs"
            case = "folder"
    try:
        text = common.write_store(data, values)
        raw = text.encode("utf-8")
        store_file = os.path.join(data, "properties.txt")
        unwritable = case in ("folder", "fifo", "device", "full_disk")
        if case == "folder":
            os.remove(store_file)
            os.makedirs(os.path.join(store_file, "inside"))
        elif case == "fifo":
            os.remove(store_file)
            os.mkfifo(store_file)
        elif case == "device":
            os.remove(store_file)
            os.symlink(rng.choice(("/dev/zero", "/dev/null", "/dev/urandom")), store_file)
        elif case == "full_disk":
            # The disk fills up: whatever room is left is taken by a file beside the store.
            if not os.path.ismount(data):
                raise RuntimeError("%s is not the small disk mounted for it" % data)
            # The song is fetched while there is room; then the disk fills up.
            first = ctx.launch(data, ["--fixed-step", "--no-draw", "--play", "twinkle", "--autoplay",
                                      "--until-result", "--frames", "20000"], timeout=120)
            found += common.run_faults(first)
            try:
                with open(os.path.join(data, "filler"), "wb") as filler:
                    while True:
                        filler.write(b"\0" * 4096)
                        filler.flush()
            except OSError:
                pass
        else:
            damaged = damage(case, raw, text, rng)
            with open(store_file, "wb") as out:
                out.write(damaged)
            kept, broken = expected(raw, damaged)
            result["bytes"] = len(damaged)
            after, dump = ctx.progress(data, timeout=90)
            found += common.run_faults(dump)
            if after is None:
                found.append("progress_hidden")
                after = {}
            for key, value in after.items():
                if key.startswith("filler_") and case == "huge_valid":
                    if value != int(key[len("filler_"):]):
                        found.append("damaged_value_read")
                elif key not in values or not read_back(value, values[key][0], values[key][1]):
                    found.append("damaged_value_read")
                    if len(result.setdefault("read", [])) < 8:
                        result["read"].append([key, value])
            missing = [k for k in kept if k not in after]
            if missing:
                found.append("progress_hidden")
                result["missing"] = sorted(missing)[:8]
            if broken and not common.broken_copies(data):
                found.append("broken_copy_missing")
        # A play on whatever the store is now: it starts, plays, ends, and says when it cannot save.
        if case == "fifo" and rng.random() < 0.5:
            run = ctx.launch(data, ["--fixed-step", "--no-draw", "--play", "twinkle", "--autoplay"], timeout=30,
                             term_after=rng.uniform(0.2, 3.0))
            # Ended by SIGTERM (its code, or the signal before the handler is in place), or done before it.
            found += common.run_faults(run, (0, 143, -15))
        else:
            run = ctx.launch(data, ["--fixed-step", "--no-draw", "--play", "twinkle:" + rng.choice(("easy", "hard")),
                                    "--autoplay", "--until-result", "--frames", "20000", "--msgbox-answers", "0"],
                             timeout=120)
            found += common.run_faults(run)
            if unwritable and run.lines("play ended at frame") and not run.lines("headless box"):
                found.append("loss_unsaid")
            if not unwritable:
                after, dump = ctx.progress(data, timeout=90)
                found += common.run_faults(dump)
                if after is None or not after.get("first_intro_shown") and "first_intro_shown" in kept:
                    found.append("progress_hidden")
        result["code"] = run.code
    finally:
        if mounted:
            subprocess.run(["umount", data], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    result["findings"] = sorted(set(found))
    return result
