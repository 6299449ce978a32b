#include "TamoClipLayer.h"

#include "TamoStencil.h"
#include "engine/render/GLRenderer.h"

TamoClipLayer* TamoClipLayer::create() {
    TamoClipLayer* layer = new TamoClipLayer();
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

TamoClipLayer* TamoClipLayer::create(const engine::Color4B& color, float width, float height) {
    TamoClipLayer* layer = new TamoClipLayer();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

engine::Rect TamoClipLayer::getViewRect() const {
    engine::Point origin = convertToWorldSpace(engine::Point(0.0f, 0.0f));
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    for (const engine::Node* p = getParent(); p; p = p->getParent()) {
        scaleX *= p->getScaleX();
        scaleY *= p->getScaleY();
    }
    const engine::Size& size = getContentSize();
    if (scaleX < 0.0f) {
        origin.x += scaleX * size.width;
        scaleX = -scaleX;
    }
    if (scaleY < 0.0f) {
        origin.y += scaleY * size.height;
        scaleY = -scaleY;
    }
    return engine::Rect(origin, engine::Size(size.width * scaleX, size.height * scaleY));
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
    if (!stencil.begin_before_draw_mask()) return;
    gl->fillRect(rect, engine::Color4B(255, 255, 255, 255), world);
    stencil.process_before_draw_child();
    if (mUseBackgroundColor) engine::LayerColor::draw(renderer, world);
    // Visited like a plain node: every child, negative z included, inside the rectangle.
    engine::Layer::visit(renderer, parentToWorld);
    stencil.end();
}
