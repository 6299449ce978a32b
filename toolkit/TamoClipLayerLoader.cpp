/*
 * Makes TamoClipLayer nodes for the layout reader and applies their one extra setting.
 */
#include "toolkit/TamoClipLayerLoader.h"

#include "toolkit/TamoClipLayer.h"

TamoClipLayerLoader::TamoClipLayerLoader()
    : engine::NodeLoader(engine::LayoutClass::LayerColor,
                         []() -> engine::Node* { return TamoClipLayer::create(); }) {}

// Returns true only when the property was applied; another node type, name or value kind leaves
// the node untouched and gives false.
bool TamoClipLayerLoader::onHandleCustomProperty(engine::Node* node,
                                                 const engine::LayoutCustomProperty& property) {
    auto* layer = dynamic_cast<TamoClipLayer*>(node);
    if (!layer || property.name != "useBackgroundColor" ||
        property.value.kind != engine::LayoutCustomValue::Kind::Bool)
        return false;
    layer->setUseBackgroundColor(property.value.boolean);
    return true;
}
