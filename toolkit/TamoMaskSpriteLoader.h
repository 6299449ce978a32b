#pragma once
// Builds a TamoMaskSprite for layout files that name the class "TamoMaskSprite" (on the sprite's properties);
// custom property: "useMask" (bool).

#include "engine/layout/NodeLoader.h"

class TamoMaskSpriteLoader : public engine::NodeLoader {
  public:
    TamoMaskSpriteLoader();
    bool onHandleCustomProperty(engine::Node* node, const engine::LayoutCustomProperty& property) override;
};
