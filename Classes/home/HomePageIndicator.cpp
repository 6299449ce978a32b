/*
 * Rebuilds the row of dots in setMaxPage, which must run before setCurrPage, since that needs the
 * selected dot and the first dot's position.
 */
#include "home/HomePageIndicator.h"

#include "engine/action/EaseActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/render/Sprite.h"

void HomePageIndicator::setMaxPage(int pages) {
    removeAllChildrenWithCleanup(true);
    mSelected = nullptr;
    // Three pages give a width of 100 and a first dot at 15 - 50 = -35, so the dots lie at -35, 0
    // and 35.
    mTotalWidth = kPitch * pages - 5;
    mFirstX = 15 - mTotalWidth / 2;
    for (int i = 0; i < pages; ++i) {
        if (engine::Sprite* dot = engine::Sprite::createWithSpriteFrameName("home_page_indicator.png")) {
            dot->setPosition(engine::Point(float(mFirstX + kPitch * i), 0.0f));
            addChild(dot);
        }
    }
    mSelected = engine::Sprite::createWithSpriteFrameName("home_page_indicator_selected.png");
    if (mSelected) {
        mSelected->setPosition(engine::Point(float(mFirstX), 0.0f));
        addChild(mSelected);
    }
}

void HomePageIndicator::setCurrPage(int page, bool animate) {
    if (!mSelected) return;
    const engine::Point target(float(mFirstX + kPitch * page), 0.0f);
    if (animate) {
        // Without this, quick page turns would leave two slides pulling at the dot.
        mSelected->stopAllActions();
        mSelected->runAction(engine::EaseInOut::create(engine::MoveTo::create(0.2f, target), 5.0f));
    } else {
        mSelected->setPosition(target);
    }
}
