/*
 * Runs the character's layout timelines by handing them to the shared view helper.
 */
#include "presentation/GameDrumChar.h"

#include "presentation/ViewSupport.h"

void GameDrumChar::changeAnimation(const char* name) {
    view_support::runTimeline(this, name);
}
