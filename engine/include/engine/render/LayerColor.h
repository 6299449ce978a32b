#pragma once
// A layer filled with one colour: full-window dim layers, fades, coloured panels. Its colour is
// straight (not premultiplied) and blends with (SRC_ALPHA, ONE_MINUS_SRC_ALPHA) by default.
// With no size given it covers the window (the design area).

#include "engine/render/BlendFunc.h"
#include "engine/scene/Layer.h"

namespace engine {

class LayerColor : public Layer {
  public:
    static LayerColor* create();
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    virtual bool initWithColor(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color);

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    void setBlendFunc(const BlendFunc& blend) { mBlend = blend; }
    const BlendFunc& getBlendFunc() const { return mBlend; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  protected:
    LayerColor() = default;
    // The four corner colours (bl, br, tl, tr) as drawn now.
    virtual void cornerColors(Color4B corners[4]) const;

    BlendFunc mBlend = BlendFunc::kAlphaNonPremultiplied;
};

}  // namespace engine
