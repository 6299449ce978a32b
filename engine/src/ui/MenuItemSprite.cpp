/*
 * Shows one of up to three child nodes according to the item's state. The image setters go through
 * replaceImage, which swaps the child, and the state methods update the flags in MenuItem first;
 * both then call updateImagesVisibility, which reads the flags and slots afresh.
 */
#include "engine/ui/MenuItemSprite.h"

namespace engine {

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled) {
    return create(normal, selected, disabled, nullptr, nullptr);
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                       SEL_MenuHandler selector) {
    MenuItemSprite* item = new MenuItemSprite();
    return finishCreate(item, item->initWithNormalSprite(normal, selected, disabled, target, selector));
}

bool MenuItemSprite::initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                                          SEL_MenuHandler selector) {
    // The base set-up comes first because the setters below add children to this node.
    if (!initWithTarget(target, selector)) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image) {
    // Setting the same image again must stop here, or the node would be removed with cleanup and
    // then added back.
    if (slot == image) return;
    if (slot) removeChild(slot, true);
    slot = image;
    if (image) {
        // A bottom left anchor at (0, 0) lines the image up with the item's content box, which is
        // the area Menu tests touches against.
        image->setAnchorPoint(Point(0, 0));
        image->setPosition(0, 0);
        addChild(image);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(mNormal, image);
    // The normal image alone sets the touch area; a larger selected image does not widen it, and a
    // null normal image leaves the previous size in place.
    if (mNormal) setContentSize(mNormal->getContentSize());
}

void MenuItemSprite::setSelectedImage(Node* image) {
    replaceImage(mSelectedImage, image);
}

void MenuItemSprite::setDisabledImage(Node* image) {
    replaceImage(mDisabled, image);
}

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = mNormal;
    // Disabled wins over selected, and a state without its own image falls back to the normal one.
    // A disabled item with no disabled image therefore shows the normal image even while its
    // selected flag is set.
    if (!mEnabled && mDisabled)
        shown = mDisabled;
    else if (mEnabled && mSelected && mSelectedImage)
        shown = mSelectedImage;
    for (Node* image : {mNormal, mSelectedImage, mDisabled})
        if (image) image->setVisible(image == shown);
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

}  // namespace engine
