#include "presentation/GameDrumChar.h"

#include "gameplay/NotePlayer.h"

void GameDrumChar::changeAnimation(const char* name) {
    if (name == nullptr) return;
    mLastAnimation = name;
    NotePlayer::runTimeline(this, name);
}
