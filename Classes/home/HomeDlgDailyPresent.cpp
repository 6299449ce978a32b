/*
 * Fills in the daily present dialog from sprites that the layout binds by name into one map, with
 * the base dialog's own members in the same table. setDay must run after that binding, because it
 * looks its sprites up by name and passes over absent ones. Entering and leaving the stage queue
 * sounds after the base dialog has done its part.
 */
#include "home/HomeDlgDailyPresent.h"

#include "common/GlobalVars.h"
#include "common/SoundManager.h"
#include "engine/action/CompositeActions.h"
#include "engine/action/EaseActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/layout/LayoutMembers.h"
#include "engine/render/Sprite.h"

// Builds the member name and looks it up: day 3 with check set gives "mSprDayCheck3". A name the
// layout did not bind gives null, which setDay tests for.
engine::Sprite* HomeDlgDailyPresent::getDaySprite(int day, bool check) const {
    auto found = mSprites.find((check ? "mSprDayCheck" : "mSprDay") + std::to_string(day));
    return found == mSprites.end() ? nullptr : found->second;
}

void HomeDlgDailyPresent::setDay(int day) {
    const int length = GlobalVars::isAddManyPoint() ? 5 : 3;
    for (int i = 1; i <= day; ++i) {
        engine::Sprite* daySprite = getDaySprite(i, false);
        engine::Sprite* check = getDaySprite(i, true);
        if (daySprite) daySprite->setVisible(true);
        if (check) check->setVisible(true);
        // Earlier days are only made visible; the animations below are for the last day received.
        if (i != day) continue;
        if (daySprite) {
            daySprite->setOpacity(0);
            daySprite->runAction(engine::FadeTo::create(1.0f, 255));
        }
        if (check) {
            // Read before the sprite is shrunk to 0.5, so that the bounce ends at the layout's own
            // scale.
            const float scale = check->getScale();
            check->setOpacity(0);
            check->setScale(0.5f);
            // The one-second delay matches the day's fade, so the check starts once the day is
            // fully shown and settles at 1.5 seconds.
            check->runAction(engine::Sequence::create(
                engine::DelayTime::create(1.0f),
                engine::Spawn::create(engine::EaseBounceOut::create(engine::ScaleTo::create(0.5f, scale)),
                                      engine::FadeTo::create(0.5f, 255))));
        }
    }
    // With day 2 of 3 this hides day 3; on the last day it does nothing.
    for (int i = day + 1; i <= length; ++i) {
        if (engine::Sprite* daySprite = getDaySprite(i, false)) daySprite->setVisible(false);
        if (engine::Sprite* check = getDaySprite(i, true)) check->setVisible(false);
    }
}

void HomeDlgDailyPresent::onEnter() {
    DlgMessageBox::onEnter();
    SoundManager::Inst()->enqueueEffect("tutorial_finished.mp3");
    SoundManager::Inst()->enqueueEffect("home_dailybonus_1.mp3");
}

void HomeDlgDailyPresent::onExit() {
    DlgMessageBox::onExit();
    SoundManager::Inst()->enqueueEffect("home_dailybonus_2.mp3");
}

const engine::LayoutMemberTable* HomeDlgDailyPresent::getLayoutMembers() const {
    static const engine::LayoutMembers<HomeDlgDailyPresent> members{
        DlgMessageBox::getLayoutMembers(),
        {
            {"mSprDay1", &HomeDlgDailyPresent::mSprites},
            {"mSprDay2", &HomeDlgDailyPresent::mSprites},
            {"mSprDay3", &HomeDlgDailyPresent::mSprites},
            {"mSprDay4", &HomeDlgDailyPresent::mSprites},
            {"mSprDay5", &HomeDlgDailyPresent::mSprites},
            {"mSprDayCheck1", &HomeDlgDailyPresent::mSprites},
            {"mSprDayCheck2", &HomeDlgDailyPresent::mSprites},
            {"mSprDayCheck3", &HomeDlgDailyPresent::mSprites},
            {"mSprDayCheck4", &HomeDlgDailyPresent::mSprites},
            {"mSprDayCheck5", &HomeDlgDailyPresent::mSprites},
        },
    };
    return &members;
}
