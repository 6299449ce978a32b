/*
 * Plays the effect of points being spent: a shrunken layout added as a child, plus a sound queued
 * even if loading fails.
 */
#include "presentation/GameDlgResultPoint.h"

#include "shell/RegisterNodeLoader.h"
#include "shell/SoundManager.h"

void GameDlgResultPoint::playSpendPointAni() {
    if (engine::Node* effect = RegisterNodeLoader::Inst()->loadNodeFromLayout("game_pointout.ccbi")) {
        effect->setScale(0.6f);
        effect->setPosition(28.0f, -2.0f);
        addChild(effect);
    }
    SoundManager::Inst()->enqueueEffect("home_game_start.mp3");
}
