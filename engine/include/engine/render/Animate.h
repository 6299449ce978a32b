#pragma once
// The action that plays an Animation on a sprite: frame i shows from i x delay until
// (i + 1) x delay, for every loop. Run it inside a repeat-forever action for endless loops.

#include <cstddef>

#include "engine/action/Action.h"

namespace engine {

class Animation;
class SpriteFrame;

class Animate : public ActionInterval {
  public:
    // Null without an animation or frames.
    static Animate* create(Animation* animation);
    ~Animate() override;

    Animation* getAnimation() const { return mAnimation; }
    // The frame index shown at progress t (0..1).
    std::size_t frameIndexAt(float t) const;

    Action* clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;

  private:
    Animate() = default;

    Animation* mAnimation = nullptr;        // retained
    SpriteFrame* mOriginalFrame = nullptr;  // retained while running
    std::size_t mShown = static_cast<std::size_t>(-1);
};

}  // namespace engine
