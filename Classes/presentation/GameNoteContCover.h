#pragma once
// The cover shown over a held note's head while it is held; plays "intro" when the hold starts
// and "outro_fail" when the hold fails.

#include <string>

#include "engine/scene/Node.h"

class GameNoteContCover : public engine::Node {
  public:
    ENGINE_CREATE_FUNC(GameNoteContCover)

    // Runs a timeline of the cover's layout; without an animation manager nothing runs.
    void changeAnimation(const char* name);
    void setFail() { changeAnimation("outro_fail"); }
    void setFever(bool) {}

    // The timeline last asked for, empty before any.
    const std::string& getLastAnimation() const { return mLastAnimation; }

  protected:
    GameNoteContCover() = default;

  private:
    std::string mLastAnimation;
};
