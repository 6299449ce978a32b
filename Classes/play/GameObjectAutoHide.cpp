/*
 * Hides the node after the base class has handled the timeline's end.
 */
#include "play/GameObjectAutoHide.h"

void GameObjectAutoHide::onTimelineCompleted(const char* sequenceName) {
    GameObject::onTimelineCompleted(sequenceName);
    setVisible(false);
}
