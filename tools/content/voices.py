"""The game's spoken lines and narration: what is said in each language, and the voices that
say it. English is spoken by festival's HTS voice (a woman's voice made from recordings, the
most natural one the distribution ships), as it speaks, with longer pauses between its phrases;
Korean and Japanese by espeak-ng, the only voices for them there, in its Klatt synthesis with a
woman's pitch range, slowed down so that small children can follow. tools/check/speech.py checks that the English lines are
understood.

Each speaker (tmp, name, text, out) writes a mono 44.1 kHz WAV to out, keeping its working
files in tmp under the line's name; make_sounds.py levels and encodes it.
"""

import atexit
import os
import re
import shutil
import subprocess
import tempfile
import threading

from tools.content.audiofile import RATE

# name -> English line. The captions in the string tables are made from these texts.
EN = {
    "game_cheer1": "Yay!", "game_cheer2": "Great!", "game_cheer3": "Super!", "game_cheer4": "Wow!",
    "game_cheer5": "Well done!", "game_cheer6": "Hooray!", "game_cheer7": "Awesome!", "game_cheer8": "Fantastic!",
    "game_dlg_result_voice_1": "Wow! A new record!",
    "game_dlg_result_voice_2": "Good job!", "game_dlg_result_voice_3": "Nice playing!",
    "game_dlg_result_voice_4": "You did it!", "game_dlg_result_voice_5": "Lovely music!",
    "game_dlg_result_voice_6": "Let's play again!",
    "game_state1": "Ready, set, go!",
    "game_state3": "Fever time!",
    "home_dailybonus_1": "A present for you!",
    "tutorial_1": "Hello! The notes come down to the circles.",
    "tutorial_2": "When a note reaches its circle, tap!",
    "tutorial_3": "A long note? Press and hold, and let go at the top.",
    "tutorial_4": "Two notes at once? Tap with both hands!",
    "tutorial_5": "Drum time! Tap the drum as fast as you can!",
    "tutorial_6": "Play well, and win stars! Presents give coins, and songs cost coins.",
    "tutorial_7": "Here is a song for you. Press play!",
    "tutorial_8": "Look at the songs. Pick one you like!",
    "tutorial_9": "Choose easy, normal or hard, and how fast the notes fall.",
    "tutorial_10": "Songs cost coins. Come back every day for a present!",
}

# Korean: the friendly polite form parents and kindergarten teachers use with small children.
KO = {
    "game_cheer1": "야호!", "game_cheer2": "멋져요!", "game_cheer3": "최고예요!", "game_cheer4": "우와!",
    "game_cheer5": "잘했어요!", "game_cheer6": "만세!", "game_cheer7": "대단해요!", "game_cheer8": "정말 멋져요!",
    "game_dlg_result_voice_1": "우와! 새 기록이에요!",
    "game_dlg_result_voice_2": "아주 잘했어요!", "game_dlg_result_voice_3": "연주를 잘했어요!",
    "game_dlg_result_voice_4": "해냈어요!", "game_dlg_result_voice_5": "음악이 참 예뻐요!",
    "game_dlg_result_voice_6": "또 해 봐요!",
    "game_state1": "준비! 시작!",
    "game_state3": "피버 타임!",
    "home_dailybonus_1": "선물이 왔어요!",
    "tutorial_1": "안녕! 음표가 동그라미로 내려와요.",
    "tutorial_2": "음표가 동그라미에 닿으면, 톡 눌러요!",
    "tutorial_3": "긴 음표가 오면? 꾹 누르고 있다가, 끝에서 손을 떼요.",
    "tutorial_4": "음표가 두 개 같이 오면? 두 손으로 눌러요!",
    "tutorial_5": "북 칠 시간! 북을 빨리빨리 두드려요!",
    "tutorial_6": "잘하면 별을 받아요! 선물로 코인을 받고, 노래는 코인으로 사요.",
    "tutorial_7": "선물 노래예요. 시작을 눌러요!",
    "tutorial_8": "좋아하는 노래를 골라요.",
    "tutorial_9": "쉬움, 보통, 어려움을 고르고, 음표가 내려오는 빠르기도 골라요.",
    "tutorial_10": "노래에는 코인이 필요해요. 날마다 오면 선물을 받아요!",
}

# Japanese, in kana only (children of this age read no kanji). espeak-ng reads the kana as
# written, so the particles は and へ are spoken from わ and え; SAY_JA holds those readings.
JA = {
    "game_cheer1": "やったー!", "game_cheer2": "すごい!", "game_cheer3": "さいこう!", "game_cheer4": "わあ!",
    "game_cheer5": "よくできました!", "game_cheer6": "ばんざい!", "game_cheer7": "すばらしい!",
    "game_cheer8": "とっても すてき!",
    "game_dlg_result_voice_1": "わあ! しんきろくだよ!",
    "game_dlg_result_voice_2": "よく がんばったね!", "game_dlg_result_voice_3": "うまく ひけたね!",
    "game_dlg_result_voice_4": "できたね!", "game_dlg_result_voice_5": "すてきな おんがくだね!",
    "game_dlg_result_voice_6": "もういっかい あそぼう!",
    "game_state1": "よーい、スタート!",
    "game_state3": "フィーバー タイム!",
    "home_dailybonus_1": "プレゼントだよ!",
    "tutorial_1": "こんにちは! おんぷが まるに おりてくるよ。",
    "tutorial_2": "おんぷが まるに きたら、タップしてね!",
    "tutorial_3": "ながい おんぷは? ぎゅっと おして、さいごで はなしてね。",
    "tutorial_4": "おんぷが ふたつ いっしょに きたら? ふたつの てで タップしてね!",
    "tutorial_5": "たいこの じかん! たいこを はやく たたいてね!",
    "tutorial_6": "うまく できたら ほしが もらえるよ! プレゼントで コインが もらえて、うたは コインで かえるよ。",
    "tutorial_7": "プレゼントの うただよ。スタートを おしてね!",
    "tutorial_8": "すきな うたを えらんでね。",
    "tutorial_9": "かんたん、ふつう、むずかしい から えらんで、おんぷの はやさも えらんでね。",
    "tutorial_10": "うたには コインが いるよ。まいにち くると、プレゼントが もらえるよ!",
}
SAY_JA = {
    "tutorial_1": "こんにちわ! おんぷが まるに おりてくるよ。",
    "tutorial_3": "ながい おんぷわ? ぎゅっと おして、さいごで はなしてね。",
    "tutorial_10": "うたにわ コインが いるよ。まいにち くると、プレゼントが もらえるよ!",
}

# Between two sentences of a line the espeak-ng voices take a breath a child can hear.
SENTENCE_GAP = 0.35

# English: festival says each line in one go, in its own voice and at its own pitch and rate,
# which is what a listener understands best: lifting the pitch afterwards or stretching the
# phones blurs the consonants. A child's pace comes from pauses instead: every sentence and every
# comma is a phrase of its own (the voice's statistical phrasing runs "Hello! The notes..."
# together), and each pause between phrases is lengthened, the way a grown-up reads to a
# three-year-old; the narration is said a shade slower than festival's own rate (its engine's
# rate: below 1 is slower; 0.8 already blurs the words). It then runs at about 145 words a minute.
EN_RATE = 0.92
EN_PAUSE = {"sentence": 0.6, "phrase": 0.35}  # seconds added to the pause festival makes
# Cheers and calls are said at the voice's own rate with short pauses, in one breath
EXCITED = {n for n in EN if not n.startswith("tutorial_")}
EXCITED_RATE = 1.0
EXCITED_PAUSE = {"sentence": 0.25, "phrase": 0.12}
EN_LEAD, EN_TAIL = 0.04, 0.08  # silence kept before the first sound and after the last
EN_SCHEME = r"""
(voice_cmu_us_slt_arctic_hts)
(set! hts_engine_params (append cmu_us_slt_arctic_hts::hts_engine_params (list '("-r" %(rate)s))))
(Parameter.set 'Phrase_Method 'cart_tree)
(set! phrase_cart_tree
 '((lisp_token_end_punc in ("?" "." ":" "!"))
   ((BB))
   ((lisp_token_end_punc in ("," ";"))
    ((B))
    ((n.name is 0) ((BB)) ((NB))))))
(set! utt (utt.synth (Utterance Text "%(text)s")))
(utt.save.segs utt "%(segs)s")
(utt.save.wave utt "%(wav)s" 'riff)
"""


def _run(cmd, **kw):
    # sox dithers with random noise unless it runs repeatable (-R)
    if cmd[0] == "sox" and "-R" not in cmd:
        cmd = ["sox", "-R"] + cmd[1:]
    subprocess.run(cmd, check=True, stdout=subprocess.DEVNULL, **kw)


def sentences(text):
    """Splits a line after each ! ? . (ASCII or full width), keeping the mark with its sentence."""
    parts = re.findall(r"[^!?.。！？]+[!?.。！？]*", text)
    return [p.strip() for p in parts if p.strip()]


def breaks(text):
    """The kind of each pause inside a line, in order: "sentence" after ! ? . and "phrase"
    after a comma or semicolon."""
    marks = re.findall(r"[!?.,;]+(?=\s*\w)", text)
    return ["phrase" if m[-1] in ",;" else "sentence" for m in marks]


def _join(tmp, name, pieces, out):
    """Joins sentence recordings with a pause between them and a short lead-in before the first."""
    gap = os.path.join(tmp, name + "_gap.wav")
    _run(["sox", "-n", "-r", str(RATE), "-c", "1", "-b", "16", gap, "trim", "0", "%.3f" % SENTENCE_GAP])
    seq = []
    for k, p in enumerate(pieces):
        if k:
            seq.append(gap)
        seq.append(p)
    _run(["sox"] + seq + [out, "pad", "0.04", "0.08"])


def _trimmed(src, dst, effects):
    # silence at either end comes off, so the voice starts as soon as the game plays it
    _run(["sox", src, "-r", str(RATE), "-c", "1", "-b", "16", dst] + effects +
         ["silence", "1", "0.01", "0.3%", "reverse", "silence", "1", "0.01", "0.3%", "reverse"])


def _segments(path):
    """[(start, end, phone)] from festival's segment file (each line gives a phone's end)."""
    out, start = [], 0.0
    with open(path, encoding="utf-8") as f:
        body = f.read().split("#", 1)[1]
    for line in body.splitlines():
        parts = line.split()
        if len(parts) == 3:
            end = float(parts[0])
            out.append((start, end, parts[2]))
            start = end
    return out


def english(tmp, name, text, out):
    rate, pause = (EXCITED_RATE, EXCITED_PAUSE) if name in EXCITED else (EN_RATE, EN_PAUSE)
    base = os.path.join(tmp, name)
    scm, segs, raw = base + ".scm", base + ".segs", base + "_raw.wav"
    said = text.replace("\\", "").replace('"', "")
    with open(scm, "w", encoding="utf-8") as f:
        f.write(EN_SCHEME % {"rate": rate, "text": said, "segs": segs, "wav": raw})
    _run(["festival", "-b", scm])
    seg = _segments(segs)
    inner = [s for s in seg[1:-1] if s[2] == "pau"]
    kinds = breaks(text)
    if len(inner) != len(kinds):
        raise RuntimeError("festival made %d pauses in %r, the text has %d" % (len(inner), text, len(kinds)))
    sounds = [s for s in seg if s[2] != "pau"]
    # cut festival's recording at the middle of every inner pause and put the longer pause there
    cuts = [sounds[0][0] - EN_LEAD] + [(a + b) / 2 for a, b, _ in inner] + [min(seg[-1][1], sounds[-1][1] + EN_TAIL)]
    pieces = []
    for k in range(len(cuts) - 1):
        p = "%s_%d.wav" % (base, k)
        _run(["sox", raw, p, "trim", "%.4f" % max(0.0, cuts[k]), "=%.4f" % cuts[k + 1]])
        pieces.append(p)
        if k < len(kinds):
            gap = "%s_gap%d.wav" % (base, k)
            rate = subprocess.run(["soxi", "-r", raw], check=True, stdout=subprocess.PIPE, text=True).stdout.strip()
            _run(["sox", "-n", "-r", rate, "-c", "1", "-b", "16", gap, "trim", "0", "%.3f" % pause[kinds[k]]])
            pieces.append(gap)
    _run(["sox"] + pieces + ["-r", str(RATE), "-c", "1", "-b", "16", out, "gain", "-6", "highpass", "80",
                             "rate", "-v", str(RATE)])


# Korean and Japanese: espeak-ng is the only synthesiser Debian ships for them (festival has no
# voice in either language, and Open JTalk comes without any voice model). Of its variants, its
# Klatt synthesis with a woman's pitch range sounds the least buzzy and moves its pitch the most
# (docs/voices.md compares them); the variant is ours, written into a copy of espeak-ng's data.
ESPEAK_VARIANT = "beatling_f"
ESPEAK_VARIANT_TEXT = """language variant
name beatling_f
gender female
klatt 4
pitch 140 240
"""
_espeak_lock = threading.Lock()
_espeak_path = None


def _espeak_data():
    """A folder holding a copy of espeak-ng's data with our variant in it (made once a run)."""
    global _espeak_path
    with _espeak_lock:
        if _espeak_path is None:
            run = subprocess.run(["espeak-ng", "--version"], check=True, stdout=subprocess.PIPE, text=True)
            data = re.search(r"Data at:\s*(\S+)", run.stdout).group(1)
            root = tempfile.mkdtemp(prefix="espeak")
            atexit.register(shutil.rmtree, root, True)
            shutil.copytree(data, os.path.join(root, "espeak-ng-data"))
            with open(os.path.join(root, "espeak-ng-data", "voices", "!v", ESPEAK_VARIANT), "w") as f:
                f.write(ESPEAK_VARIANT_TEXT)
            _espeak_path = root
        return _espeak_path


def _espeak(tmp, name, voice, text, out, rate, pitch):
    pieces = []
    for k, s in enumerate(sentences(text)):
        raw = os.path.join(tmp, "%s_%d_raw.wav" % (name, k))
        _run(["espeak-ng", "--path=" + _espeak_data(), "-v", voice, "-s", str(rate), "-p", str(pitch), "-g", "2",
              "-w", raw, s])
        p = os.path.join(tmp, "%s_%d.wav" % (name, k))
        # the synthesiser's low end is hollow; a little room makes it softer without blurring the
        # words (its output stops at 11 kHz, half its rate)
        _trimmed(raw, p, ["gain", "-6", "rate", "-v", str(RATE), "highpass", "120", "reverb", "12", "40", "60"])
        pieces.append(p)
    _join(tmp, name, pieces, out)


def _espeak_pace(name):
    """(words a minute, pitch 0-99) for a line: cheers higher and quicker, as in English."""
    return (135, 74) if name in EXCITED else (125, 62)


def korean(tmp, name, text, out):
    _espeak(tmp, name, "ko+" + ESPEAK_VARIANT, text, out, *_espeak_pace(name))


def japanese(tmp, name, text, out):
    _espeak(tmp, name, "ja+" + ESPEAK_VARIANT, SAY_JA.get(name, text), out, *_espeak_pace(name))


LANGUAGES = {"": (EN, english), "ko": (KO, korean), "ja": (JA, japanese)}
