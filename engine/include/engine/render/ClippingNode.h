#pragma once
// Shows its children only where its stencil node draws (or only where it does not, when
// inverted). Each clipping node uses one bit of the 8-bit stencil buffer, so up to 8 can nest;
// a ninth logs an error and draws its children unclipped.
//
// With an alpha threshold below 1, only stencil pixels with alpha above it count, so a
// picture's transparent parts do not clip; at 1 (the default) the stencil's whole quads count.

#include "engine/scene/Node.h"

namespace engine {

class ClippingNode : public Node {
  public:
    static ClippingNode* create();
    static ClippingNode* create(Node* stencil);
    bool init() override;
    ~ClippingNode() override;

    // The shape; retained, drawn in this node's space, never shown itself.
    void setStencil(Node* stencil);
    Node* getStencil() const { return mStencil; }
    void setAlphaThreshold(float threshold) { mAlphaThreshold = threshold; }
    float getAlphaThreshold() const { return mAlphaThreshold; }
    void setInverted(bool inverted) { mInverted = inverted; }
    bool isInverted() const { return mInverted; }

    void onEnter() override;
    void onExit() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

  protected:
    ClippingNode() = default;

    Node* mStencil = nullptr;  // retained
    float mAlphaThreshold = 1.0f;
    bool mInverted = false;
};

}  // namespace engine
