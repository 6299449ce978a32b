#pragma once
// The bouncing arrow of the intro and the tutorial pages; its layout carries an "idle" timeline.

#include "common/GameObject.h"

class TutorialNextArrow : public GameObject {
  public:
    ENGINE_CREATE_FUNC(TutorialNextArrow)

    // Runs the named timeline of the arrow's layout; nothing when the arrow carries none (or is
    // off stage, where it holds no timeline manager). Answers whether a timeline started.
    bool changeAnimation(const char* name);

  protected:
    TutorialNextArrow() = default;
};
