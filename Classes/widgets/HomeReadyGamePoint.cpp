/*
 * Chooses between two timelines by the cost and writes the number for a paid one. The label is
 * bound by onAssignMember when the layout loads and released in the destructor.
 */
#include "widgets/HomeReadyGamePoint.h"

#include <cstdio>
#include <cstring>

#include "common/ViewSupport.h"
#include "engine/text/LabelBMFont.h"
#include "gameplay/GameDataManager.h"

HomeReadyGamePoint::~HomeReadyGamePoint() {
    engine::safeRelease(mLbPoint);
}

bool HomeReadyGamePoint::onAssignMember(engine::Ref* target, const char* memberName, engine::Node* node) {
    if (target == this && std::strcmp(memberName, "mLbPoint") == 0)
        return view_support::bindMember(mLbPoint, node, memberName);
    return GameObject::onAssignMember(target, memberName, node);
}

void HomeReadyGamePoint::setPoint(int point) {
    if (GameDataManager::isFreeItem(point)) {
        changeAnimation("free");
        // Returns before the label is touched, so it keeps its earlier text during "free".
        return;
    }
    changeAnimation("paid");
    // Without a bound label the timeline still runs.
    if (mLbPoint) {
        char text[16];
        std::snprintf(text, sizeof text, "%d", point);
        mLbPoint->setString(text);
    }
}

bool HomeReadyGamePoint::changeAnimation(const char* name) {
    return view_support::runTimeline(this, name);
}
