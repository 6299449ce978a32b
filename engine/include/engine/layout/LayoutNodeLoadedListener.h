#pragma once
// A node class that wants to finish its set-up once the reader has built it, its properties and
// its children (for example to read its bound members).

namespace engine {

class Node;
class NodeLoader;

class LayoutNodeLoadedListener {
  public:
    virtual ~LayoutNodeLoadedListener() = default;
    virtual void onNodeLoaded(Node* node, NodeLoader* loader) = 0;
};

}  // namespace engine
