/*
 * Creates mask sprites for the layout reader and passes the Bool property "useMask" on to
 * setUseMask; another property name, another value kind or a node of another class is answered
 * with false.
 */
#include "toolkit/TamoMaskSpriteLoader.h"

#include "toolkit/TamoMaskSprite.h"

TamoMaskSpriteLoader::TamoMaskSpriteLoader()
    : engine::NodeLoader(engine::LayoutClass::Sprite,
                         []() -> engine::Node* { return TamoMaskSprite::create(); }) {}

bool TamoMaskSpriteLoader::onHandleCustomProperty(engine::Node* node,
                                                  const engine::LayoutCustomProperty& property) {
    auto* sprite = dynamic_cast<TamoMaskSprite*>(node);
    if (!sprite || property.name != "useMask" || property.value.kind != engine::LayoutCustomValue::Kind::Bool)
        return false;
    sprite->setUseMask(property.value.boolean);
    return true;
}
