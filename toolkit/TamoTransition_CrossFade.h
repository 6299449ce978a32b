#pragma once
// A scene transition that cross-fades still pictures of the two scenes: the incoming scene's
// picture lies below, fully opaque, and the outgoing scene's fades out above it over the duration.
// Both pictures sit in a colour layer tagged 0xfadefade, removed when the transition leaves. With
// no GL renderer to take the pictures (drawing switched off) the transition just waits out its
// duration.

#include "engine/scene/TransitionScene.h"

class TamoTransition_CrossFade : public engine::TransitionScene {
  public:
    static constexpr unsigned int kLayerTag = 0xfadefadeu;

    static TamoTransition_CrossFade* create(float duration, engine::Scene* scene);

    void onEnter() override;
    void onExit() override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld) override;
    bool isOutSceneOnTop() const override { return false; }

    bool hasPictures() const { return mHasPictures; }

  protected:
    TamoTransition_CrossFade() = default;

  private:
    // Once its picture is taken the outgoing scene leaves, and what only it used is dropped.
    void letOutgoingSceneGo();

    bool mHasPictures = false;
};
