/*
 * Connects layout class names to the loaders that build the toolkit's nodes.
 */
#include "TamoLoaders.h"

#include <memory>

#include "TamoClipLayerLoader.h"
#include "TamoClipNodeLoader.h"
#include "TamoMaskSpriteLoader.h"
#include "TamoScrollViewLoader.h"
#include "engine/layout/NodeLoaderLibrary.h"

void TamoLoaders::registerAll(engine::NodeLoaderLibrary* library) {
    if (!library) library = engine::NodeLoaderLibrary::getInstance();
    // The string is the class name the layouts use, and ownership of the loader passes to the
    // library. A further node class needs its own line here.
    library->registerNodeLoader("TamoScrollView", std::make_unique<TamoScrollViewLoader>());
    library->registerNodeLoader("TamoClipLayer", std::make_unique<TamoClipLayerLoader>());
    library->registerNodeLoader("TamoClipNode", std::make_unique<TamoClipNodeLoader>());
    library->registerNodeLoader("TamoMaskSprite", std::make_unique<TamoMaskSpriteLoader>());
}
