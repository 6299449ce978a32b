/*
 * Gives a pooled burst the touched picture of the note that was hit and hides it when its
 * animation ends, ready for the next use.
 */
#include "play/GameNoteNormalHit.h"

#include <cstring>

#include "common/ViewSupport.h"

GameNoteNormalHit::~GameNoteNormalHit() {
    engine::safeRelease(mNote);
}

bool GameNoteNormalHit::onAssignMember(engine::Ref* target, const char* memberName, engine::Node* node) {
    if (target == this && std::strcmp(memberName, "mNote") == 0)
        return view_support::bindMember(mNote, node, memberName);
    return GameObject::onAssignMember(target, memberName, node);
}

void GameNoteNormalHit::setInfo(Song::Note& note, bool) {
    const char* name = nullptr;
    switch (note.type) {
        case 1:
            name = "normal_node_01_touch.png";
            break;
        case 2:
            name = "normal_node_02_touch.png";
            break;
        case 3:
            name = "normal_node_03_touch.png";
            break;
        // A held note's burst uses the touched head picture.
        case 300:
            name = "cont_node_touch.png";
            break;
        // Other types return early, so the sprite keeps whatever picture it had before.
        default:
            return;
    }
    view_support::showPicture(mNote, name);
}

void GameNoteNormalHit::onTimelineCompleted(const char* sequenceName) {
    GameObject::onTimelineCompleted(sequenceName);
    setVisible(false);
}
