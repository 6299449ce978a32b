#include "play/GameDlgResultScore.h"

#include <algorithm>

void GameDlgResultScore::update(float dt) {
    if (mShownValue == mTargetValue) return;
    // A count started downwards does not move: the label is only written again.
    if (mStep > 0.0) mShownValue = std::min(mTargetValue, mShownValue + mStep * dt / kCountSeconds);
    setText();
}
