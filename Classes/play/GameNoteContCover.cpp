/*
 * Binds the cover's picture and starts its timelines by name; the fail animation goes through the
 * same changeAnimation call as the others.
 */
#include "play/GameNoteContCover.h"

#include "common/ViewSupport.h"
#include "engine/layout/LayoutMembers.h"

const engine::LayoutMemberTable* GameNoteContCover::getLayoutMembers() const {
    static const engine::LayoutMembers<GameNoteContCover> members{
        {"mCover", &GameNoteContCover::mCover},
    };
    return &members;
}

void GameNoteContCover::changeAnimation(const char* name) {
    view_support::runTimeline(this, name);
}
