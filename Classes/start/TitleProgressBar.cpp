#include "start/TitleProgressBar.h"

#include <cstdio>

#include "engine/action/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutMembers.h"
#include "engine/render/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"

void TitleProgressBar::setProgress(float percent) {
    if (mGauge) {
        mGauge->stopAllActions();
        mGauge->runAction(engine::ScaleTo::create(0.1f, percent / 100.0f * mFullGaugeWidth, 1.0f));
    }
    if (mLbPercent) {
        char text[32];
        // Whole percents, never more than reached: 99.9 reads 99%, not 100%.
        const int whole = percent <= 0.0f ? 0 : percent >= 100.0f ? 100 : int(percent);
        std::snprintf(text, sizeof(text), "%d%%", whole);
        mLbPercent->setString(text);
    }
}

void TitleProgressBar::setMessage(const char* text) {
    if (mLbMsg) mLbMsg->setString(text ? text : "");
}

const engine::LayoutMemberTable* TitleProgressBar::getLayoutMembers() const {
    static const engine::LayoutMembers<TitleProgressBar> members{
        {"mLbPercent", &TitleProgressBar::mLbPercent},
        {"mLbMsg", &TitleProgressBar::mLbMsg},
        {"mGauge", &TitleProgressBar::mGauge},
    };
    return &members;
}

void TitleProgressBar::onEnter() {
    GameObject::onEnter();
    if (mGauge) {
        mFullGaugeWidth = mGauge->getScaleX();
        mGauge->setScaleX(0.0f);
    }
    setMessage("");
}
