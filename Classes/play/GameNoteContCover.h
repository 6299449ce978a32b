#pragma once
// The cover shown over a held note's head while it is held; plays "intro" when the hold starts
// and "outro_fail" when the hold fails.

#include "common/GameObject.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"

class GameNoteContCover : public GameObject {
  public:
    ENGINE_CREATE_FUNC(GameNoteContCover)

    // Binds "mCover", the cover's picture.
    const engine::LayoutMemberTable* getLayoutMembers() const override;

    // Runs a timeline of the cover's layout; without an animation manager nothing runs.
    void changeAnimation(const char* name);
    void setFail() { changeAnimation("outro_fail"); }
    void setFever(bool) {}

  protected:
    GameNoteContCover() = default;

  private:
    engine::RefPtr<engine::Sprite> mCover;
};
