#pragma once
// Builds the node for one class name of a layout file. The engine has one loader per engine
// class; a game class registers a loader that creates its own object and names the engine
// class it extends (its base kind), whose properties the reader then applies.

#include <functional>
#include <memory>
#include <string>

#include "engine/layout/LayoutDocument.h"

namespace engine {

class Node;

class NodeLoader {
  public:
    // Creates an autoreleased node, or null when its initialisation failed.
    using Factory = std::function<Node*()>;

    NodeLoader(LayoutClass baseClass, Factory factory);
    virtual ~NodeLoader() = default;

    // The engine class this loader's objects are (or extend).
    LayoutClass getBaseClass() const { return mBaseClass; }

    virtual Node* createNode() const;

    // A property from the file's "custom" object; answers whether this loader used it (unused
    // ones are logged). The engine's loaders know none.
    virtual bool onHandleCustomProperty(Node* node, const LayoutCustomProperty& property) { return false; }

    // The loader of a class with the usual two-phase `T::create()` (construct, init, destroy
    // and answer null on failure, else autorelease).
    template <class T>
    static std::unique_ptr<NodeLoader> forClass(LayoutClass baseClass) {
        return std::make_unique<NodeLoader>(baseClass, []() -> Node* { return T::create(); });
    }

  private:
    LayoutClass mBaseClass;
    Factory mFactory;
};

}  // namespace engine
