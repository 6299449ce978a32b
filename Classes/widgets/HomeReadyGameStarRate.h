#pragma once
// Zero to three stars: its layout's timelines "star0" to "star3".

#include "common/GameObject.h"

class HomeReadyGameStarRate : public GameObject {
  public:
    ENGINE_CREATE_FUNC(HomeReadyGameStarRate)

    // Runs a timeline of the widget's layout; nothing when it has none. Answers whether it ran.
    bool changeAnimation(const char* name);

  protected:
    HomeReadyGameStarRate() = default;
};
