#pragma once
// A nine-slice picture: the corners keep their size, the edges stretch along one axis and the
// centre along both, so one small frame makes buttons and panels of any size.
//
// The cap insets name the centre slice in the frame's pixels (origin top left). An empty inset
// rectangle means a third of the frame on each side. The content size is the size drawn (the
// frame's own size until set); when it is smaller than the corners, the corners shrink to fit.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;

class Scale9Sprite : public Node {
  public:
    static Scale9Sprite* create();
    // Null, logged, when the file or frame is missing.
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());
    bool init() override;
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);
    ~Scale9Sprite() override;

    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return mFrame; }
    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return mCapInsets; }
    // The frame's own size.
    Size getOriginalSize() const;
    // Same as setContentSize (the name buttons use).
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return mContentSize; }

    void setBlendFunc(const BlendFunc& blend) { mBlend = blend; }
    const BlendFunc& getBlendFunc() const { return mBlend; }

    // The nine quads in node space (empty slices are left out).
    std::vector<Quad> getQuads() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  protected:
    Scale9Sprite() = default;

    RefPtr<SpriteFrame> mFrame;
    Rect mCapInsets;
    BlendFunc mBlend = BlendFunc::kAlphaPremultiplied;
};

}  // namespace engine
