/*
 * Describes one region of a texture together with the trim data needed to place it inside its
 * original, untrimmed size.
 */
#include "engine/render/SpriteFrame.h"

#include "engine/render/Texture2D.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect) {
    // An untrimmed, upright region: no offset, and the original size equals the rect's size.
    return create(texture, rect, false, Point(), rect.size);
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Point& offset,
                                 const Size& originalSize) {
    // Without a texture no frame is made.
    if (!texture) return nullptr;
    SpriteFrame* frame = new SpriteFrame();
    frame->setTexture(texture);
    frame->mRect = rect;
    frame->mRotated = rotated;
    frame->mOffset = offset;
    frame->mOriginalSize = originalSize;
    return finishCreate(frame, true);
}

SpriteFrame::~SpriteFrame() = default;

void SpriteFrame::setTexture(Texture2D* texture) {
    mTexture = texture;
}

}  // namespace engine
