/*
 * Holds an ordered list of sprite frames with a delay and a loop count, for an Animate action to
 * play. Frames come in as pointers or by name from the SpriteFrameCache, and both ways end in
 * addSpriteFrame.
 */
#include "engine/render/Animation.h"

#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {

Animation* Animation::create() {
    Animation* animation = new Animation();
    return finishCreate(animation, true);
}

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                             unsigned int loops) {
    Animation* animation = create();
    for (SpriteFrame* frame : frames)
        animation->addSpriteFrame(frame);
    animation->mDelayPerUnit = delayPerUnit;
    animation->mLoops = loops;
    return animation;
}

Animation::~Animation() = default;

// Null is skipped silently, so an animation can end up with fewer frames than the list given to
// create.
void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) return;
    mFrames.emplace_back(frame);
}

// An unknown name answers false and leaves the list as it was.
bool Animation::addSpriteFrameWithName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) return false;
    addSpriteFrame(frame);
    return true;
}

}  // namespace engine
