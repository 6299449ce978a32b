/*
 * Keeps the lane flash's sprite and the name of the picture that belongs to the last note type it
 * was given.
 */
#include "presentation/GameNoteBarBase.h"

GameNoteBarBase::~GameNoteBarBase() {
    if (mSprDefault != nullptr) mSprDefault->release();
}

void GameNoteBarBase::setDefaultSprite(engine::Node* sprite) {
    // Retaining first lets the sprite already bound be passed again without its count reaching
    // zero.
    if (sprite != nullptr) sprite->retain();
    if (mSprDefault != nullptr) mSprDefault->release();
    mSprDefault = sprite;
}

void GameNoteBarBase::setNoteBarByType(Song::NoteType type) {
    // The name is left alone as well while no sprite is bound, so getPictureName stays empty until
    // both a sprite and a known type have been given.
    if (mSprDefault == nullptr) return;
    const char* name = nullptr;
    switch (type) {
        case Song::NoteType::None:
            name = "line_normal_none.png";
            break;
        case Song::NoteType::Normal1:
            name = "line_normal_1.png";
            break;
        case Song::NoteType::Normal2:
            name = "line_normal_2.png";
            break;
        case Song::NoteType::Normal3:
            name = "line_normal_3.png";
            break;
        case Song::NoteType::SpecialHeart:
            name = "line_special_1.png";
            break;
        case Song::NoteType::SpecialStar:
            name = "line_special_2.png";
            break;
        case Song::NoteType::Continuous:
            name = "line_cont.png";
            break;
        default:
            return;
    }
    mPictureName = name;
}
