#pragma once
// A scene that stands between two scenes for a while: both are on stage while it runs.
//
// On enter it tells the outgoing scene that its exit transition started and brings the
// incoming scene on stage; touches are switched off meanwhile. `finish` (called by subclasses
// when their effect is done) makes the director replace the transition with the incoming
// scene; then the outgoing scene gets `onExit` (and cleanup unless it was pushed) and the
// incoming one `onEnterTransitionDidFinish`.

#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
  public:
    bool initWithDuration(float duration, Scene* scene);
    ~TransitionScene() override;

    Scene* getInScene() const { return mInScene; }
    Scene* getOutScene() const { return mOutScene; }
    float getDuration() const { return mDuration; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

    // Ends the transition; the incoming scene takes over at the next frame.
    void finish();
    // Whether the outgoing scene is drawn above the incoming one.
    virtual bool isOutSceneOnTop() const { return true; }
    // Scene pushes keep the outgoing scene alive for a later pop: no cleanup then.
    void setSendCleanupToScene(bool send) { mSendCleanupToScene = send; }
    bool isSendCleanupToScene() const { return mSendCleanupToScene; }

  protected:
    TransitionScene() = default;

    Scene* mInScene = nullptr;   // retained
    Scene* mOutScene = nullptr;  // retained
    float mDuration = 0.0f;
    bool mSendCleanupToScene = true;
    bool mFinished = false;
};

}  // namespace engine
