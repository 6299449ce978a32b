#!/usr/bin/python3
"""Checks that the English voice lines are understood: an offline recogniser (pocketsphinx with
its US English model, a stand-in for a listener's ear) transcribes every English line the game
ships, and each transcript is compared with the words of the line.

  - words said alike count as the same word ("yay" heard as "yea", "its" as "it's");
  - the word error rate over all lines (word substitutions, insertions and deletions against
    the words said) must be at most MAX_WER: natural read speech scores about 0.3 here;
  - at most MAX_MISSED lines may be wholly missed (not one word of the line heard).

Prints one line per voice line (what was said, what was heard, its errors) and the totals; the
exit status is 1 when a limit is passed or a line cannot be heard at all.

    python3 -m tools.check.speech [SOUNDS_DIR]        (default: the repository's assets/sounds/)
"""

import os
import re
import subprocess
import sys
import tempfile
from concurrent.futures import ThreadPoolExecutor

from tools.content import voices

REPO = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

SOUNDS = os.path.join(REPO, "assets", "sounds")
MODEL = "/usr/share/pocketsphinx/model/en-us"
MAX_WER = 0.35
MAX_MISSED = 4


def words(text):
    """Lower-case words of a line, its apostrophes kept ("let's"), its punctuation dropped."""
    return re.findall(r"[a-z']+", text.lower().replace("\u2019", "'"))


_SOUNDS = None


def sounds_of(word):
    """The pronunciations of a word in the recogniser's own dictionary ("yay" and "yea" share
    one: a recogniser cannot tell them apart, and neither can a child)."""
    global _SOUNDS
    if _SOUNDS is None:
        _SOUNDS = {}
        with open(os.path.join(MODEL, "cmudict-en-us.dict"), encoding="utf-8", errors="replace") as f:
            for line in f:
                parts = line.split()
                if parts:
                    _SOUNDS.setdefault(re.sub(r"\(\d+\)$", "", parts[0]), set()).add(" ".join(parts[1:]))
    return _SOUNDS.get(word, set())


def same(a, b):
    """Whether a word heard is the word said: the same spelling, or a spelling said alike."""
    return a == b or bool(sounds_of(a) & sounds_of(b))


def errors(ref, hyp):
    """(edit distance, words of ref matched): a word-level Levenshtein alignment in which words
    said alike match."""
    n, m = len(ref), len(hyp)
    # d[i][j] = (cost, -matches) of aligning ref[:i] with hyp[:j]; fewer errors first, then more matches
    d = [[(j, 0) for j in range(m + 1)]] + [[(i, 0)] + [None] * m for i in range(1, n + 1)]
    for i in range(1, n + 1):
        for j in range(1, m + 1):
            same_word = same(ref[i - 1], hyp[j - 1])
            c, k = d[i - 1][j - 1]
            diag = (c + (0 if same_word else 1), k - (1 if same_word else 0))
            up = (d[i - 1][j][0] + 1, d[i - 1][j][1])
            left = (d[i][j - 1][0] + 1, d[i][j - 1][1])
            d[i][j] = min(diag, up, left)
    cost, neg = d[n][m]
    return cost, -neg


def recognise(path):
    """The recogniser's transcript of a sound file (any format ffmpeg reads)."""
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, "line.wav")
        # the model is trained on 16 kHz speech; a little silence either side lets it settle
        subprocess.run(["ffmpeg", "-v", "error", "-y", "-i", path, "-af", "adelay=300,apad=pad_dur=0.5",
                        "-ar", "16000", "-ac", "1", "-c:a", "pcm_s16le", wav], check=True)
        run = subprocess.run(["pocketsphinx_continuous", "-infile", wav, "-hmm", os.path.join(MODEL, "en-us"),
                              "-lm", os.path.join(MODEL, "en-us.lm.bin"),
                              "-dict", os.path.join(MODEL, "cmudict-en-us.dict"), "-logfn", os.devnull],
                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        if run.returncode != 0:
            raise RuntimeError("pocketsphinx failed on %s: %s" % (path, run.stderr.strip()[-500:]))
        return " ".join(run.stdout.split())


def judge(sounds=SOUNDS, lines=None):
    """[(name, said, heard, errors, words, matched)] for every English line."""
    lines = voices.EN if lines is None else lines

    def one(item):
        name, text = item
        path = os.path.join(sounds, name + ".mp3")
        if not os.path.isfile(path):
            raise FileNotFoundError("no sound for the line %s: %s" % (name, path))
        heard = recognise(path)
        ref = words(text)
        cost, matched = errors(ref, words(heard))
        return name, text, heard, cost, len(ref), matched

    with ThreadPoolExecutor(max_workers=min(4, len(os.sched_getaffinity(0)))) as pool:
        return list(pool.map(one, sorted(lines.items())))


def summary(rows):
    """(word error rate over all lines, names of the lines wholly missed)."""
    total = sum(r[4] for r in rows)
    wer = sum(r[3] for r in rows) / max(1, total)
    return wer, [r[0] for r in rows if r[5] == 0]


def faults(rows):
    wer, missed = summary(rows)
    out = []
    if wer > MAX_WER:
        out.append("word error rate %.2f over all lines is above %.2f" % (wer, MAX_WER))
    if len(missed) > MAX_MISSED:
        out.append("%d lines wholly missed (at most %d): %s" % (len(missed), MAX_MISSED, ", ".join(missed)))
    return out


def table(rows):
    out = ["| line | said | heard | errors / words |", "| --- | --- | --- | --- |"]
    for name, said, heard, cost, n, _ in rows:
        out.append("| %s | %s | %s | %d / %d |" % (name, said, heard or "(nothing)", cost, n))
    wer, missed = summary(rows)
    out.append("")
    out.append("word error rate %.3f over %d words; %d lines wholly missed%s" %
               (wer, sum(r[4] for r in rows), len(missed), (": " + ", ".join(missed)) if missed else ""))
    return "\n".join(out)


def main(argv):
    rows = judge(argv[1] if len(argv) > 1 else SOUNDS)
    print(table(rows))
    bad = faults(rows)
    for f in bad:
        print("FAULT: " + f)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
