/*
 * Puts the touched picture of a hit note on a burst node and hides the node when a timeline of its
 * layout ends; setInfo changes only the picture, so whoever reuses the node must make it visible
 * again.
 */
#include "play/GameNoteNormalHit.h"

#include "common/ViewSupport.h"
#include "engine/layout/LayoutMembers.h"

const engine::LayoutMemberTable* GameNoteNormalHit::getLayoutMembers() const {
    static const engine::LayoutMembers<GameNoteNormalHit> members{
        {"mNote", &GameNoteNormalHit::mNote},
    };
    return &members;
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
        case 300:
            name = "cont_node_touch.png";
            break;
        default:
            // A type without a touched picture here leaves the sprite as it was.
            return;
    }
    view_support::showPicture(mNote, name);
}

void GameNoteNormalHit::onTimelineCompleted(const char* sequenceName) {
    GameObject::onTimelineCompleted(sequenceName);
    setVisible(false);
}
