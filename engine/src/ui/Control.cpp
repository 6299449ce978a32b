/*
 * Base for touchable controls: it keeps the enabled, selected and highlighted flags and a list of
 * handlers, each with a mask of event bits. Changing a flag calls needsLayout so that the look can
 * follow getState.
 */
#include "engine/ui/Control.h"

#include "engine/base/RefPtr.h"
#include "engine/input/Touch.h"

namespace engine {

bool Control::init() {
    if (!Layer::init()) return false;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Point(0.5f, 0.5f));
    setContentSize(Size());
    setTouchMode(TouchMode::OneByOne);
    setSwallowsTouches(true);
    setTouchPriority(kDefaultTouchPriority);
    setTouchEnabled(true);
    return true;
}

void Control::addTargetWithActionForControlEvents(Ref* target, SEL_ControlHandler action,
                                                  unsigned int events) {
    if (!target || !action) return;
    addHandlerForControlEvents(Handler(target, action), events);
}

void Control::addHandlerForControlEvents(const Handler& handler, unsigned int events) {
    if (handler.empty() || events == 0) return;
    for (Registration& r : mHandlers) {
        // A handler is listed once: adding it again merges the event bits, so it is not called
        // twice for one event.
        if (r.handler == handler) {
            r.events |= events;
            return;
        }
    }
    mHandlers.push_back({handler, events});
}

void Control::removeTargetWithActionForControlEvents(Ref* target, SEL_ControlHandler action,
                                                     unsigned int events) {
    for (auto it = mHandlers.begin(); it != mHandlers.end();) {
        // A null target matches all handlers, and a null action matches all of that target's. Only
        // the given bits are cleared; an entry goes once its mask is 0.
        bool match = target == nullptr || (it->handler.object() == static_cast<void*>(target) &&
                                           (action == nullptr || it->handler == Handler(target, action)));
        if (match) it->events &= ~events;
        it = it->events == 0 ? mHandlers.erase(it) : it + 1;
    }
}

void Control::sendActionsForControlEvents(unsigned int events) {
    // A handler may remove this control (leaving the screen) and its own object with it (a
    // dialog's button that hides the dialog): both stay alive until the handler returns.
    const RefPtr<Ref> self(this);
    for (int bit = 0; bit < kControlEventTotalNumber; ++bit) {
        unsigned int event = 1u << bit;
        if (!(events & event)) continue;
        // Iterates over a copy, since a handler may add or remove handlers. The copy is renewed
        // for each event bit, so such changes count from the next bit on.
        std::vector<Registration> handlers = mHandlers;
        for (const Registration& r : handlers) {
            if (!(r.events & event)) continue;
            const RefPtr<Ref> target(r.handler.ref());
            r.handler(this, event);
        }
    }
}

void Control::setEnabled(bool enabled) {
    mEnabled = enabled;
    needsLayout();
}

void Control::setSelected(bool selected) {
    mSelected = selected;
    needsLayout();
}

void Control::setHighlighted(bool highlighted) {
    mHighlighted = highlighted;
    needsLayout();
}

// Disabled outranks highlighted, which outranks selected: a selected control being pressed reports
// highlighted.
ControlState Control::getState() const {
    if (!mEnabled) return kControlStateDisabled;
    if (mHighlighted) return kControlStateHighlighted;
    if (mSelected) return kControlStateSelected;
    return kControlStateNormal;
}

bool Control::isTouchInside(Touch* touch) const {
    Point local = convertToNodeSpace(touch->getLocation());
    return Rect(Point(), mContentSize).containsPoint(local) && !checkClipped(local);
}

// Looks at the ancestors only; the control's own visibility must be tested separately.
bool Control::hasVisibleParents() const {
    for (Node* c = getParent(); c; c = c->getParent())
        if (!c->isVisible()) return false;
    return true;
}

}  // namespace engine
