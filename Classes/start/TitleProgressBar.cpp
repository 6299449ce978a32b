/*
 * Moves a gauge smoothly to the width for a given percentage and writes the percentage and message
 * labels. setProgress only records the start, the target and a zeroed clock; update then steps the
 * width frame by frame through showGaugeWidth. onEnter must have run first, because it measures
 * the full width that setProgress scales by.
 */
#include "start/TitleProgressBar.h"

#include <algorithm>
#include <cstdio>

#include "engine/layout/LayoutMembers.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/Scale9Sprite.h"

namespace {
constexpr float kGrowSeconds = 0.1f;
}  // namespace

void TitleProgressBar::setProgress(float percent) {
    const float clamped = percent <= 0.0f ? 0.0f : percent >= 100.0f ? 100.0f : percent;
    // Starting from the shown width lets a call during a growth carry on without a jump. With a
    // full width of 200, 45% sets the target to 90.
    mGaugeFrom = mShownWidth;
    mGaugeTo = clamped / 100.0f * mFullGaugeWidth;
    mGaugeTime = 0.0f;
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
    if (mGauge) mFullGaugeWidth = mGauge->getContentSize().width;
    mGaugeFrom = mGaugeTo = 0.0f;
    // A clock already at its end keeps update idle until setProgress resets it.
    mGaugeTime = kGrowSeconds;
    showGaugeWidth(0.0f);
    setMessage("");
    scheduleUpdate();
}

void TitleProgressBar::update(float dt) {
    if (mGaugeTime >= kGrowSeconds) return;
    mGaugeTime = std::min(kGrowSeconds, mGaugeTime + dt);
    showGaugeWidth(mGaugeFrom + (mGaugeTo - mGaugeFrom) * mGaugeTime / kGrowSeconds);
}

float TitleProgressBar::getGaugeWidth() const {
    if (!mGauge || !mGauge->isVisible()) return 0.0f;
    // Undoes the split made in showGaugeWidth: a size of 20 at scale 0.25 covers 5.
    return mGauge->getContentSize().width * mGauge->getScaleX();
}

void TitleProgressBar::showGaugeWidth(float width) {
    mShownWidth = width;
    if (!mGauge) return;
    mGauge->setVisible(width > 0.0f);
    // The picture's ends are never cut or squeezed: it grows in width from its two rounded ends
    // (its height across); only a gauge shorter than those ends together is narrowed as a whole.
    const float height = mGauge->getContentSize().height;
    // With a height of 20 and a full width of 200, a width of 50 is set as size 50 at scale 1,
    // while a width of 5 becomes size 20 at scale 0.25.
    const float ends = std::min(height, mFullGaugeWidth);
    if (width >= ends) {
        mGauge->setContentSize(engine::Size(width, height));
        mGauge->setScaleX(1.0f);
    } else if (width > 0.0f) {
        mGauge->setContentSize(engine::Size(ends, height));
        mGauge->setScaleX(width / ends);
    }
}
