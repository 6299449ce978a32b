/*
 * Runs the named timeline on this node and passes back the result.
 */
#include "home/HomeReadyGameStarRate.h"

#include "presentation/ViewSupport.h"

bool HomeReadyGameStarRate::changeAnimation(const char* name) {
    return view_support::runTimeline(this, name);
}
