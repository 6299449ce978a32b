#pragma once
// A touchable item of a Menu. Activating it calls its callback with the item as the sender.
// The callback is a FastDelegate: a target object and one of its member functions; the item
// does not retain the target.
//
//     item->setTarget(this, menu_selector(HomeSongItem::onCoverImgTouched));

#include "engine/base/FastDelegate.h"
#include "engine/scene/Node.h"

namespace engine {

typedef void (Ref::*SEL_MenuHandler)(Ref*);
#define menu_selector(SELECTOR) static_cast<::engine::SEL_MenuHandler>(&SELECTOR)

class MenuItem : public Node {
  public:
    using Callback = FastDelegate<void(Ref*)>;

    static MenuItem* create();
    static MenuItem* create(Ref* target, SEL_MenuHandler selector);
    bool init() override;
    bool initWithTarget(Ref* target, SEL_MenuHandler selector);

    void setTarget(Ref* target, SEL_MenuHandler selector);
    void setCallback(const Callback& callback) { mCallback = callback; }
    const Callback& getCallback() const { return mCallback; }

    // Calls the callback (when enabled).
    virtual void activate();
    // The finger is on the item / left it.
    virtual void selected();
    virtual void unselected();
    bool isSelected() const { return mSelected; }
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }

    // The touchable area in the parent's space.
    Rect rect() const;

  protected:
    MenuItem() = default;

    Callback mCallback;
    bool mSelected = false;
    bool mEnabled = true;
};

}  // namespace engine
