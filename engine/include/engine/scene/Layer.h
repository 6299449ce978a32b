#pragma once
// A full-screen node that can take touches and keys.
//
// Touches: while the layer is running and touch enabled it is registered with the director's
// touch dispatcher, either as a targeted handler (one touch at a time; swallowing by default)
// or as a standard handler (touch lists), at its touch priority. Keys: while running and key
// enabled it receives the back key through `keyBackClicked`, which does nothing by default.
// Changing either switch or the priority while running re-registers at once.

#include "engine/input/KeypadDelegate.h"
#include "engine/input/TouchDelegate.h"
#include "engine/scene/Node.h"

namespace engine {

enum class TouchMode {
    // Standard handler: every touch nobody swallowed, as a list.
    AllAtOnce,
    // Targeted handler: claims single touches.
    OneByOne,
};

class Layer : public Node, public TouchDelegate, public KeypadDelegate {
  public:
    static Layer* create();
    bool init() override;
    ~Layer() override;

    virtual void setTouchEnabled(bool enabled);
    virtual bool isTouchEnabled() const { return mTouchEnabled; }
    virtual void setKeypadEnabled(bool enabled);
    virtual bool isKeypadEnabled() const { return mKeypadEnabled; }

    void setTouchPriority(int priority);
    int getTouchPriority() const { return mTouchPriority; }
    void setTouchMode(TouchMode mode);
    TouchMode getTouchMode() const { return mTouchMode; }
    // For targeted mode: whether a claimed touch is kept from handlers after this one.
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return mSwallowsTouches; }

    // Registers with the touch dispatcher as the mode says; override for another registration.
    virtual void registerWithTouchDispatcher();
    virtual void unregisterWithTouchDispatcher();

    void onEnter() override;
    void onExit() override;

  protected:
    Layer();
    void refreshTouchRegistration();

    bool mTouchEnabled = false;
    bool mKeypadEnabled = false;
    int mTouchPriority = 0;
    TouchMode mTouchMode = TouchMode::AllAtOnce;
    bool mSwallowsTouches = true;
};

}  // namespace engine
