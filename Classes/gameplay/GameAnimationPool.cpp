/*
 * Hands out borrowed nodes round robin: a cursor moves on with each request, so a node returns
 * only after the others had their turn.
 */
#include "gameplay/GameAnimationPool.h"

#include "engine/scene/Node.h"

void GameAnimationPool::addNode(engine::Node* node) {
    if (node == nullptr) return;
    node->setVisible(false);
    nodes.push_back(node);
}

engine::Node* GameAnimationPool::getNextNode() {
    if (nodes.empty()) return nullptr;
    if (nextIndex >= nodes.size()) nextIndex = 0;
    engine::Node* node = nodes[nextIndex];
    nextIndex = (nextIndex + 1) % unsigned(nodes.size());
    return node;
}
