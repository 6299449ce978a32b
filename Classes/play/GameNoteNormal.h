#pragma once
// The view of a normal or special note scrolling down a lane.
//
// Built from "game_note_normal.ccbi" (types 1 to 3), "game_note_special_hart.ccbi" (100) or
// "game_note_special_star.ccbi" (101). The note player moves it, fails it and removes it; the
// view only chooses its picture: touched, failed or normal, by note type. Special notes have no
// entry and keep the picture their layout gave them.

#include "common/GameObject.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "gameplay/Song.h"

class GameNoteNormal : public GameObject {
  public:
    ENGINE_CREATE_FUNC(GameNoteNormal)

    // Binds "mNote", the note's picture sprite.
    const engine::LayoutMemberTable* getLayoutMembers() const override;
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
    engine::RefPtr<engine::Sprite> mNote;
    Song::Note mNoteInfo;
    bool mFever = false;
    bool mFail = false;
    bool mTouch = false;
};
