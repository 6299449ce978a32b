/*
 * Hands the timeline name to view_support::runTimeline and returns its answer.
 */
#include "start/TutorialNextArrow.h"

#include "common/ViewSupport.h"

bool TutorialNextArrow::changeAnimation(const char* name) {
    return view_support::runTimeline(this, name);
}
