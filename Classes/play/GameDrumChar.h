#pragma once
// The character who beats the drum; it only plays its layout's timelines ("intro", "hit1",
// "hit2", "outro").

#include "common/GameObject.h"

class GameDrumChar : public GameObject {
  public:
    ENGINE_CREATE_FUNC(GameDrumChar)

    // Runs the named timeline of its layout; without an animation manager nothing runs.
    void changeAnimation(const char* name);

  protected:
    GameDrumChar() = default;
};
