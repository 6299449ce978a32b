#pragma once
// A picture inside a texture: where it lies (in pixels, origin top left), whether it is stored
// turned a quarter turn clockwise, and how it was trimmed (its offset from the centre of the
// untrimmed picture, y up, and the untrimmed size). One pixel is one point.

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/math/Point.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
  public:
    // The whole rectangle, untrimmed. Autoreleased; null without a texture.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect);
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                               const Size& originalSize);
    ~SpriteFrame() override;

    Texture2D* getTexture() const { return mTexture; }
    void setTexture(Texture2D* texture);
    const Rect& getRect() const { return mRect; }
    bool isRotated() const { return mRotated; }
    const Point& getOffset() const { return mOffset; }
    const Size& getOriginalSize() const { return mOriginalSize; }

  private:
    SpriteFrame() = default;

    RefPtr<Texture2D> mTexture;
    Rect mRect;
    bool mRotated = false;
    Point mOffset;
    Size mOriginalSize;
};

}  // namespace engine
