#pragma once
// The registry from class name to loader that layout readers build nodes with.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/layout/NodeLoader.h"

namespace engine {

class NodeLoaderLibrary {
  public:
    // The shared registry: the engine's loaders plus every class the game registers.
    static NodeLoaderLibrary* getInstance();

    // An empty registry; `registerDefaultLoaders` adds the engine's classes.
    NodeLoaderLibrary() = default;
    NodeLoaderLibrary(const NodeLoaderLibrary&) = delete;
    NodeLoaderLibrary& operator=(const NodeLoaderLibrary&) = delete;

    // One loader per engine class name ("Node", "Layer", "Sprite" ...).
    void registerDefaultLoaders();

    // Registers (or replaces) the loader of a class name.
    void registerNodeLoader(const std::string& className, std::unique_ptr<NodeLoader> loader);
    template <class T>
    void registerClass(const std::string& className, LayoutClass baseClass) {
        registerNodeLoader(className, NodeLoader::forClass<T>(baseClass));
    }
    void unregisterNodeLoader(const std::string& className);

    // The loader for a name, or null.
    NodeLoader* getNodeLoader(const std::string& className) const;
    std::vector<std::string> getClassNames() const;

  private:
    std::map<std::string, std::unique_ptr<NodeLoader>> mLoaders;
};

}  // namespace engine
