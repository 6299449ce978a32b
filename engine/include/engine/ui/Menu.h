#pragma once
// A layer of menu items. It claims a touch that begins on an enabled, visible item (targeted,
// priority -128, swallowing, so layers below never see it), shows the item selected while the
// finger stays on it, and activates the item under the finger when it lifts. A touch that
// began elsewhere is not claimed.

#include <vector>

#include "engine/scene/Layer.h"

namespace engine {

class MenuItem;

class Menu : public Layer {
  public:
    static constexpr int kHandlerPriority = -128;

    static Menu* create();
    static Menu* createWithItem(MenuItem* item);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    void setEnabled(bool enabled) { mEnabled = enabled; }
    bool isEnabled() const { return mEnabled; }
    MenuItem* getSelectedItem() const { return mSelected; }

    void alignItemsVertically(float padding = 5.0f);
    void alignItemsHorizontally(float padding = 5.0f);

    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void onExit() override;

  protected:
    Menu() = default;
    MenuItem* itemForTouch(Touch* touch) const;

    bool mEnabled = true;
    MenuItem* mSelected = nullptr;  // one of the children
};

}  // namespace engine
