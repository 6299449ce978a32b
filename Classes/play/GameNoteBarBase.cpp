/*
 * Maps a note type to a flash picture and puts it on the sprite bound from the layout. Each flash
 * is prepared by setNoteBarByType and hides itself once its timeline completes.
 */
#include "play/GameNoteBarBase.h"

#include "common/ViewSupport.h"
#include "engine/layout/LayoutMembers.h"

const engine::LayoutMemberTable* GameNoteBarBase::getLayoutMembers() const {
    static const engine::LayoutMembers<GameNoteBarBase> members{
        {"mSprDefault", &GameNoteBarBase::mSprDefault},
    };
    return &members;
}

// The names are string literals, so callers may keep the pointer without copying or freeing it.
const char* GameNoteBarBase::pictureForType(Song::NoteType type) {
    switch (type) {
        case Song::NoteType::None:
            return "line_normal_none.png";
        case Song::NoteType::Normal1:
            return "line_normal_1.png";
        case Song::NoteType::Normal2:
            return "line_normal_2.png";
        case Song::NoteType::Normal3:
            return "line_normal_3.png";
        case Song::NoteType::SpecialHeart:
            return "line_special_1.png";
        case Song::NoteType::SpecialStar:
            return "line_special_2.png";
        case Song::NoteType::Continuous:
            return "line_cont.png";
        default:
            return nullptr;
    }
}

void GameNoteBarBase::setNoteBarByType(Song::NoteType type) {
    if (mSprDefault == nullptr) return;
    view_support::showPicture(mSprDefault, pictureForType(type));
}

void GameNoteBarBase::onTimelineCompleted(const char* sequenceName) {
    GameObject::onTimelineCompleted(sequenceName);
    // The sequence name is not checked, so whichever timeline completes hides the flash; it has to
    // be made visible again before its next use.
    setVisible(false);
}
