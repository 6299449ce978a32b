/*
 * Keeps a note's info and its fever, fail and touch flags, and turns them into one picture on the
 * bound sprite. Each state setter stores its value and then calls invalidateSprite, which picks a
 * file name from the whole state and hands it to setNoteBySpriteName, so the picture follows the
 * latest change.
 */
#include "play/GameNoteNormal.h"

#include "common/ViewSupport.h"
#include "engine/layout/LayoutMembers.h"

const engine::LayoutMemberTable* GameNoteNormal::getLayoutMembers() const {
    static const engine::LayoutMembers<GameNoteNormal> members{
        {"mNote", &GameNoteNormal::mNote},
    };
    return &members;
}

void GameNoteNormal::setNoteInfo(Song::Note& note) {
    mNoteInfo = note;
    invalidateSprite();
}

void GameNoteNormal::setFail() {
    mFail = true;
    invalidateSprite();
}

void GameNoteNormal::setTouch(int touched) {
    mTouch = touched != 0;
    invalidateSprite();
}

void GameNoteNormal::invalidateSprite() {
    static const char* const kTouched[] = {"normal_node_01_touch.png", "normal_node_02_touch.png",
                                           "normal_node_03_touch.png"};
    static const char* const kFailed[] = {"normal_node_01_fail.png", "normal_node_02_fail.png",
                                          "normal_node_03_fail.png"};
    static const char* const kNormal[] = {"normal_node_01.png", "normal_node_02.png", "normal_node_03.png"};
    const int type = mNoteInfo.type;
    // special notes keep their layout's picture
    if (type < int(Song::NoteType::Normal1) || type > int(Song::NoteType::Normal3)) return;
    // A failed note gives up the fever picture, though a touch still ranks above a failure in the
    // choice below.
    if (mFever && !mFail) {
        setNoteBySpriteName(mTouch ? "fever_node_touch.png" : "fever_node.png");
        return;
    }
    const char* const* row = mTouch ? kTouched : (mFail ? kFailed : kNormal);
    // Types start at 1 and rows at 0: type 2, failed and untouched, reads entry 1,
    // normal_node_02_fail.png.
    setNoteBySpriteName(row[type - 1]);
}

void GameNoteNormal::setFever(bool on) {
    mFever = on;
    invalidateSprite();
}

void GameNoteNormal::setNoteBySpriteName(const char* name) {
    view_support::showPicture(mNote, name);
}
