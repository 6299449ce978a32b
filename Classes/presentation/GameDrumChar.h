#pragma once
// The character who beats the drum; it only plays its layout's timelines ("intro", "hit1",
// "hit2", "outro").

#include <string>

#include "engine/scene/Node.h"

class GameDrumChar : public engine::Node {
  public:
    ENGINE_CREATE_FUNC(GameDrumChar)

    // Runs the named timeline of its layout; without an animation manager nothing runs.
    void changeAnimation(const char* name);
    const std::string& getLastAnimation() const { return mLastAnimation; }

  protected:
    GameDrumChar() = default;

  private:
    std::string mLastAnimation;
};
