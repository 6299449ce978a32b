/*
 * Binds the cover picture and passes timeline names to the layout's animation, so that the held
 * note can start its intro and fail animations by name.
 */
#include "play/GameNoteContCover.h"

#include <cstring>

#include "common/ViewSupport.h"

GameNoteContCover::~GameNoteContCover() {
    engine::safeRelease(mCover);
}

bool GameNoteContCover::onAssignMember(engine::Ref* target, const char* memberName, engine::Node* node) {
    if (target == this && std::strcmp(memberName, "mCover") == 0)
        return view_support::bindMember(mCover, node, memberName);
    return GameObject::onAssignMember(target, memberName, node);
}

void GameNoteContCover::changeAnimation(const char* name) {
    view_support::runTimeline(this, name);
}
