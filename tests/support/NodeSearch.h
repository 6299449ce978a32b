#pragma once
// Looking through a node tree in tests: every node of a kind, and node boxes in world points.

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Rect.h"
#include "engine/scene/Node.h"

namespace testing_support {

// Every node of kind T under `root`, `root` included, depth first.
template <class T>
void collect(engine::Node* root, std::vector<T*>& out) {
    if (auto* typed = dynamic_cast<T*>(root)) out.push_back(typed);
    for (engine::Node* child : root->getChildren())
        collect(child, out);
}

// A rectangle of `node`'s own space in world points.
inline engine::Rect worldRect(const engine::Node* node, const engine::Rect& local) {
    const engine::Point a = node->convertToWorldSpace(local.origin);
    const engine::Point b = node->convertToWorldSpace(engine::Point(local.getMaxX(), local.getMaxY()));
    return engine::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// The node's own box (its content size) in world points.
inline engine::Rect worldBox(const engine::Node* node) {
    return worldRect(node, engine::Rect(engine::Point(0, 0), node->getContentSize()));
}

}  // namespace testing_support
