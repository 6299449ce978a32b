#include "start/TutorialNextArrow.h"

#include "engine/layout/TimelineManager.h"

bool TutorialNextArrow::changeAnimation(const char* name) {
    if (!name) return false;
    auto* manager = dynamic_cast<engine::TimelineManager*>(getUserObject());
    return manager != nullptr && manager->runSequence(name);
}
