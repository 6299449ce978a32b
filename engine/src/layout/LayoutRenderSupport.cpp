#include "LayoutRenderSupport.h"

#include "engine/base/Log.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"

namespace engine::layout_detail {
namespace {

constexpr const char* kTag = "layout";

}  // namespace

Node* createEngineNode(LayoutClass layoutClass) {
    switch (layoutClass) {
        case LayoutClass::Node:
            return Node::create();
        case LayoutClass::Layer:
            return Layer::create();
        default:
            break;
    }
    log::error(kTag, "no engine class %s to build", layoutClassName(layoutClass));
    return nullptr;
}

bool isOfClass(Node* node, LayoutClass layoutClass) {
    switch (layoutClass) {
        case LayoutClass::Node:
        case LayoutClass::SubLayout:
            return node != nullptr;
        case LayoutClass::Layer:
            return dynamic_cast<Layer*>(node) != nullptr;
        default:
            return false;
    }
}

void applyClassProperties(Node* node, LayoutClass layoutClass, const LayoutProperties& p,
                          const std::string& where) {
    if (auto* layer = dynamic_cast<Layer*>(node)) {
        if (p.touchEnabled) layer->setTouchEnabled(*p.touchEnabled);
        if (p.keypadEnabled) layer->setKeypadEnabled(*p.keypadEnabled);
    }
}

void loadSpriteSheet(const std::string& fileName, const std::string& where) {
    if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile(fileName))
        log::error(kTag, "%s: sprite sheet \"%s\" could not be loaded", where.c_str(), fileName.c_str());
}

bool setMenuHandler(Node* node, const MenuHandler& handler) {
    return false;
}

bool setControlHandler(Node* node, const ControlHandler& handler, unsigned int events) {
    return false;
}

void showSpriteFrame(Node* node, const std::string& frameName) {}

}  // namespace engine::layout_detail
