/*
 * Covers what the layout reader needs from the concrete engine classes: creating plain nodes,
 * checking what a node really is, and setting the properties its class has. A table pairs each
 * layout class with its creator and its type test. applyClassProperties tries the node against one
 * class after another, so a derived class also takes its base's settings. Sprite frames are found
 * by name in the shared cache, so the sheets must be loaded before the nodes are built. Missing
 * pictures are logged and the node stays as it was.
 */
#include "LayoutRenderSupport.h"

#include "engine/base/Log.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/LayerColor.h"
#include "engine/render/LayerGradient.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/Scale9Sprite.h"

namespace engine::layout_detail {
namespace {

constexpr const char* kTag = "layout";

// The order is a contract with LayoutProperties: index i of background, title and titleColor
// belongs to state i here.
const ControlState kStates[4] = {kControlStateNormal, kControlStateHighlighted, kControlStateDisabled,
                                 kControlStateSelected};

// Callers must expect null. The where text names the document and node path, so the log line
// points to its source.
SpriteFrame* findFrame(const std::string& name, const std::string& where) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) log::error(kTag, "%s: sprite frame \"%s\" not found", where.c_str(), name.c_str());
    return frame;
}

// A menu item's picture for one state: a sprite showing the frame, or null.
Node* menuImage(const std::string& name, const std::string& where) {
    SpriteFrame* frame = findFrame(name, where);
    return frame ? Sprite::createWithSpriteFrame(frame) : nullptr;
}

// One row per engine class a layout can name: how to build a plain one and how to tell that a
// node (a registered game class, say) really is one. SubLayout has no node of its own.
struct EngineClass {
    LayoutClass layoutClass;
    // Null for SubLayout; createEngineNode tests it before the call.
    Node* (*create)();
    bool (*isA)(Node*);
};

template <class T>
bool isA(Node* node) {
    // Subclasses count as well, so a game class derived from Sprite passes as a Sprite. A null
    // node gives false.
    return dynamic_cast<T*>(node) != nullptr;
}

// The casts to Node* are needed: a lambda converts to the create pointer only if it returns
// exactly Node*. A new layout class needs a row here, or it can be neither built nor recognised.
const EngineClass kEngineClasses[] = {
    {LayoutClass::Node, [] { return Node::create(); }, [](Node* node) { return node != nullptr; }},
    {LayoutClass::Layer, [] { return static_cast<Node*>(Layer::create()); }, isA<Layer>},
    {LayoutClass::LayerColor, [] { return static_cast<Node*>(LayerColor::create()); }, isA<LayerColor>},
    {LayoutClass::LayerGradient,
     [] { return static_cast<Node*>(LayerGradient::create(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255))); },
     isA<LayerGradient>},
    {LayoutClass::Sprite, [] { return static_cast<Node*>(Sprite::create()); }, isA<Sprite>},
    {LayoutClass::LabelBMFont, [] { return static_cast<Node*>(LabelBMFont::create()); }, isA<LabelBMFont>},
    {LayoutClass::LabelTTF, [] { return static_cast<Node*>(LabelTTF::create()); }, isA<LabelTTF>},
    {LayoutClass::Scale9Sprite, [] { return static_cast<Node*>(Scale9Sprite::create()); }, isA<Scale9Sprite>},
    {LayoutClass::Menu, [] { return static_cast<Node*>(Menu::create()); }, isA<Menu>},
    {LayoutClass::MenuItemImage, [] { return static_cast<Node*>(MenuItemImage::create()); },
     isA<MenuItemImage>},
    {LayoutClass::ControlButton, [] { return static_cast<Node*>(ControlButton::create()); },
     isA<ControlButton>},
    {LayoutClass::SubLayout, nullptr, [](Node* node) { return node != nullptr; }},
};

const EngineClass* engineClass(LayoutClass layoutClass) {
    for (const EngineClass& c : kEngineClasses)
        if (c.layoutClass == layoutClass) return &c;
    return nullptr;
}

}  // namespace

Node* createEngineNode(LayoutClass layoutClass) {
    const EngineClass* c = engineClass(layoutClass);
    // A class without a row and one without a creator end the same way, logged and null, and the
    // reader then leaves that node out.
    if (c && c->create) return c->create();
    log::error(kTag, "no engine class %s to build", layoutClassName(layoutClass));
    return nullptr;
}

bool isOfClass(Node* node, LayoutClass layoutClass) {
    const EngineClass* c = engineClass(layoutClass);
    return c != nullptr && c->isA(node);
}

void applyClassProperties(Node* node, const LayoutProperties& p, const std::string& where) {
    // The tests below are independent rather than an else chain, since one node can match several
    // classes through inheritance.
    if (auto* layer = dynamic_cast<Layer*>(node)) {
        if (p.touchEnabled) layer->setTouchEnabled(*p.touchEnabled);
        if (p.keypadEnabled) layer->setKeypadEnabled(*p.keypadEnabled);
    }
    // Colour and opacity are node properties; every class that shows them takes them here.
    if (p.color) node->setColor(Color3B(p.color->r, p.color->g, p.color->b));
    // Narrowed to eight bits without clamping, so the value has to be within 0 to 255.
    if (p.opacity) node->setOpacity(static_cast<std::uint8_t>(*p.opacity));
    // The default only fills the variable: each setBlendFunc below is guarded by p.blendFunc, so a
    // node keeps its own blending when the document gives none.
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
            // Taken before the frame is shown, as that can resize the node. With a content size of
            // 100x50 and a 64x64 frame the node goes back to 100x50; without one it keeps the size
            // the frame gave it.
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
        // Font, size and box are set before the text, so the string arrives with its final style.
        if (p.fontName) label->setFontName(*p.fontName);
        if (p.fontSize) label->setFontSize(*p.fontSize);
        if (p.dimensions) label->setDimensions(Size(p.dimensions->x, p.dimensions->y));
        if (p.horizontalAlignment)
            label->setHorizontalAlignment(static_cast<TextHAlignment>(*p.horizontalAlignment));
        if (p.verticalAlignment)
            label->setVerticalAlignment(static_cast<TextVAlignment>(*p.verticalAlignment));
        if (p.text) label->setString(*p.text);
    }
    if (auto* panel = dynamic_cast<Scale9Sprite*>(node)) {
        // The size applyNodeProperties set earlier; a new frame or new insets may change it, so it
        // is kept for the end of this block.
        const Size designed = node->getContentSize();
        SpriteFrame* frame = p.spriteFrame ? findFrame(*p.spriteFrame, where) : nullptr;
        // Set before the cap insets, which are measured against this frame's picture.
        if (frame) panel->setSpriteFrame(frame);
        if (frame && p.capInsets) {
            // The file gives the border widths; the picture wants the centre slice.
            const auto& [left, top, right, bottom] = *p.capInsets;
            const Size size = frame->getOriginalSize();
            if (left == 0 && top == 0 && right == 0 && bottom == 0) {
                // No borders given: the picture's default, even thirds.
            } else if (left + right < size.width && top + bottom < size.height) {
                // With a 100x60 picture and borders left 20, top 10, right 20, bottom 10, the
                // centre is Rect(20, 10, 60, 40). The strict comparison above keeps the centre
                // from being empty: 50 and 50 on a width of 100 are refused.
                panel->setCapInsets(Rect(left, top, size.width - left - right, size.height - top - bottom));
            } else {
                log::error(kTag, "%s: cap insets wider than the picture; sliced in thirds", where.c_str());
            }
        }
        // A preferred size wins over the content size. Only if there is none is the earlier size
        // put back, and with neither the panel keeps what the frame gave it.
        if (p.preferredSize) {
            panel->setPreferredSize(Size(p.preferredSize->x, p.preferredSize->y));
        } else if (p.contentSize) {
            panel->setContentSize(designed);
        }
    }
    if (auto* item = dynamic_cast<MenuItemImage*>(node)) {
        // Each picture is set on its own: one whose frame is missing is logged, and the item keeps
        // what it had for that state.
        if (p.normalImage) {
            if (Node* image = menuImage(*p.normalImage, where)) item->setNormalImage(image);
        }
        if (p.selectedImage) {
            if (Node* image = menuImage(*p.selectedImage, where)) item->setSelectedImage(image);
        }
        if (p.disabledImage) {
            if (Node* image = menuImage(*p.disabledImage, where)) item->setDisabledImage(image);
        }
        if (p.enabled) item->setEnabled(*p.enabled);
    }
    if (auto* button = dynamic_cast<ControlButton*>(node)) {
        // States the document leaves out are not touched, so the button's own defaults hold for
        // them.
        for (std::size_t i = 0; i < 4; ++i) {
            if (p.background[i]) {
                if (SpriteFrame* frame = findFrame(*p.background[i], where))
                    button->setBackgroundSpriteFrameForState(frame, kStates[i]);
            }
            if (p.title[i]) button->setTitleForState(*p.title[i], kStates[i]);
            if (p.titleColor[i]) {
                const LayoutColor& c = *p.titleColor[i];
                button->setTitleColorForState(Color3B(c.r, c.g, c.b), kStates[i]);
            }
        }
        // Font name and size go in through one call, so giving either sets both; a document that
        // gives only the name gets size 24.
        if (p.titleFont || p.titleFontSize)
            button->setTitleFont(p.titleFont.value_or(""), p.titleFontSize.value_or(24.0f));
        if (p.preferredSize) button->setPreferredSize(Size(p.preferredSize->x, p.preferredSize->y));
        if (p.enabled) button->setEnabled(*p.enabled);
        if (p.touchPriority) button->setTouchPriority(*p.touchPriority);
    }
}

// Failure is only logged and not returned: the layout still loads, and each node that misses a
// frame reports it itself.
void loadSpriteSheet(const std::string& fileName, const std::string& where) {
    if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile(fileName))
        log::error(kTag, "%s: sprite sheet \"%s\" could not be loaded", where.c_str(), fileName.c_str());
}

// Returns false if the node is no menu item, which bindCallback reports as an unresolved callback.
bool setMenuHandler(Node* node, const MenuHandler& handler) {
    auto* item = dynamic_cast<MenuItem*>(node);
    if (!item) return false;
    item->setCallback(handler);
    return true;
}

// Returns false if the node is no control; no handler is added then.
bool setControlHandler(Node* node, const ControlHandler& handler, unsigned int events) {
    auto* control = dynamic_cast<Control*>(node);
    if (!control) return false;
    control->addHandlerForControlEvents(handler, events);
    return true;
}

// False means either that the node is no sprite or that the cache has no such frame; the picture
// stays unchanged in both cases. Nothing is logged here, so the caller has to report it.
bool showSpriteFrame(Node* node, const std::string& frameName) {
    auto* sprite = dynamic_cast<Sprite*>(node);
    if (!sprite) return false;
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName);
    if (!frame) return false;
    sprite->setDisplayFrame(frame);
    return true;
}

}  // namespace engine::layout_detail
