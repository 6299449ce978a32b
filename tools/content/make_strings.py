#!/usr/bin/python3
"""Writes the string tables (assets/strings/strings.xml and its Korean and Japanese
overrides): every word the game shows, in its labels and in its pictures, the song titles, and
the captions of the spoken lines for anyone who cannot hear the narration. The spoken texts come
from voices.py, so a line and its caption never differ.
"""

import os
from xml.sax.saxutils import escape

from tools.content import art
from tools.content import voices

OUT = os.path.join(art.OUT_ROOT, "assets", "strings")

DIALOGS = {
    "dlg_need_point": ("Not enough coins", "코인이 모자라요", "コインがたりません"),
    "dlg_cancel_download": ("Stop loading the song?", "노래 받기를 멈출까요?", "ダウンロードをやめますか?"),
    "dlg_network_disabled": ("No connection", "인터넷에 연결할 수 없어요", "つながりません"),
    "dlg_exit_game": ("Leave the game?", "게임을 끝낼까요?", "ゲームをおわりますか?"),
    "dlg_daily_present": ("A present for you!", "선물이 왔어요!", "プレゼントだよ!"),
    "dlg_free_song": ("Here is a song for you", "선물 노래예요", "プレゼントのうた"),
    "dlg_free_song_finished": ("Well done!", "잘했어요!", "よくできました!"),
    "dlg_pause": ("Pause", "잠깐 멈춤", "いちじていし"),
    "dlg_result": ("Result", "결과", "けっか"),
    "result_not_saved": ("This score could not be saved", "이 점수는 저장하지 못했어요", "この スコアは ほぞん できませんでした"),
    "save_failed_title": ("Progress is not saved", "기록이 저장되지 않아요", "きろくが ほぞん されません"),
    "save_failed_text": ("The game cannot save to this device (it may be full). Scores and coins of this session "
                         "will be lost when the game closes.",
                         "이 기기에 저장할 수 없어요(저장 공간이 가득 찼을 수 있어요). 게임을 끄면 이번에 얻은 점수와 코인이 "
                         "사라져요.",
                         "この たんまつに ほぞん できません(ようりょうが いっぱいかも しれません)。ゲームを とじると、"
                         "こんかいの スコアと コインは きえて しまいます。"),
    "save_failed_ok": ("OK", "확인", "わかりました"),
    "level_easy": ("Easy", "쉬움", "かんたん"),
    "level_normal": ("Normal", "보통", "ふつう"),
    "level_hard": ("Hard", "어려움", "むずかしい"),
}

# The words the pictures carry (drawn in each language by make_images.py) and the texts the game
# writes into its labels. "{0}" stands for a number the game fills in.
WORDS = {
    "word_perfect": ("PERFECT", "최고!", "かんぺき!"),
    "word_good": ("GOOD", "좋아!", "いいね!"),
    "word_miss": ("MISS", "아쉬워", "ざんねん"),
    "word_yay": ("YAY!", "야호!", "やったー!"),
    "word_ready": ("READY", "준비", "よーい"),
    "word_go": ("GO!", "시작!", "どん!"),
    "word_combo": ("COMBO", "콤보", "コンボ"),
    "word_fever": ("FEVER!", "피버!", "フィーバー!"),
    "word_free": ("FREE", "무료", "むりょう"),
    # A new line splits a word that takes two lines in its badge.
    "word_new": ("NEW", "새곡", "しん\nきょく"),
    "word_new_record": ("NEW!", "신기록!", "しんきろく!"),
    "word_easy": ("EASY", "쉬움", "かんたん"),
    "word_normal": ("NORMAL", "보통", "ふつう"),
    "word_hard": ("HARD", "어려움", "むずかしい"),
    "ready_downloading": ("Download {0}%", "노래 받는 중 {0}%", "ダウンロードちゅう {0}%"),
    "ready_loaded": ("Load Completed", "다 받았어요", "ダウンロードできたよ"),
    "ready_stopped": ("Stopped", "멈췄어요", "とめたよ"),
    "appjump_title": ("Have more fun!", "알림", "おしらせ"),
    "appjump_message": ("Download [Tune Box] for tons of fun! Get free songs and jump easily between your favorite "
                        "apps. Find out more today!",
                        "어머나! [통통! 노래상자]가 없네요. 앱을 설치하시면 무료 동요도 보고,바로가기 버튼을 이용하실 수 "
                        "있습니다. 설치하시겠습니까?",
                        "[うたのはこ] を いれると、むりょうの どうようが きけて、ボタンひとつで アプリを いききできます。"
                        "いれてみますか?"),
    "appjump_install": ("Free Download", "무료 다운로드", "むりょうで いれる"),
    "appjump_later": ("Later", "취소", "あとで"),
}

# Song titles by catalog id; a song missing here shows its catalog title.
TITLES = {
    "twinkle": ("Twinkle Twinkle Little Star", "반짝반짝 작은 별", "きらきらぼし"),
    "mary": ("Mary Had a Little Lamb", "메리의 어린 양", "メリーさんのひつじ"),
    "rowboat": ("Row Row Row Your Boat", "노를 저어라", "こげこげボート"),
    "londonbridge": ("London Bridge", "런던 다리", "ロンドンばし"),
    "macdonald": ("Old MacDonald Had a Farm", "맥도널드 할아버지", "ゆかいなまきば"),
    "frerejacques": ("Frere Jacques", "잘 자니 자크", "グーチョキパーで"),
    "hotcrossbuns": ("Hot Cross Buns", "따끈한 빵", "ホットクロスバンズ"),
    "thisoldman": ("This Old Man", "이 할아버지", "このおじいさん"),
    "odetojoy": ("Ode to Joy", "환희의 송가", "よろこびのうた"),
    "jinglebells": ("Jingle Bells", "징글벨", "ジングルベル"),
    "yankeedoodle": ("Yankee Doodle", "양키 두들", "アルプスいちまんじゃく"),
    "popweasel": ("Pop Goes the Weasel", "팝 고즈 더 위즐", "いたちが ポン"),
}


# ---------------------------------------------------------------- the parents' area
# The words of the parental gate, the parents' settings, calibration, the progress page and the
# break screen. A parent reads the settings, calibration and the progress page: in Japanese they
# are written in ordinary kanji; the break screen is the child's, in hiragana.
PARENTS = {
    "parents_gate_title": ("For grown-ups", "어른만 들어와요", "おとなのかたへ"),
    "parents_gate_ask": ("Tap the number:", "이 숫자를 눌러 주세요:", "この数字を押してください:"),
    "parents_gate_wrong": ("Not quite. Try again in {0} s", "틀렸어요. {0}초 뒤에 다시 해 보세요",
                           "違います。{0}秒後にもう一度どうぞ"),
    "parents_title": ("Parents", "부모님 설정", "保護者設定"),
    "parents_gentle": ("Gentle judging", "너그러운 판정", "やさしい判定"),
    "parents_music": ("Music volume", "음악 소리", "音楽の音量"),
    "parents_effects": ("Effects volume", "효과음 소리", "効果音の音量"),
    "parents_free_play": ("Free play", "무료로 놀기", "無料で遊ぶ"),
    "parents_limit": ("Daily play time", "하루 놀이 시간", "1日の遊び時間"),
    "parents_offset": ("Audio offset", "소리 지연 보정", "音のずれ"),
    "parents_on": ("On", "켜짐", "オン"),
    "parents_off": ("Off", "꺼짐", "オフ"),
    "parents_no_limit": ("No limit", "제한 없음", "制限なし"),
    "parents_minutes": ("min", "분", "分"),
    "parents_calibrate": ("Calibrate", "맞추기", "調整する"),
    "parents_progress": ("Progress", "기록 보기", "記録"),
    "parents_calibration_title": ("Audio offset", "소리 지연 보정", "音のずれ"),
    "parents_calibration_hint": ("Press start, then tap the drum on every click",
                                 "시작을 누르고 딸깍 소리마다 북을 치세요",
                                 "スタートを押して、カチッと鳴るたびに太鼓をたたいてください"),
    "parents_calibration_start": ("Start", "시작", "スタート"),
    "parents_calibration_taps": ("Taps", "두드린 수", "タップ数"),
    "parents_calibration_result": ("Offset", "지연", "ずれ"),
    "parents_calibration_again": ("Try again", "다시 해 보세요", "もう一度"),
    "parents_progress_song": ("Song", "노래", "曲"),
    "parents_progress_plays": ("Plays", "횟수", "回数"),
    "parents_progress_gentle": ("gentle best", "너그러운 판정 최고 점수", "やさしい判定の最高点"),
    "parents_progress_minutes": ("Minutes played, last 14 days", "최근 14일 동안 논 시간(분)",
                                 "最近14日間のプレイ時間(分)"),
    "parents_break_title": ("Time for a break!", "이제 쉬어요!", "ひとやすみ しよう!"),
    "parents_break_text": ("Let's play again tomorrow", "내일 또 놀아요", "また あした あそぼうね"),
}


# The parental gate's numbers in words: four digits from 1 to 9, read as a thousands word, a
# hundreds word and the last two digits, joined by "parents_gate_number".
EN_ONES = ("one", "two", "three", "four", "five", "six", "seven", "eight", "nine")
EN_TEENS = ("eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen")
EN_TENS = ("ten", "twenty", "thirty", "forty", "fifty", "sixty", "seventy", "eighty", "ninety")
KO_DIGITS = "일이삼사오육칠팔구"
JA_DIGITS = "一二三四五六七八九"


def gate_numbers():
    def place(digits, d, word):  # one of a place is the place's word alone in Korean and Japanese
        return ("" if d == 1 else digits[d - 1]) + word

    words = {"parents_gate_number": ("{0} {1} {2}", "{0}{1}{2}", "{0}{1}{2}")}
    for d in range(1, 10):
        words["parents_gate_thousands_%d" % d] = (EN_ONES[d - 1] + " thousand", place(KO_DIGITS, d, "천"),
                                                  place(JA_DIGITS, d, "千"))
        words["parents_gate_hundreds_%d" % d] = (EN_ONES[d - 1] + " hundred", place(KO_DIGITS, d, "백"),
                                                 place(JA_DIGITS, d, "百"))
        for o in range(1, 10):
            en = EN_TEENS[o - 1] if d == 1 else EN_TENS[d - 1] + "-" + EN_ONES[o - 1]
            words["parents_gate_tens_%d%d" % (d, o)] = (en, place(KO_DIGITS, d, "십") + KO_DIGITS[o - 1],
                                                        place(JA_DIGITS, d, "十") + JA_DIGITS[o - 1])
    return words


def tables():
    """The three tables, English first: key -> text."""
    texts = dict(DIALOGS)
    texts.update(WORDS)
    texts.update(PARENTS)
    texts.update(gate_numbers())
    texts.update({"song_" + k: v for k, v in TITLES.items()})
    en, ko, ja = ({k: v[i] for k, v in texts.items()} for i in range(3))
    en.update({"say_" + k: v for k, v in voices.EN.items()})
    ko.update({"say_" + k: v for k, v in voices.KO.items()})
    ja.update({"say_" + k: v for k, v in voices.JA.items()})
    return en, ko, ja


def write(path, entries):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<resources>"]
    for key in sorted(entries):
        lines.append('    <string name="%s">%s</string>' % (key, escape(entries[key]).replace("'", "\\'")))
    lines.append("</resources>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    en, ko, ja = tables()
    write(os.path.join(OUT, "strings.xml"), en)
    write(os.path.join(OUT, "strings-ko.xml"), ko)
    write(os.path.join(OUT, "strings-ja.xml"), ja)


if __name__ == "__main__":
    main()
