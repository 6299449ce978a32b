#pragma once
// A scene change through a colour (black by default): the outgoing scene fades out under the
// colour in the first half of the duration, the incoming scene fades in from it in the second.

#include "engine/math/Color.h"
#include "engine/scene/TransitionScene.h"

namespace engine {

class TransitionFade : public TransitionScene {
  public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::black());
    bool initWithDuration(float duration, Scene* scene, const Color3B& color);

    void onEnter() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    bool isOutSceneOnTop() const override { return !mShowingIn; }

    // The colour cover's opacity now (0..255) and which scene shows under it.
    std::uint8_t getCoverOpacity() const { return mCoverOpacity; }
    bool isShowingInScene() const { return mShowingIn; }

  private:
    TransitionFade() = default;
    void tick(float dt);

    Color3B mColor;
    double mElapsed = 0.0;
    std::uint8_t mCoverOpacity = 0;
    bool mShowingIn = false;
};

}  // namespace engine
