/*
 * Converts percentages to design points, groups long numbers with commas and plays one named
 * timeline across a node tree. The conversions keep no state. The tree walk copies each child list
 * and holds references on what it visits, since a running sequence may change the tree under it.
 */
#include "common/Util.h"

#include <vector>

#include "engine/layout/TimelineManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

engine::Point Util::ccpPercent(float px, float py) {
    const engine::Size size = engine::Director::getInstance()->getWinSize();
    return engine::Point(px * size.width / 100.0f, py * size.height / 100.0f);
}

engine::Point Util::ccpPercent(float px, float py, engine::Node* node) {
    if (!node) return engine::Point();
    const engine::Size& size = node->getContentSize();
    return engine::Point(px * size.width / 100.0f, py * size.height / 100.0f);
}

std::string Util::convertToMoney(const std::string& digits) {
    // Only the digits are grouped: counting the sign as a digit would give "-,123".
    if (!digits.empty() && digits[0] == '-') return "-" + convertToMoney(digits.substr(1));

    const int n = static_cast<int>(digits.size());
    std::string result;
    // p is where the next group of three starts. For "1234567" it goes 4, 1, -2, adding ",567" and
    // then ",234" in front of it; the p + 3 = 1 character left over becomes the front. "12" starts
    // at -1, skips the loop and comes back whole.
    int p = n - 3;
    while (p >= 0) {
        if (p > 0) {
            result = "," + digits.substr(static_cast<std::size_t>(p), 3) + result;
        } else {
            result = digits.substr(0, 3) + result;
        }
        p -= 3;
    }
    return digits.substr(0, static_cast<std::size_t>(p + 3)) + result;
}

void Util::traverseAndRunAnimation(engine::Node* node, const char* sequenceName) {
    if (!node || !sequenceName) return;
    // Running a sequence can hide or remove nodes; keep the ones we walk alive.
    std::vector<engine::Node*> children = node->getChildren();
    node->retain();
    for (engine::Node* child : children) {
        // All three loops stop at the same null, so each retain here meets one release below.
        if (!child) break;
        child->retain();
    }
    for (engine::Node* child : children) {
        if (!child) break;
        traverseAndRunAnimation(child, sequenceName);
    }
    for (engine::Node* child : children) {
        if (!child) break;
        child->release();
    }
    if (auto* manager = engine::TimelineManager::of(node)) manager->runSequence(sequenceName);
    node->release();
}
