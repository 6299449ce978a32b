/*
 * Adds a new effect node on each call, and queues the sound even when the effect's layout fails to
 * load.
 */
#include "play/GameDlgResultPoint.h"
#include "common/ViewSupport.h"

#include "common/SoundManager.h"

void GameDlgResultPoint::playSpendPointAni() {
    if (engine::Node* effect = view_support::loadLayout("game_pointout.ccbi")) {
        effect->setScale(0.6f);
        effect->setPosition(28.0f, -2.0f);
        addChild(effect);
    }
    SoundManager::Inst()->enqueueEffect("home_game_start.mp3");
}
