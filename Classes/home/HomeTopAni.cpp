/*
 * Runs an endless sway on two sprites: each cycle ends in a callback to timerToAnimate, which
 * starts the next one on both.
 */
#include "home/HomeTopAni.h"

#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/layout/LayoutMembers.h"
#include "engine/render/Sprite.h"

void HomeTopAni::onEnter() {
    GameObject::onEnter();
    timerToAnimate();
}

void HomeTopAni::timerToAnimate() {
    animationWithSprite(mSpr01, true);
    animationWithSprite(mSpr02, false);
}

void HomeTopAni::animationWithSprite(engine::Sprite* sprite, bool direction) {
    if (!sprite) return;
    // With true the targets are skew 8 at x -5, upright at 0, skew -8 at x 5, upright at 0; false
    // mirrors them. The positions are absolute, so the sway centres on the parent's origin.
    const float k = direction ? 1.0f : -1.0f;
    auto step = [](float skew, float x) -> engine::FiniteTimeAction* {
        return engine::Spawn::create(engine::SkewTo::create(0.5f, skew, 0.0f),
                                     engine::MoveTo::create(0.5f, engine::Point(x, 0.0f)));
    };
    // Whichever sprite finishes first restarts both; stopping the old actions keeps cycles from
    // piling up.
    sprite->stopAllActions();
    sprite->runAction(engine::Sequence::create(step(8.0f * k, -5.0f * k), step(0.0f, 0.0f),
                                               step(-8.0f * k, 5.0f * k), step(0.0f, 0.0f),
                                               engine::CallFunc::create(this, &HomeTopAni::timerToAnimate)));
}

const engine::LayoutMemberTable* HomeTopAni::getLayoutMembers() const {
    static const engine::LayoutMembers<HomeTopAni> members{
        {"mSpr01", &HomeTopAni::mSpr01},
        {"mSpr02", &HomeTopAni::mSpr02},
    };
    return &members;
}
