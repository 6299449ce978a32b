/*
 * Draws a colour layer's subtree through a stencil shaped like its content rectangle. In visit the
 * rectangle is first drawn as the mask, then the optional background and the children are drawn
 * where the mask lets them through, and the stencil is closed at the end.
 */
#include "toolkit/TamoClipLayer.h"

#include "engine/render/GLRenderer.h"
#include "toolkit/TamoStencil.h"
#include "toolkit/TamoUtil.h"

TamoClipLayer* TamoClipLayer::create() {
    TamoClipLayer* layer = new TamoClipLayer();
    return engine::finishCreate(layer, layer->init());
}

TamoClipLayer* TamoClipLayer::create(const engine::Color4B& color, float width, float height) {
    TamoClipLayer* layer = new TamoClipLayer();
    return engine::finishCreate(layer, layer->initWithColor(color, width, height));
}

engine::Rect TamoClipLayer::getViewRect() const {
    return TamoUtil::getWorldRect(this, getContentSize());
}

void TamoClipLayer::visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    auto* gl = dynamic_cast<engine::GLRenderer*>(&renderer);
    if (!gl) {
        // A renderer without a stencil cannot clip; the children still draw.
        engine::LayerColor::visit(renderer, parentToWorld);
        return;
    }
    engine::AffineTransform world = nodeToParentTransform().concat(parentToWorld);
    engine::Rect rect(engine::Point(), getContentSize());
    TamoStencil stencil(gl);
    // On failure nothing of the subtree is drawn, not even the background.
    if (!stencil.begin_before_draw_mask()) return;
    gl->fillRect(rect, engine::Color4B(255, 255, 255, 255), world);
    stencil.process_before_draw_child();
    // Names the base class's draw, since this class's own is empty.
    if (mUseBackgroundColor) engine::LayerColor::draw(renderer, world);
    // Visited like a plain node: every child, negative z included, inside the rectangle.
    engine::Layer::visit(renderer, parentToWorld);
    stencil.end();
}
