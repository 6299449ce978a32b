/*
 * Keeps the node loaders by class name and owns them. The shared library is made on first request,
 * with a default loader for each listed engine class; the layout reader looks up custom classes
 * first and falls back to these names.
 */
#include "engine/layout/NodeLoaderLibrary.h"

#include <utility>

#include "engine/base/Services.h"

namespace engine {

NodeLoaderLibrary* NodeLoaderLibrary::getInstance() {
    return static_cast<NodeLoaderLibrary*>(Services::reach(
        Service::Loaders,
        []() -> void* {
            auto* created = new NodeLoaderLibrary();
            created->registerDefaultLoaders();
            return created;
        },
        [](void* p) { delete static_cast<NodeLoaderLibrary*>(p); }));
}

void NodeLoaderLibrary::registerDefaultLoaders() {
    for (LayoutClass c :
         {LayoutClass::Node, LayoutClass::Layer, LayoutClass::LayerColor, LayoutClass::LayerGradient,
          LayoutClass::Sprite, LayoutClass::Scale9Sprite, LayoutClass::LabelBMFont, LayoutClass::LabelTTF,
          LayoutClass::Menu, LayoutClass::MenuItemImage, LayoutClass::ControlButton}) {
        // No factory: the loader builds the engine class itself.
        registerNodeLoader(layoutClassName(c), std::make_unique<NodeLoader>(c, nullptr));
    }
}

// An empty name or null loader is ignored. Registering a name again destroys the loader it had, so
// pointers from getNodeLoader must not be kept across it.
void NodeLoaderLibrary::registerNodeLoader(const std::string& className, std::unique_ptr<NodeLoader> loader) {
    if (className.empty() || !loader) return;
    mLoaders[className] = std::move(loader);
}

void NodeLoaderLibrary::unregisterNodeLoader(const std::string& className) {
    mLoaders.erase(className);
}

// The library keeps ownership of the loader returned.
NodeLoader* NodeLoaderLibrary::getNodeLoader(const std::string& className) const {
    auto it = mLoaders.find(className);
    return it == mLoaders.end() ? nullptr : it->second.get();
}

std::vector<std::string> NodeLoaderLibrary::getClassNames() const {
    std::vector<std::string> names;
    for (const auto& entry : mLoaders)
        names.push_back(entry.first);
    return names;
}

}  // namespace engine
