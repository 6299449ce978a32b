/*
 * Records the requested timeline name before running it; null is ignored.
 */
#include "presentation/GameNoteContCover.h"

#include "gameplay/NotePlayer.h"

void GameNoteContCover::changeAnimation(const char* name) {
    if (name == nullptr) return;
    mLastAnimation = name;
    NotePlayer::runTimeline(this, name);
}
