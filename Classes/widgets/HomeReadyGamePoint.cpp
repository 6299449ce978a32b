/*
 * Shows a cost by running one of two layout timelines; GameDataManager decides which costs are
 * free.
 */
#include "widgets/HomeReadyGamePoint.h"

#include <cstdio>

#include "common/ViewSupport.h"
#include "engine/layout/LayoutMembers.h"
#include "engine/text/LabelBMFont.h"
#include "gameplay/GameDataManager.h"

const engine::LayoutMemberTable* HomeReadyGamePoint::getLayoutMembers() const {
    static const engine::LayoutMembers<HomeReadyGamePoint> members{
        {"mLbPoint", &HomeReadyGamePoint::mLbPoint},
    };
    return &members;
}

void HomeReadyGamePoint::setPoint(int point) {
    if (GameDataManager::isFreeItem(point)) {
        changeAnimation("free");
        // The label keeps its earlier number, since only the paid look writes it.
        return;
    }
    changeAnimation("paid");
    if (mLbPoint) {
        // The longest 32-bit int, "-2147483648", needs 12 bytes with its terminator.
        char text[16];
        std::snprintf(text, sizeof text, "%d", point);
        mLbPoint->setString(text);
    }
}

bool HomeReadyGamePoint::changeAnimation(const char* name) {
    return view_support::runTimeline(this, name);
}
