#pragma once
// Builds a TamoClipNode for layout files that name the class "TamoClipNode" (on the plain node's properties,
// with no property of its own).

#include "engine/layout/NodeLoader.h"

class TamoClipNodeLoader : public engine::NodeLoader {
  public:
    TamoClipNodeLoader();
};
