/*
 * Holds a target and selector pair and calls it when the item is activated. The menu drives it:
 * selected() and unselected() record the highlight, then activate() runs the callback.
 */
#include "engine/ui/MenuItem.h"

#include "engine/base/RefPtr.h"

namespace engine {

MenuItem* MenuItem::create() {
    MenuItem* item = new MenuItem();
    return finishCreate(item, item->init());
}

MenuItem* MenuItem::create(Ref* target, SEL_MenuHandler selector) {
    MenuItem* item = new MenuItem();
    return finishCreate(item, item->initWithTarget(target, selector));
}

bool MenuItem::init() {
    return initWithTarget(nullptr, nullptr);
}

bool MenuItem::initWithTarget(Ref* target, SEL_MenuHandler selector) {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    setTarget(target, selector);
    return true;
}

void MenuItem::setTarget(Ref* target, SEL_MenuHandler selector) {
    // Both halves are needed; a null target or selector clears any earlier callback.
    if (target && selector)
        mCallback = Callback(target, selector);
    else
        mCallback.clear();
}

void MenuItem::activate() {
    if (!mEnabled) return;
    // The callback may remove this item (a screen change) and its own object; both stay alive
    // until it returns.
    const RefPtr<Ref> self(this), target(mCallback.ref());
    // Call a copy, since the callback may use setTarget to replace mCallback while it is still
    // running.
    const Callback callback = mCallback;
    callback(this);
}

void MenuItem::selected() {
    mSelected = true;
}

void MenuItem::unselected() {
    mSelected = false;
}

void MenuItem::setEnabled(bool enabled) {
    mEnabled = enabled;
}

// The unscaled box in the parent's space: position (100, 50), size 40 x 20 and anchor 0.5 give
// origin (80, 40).
Rect MenuItem::rect() const {
    return Rect(mPosition.x - mContentSize.width * mAnchorPoint.x,
                mPosition.y - mContentSize.height * mAnchorPoint.y, mContentSize.width, mContentSize.height);
}

}  // namespace engine
