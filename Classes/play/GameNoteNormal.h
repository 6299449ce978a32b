#pragma once
// The view of a normal or special note scrolling down a lane.
//
// Built from "game_note_normal.ccbi" (types 1 to 3), "game_note_special_hart.ccbi" (100) or
// "game_note_special_star.ccbi" (101). The note player moves it, fails it and removes it; the
// view only chooses its picture: touched, failed or normal, by note type. Special notes have no
// entry and keep the picture their layout gave them.

#include "common/GameObject.h"
#include "gameplay/Song.h"

namespace engine {
class Sprite;
}

class GameNoteNormal : public GameObject {
  public:
    ENGINE_CREATE_FUNC(GameNoteNormal)
    ~GameNoteNormal() override;

    // Binds "mNote", the note's picture sprite.
    bool onAssignMember(engine::Ref* target, const char* memberName, engine::Node* node) override;
    engine::Sprite* getNoteSprite() const { return mNote; }

    void setNoteInfo(Song::Note& note);
    const Song::Note& getNoteInfo() const { return mNoteInfo; }
    void setFail();
    bool isFailed() const { return mFail; }
    void setTouch(int touched);
    // During fever every normal note shows the fever picture, so a child sees the fever on the notes.
    void setFever(bool on);

    // Shows the picture of the current state.
    void invalidateSprite();
    void setNoteBySpriteName(const char* name);

  protected:
    GameNoteNormal() = default;

  private:
    engine::Sprite* mNote = nullptr;
    Song::Note mNoteInfo;
    bool mFever = false;
    bool mFail = false;
    bool mTouch = false;
};
