#pragma once
// Builds a TamoClipLayer for layout files that name the class "TamoClipLayer" (on the colour layer's
// properties); custom property: "useBackgroundColor" (bool).

#include "engine/layout/NodeLoader.h"

class TamoClipLayerLoader : public engine::NodeLoader {
  public:
    TamoClipLayerLoader();
    bool onHandleCustomProperty(engine::Node* node, const engine::LayoutCustomProperty& property) override;
};
