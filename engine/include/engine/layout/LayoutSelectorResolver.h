#pragma once
// Maps the callback names of a layout's menu items and control buttons to member functions.

#include "engine/base/FastDelegate.h"

namespace engine {

class Node;
class Ref;

// A menu item's callback: told the item that was activated.
using MenuHandler = FastDelegate<void(Ref*)>;
// A control's callback: told the control and the control-event bits that fired it.
using ControlHandler = FastDelegate<void(Ref*, unsigned int)>;

class LayoutSelectorResolver {
  public:
    virtual ~LayoutSelectorResolver() = default;

    // `target` is the binding target, `selectorName` the exact name in the file (ending in ":"),
    // `node` the menu item or control. An empty delegate means "not mine".
    virtual MenuHandler onResolveMenuItemSelector(Ref* target, const char* selectorName, Node* node) = 0;
    virtual ControlHandler onResolveControlSelector(Ref* target, const char* selectorName, Node* node) = 0;
};

}  // namespace engine
