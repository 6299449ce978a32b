#include "engine/render/ClippingNode.h"

#include "engine/render/GLRenderer.h"

namespace engine {

ClippingNode* ClippingNode::create() {
    ClippingNode* node = new ClippingNode();
    return finishCreate(node, node->init());
}

ClippingNode* ClippingNode::create(Node* stencil) {
    ClippingNode* node = create();
    if (node) node->setStencil(stencil);
    return node;
}

bool ClippingNode::init() {
    return Node::init();
}

ClippingNode::~ClippingNode() {
    safeRelease(mStencil);
}

void ClippingNode::setStencil(Node* stencil) {
    if (stencil == mStencil) return;
    if (mStencil && mRunning) mStencil->onExit();
    safeAssign(mStencil, stencil);
    if (mStencil && mRunning) mStencil->onEnter();
}

void ClippingNode::onEnter() {
    Node::onEnter();
    // The stencil is not a child but may run actions (a moving mask), so it lives on stage too.
    if (mStencil) mStencil->onEnter();
}

void ClippingNode::onExit() {
    if (mStencil) mStencil->onExit();
    Node::onExit();
}

void ClippingNode::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    GLRenderer* gl = dynamic_cast<GLRenderer*>(&renderer);
    if (!gl || !mStencil) {
        Node::visit(renderer, parentToWorld);
        return;
    }
    if (!gl->beginStencilLayer(mInverted, mAlphaThreshold)) {
        Node::visit(renderer, parentToWorld);
        return;
    }
    AffineTransform world = nodeToParentTransform().concat(parentToWorld);
    // The stencil shape draws only into the stencil buffer, whatever its own visibility.
    mStencil->visit(renderer, world);
    gl->beginStencilContent();
    Node::visit(renderer, parentToWorld);
    gl->endStencilLayer();
}

}  // namespace engine
