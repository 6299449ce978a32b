#pragma once
// A fixed set of reusable effect nodes handed out in turn, so that no effect layout is loaded
// during play. The nodes are children of their parent, which keeps them alive; the pool only
// borrows them.

#include <vector>

namespace engine {
class Node;
}

class GameAnimationPool {
  public:
    virtual ~GameAnimationPool() = default;

    // Appends the node and hides it; a null node is ignored.
    void addNode(engine::Node* node);
    // The next node in turn, wrapping after the last; null when the pool is empty.
    engine::Node* getNextNode();

    const std::vector<engine::Node*>& getNodes() const { return nodes; }

  private:
    unsigned nextIndex = 0;
    std::vector<engine::Node*> nodes;  // not owned
};
