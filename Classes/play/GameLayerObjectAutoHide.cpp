/*
 * Listens to its own timeline manager from entering on; nothing here shows the layer again, so
 * replaying the effect needs a setVisible(true).
 */
#include "play/GameLayerObjectAutoHide.h"

#include "engine/layout/TimelineManager.h"

void GameLayerObjectAutoHide::onTimelineCompleted(const char*) {
    setVisible(false);
}

void GameLayerObjectAutoHide::onEnter() {
    engine::Layer::onEnter();
    if (auto* manager = engine::TimelineManager::of(this)) manager->setDelegate(this);
}

void GameLayerObjectAutoHide::onExit() {
    engine::Layer::onExit();
    setUserObject(nullptr);
}
