/*
 * Pairs the plain node's layout properties with a factory that makes clip nodes.
 */
#include "TamoClipNodeLoader.h"

#include "TamoClipNode.h"

TamoClipNodeLoader::TamoClipNodeLoader()
    : engine::NodeLoader(engine::LayoutClass::Node,
                         []() -> engine::Node* { return TamoClipNode::create(); }) {}
