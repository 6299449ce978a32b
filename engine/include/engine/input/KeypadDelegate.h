#pragma once
// A handler of the device keys: the back key (Escape or Backspace on desktop) and the menu key.

namespace engine {

class KeypadDelegate {
  public:
    virtual ~KeypadDelegate() = default;
    // Does nothing unless overridden.
    virtual void keyBackClicked() {}
    virtual void keyMenuClicked() {}
};

}  // namespace engine
