/*
 * Fades the outgoing scene into a plain colour and the incoming scene out of it. Each tick sets
 * which scene shows and how opaque the cover is, and visit draws just that scene with the cover on
 * top. The swap comes at half time, when the cover hides it.
 */
#include "engine/scene/TransitionFade.h"

#include <algorithm>

#include "engine/scene/Director.h"
#include "engine/scene/Renderer.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* transition = new TransitionFade();
    return finishCreate(transition, transition->initWithDuration(duration, scene, color));
}

bool TransitionFade::initWithDuration(float duration, Scene* scene, const Color3B& color) {
    if (!TransitionScene::initWithDuration(duration, scene)) return false;
    mColor = color;
    return true;
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    mElapsed = 0.0;
    mCoverOpacity = 0;
    mShowingIn = false;
    schedule(&TransitionFade::tick);
}

void TransitionFade::tick(float dt) {
    mElapsed += dt;
    double half = mDuration / 2.0;
    // A zero duration ends on the first tick, before half is used as a divisor.
    if (mElapsed + 1e-6 >= mDuration || half <= 0.0) {
        mShowingIn = true;
        mCoverOpacity = 0;
        finish();
        return;
    }
    // With a duration of 1, opacity is 127 at 0.25, 255 at 0.5, where the incoming scene takes
    // over, and 127 at 0.75.
    if (mElapsed < half) {
        mCoverOpacity = static_cast<std::uint8_t>(std::clamp(255.0 * mElapsed / half, 0.0, 255.0));
    } else {
        mShowingIn = true;
        mCoverOpacity =
            static_cast<std::uint8_t>(std::clamp(255.0 * (1.0 - (mElapsed - half) / half), 0.0, 255.0));
    }
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    (mShowingIn ? mInScene : mOutScene)->visit(renderer, parentToWorld);
    if (mCoverOpacity > 0)
        renderer.fillRect(Rect(Point(), Director::getInstance()->getWinSize()),
                          Color4B(mColor, mCoverOpacity), parentToWorld);
}

}  // namespace engine
