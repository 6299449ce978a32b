/*
 * Maps four layout class names to newly built loaders, each handed to the registry as a unique
 * pointer; a null argument is replaced by the shared registry first, so all four go to the same
 * place.
 */
#include "toolkit/TamoLoaders.h"

#include <memory>

#include "engine/layout/NodeLoaderLibrary.h"
#include "toolkit/TamoClipLayerLoader.h"
#include "toolkit/TamoClipNodeLoader.h"
#include "toolkit/TamoMaskSpriteLoader.h"
#include "toolkit/TamoScrollViewLoader.h"

void TamoLoaders::registerAll(engine::NodeLoaderLibrary* library) {
    if (!library) library = engine::NodeLoaderLibrary::getInstance();
    library->registerNodeLoader("TamoScrollView", std::make_unique<TamoScrollViewLoader>());
    library->registerNodeLoader("TamoClipLayer", std::make_unique<TamoClipLayerLoader>());
    library->registerNodeLoader("TamoClipNode", std::make_unique<TamoClipNodeLoader>());
    library->registerNodeLoader("TamoMaskSprite", std::make_unique<TamoMaskSpriteLoader>());
}
