#pragma once
// The base of touchable controls: states and control events.
//
// A control sends control events, each a bit, to the callbacks registered for them; a callback
// receives (sender, the one event). Events: 1 touch down, 2 drag inside, 4 drag outside,
// 8 drag enter, 16 drag exit, 32 touch up inside, 64 touch up outside, 128 cancel, 256 value
// changed. A control takes touches as a targeted, swallowing handler at its touch priority
// (1 unless set: above the dialogs' -129 to -132 and the menus' -128, so those block it).

#include <vector>

#include "engine/base/FastDelegate.h"
#include "engine/scene/Layer.h"

namespace engine {

enum ControlEventType : unsigned int {
    kControlEventTouchDown = 1 << 0,
    kControlEventTouchDragInside = 1 << 1,
    kControlEventTouchDragOutside = 1 << 2,
    kControlEventTouchDragEnter = 1 << 3,
    kControlEventTouchDragExit = 1 << 4,
    kControlEventTouchUpInside = 1 << 5,
    kControlEventTouchUpOutside = 1 << 6,
    kControlEventTouchCancel = 1 << 7,
    kControlEventValueChanged = 1 << 8,
};
constexpr int kControlEventTotalNumber = 9;

enum ControlState : unsigned int {
    kControlStateNormal = 1 << 0,
    kControlStateHighlighted = 1 << 1,
    kControlStateDisabled = 1 << 2,
    kControlStateSelected = 1 << 3,
};

typedef void (Ref::*SEL_ControlHandler)(Ref* sender, unsigned int controlEvent);
#define control_selector(SELECTOR) static_cast<::engine::SEL_ControlHandler>(&SELECTOR)

class Control : public Layer {
  public:
    using Handler = FastDelegate<void(Ref*, unsigned int)>;
    static constexpr int kDefaultTouchPriority = 1;

    bool init() override;

    // Registers `action` of `target` (not retained) for every event bit in `events`.
    void addTargetWithActionForControlEvents(Ref* target, SEL_ControlHandler action, unsigned int events);
    void removeTargetWithActionForControlEvents(Ref* target, SEL_ControlHandler action, unsigned int events);
    void addHandlerForControlEvents(const Handler& handler, unsigned int events);
    // Calls the handlers of each event bit set, lowest bit first.
    void sendActionsForControlEvents(unsigned int events);

    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return mEnabled; }
    virtual void setSelected(bool selected);
    bool isSelected() const { return mSelected; }
    virtual void setHighlighted(bool highlighted);
    bool isHighlighted() const { return mHighlighted; }
    // Disabled, else highlighted, else selected, else normal.
    ControlState getState() const;

    // Whether the touch is inside the control's content rectangle.
    bool isTouchInside(Touch* touch) const;
    bool hasVisibleParents() const;

  protected:
    Control() = default;
    // Brings the looks in line with the state.
    virtual void needsLayout() {}

    struct Registration {
        Handler handler;
        unsigned int events;
    };
    std::vector<Registration> mHandlers;
    bool mEnabled = true;
    bool mSelected = false;
    bool mHighlighted = false;
};

}  // namespace engine
