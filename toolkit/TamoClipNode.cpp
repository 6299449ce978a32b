/*
 * Draws the children in three runs split by one running index: negative z unclipped, then the
 * mask, then the rest inside it. The split relies on the children being in z order.
 */
#include "toolkit/TamoClipNode.h"

#include "engine/render/GLRenderer.h"
#include "toolkit/TamoStencil.h"

TamoClipNode* TamoClipNode::create() {
    TamoClipNode* node = new TamoClipNode();
    return engine::finishCreate(node, node->init());
}

void TamoClipNode::visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    engine::AffineTransform world = nodeToParentTransform().concat(parentToWorld);
    // A copy, so a change to the child list during the visits cannot upset the index.
    std::vector<engine::Node*> children = getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
        children[i]->visit(renderer, world);
    draw(renderer, world);

    auto* gl = dynamic_cast<engine::GLRenderer*>(&renderer);
    if (!gl) return;
    TamoStencil stencil(gl, mAlphaThreshold);
    if (!stencil.begin_before_draw_mask()) return;
    if (i < children.size()) children[i++]->visit(renderer, world);
    stencil.process_before_draw_child();
    for (; i < children.size(); ++i)
        children[i]->visit(renderer, world);
    stencil.end();
}
