/*
 * Plays a list of frames on a node. An Animation retains the frames and carries delay and loops;
 * an Animate retains the Animation and lasts its duration times its loops. Starting saves the
 * frame on show, update picks a frame from the progress, and stop can put the saved one back.
 */
#include "engine/action/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

Animation* Animation::create(const std::vector<Ref*>& frames, float delayPerFrame, unsigned int loops) {
    auto* animation = new Animation();
    for (Ref* frame : frames)
        animation->addFrame(frame);
    animation->mDelay = std::max(0.0f, delayPerFrame);
    animation->mLoops = loops;
    return autoreleased(animation);
}

Animation::~Animation() {
    for (Ref* frame : mFrames)
        frame->release();
}

void Animation::addFrame(Ref* frame) {
    if (!frame) return;
    frame->retain();
    mFrames.push_back(frame);
}

Animate* Animate::create(Animation* animation) {
    if (!ENGINE_ASSERT(animation != nullptr, "Animate with a null animation")) return nullptr;
    return autoreleased(new Animate(animation));
}

Animate::Animate(Animation* animation) : mAnimation(animation) {
    mAnimation->retain();
    initWithDuration(animation->getDuration() * static_cast<float>(animation->getLoops()));
}

Animate::~Animate() {
    safeRelease(mOriginalFrame);
    mAnimation->release();
}

Animate* Animate::clone() const {
    return create(mAnimation);
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    mFrameTarget = dynamic_cast<AnimationFrameTarget*>(target);
    ENGINE_ASSERT(mFrameTarget != nullptr, "Animate on a node that cannot show frames");
    safeAssign(mOriginalFrame, mFrameTarget ? mFrameTarget->getAnimationFrame() : nullptr);
    // No index equals -1, so the first update of each run sets a frame.
    mShown = -1;
}

void Animate::stop() {
    // Must come before ActionInterval::stop, which clears mTarget. A second stop finds
    // mFrameTarget null and restores nothing.
    if (mFrameTarget && mTarget && mAnimation->getRestoreOriginalFrame() && mOriginalFrame)
        mFrameTarget->setAnimationFrame(mOriginalFrame);
    safeRelease(mOriginalFrame);
    mFrameTarget = nullptr;
    ActionInterval::stop();
}

void Animate::update(float t) {
    const std::vector<Ref*>& frames = mAnimation->getFrames();
    if (!mFrameTarget || frames.empty()) return;
    // Frame i shows from i × delay to (i + 1) × delay in each loop; the last one at the end.
    long count = static_cast<long>(frames.size());
    long total = count * static_cast<long>(std::max(1u, mAnimation->getLoops()));
    // With 4 frames and 2 loops total is 8: a t of 0.7 gives floor(5.6) = 5, and 5 % 4 shows frame
    // 1.
    long index = t >= 1.0f ? total - 1 : static_cast<long>(std::floor(t * total + kActionTimeEpsilon));
    index = std::clamp(index, 0L, total - 1);
    if (index == mShown) return;
    mShown = index;
    mFrameTarget->setAnimationFrame(frames[static_cast<std::size_t>(index % count)]);
}

}  // namespace engine
