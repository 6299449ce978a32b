/*
 * Makes the node for a layout class: a supplied factory takes precedence, otherwise the engine's
 * stock class is built.
 */
#include "engine/layout/NodeLoader.h"

#include <utility>

#include "LayoutRenderSupport.h"

namespace engine {

NodeLoader::NodeLoader(LayoutClass baseClass, Factory factory)
    : mBaseClass(baseClass), mFactory(std::move(factory)) {}

Node* NodeLoader::createNode() const {
    if (mFactory) return mFactory();
    return layout_detail::createEngineNode(mBaseClass);
}

}  // namespace engine
