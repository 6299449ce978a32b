/*
 * Turns a texture region into a quad in the sprite's own space and hands it to the GL renderer.
 * The factories look up a texture or frame, allocate a sprite and run one of the init methods.
 * Changes of picture, region or flip end in updateQuad, which derives corner positions and texture
 * coordinates from the stored rect, trim offset and content size, so those fields must be set
 * before it runs. Colour and world transform stay out of the stored quad: draw applies them to a
 * copy, so changing them needs no rebuild.
 */
#include "engine/render/Sprite.h"

#include "engine/base/Log.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"

namespace engine {

Sprite::Sprite() = default;

Sprite::~Sprite() = default;

Sprite* Sprite::create() {
    Sprite* s = new Sprite();
    return finishCreate(s, s->init());
}

// The texture is looked up before anything is allocated, so a picture that fails to load gives
// null and leaves no half-built sprite.
Sprite* Sprite::create(const std::string& file) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return nullptr;
    return createWithTexture(texture);
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Texture2D* texture = TextureCache::getInstance()->addImage(file);
    if (!texture) return nullptr;
    return createWithTexture(texture, rect);
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    if (!texture) return nullptr;
    return createWithTexture(texture, Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                                           static_cast<float>(texture->getPixelsHigh())));
}

// For a rotated region, rect still carries the upright size: a picture 30 wide and 50 high covers
// 50x30 pixels of the texture.
Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!texture) return nullptr;
    Sprite* s = new Sprite();
    return finishCreate(s, s->initWithTexture(texture, rect, rotated));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return nullptr;
    Sprite* s = new Sprite();
    return finishCreate(s, s->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    if (!frame) {
        log::error("Sprite", "no sprite frame named '%s'", name.c_str());
        return nullptr;
    }
    return createWithSpriteFrame(frame);
}

// A sprite without a texture is valid; draw returns early until setTexture or setDisplayFrame
// supplies one.
bool Sprite::init() {
    return initWithTexture(nullptr, Rect(), false);
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect, bool rotated) {
    if (!Node::init()) return false;
    setAnchorPoint(Point(0.5f, 0.5f));
    // Must precede setTextureRect, whose updateQuad divides by the size of this texture.
    mTexture = texture;
    setShaderProgram(nullptr);
    setTextureRect(rect, rotated, rect.size);
    return true;
}

// The first pass treats the trimmed rect as the whole content; setDisplayFrame then puts in the
// frame's original size and trim offset and rebuilds the quad.
bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame || !initWithTexture(frame->getTexture(), frame->getRect(), frame->isRotated())) return false;
    setDisplayFrame(frame);
    return true;
}

void Sprite::setTexture(Texture2D* texture) {
    mTexture = texture;
    mFrame = nullptr;
    // The trim offset belonged to the old frame; left in place it would shift the new picture off
    // centre.
    mUnflippedOffset = Point();
    Rect whole = texture ? Rect(0, 0, static_cast<float>(texture->getPixelsWide()),
                                static_cast<float>(texture->getPixelsHigh()))
                         : Rect();
    setTextureRect(whole, false, whole.size);
}

void Sprite::setTextureRect(const Rect& rect) {
    setTextureRect(rect, false, rect.size);
}

// The rect is what gets drawn, while untrimmedSize becomes the content size that anchoring uses.
// The content size has to be set first, because updateQuad centres the rect inside it.
void Sprite::setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize) {
    mRect = rect;
    mRectRotated = rotated;
    setContentSize(untrimmedSize);
    updateQuad();
}

void Sprite::setDisplayFrame(SpriteFrame* frame) {
    if (!frame) return;
    mFrame = frame;
    if (frame->getTexture() != mTexture) mTexture = frame->getTexture();
    // Texture and offset are stored before setTextureRect so that its single updateQuad sees the
    // complete new frame.
    mUnflippedOffset = frame->getOffset();
    setTextureRect(frame->getRect(), frame->isRotated(), frame->getOriginalSize());
}

// Matches the same frame object, or another frame with the same texture and an exactly equal rect
// position and size.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    if (!frame) return false;
    return frame == mFrame ||
           (frame->getTexture() == mTexture && frame->getRect().origin.x == mRect.origin.x &&
            frame->getRect().origin.y == mRect.origin.y && frame->getRect().size.width == mRect.size.width &&
            frame->getRect().size.height == mRect.size.height);
}

// Flipping swaps texture coordinates and mirrors the trim offset; the node's scale and transform
// are not touched.
void Sprite::setFlipX(bool flip) {
    if (flip == mFlipX) return;
    mFlipX = flip;
    updateQuad();
}

void Sprite::setFlipY(bool flip) {
    if (flip == mFlipY) return;
    mFlipY = flip;
    updateQuad();
}

void Sprite::setShaderProgram(GLProgram* program) {
    // Null selects the shared default program, so passing null also undoes a custom one.
    if (!program) program = ShaderCache::getInstance()->getProgram(GLProgram::kPositionTextureColor);
    mProgram = program;
}

void Sprite::updateQuad() {
    // Where the trimmed picture sits inside the untrimmed content (flipping mirrors the trim).
    Point offset(mFlipX ? -mUnflippedOffset.x : mUnflippedOffset.x,
                 mFlipY ? -mUnflippedOffset.y : mUnflippedOffset.y);
    // The offset is measured between the centres of content and picture. With content 100x80, a
    // 60x40 rect and offset (5, -10), the picture starts at (25, 10) and ends at (85, 50); flipped
    // in x it spans 15 to 75, the mirror image within 100.
    mOffsetPosition = Point(offset.x + (mContentSize.width - mRect.size.width) / 2,
                            offset.y + (mContentSize.height - mRect.size.height) / 2);
    float x1 = mOffsetPosition.x, y1 = mOffsetPosition.y;
    float x2 = x1 + mRect.size.width, y2 = y1 + mRect.size.height;
    mQuad.bl.x = x1;
    mQuad.bl.y = y1;
    mQuad.br.x = x2;
    mQuad.br.y = y1;
    mQuad.tl.x = x1;
    mQuad.tl.y = y2;
    mQuad.tr.x = x2;
    mQuad.tr.y = y2;
    // Corner positions are already valid here; texture coordinates need a texture size to divide
    // by.
    if (!mTexture) return;

    float w = static_cast<float>(mTexture->getPixelsWide());
    float h = static_cast<float>(mTexture->getPixelsHigh());
    // Pictures are uploaded top row first, so v grows downwards in the picture.
    if (mRectRotated) {
        // Stored a quarter turn clockwise: the upright left edge runs along the stored top.
        float left = mRect.origin.x / w, right = (mRect.origin.x + mRect.size.height) / w;
        // Width and height trade places. In a 100x100 texture, a rect at (10, 20) of size 30x50
        // reads u from 0.1 to 0.6 and v from 0.2 to 0.5.
        float top = mRect.origin.y / h, bottom = (mRect.origin.y + mRect.size.width) / h;
        // The upright horizontal runs along the stored v axis, so an x flip swaps top and bottom
        // here, and a y flip swaps left and right.
        if (mFlipX) std::swap(top, bottom);
        if (mFlipY) std::swap(left, right);
        mQuad.bl.u = left;
        mQuad.bl.v = top;
        mQuad.br.u = left;
        mQuad.br.v = bottom;
        mQuad.tl.u = right;
        mQuad.tl.v = top;
        mQuad.tr.u = right;
        mQuad.tr.v = bottom;
    } else {
        float left = mRect.origin.x / w, right = (mRect.origin.x + mRect.size.width) / w;
        float top = mRect.origin.y / h, bottom = (mRect.origin.y + mRect.size.height) / h;
        if (mFlipX) std::swap(left, right);
        if (mFlipY) std::swap(top, bottom);
        mQuad.bl.u = left;
        // The lower corners take the larger v.
        mQuad.bl.v = bottom;
        mQuad.br.u = right;
        mQuad.br.v = bottom;
        mQuad.tl.u = left;
        mQuad.tl.v = top;
        mQuad.tr.u = right;
        mQuad.tr.v = top;
    }
}

// Colour is multiplied by opacity when the sprite asks for it and the texture, if there is one, is
// premultiplied too. Displayed values are used, so what cascades from the parents is included.
Color4B Sprite::vertexColor() const {
    const Color3B& c = getDisplayedColor();
    std::uint8_t a = getDisplayedOpacity();
    if (mOpacityModifyRGB && (!mTexture || mTexture->hasPremultipliedAlpha()))
        return premultipliedColor(c, a);
    return Color4B(c, a);
}

Quad Sprite::getQuad() const {
    Quad q = mQuad;
    q.tint(vertexColor());
    return q;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    GLRenderer* gl = dynamic_cast<GLRenderer*>(&renderer);
    // A renderer of another kind, a missing texture or an empty rect draws nothing.
    if (!gl || !mTexture || mRect.size.width <= 0 || mRect.size.height <= 0) return;
    Quad q = getQuad();
    q.transform(nodeToWorld);
    if (mFadesOverPicture)
        gl->drawFadingOverPicture(mTexture, mProgram, mBlend, q, mAlphaReference);
    else
        gl->drawQuads(mTexture, mProgram, mBlend, &q, 1, mAlphaReference);
}

}  // namespace engine
