/*
 * Keeps two sprites swaying against each other with actions that restart themselves. onEnter
 * starts the first cycle through timerToAnimate, and each sprite's sequence ends by calling
 * timerToAnimate again.
 */
#include "home/HomeTopAni.h"

#include <cstring>

#include "common/ViewSupport.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/render/Sprite.h"

HomeTopAni::~HomeTopAni() {
    engine::safeRelease(mSpr01);
    engine::safeRelease(mSpr02);
}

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
    // The sign mirrors the whole cycle: true begins with skew 8 and x -5, false with skew -8 and x
    // 5.
    const float k = direction ? 1.0f : -1.0f;
    auto step = [](float skew, float x) -> engine::FiniteTimeAction* {
        return engine::Spawn::create(engine::SkewTo::create(0.5f, skew, 0.0f),
                                     engine::MoveTo::create(0.5f, engine::Point(x, 0.0f)));
    };
    // Either sprite's finished sequence restarts both, so the old actions are stopped first;
    // otherwise cycles would pile up on a sprite and the two would drift apart.
    sprite->stopAllActions();
    sprite->runAction(engine::Sequence::create(step(8.0f * k, -5.0f * k), step(0.0f, 0.0f),
                                               step(-8.0f * k, 5.0f * k), step(0.0f, 0.0f),
                                               engine::CallFunc::create(this, &HomeTopAni::timerToAnimate)));
}

bool HomeTopAni::onAssignMember(engine::Ref* target, const char* memberName, engine::Node* node) {
    if (target != this) return false;
    if (std::strcmp(memberName, "mSpr01") == 0) return view_support::bindMember(mSpr01, node, memberName);
    if (std::strcmp(memberName, "mSpr02") == 0) return view_support::bindMember(mSpr02, node, memberName);
    return false;
}
