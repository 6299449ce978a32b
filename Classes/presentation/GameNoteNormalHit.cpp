/*
 * Maps a hit note's type to the name of its touched picture, for a burst that is reused from hit
 * to hit.
 */
#include "presentation/GameNoteNormalHit.h"

GameNoteNormalHit::~GameNoteNormalHit() {
    if (mNote != nullptr) mNote->release();
}

void GameNoteNormalHit::setNoteSprite(engine::Node* sprite) {
    if (sprite != nullptr) sprite->retain();
    if (mNote != nullptr) mNote->release();
    mNote = sprite;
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
        // The held note's burst uses the same picture as a touched GameNoteCont head.
        case 300:
            name = "cont_node_touch.png";
            break;
        default:
            // An unlisted type keeps the name from the previous use.
            return;
    }
    if (mNote != nullptr) mPictureName = name;
}
