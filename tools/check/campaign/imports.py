"""Importer trials: tools/import.sh on valid, odd and broken MIDI files and recordings, into a
library that already holds a song. A valid file is imported and plays to its result; an odd one
is imported or refused; a broken one is refused with a clear message (no traceback). Whatever
happens, the song already in the library stays as it was."""

import hashlib
import json
import math
import os
import random
import shutil
import struct
import subprocess
import threading
import time
import wave

import mido

from tools.check.campaign import common

_seed_lock = threading.Lock()


def midi(path, rng, notes=100, tick=240, channel=0, velocity=80, tempo=500000, drums=False, tracks=1):
    m = mido.MidiFile()
    for n in range(tracks):
        t = mido.MidiTrack()
        m.tracks.append(t)
        t.append(mido.MetaMessage("set_tempo", tempo=tempo, time=0))
        ch = 9 if drums else (channel + n) % 16
        for i in range(notes):
            pitch = rng.randint(55, 84)
            t.append(mido.Message("note_on", channel=ch, note=pitch, velocity=velocity, time=0 if i == 0 else 40))
            t.append(mido.Message("note_off", channel=ch, note=pitch, velocity=0, time=tick - 40))
    m.save(path)


def recording(path, rng, seconds=26.0, rate=44100, width=2, channels=1, beat=0.5, silent=False):
    frames = int(seconds * rate)
    top = (1 << (8 * width - 1)) - 1
    samples = bytearray()
    for i in range(frames):
        t = i / rate
        since = t % beat
        value = 0.0 if silent else math.sin(2 * math.pi * 440 * t) * math.exp(-since * 12) * 0.8
        v = int(value * top)
        packed = struct.pack("<h", v) if width == 2 else struct.pack("<B", v // 256 + 128)
        samples += packed * channels
    with wave.open(path, "wb") as w:
        w.setnchannels(channels)
        w.setsampwidth(width)
        w.setframerate(rate)
        w.writeframes(bytes(samples))


def make(case, path, rng):
    """Writes the file of `case` at `path` (its extension chosen here) and answers the path and
    whether it must be imported (True), refused (False) or either (None)."""
    if case == "midi_valid":
        midi(path + ".mid", rng, notes=rng.randint(90, 200))
        return path + ".mid", True
    if case == "midi_two_tracks":
        midi(path + ".mid", rng, notes=rng.randint(90, 140), tracks=2)
        return path + ".mid", True
    if case == "midi_fast_tempo":
        midi(path + ".mid", rng, notes=600, tempo=150000)
        return path + ".mid", None
    if case == "midi_drums_only":
        midi(path + ".mid", rng, notes=120, drums=True)
        return path + ".mid", None
    if case == "midi_silent":
        midi(path + ".mid", rng, notes=120, velocity=0)
        return path + ".mid", False
    if case == "midi_too_short":
        midi(path + ".mid", rng, notes=10)
        return path + ".mid", False
    if case == "midi_too_long":
        midi(path + ".mid", rng, notes=4, tick=480 * 400)
        return path + ".mid", False
    if case == "midi_truncated":
        midi(path + ".mid", rng, notes=120)
        with open(path + ".mid", "rb") as f:
            body = f.read()
        with open(path + ".mid", "wb") as f:
            f.write(body[:rng.randint(1, len(body) - 1)])
        return path + ".mid", None
    if case == "midi_garbage":
        with open(path + ".mid", "wb") as f:
            f.write(b"MThd" + bytes(rng.getrandbits(8) for _ in range(rng.randint(0, 5000))))
        return path + ".mid", False
    if case == "empty_file":
        open(path + rng.choice((".mid", ".wav", ".mp3")), "wb").close()
        return [path + e for e in (".mid", ".wav", ".mp3") if os.path.exists(path + e)][0], False
    if case == "wav_valid":
        recording(path + ".wav", rng, beat=rng.choice((0.5, 0.6, 0.75)))
        return path + ".wav", True
    if case == "wav_stereo_8bit_odd_rate":
        recording(path + ".wav", rng, rate=rng.choice((8000, 22050, 48000)), width=1, channels=2)
        return path + ".wav", None
    if case == "wav_silent":
        recording(path + ".wav", rng, silent=True)
        return path + ".wav", None
    if case == "wav_truncated":
        recording(path + ".wav", rng)
        with open(path + ".wav", "rb") as f:
            body = f.read()
        with open(path + ".wav", "wb") as f:
            f.write(body[:rng.randint(1, 400)])
        return path + ".wav", False
    if case == "wav_named_mp3":
        recording(path + ".mp3", rng)
        return path + ".mp3", None
    if case == "random_bytes_mp3":
        with open(path + ".mp3", "wb") as f:
            f.write(bytes(rng.getrandbits(8) for _ in range(rng.randint(1000, 200000))))
        return path + ".mp3", False
    if case == "folder_as_file":
        os.makedirs(path + ".mid")
        return path + ".mid", False
    raise ValueError(case)


CASES = ("midi_valid", "midi_valid", "midi_two_tracks", "midi_fast_tempo", "midi_drums_only", "midi_silent",
         "midi_too_short", "midi_too_long", "midi_truncated", "midi_garbage", "empty_file", "wav_valid",
         "wav_valid", "wav_stereo_8bit_odd_rate", "wav_silent", "wav_truncated", "wav_named_mp3",
         "random_bytes_mp3", "folder_as_file", "bad_id", "bad_title", "id_of_the_catalog", "id_taken")


def library_state(data):
    """{relative path: md5} of the library's songs, and the ids its catalog lists."""
    state = {}
    try:
        with open(os.path.join(data, "library", "catalog.json"), encoding="utf-8") as f:
            state["ids"] = sorted(i.get("id") for i in json.load(f)["item_list"])
    except (OSError, ValueError, KeyError, TypeError, AttributeError):
        state["ids"] = None
    top = os.path.join(data, "library", "songs")
    for folder, _, files in os.walk(top):
        for name in files:
            full = os.path.join(folder, name)
            with open(full, "rb") as f:
                state[os.path.relpath(full, top)] = hashlib.md5(f.read()).hexdigest()
    return state


def seeded_library(ctx):
    """A data folder whose library holds one song ("first"), made once."""
    seed = os.path.join(ctx.scratch, "import-seed")
    with _seed_lock:
        if not os.path.isdir(os.path.join(seed, "data", "library")):
            os.makedirs(seed, exist_ok=True)
            midi(os.path.join(seed, "first.mid"), random.Random(1), notes=120)
            subprocess.run(["bash", os.path.join(common.REPO, "tools", "import.sh"), os.path.join(seed, "first.mid"),
                            "--id", "first", "--title", "First", "--data-dir", os.path.join(seed, "data")],
                           check=True, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    return os.path.join(seed, "data")


def trial(ctx, index, seed):
    rng = random.Random(seed)
    case = CASES[index % len(CASES)]
    root, data = common.trial_folder(ctx, "import", index)
    shutil.copytree(seeded_library(ctx), data)
    common.write_store(data, dict(common.PREVIOUS_PLAYER, point=("int", "0")))
    before = library_state(data)
    song_id, title = "song%d" % index, "Song %d" % index
    if case in ("bad_id", "bad_title", "id_of_the_catalog", "id_taken"):
        path, want = make("midi_valid", os.path.join(root, "in"), rng)
        want = False
        song_id = {"bad_id": rng.choice(("Bad Id", "../up", "a/b", "")), "id_of_the_catalog": "twinkle",
                   "id_taken": "first"}.get(case, song_id)
        if case == "bad_title":
            # Tabs and line ends are blanks the importer makes one space, so they are no bad title.
            title = rng.choice(("", "x" * 81, "bidi\u202eevil", "nul\x01", "\t \n"))
    else:
        path, want = make(case, os.path.join(root, "in"), rng)
    started = time.monotonic()
    try:
        done = subprocess.run(["bash", os.path.join(common.REPO, "tools", "import.sh"), path, "--id", song_id,
                               "--title", title, "--data-dir", data], capture_output=True, timeout=300,
                              stdin=subprocess.DEVNULL)
        code, said = done.returncode, (done.stderr + done.stdout).decode("utf-8", "replace")
    except subprocess.TimeoutExpired:
        code, said = None, ""
    result = {"kind": "import", "case": case, "seed": seed, "where": root, "code": code,
              "seconds": round(time.monotonic() - started, 1)}
    found = []
    if code is None:
        found.append("hang")
    elif code < 0 or "Traceback" in said:
        found.append("crash")
        result["said"] = said[-400:]
    elif code != 0 and (want is True or "import.sh:" not in said or "Nothing was changed" not in said):
        found.append("import_unclear")
        result["said"] = said[-400:]
    elif code == 0 and want is False:
        found.append("import_unclear")
        result["said"] = said[-400:]
    after = library_state(data)
    kept = after["ids"] is not None and "first" in after["ids"]
    if not kept or any(after.get(k) != v for k, v in before.items() if k != "ids"):
        found.append("progress_hidden")
        result["library"] = "the song already there changed"
    if code != 0 and after != before:
        found.append("import_unclear")
        result["library"] = "a refused import left files"
    if code == 0:
        played = ctx.launch(data, ["--fixed-step", "--no-draw", "--play", song_id, "--autoplay", "--until-result",
                                   "--frames", "60000"], timeout=180)
        found += common.run_faults(played)
    result["findings"] = sorted(set(found))
    return result
