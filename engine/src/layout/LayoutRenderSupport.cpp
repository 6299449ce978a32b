#include "LayoutRenderSupport.h"

#include "engine/base/Log.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/LayerColor.h"
#include "engine/render/LayerGradient.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"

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
        case LayoutClass::LayerColor:
            return LayerColor::create();
        case LayoutClass::LayerGradient:
            return LayerGradient::create(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255));
        case LayoutClass::Sprite:
            return Sprite::create();
        case LayoutClass::LabelBMFont:
            return LabelBMFont::create();
        case LayoutClass::LabelTTF:
            return LabelTTF::create();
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
        case LayoutClass::LayerColor:
            return dynamic_cast<LayerColor*>(node) != nullptr;
        case LayoutClass::LayerGradient:
            return dynamic_cast<LayerGradient*>(node) != nullptr;
        case LayoutClass::Sprite:
            return dynamic_cast<Sprite*>(node) != nullptr;
        case LayoutClass::LabelBMFont:
            return dynamic_cast<LabelBMFont*>(node) != nullptr;
        case LayoutClass::LabelTTF:
            return dynamic_cast<LabelTTF*>(node) != nullptr;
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
    // Colour and opacity are node properties; every class that shows them takes them here.
    if (p.color) node->setColor(Color3B(p.color->r, p.color->g, p.color->b));
    if (p.opacity) node->setOpacity(static_cast<std::uint8_t>(*p.opacity));
    const BlendFunc blend =
        p.blendFunc ? BlendFunc{p.blendFunc->source, p.blendFunc->destination} : BlendFunc{};

    if (auto* gradient = dynamic_cast<LayerGradient*>(node)) {
        if (p.startColor) gradient->setStartColor(Color3B(p.startColor->r, p.startColor->g, p.startColor->b));
        if (p.endColor) gradient->setEndColor(Color3B(p.endColor->r, p.endColor->g, p.endColor->b));
        if (p.startOpacity) gradient->setStartOpacity(static_cast<std::uint8_t>(*p.startOpacity));
        if (p.endOpacity) gradient->setEndOpacity(static_cast<std::uint8_t>(*p.endOpacity));
        if (p.vector) gradient->setVector(Point(p.vector->x, p.vector->y));
    }
    if (auto* colour = dynamic_cast<LayerColor*>(node)) {
        if (p.blendFunc) colour->setBlendFunc(blend);
    }
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        if (p.spriteFrame) {
            const Size designed = node->getContentSize();
            if (!showSpriteFrame(sprite, *p.spriteFrame))
                log::error(kTag, "%s: sprite frame \"%s\" not found", where.c_str(), p.spriteFrame->c_str());
            // A size the file gives wins over the frame's own.
            if (p.contentSize) node->setContentSize(designed);
        }
        if (p.flipX) sprite->setFlipX(*p.flipX);
        if (p.flipY) sprite->setFlipY(*p.flipY);
        if (p.blendFunc) sprite->setBlendFunc(blend);
    }
    if (auto* label = dynamic_cast<LabelBMFont*>(node)) {
        // The font first: the text is laid out with it.
        if (p.fntFile && !label->setFntFile(*p.fntFile))
            log::error(kTag, "%s: font \"%s\" could not be read", where.c_str(), p.fntFile->c_str());
        if (p.text) label->setString(*p.text);
        if (p.blendFunc) label->setBlendFunc(blend);
    }
    if (auto* label = dynamic_cast<LabelTTF*>(node)) {
        if (p.fontName) label->setFontName(*p.fontName);
        if (p.fontSize) label->setFontSize(*p.fontSize);
        if (p.dimensions) label->setDimensions(Size(p.dimensions->x, p.dimensions->y));
        if (p.horizontalAlignment)
            label->setHorizontalAlignment(static_cast<TextHAlignment>(*p.horizontalAlignment));
        if (p.verticalAlignment)
            label->setVerticalAlignment(static_cast<TextVAlignment>(*p.verticalAlignment));
        if (p.text) label->setString(*p.text);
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

bool showSpriteFrame(Node* node, const std::string& frameName) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (!sprite) return false;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return false;
    sprite->setDisplayFrame(frame);
    return true;
}

}  // namespace engine::layout_detail
