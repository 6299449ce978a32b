#pragma once
// A layer that clips its children (all of them, negative z included) to its own content
// rectangle, optionally painting its colour behind them. Touch searches treat points outside the
// rectangle as clipped. Clips nest up to eight deep; a deeper one draws nothing of its subtree.

#include "engine/math/Rect.h"
#include "engine/render/LayerColor.h"

class TamoClipLayer : public engine::LayerColor {
  public:
    static TamoClipLayer* create();
    static TamoClipLayer* create(const engine::Color4B& color, float width, float height);

    void setUseBackgroundColor(bool use) { mUseBackgroundColor = use; }
    bool getUseBackgroundColor() const { return mUseBackgroundColor; }

    bool hasClippingArea() const override { return true; }
    // The layer's rectangle in world space.
    engine::Rect getViewRect() const;

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld) override;
    // The layer's own colour is drawn by visit, behind the children, and only when asked for.
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) override {}

  protected:
    TamoClipLayer() = default;

  private:
    bool mUseBackgroundColor = false;
};
