/*
 * Lights a column of seven bound sprites up to a given step, working from a list that initControl
 * rebuilds and blanks on each entry to the stage.
 */
#include "play/GameSideFeverGauge.h"

#include "engine/layout/LayoutMembers.h"

const engine::LayoutMemberTable* GameSideFeverGauge::getLayoutMembers() const {
    static const engine::LayoutMembers<GameSideFeverGauge> members{
        {"mSprDo", &GameSideFeverGauge::mSpr, 0},  {"mSprRe", &GameSideFeverGauge::mSpr, 1},
        {"mSprMi", &GameSideFeverGauge::mSpr, 2},  {"mSprPa", &GameSideFeverGauge::mSpr, 3},
        {"mSprSol", &GameSideFeverGauge::mSpr, 4}, {"mSprRa", &GameSideFeverGauge::mSpr, 5},
        {"mSprSi", &GameSideFeverGauge::mSpr, 6},
    };
    return &members;
}

void GameSideFeverGauge::initControl() {
    mSteps.clear();
    for (engine::Sprite* step : mSpr)
        mSteps.push_back(step);
    for (engine::Sprite* step : mSteps)
        if (step != nullptr) step->setVisible(false);
}

void GameSideFeverGauge::setGauge(int steps) {
    // With steps at 3, entries 0 to 2 show and 3 to 6 hide; zero or less hides all, 7 or more
    // shows all. Before initControl the list is empty and nothing changes.
    for (std::size_t i = 0; i < mSteps.size(); ++i)
        if (mSteps[i] != nullptr) mSteps[i]->setVisible(int(i) < steps);
}

void GameSideFeverGauge::onEnter() {
    GameObject::onEnter();
    initControl();
}
