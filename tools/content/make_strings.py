#!/usr/bin/python3
"""Writes the string tables (assets/strings/strings.xml and its Korean and Japanese
overrides): captions of the spoken lines and the names of the dialogs, for labels and for
anyone who cannot hear the narration. The spoken texts come from make_sounds.py, so a line
and its caption never differ.
"""

import os
import sys
from xml.sax.saxutils import escape

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import art  # noqa: E402
from make_sounds import VOICES  # noqa: E402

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
    "level_easy": ("Easy", "쉬움", "かんたん"),
    "level_normal": ("Normal", "보통", "ふつう"),
    "level_hard": ("Hard", "어려움", "むずかしい"),
}


def write(path, entries):
    lines = ['<?xml version="1.0" encoding="utf-8"?>', "<resources>"]
    for key in sorted(entries):
        lines.append('    <string name="%s">%s</string>' % (key, escape(entries[key]).replace("'", "\\'")))
    lines.append("</resources>")
    with open(path, "w", encoding="utf-8") as f:
        f.write("\n".join(lines) + "\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    base = {k: v[0] for k, v in DIALOGS.items()}
    base.update({"say_" + k: v for k, v in VOICES.items()})
    write(os.path.join(OUT, "strings.xml"), base)
    write(os.path.join(OUT, "strings-ko.xml"), {k: v[1] for k, v in DIALOGS.items()})
    write(os.path.join(OUT, "strings-ja.xml"), {k: v[2] for k, v in DIALOGS.items()})


if __name__ == "__main__":
    main()
