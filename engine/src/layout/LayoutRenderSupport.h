#pragma once
// The reader's and the timelines' access to the drawing classes, kept in one place.

#include <string>

#include "engine/layout/LayoutDocument.h"
#include "engine/layout/LayoutSelectorResolver.h"

namespace engine {

class Node;

namespace layout_detail {

// A new autoreleased engine node of the class, or null (SubLayout has no node of its own).
Node* createEngineNode(LayoutClass layoutClass);

// Whether `node` really is of the engine class (a registered class must extend its base kind).
bool isOfClass(Node* node, LayoutClass layoutClass);

// Applies the properties of the class's own kind (layers, colour, sprites, labels, menus,
// buttons); the reader applies the ones every node has. Problems are logged with `where`.
void applyClassProperties(Node* node, const LayoutProperties& properties, const std::string& where);

// Loads an atlas into the sprite-frame cache (once); logs when it cannot be read.
void loadSpriteSheet(const std::string& fileName, const std::string& where);

// Hands a resolved callback to a menu item or a control; false when the node is neither.
bool setMenuHandler(Node* node, const MenuHandler& handler);
bool setControlHandler(Node* node, const ControlHandler& handler, unsigned int events);

// Shows the named sprite frame (from the sprite-frame cache, else an image file of that name)
// on a sprite; false, leaving the node as it is, when it is not a sprite or the frame is unknown.
bool showSpriteFrame(Node* node, const std::string& frameName);

}  // namespace layout_detail
}  // namespace engine
