#pragma once
// Clips its children to the shape of one mask child: the first child with z ≥ 0. The mask itself
// is never shown, and its pixels with alpha at or below the alpha threshold (0 at first: only the
// fully transparent ones) do not count, so a picture with a transparent hole shows a hole. Children
// with negative z are drawn unclipped, before the rest. Clips nest up to eight deep; a deeper one
// draws nothing but its negative-z children.

#include "engine/scene/Node.h"

class TamoClipNode : public engine::Node {
  public:
    static TamoClipNode* create();

    virtual void setAlphaThreshold(float threshold) { mAlphaThreshold = threshold; }
    float getAlphaThreshold() const { return mAlphaThreshold; }

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld) override;

  protected:
    TamoClipNode() = default;

  private:
    float mAlphaThreshold = 0.0f;
};
