#pragma once
// A menu item shown by up to three nodes: normal, selected (while the finger is on it) and
// disabled. Missing looks fall back to the normal one. The item's size is the normal look's.

#include "engine/ui/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
  public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Ref* target,
                                  SEL_MenuHandler selector);
    bool initWithNormalSprite(Node* normal, Node* selected, Node* disabled, Ref* target,
                              SEL_MenuHandler selector);

    void setNormalImage(Node* image);
    Node* getNormalImage() const { return mNormal; }
    void setSelectedImage(Node* image);
    Node* getSelectedImage() const { return mSelectedImage; }
    void setDisabledImage(Node* image);
    Node* getDisabledImage() const { return mDisabled; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  protected:
    MenuItemSprite() = default;
    void replaceImage(Node*& slot, Node* image);
    void updateImagesVisibility();

    Node* mNormal = nullptr;  // children
    Node* mSelectedImage = nullptr;
    Node* mDisabled = nullptr;
};

}  // namespace engine
