/*
 * Builds a menu item from picture names by turning each name into a sprite and handing the sprites
 * to initWithNormalSprite. The normal picture is required, while the selected and disabled ones
 * may be absent.
 */
#include "engine/ui/MenuItemImage.h"

#include "engine/base/Log.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace engine {

namespace {
// A frame of that name (an atlas frame, or a picture file registered as one).
Sprite* look(const std::string& name) {
    // An empty name means no picture was asked for, so the cache is not searched.
    if (name.empty()) return nullptr;
    return Sprite::createWithSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}
}  // namespace

MenuItemImage* MenuItemImage::create() {
    MenuItemImage* item = new MenuItemImage();
    return finishCreate(item, item->init());
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled) {
    return create(normal, selected, disabled, nullptr, nullptr);
}

MenuItemImage* MenuItemImage::create(const std::string& normal, const std::string& selected,
                                     const std::string& disabled, Ref* target, SEL_MenuHandler selector) {
    Sprite* normalLook = look(normal);
    // Checked before the item is allocated, so a failure leaves nothing to release. A selected or
    // disabled picture that is not found passes through as null without a message here.
    if (!normalLook) {
        log::error("MenuItemImage", "no picture '%s' for a menu item", normal.c_str());
        return nullptr;
    }
    MenuItemImage* item = new MenuItemImage();
    return finishCreate(
        item, item->initWithNormalSprite(normalLook, look(selected), look(disabled), target, selector));
}

bool MenuItemImage::init() {
    // Unlike the create overloads that take names, this path accepts an item with no pictures;
    // they can be set afterwards.
    return initWithNormalSprite(nullptr, nullptr, nullptr, nullptr, nullptr);
}

}  // namespace engine
