/*
 * Hands timeline names on to view_support, which runs them on this node.
 */
#include "play/GameDrumChar.h"

#include "common/ViewSupport.h"

void GameDrumChar::changeAnimation(const char* name) {
    view_support::runTimeline(this, name);
}
