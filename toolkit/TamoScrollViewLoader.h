#pragma once
// Builds a TamoScrollView for layout files that name the class "TamoScrollView" (on the plain
// node's properties). The layout's "contentSize" is the view size; custom properties: "container" (a layout
// file whose root becomes the container), "scale" (the view's own scale); "clipsToBounds", "bounces" and
// "direction" are accepted and ignored (the view always clips, bounces by its margins and scrolls
// vertically).

#include "engine/layout/NodeLoader.h"

class TamoScrollViewLoader : public engine::NodeLoader {
  public:
    TamoScrollViewLoader();
    bool onHandleCustomProperty(engine::Node* node, const engine::LayoutCustomProperty& property) override;
};
