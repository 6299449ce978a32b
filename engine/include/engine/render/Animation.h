#pragma once
// A flip-book: sprite frames shown one after the other, each for `delayPerUnit` seconds, the
// whole `loops` times. Run it on a sprite with `Animate`.

#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"

namespace engine {

class SpriteFrame;

class Animation : public Ref {
  public:
    static Animation* create();
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                             unsigned int loops = 1);
    ~Animation() override;

    void addSpriteFrame(SpriteFrame* frame);
    // A frame from the sprite-frame cache (or a picture file); false when there is none.
    bool addSpriteFrameWithName(const std::string& name);
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return mFrames; }

    void setDelayPerUnit(float delay) { mDelayPerUnit = delay; }
    float getDelayPerUnit() const { return mDelayPerUnit; }
    void setLoops(unsigned int loops) { mLoops = loops; }
    unsigned int getLoops() const { return mLoops; }
    // Shows the sprite's first frame again when the animation ends or is stopped.
    void setRestoreOriginalFrame(bool restore) { mRestoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return mRestoreOriginalFrame; }
    // One loop: frames x delay.
    float getDuration() const { return mDelayPerUnit * static_cast<float>(mFrames.size()); }

  private:
    Animation() = default;

    std::vector<RefPtr<SpriteFrame>> mFrames;
    float mDelayPerUnit = 0.0f;
    unsigned int mLoops = 1;
    bool mRestoreOriginalFrame = false;
};

}  // namespace engine
