/*
 * Plays the frames of an Animation on a Sprite as an interval action: update turns progress from 0
 * to 1 into a frame index and touches the sprite only when that index changes. The sprite's own
 * frame is kept from startWithTarget until stop, so that stop can put it back when the animation
 * asks for it.
 */
#include "engine/render/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Animation.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"

namespace engine {

Animate* Animate::create(Animation* animation) {
    if (!animation || animation->getFrames().empty()) return nullptr;
    Animate* action = new Animate();
    // The duration spans all loops. Zero loops count as one, here and in frameIndexAt, and the two
    // must agree or frames would run at the wrong speed.
    action->initWithDuration(animation->getDuration() *
                             static_cast<float>(std::max(1u, animation->getLoops())));
    safeAssign(action->mAnimation, animation);
    return finishCreate(action, true);
}

Animate::~Animate() {
    safeRelease(mAnimation);
    safeRelease(mOriginalFrame);
}

Action* Animate::clone() const {
    return create(mAnimation);
}

std::size_t Animate::frameIndexAt(float t) const {
    std::size_t count = mAnimation->getFrames().size();
    unsigned int loops = std::max(1u, mAnimation->getLoops());
    // At the very end the modulo below would wrap round to frame 0, so the last frame is answered
    // directly.
    if (t >= 1.0f) return count - 1;
    // Position within the current loop, in frames; the tiny bias keeps exact frame boundaries
    // (reached by summing fixed steps) from falling one frame short.
    double units = static_cast<double>(t) * loops * static_cast<double>(count) + 1e-4;
    // With 4 frames, 2 loops and t = 0.625, units is 5.0001, which floors to 5, and 5 % 4 gives
    // frame 1 of the second loop.
    std::size_t index = static_cast<std::size_t>(std::floor(units)) % count;
    return std::min(index, count - 1);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No real index has this value, so the first update after a start sets a frame.
    mShown = static_cast<std::size_t>(-1);
    safeRelease(mOriginalFrame);
    if (Sprite* sprite = dynamic_cast<Sprite*>(target)) {
        SpriteFrame* frame = sprite->displayFrame();
        if (frame) safeAssign(mOriginalFrame, frame);
    }
}

// Needs mTarget and mOriginalFrame, so the frame is put back before the release and the base
// class's stop.
void Animate::stop() {
    if (mAnimation->getRestoreOriginalFrame() && mOriginalFrame) {
        if (Sprite* sprite = dynamic_cast<Sprite*>(mTarget)) sprite->setDisplayFrame(mOriginalFrame);
    }
    safeRelease(mOriginalFrame);
    ActionInterval::stop();
}

void Animate::update(float t) {
    Sprite* sprite = dynamic_cast<Sprite*>(mTarget);
    if (!sprite) return;
    std::size_t index = frameIndexAt(t);
    if (index == mShown) return;
    mShown = index;
    sprite->setDisplayFrame(mAnimation->getFrames()[index]);
}

}  // namespace engine
