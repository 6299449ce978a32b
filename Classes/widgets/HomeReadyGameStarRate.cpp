/*
 * Passes the timeline name to view_support::runTimeline and returns its answer.
 */
#include "widgets/HomeReadyGameStarRate.h"

#include "common/ViewSupport.h"

bool HomeReadyGameStarRate::changeAnimation(const char* name) {
    return view_support::runTimeline(this, name);
}
