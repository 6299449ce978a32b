/*
 * Binds seven named sprites into a fixed array and lights them by index, so the order of the name
 * table is the order of the steps.
 */
#include "play/GameSideFeverGauge.h"

#include <cstring>

#include "common/ViewSupport.h"

namespace {
const char* const kStepNames[7] = {"mSprDo", "mSprRe", "mSprMi", "mSprPa", "mSprSol", "mSprRa", "mSprSi"};
}

GameSideFeverGauge::~GameSideFeverGauge() {
    for (engine::Sprite*& step : mSpr)
        engine::safeRelease(step);
}

bool GameSideFeverGauge::onAssignMember(engine::Ref* target, const char* memberName, engine::Node* node) {
    if (target == this) {
        for (int i = 0; i < 7; ++i)
            if (std::strcmp(memberName, kStepNames[i]) == 0)
                return view_support::bindMember(mSpr[i], node, memberName);
    }
    return GameObject::onAssignMember(target, memberName, node);
}

// The list is rebuilt on each entry. Unbound steps stay in it as null, so that indexes still match
// the scale.
void GameSideFeverGauge::initControl() {
    mSteps.clear();
    for (engine::Sprite* step : mSpr)
        mSteps.push_back(step);
    for (engine::Sprite* step : mSteps)
        if (step != nullptr) step->setVisible(false);
}

void GameSideFeverGauge::setGauge(int steps) {
    // A gauge of 3 shows indexes 0 to 2; zero or less hides all.
    for (std::size_t i = 0; i < mSteps.size(); ++i)
        if (mSteps[i] != nullptr) mSteps[i]->setVisible(int(i) < steps);
}

void GameSideFeverGauge::onEnter() {
    GameObject::onEnter();
    initControl();
}
