/*
 * Gives the plain node loader a factory that makes a TamoClipNode instead.
 */
#include "toolkit/TamoClipNodeLoader.h"

#include "toolkit/TamoClipNode.h"

TamoClipNodeLoader::TamoClipNodeLoader()
    : engine::NodeLoader(engine::LayoutClass::Node,
                         []() -> engine::Node* { return TamoClipNode::create(); }) {}
