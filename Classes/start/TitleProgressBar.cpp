#include "start/TitleProgressBar.h"

#include <cstdio>
#include <cstring>

#include "common/ViewSupport.h"
#include "engine/action/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"

using view_support::bindMember;

TitleProgressBar::~TitleProgressBar() {
    engine::safeRelease(mLbPercent);
    engine::safeRelease(mLbMsg);
    engine::safeRelease(mGauge);
}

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

bool TitleProgressBar::onAssignMember(engine::Ref* target, const char* memberName, engine::Node* node) {
    if (target == this) {
        if (std::strcmp(memberName, "mLbPercent") == 0) return bindMember(mLbPercent, node, memberName);
        if (std::strcmp(memberName, "mLbMsg") == 0) return bindMember(mLbMsg, node, memberName);
        if (std::strcmp(memberName, "mGauge") == 0) return bindMember(mGauge, node, memberName);
    }
    return GameObject::onAssignMember(target, memberName, node);
}

void TitleProgressBar::onEnter() {
    GameObject::onEnter();
    if (mGauge) {
        mFullGaugeWidth = mGauge->getScaleX();
        mGauge->setScaleX(0.0f);
    }
    setMessage("");
}
