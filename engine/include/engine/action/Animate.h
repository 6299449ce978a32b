#pragma once
// Frame-by-frame animation: a list of frames shown one after another on a node that can show
// frames (a sprite). The frames are engine objects (sprite frames) that the core only passes
// through to the node.

#include <vector>

#include "engine/action/Action.h"

namespace engine {

// What a node implements to be animated frame by frame.
class AnimationFrameTarget {
  public:
    virtual ~AnimationFrameTarget() = default;
    virtual void setAnimationFrame(Ref* frame) = 0;
    virtual Ref* getAnimationFrame() const = 0;
};

class Animation : public Ref {
  public:
    // `delayPerFrame` seconds per frame; `loops` runs of the whole list per animate action.
    static Animation* create(const std::vector<Ref*>& frames, float delayPerFrame, unsigned int loops = 1);
    ~Animation() override;

    void addFrame(Ref* frame);
    const std::vector<Ref*>& getFrames() const { return mFrames; }
    float getDelayPerUnit() const { return mDelay; }
    unsigned int getLoops() const { return mLoops; }
    float getDuration() const { return mDelay * static_cast<float>(mFrames.size()); }
    // Whether the frame shown before the animation comes back when it ends.
    void setRestoreOriginalFrame(bool restore) { mRestoreOriginalFrame = restore; }
    bool getRestoreOriginalFrame() const { return mRestoreOriginalFrame; }

  private:
    Animation() = default;
    std::vector<Ref*> mFrames;  // retained
    float mDelay = 0.0f;
    unsigned int mLoops = 1;
    bool mRestoreOriginalFrame = false;
};

class Animate : public ActionInterval {
  public:
    static Animate* create(Animation* animation);
    explicit Animate(Animation* animation);
    ~Animate() override;
    Animate* clone() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    Animation* getAnimation() const { return mAnimation; }

  private:
    Animation* mAnimation;                         // retained
    AnimationFrameTarget* mFrameTarget = nullptr;  // the target, seen as a frame shower
    Ref* mOriginalFrame = nullptr;                 // retained while running
    long mShown = -1;
};

}  // namespace engine
