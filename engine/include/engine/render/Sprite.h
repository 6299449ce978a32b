#pragma once
// A textured rectangle: a whole picture, a rectangle of it, or a sprite frame (rotated and
// trimmed frames included: a trimmed frame keeps its untrimmed content size, so nothing moves
// when an atlas is repacked).
//
// Textures are premultiplied, so the default blend is (ONE, ONE_MINUS_SRC_ALPHA) and opacity
// scales the colour channels too. The sprite retains its texture, its frame and its program.

#include <string>

#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/GLRenderer.h"
#include "engine/scene/Node.h"

namespace engine {

class GLProgram;
class SpriteFrame;
class Texture2D;

class Sprite : public Node {
  public:
    static Sprite* create();
    // From an image file (resource name or host path); null, logged, when it does not load.
    static Sprite* create(const std::string& file);
    static Sprite* create(const std::string& file, const Rect& rect);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithTexture(Texture2D* texture, const Rect& rect, bool rotated = false);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // Null, logged, when the sprite-frame cache has no such frame.
    static Sprite* createWithSpriteFrameName(const std::string& name);

    bool init() override;
    virtual bool initWithTexture(Texture2D* texture, const Rect& rect, bool rotated);
    bool initWithSpriteFrame(SpriteFrame* frame);
    ~Sprite() override;

    // Replaces the texture; the texture rect becomes the whole new texture.
    virtual void setTexture(Texture2D* texture);
    Texture2D* getTexture() const { return mTexture; }

    // The part of the texture shown, in pixels from its top left; the content size becomes
    // `untrimmedSize`.
    void setTextureRect(const Rect& rect);
    void setTextureRect(const Rect& rect, bool rotated, const Size& untrimmedSize);
    const Rect& getTextureRect() const { return mRect; }
    bool isTextureRectRotated() const { return mRectRotated; }
    // Where the trimmed picture sits inside the content size.
    const Point& getOffsetPosition() const { return mOffsetPosition; }

    // Shows a frame (taking its texture when it differs).
    void setDisplayFrame(SpriteFrame* frame);
    void setSpriteFrame(SpriteFrame* frame) { setDisplayFrame(frame); }
    bool isFrameDisplayed(SpriteFrame* frame) const;
    SpriteFrame* displayFrame() const { return mFrame; }

    void setFlipX(bool flip);
    bool isFlipX() const { return mFlipX; }
    void setFlipY(bool flip);
    bool isFlipY() const { return mFlipY; }

    void setBlendFunc(const BlendFunc& blend) { mBlend = blend; }
    const BlendFunc& getBlendFunc() const { return mBlend; }
    // The program drawing the sprite; null restores position-texture-colour.
    void setShaderProgram(GLProgram* program);
    GLProgram* getShaderProgram() const { return mProgram; }
    // For alpha-test programs: fragments with alpha at or below this are discarded.
    void setAlphaReference(float value) { mAlphaReference = value; }
    float getAlphaReference() const { return mAlphaReference; }

    // A picture that fades in over another that covers the screen (a slideshow's next picture
    // over the one before): where both cover the whole target, with nothing between them, the
    // renderer draws the two as one pass of both. Off by default.
    void setFadesOverPicture(bool fades) { mFadesOverPicture = fades; }
    bool fadesOverPicture() const { return mFadesOverPicture; }

    // With premultiplied textures opacity must scale the colour channels (on by default).
    void setOpacityModifyRGB(bool modify) { mOpacityModifyRGB = modify; }
    bool isOpacityModifyRGB() const { return mOpacityModifyRGB; }

    // The quad in node space (positions and texture coordinates; colours as drawn now).
    Quad getQuad() const;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  protected:
    Sprite();
    void updateQuad();
    Color4B vertexColor() const;

    RefPtr<Texture2D> mTexture;
    RefPtr<SpriteFrame> mFrame;
    RefPtr<GLProgram> mProgram;
    Rect mRect;
    bool mRectRotated = false;
    Point mUnflippedOffset;  // the frame's offset from the untrimmed centre, y up
    Point mOffsetPosition;
    bool mFlipX = false;
    bool mFlipY = false;
    BlendFunc mBlend = BlendFunc::kAlphaPremultiplied;
    float mAlphaReference = 0.0f;
    bool mOpacityModifyRGB = true;
    bool mFadesOverPicture = false;
    Quad mQuad{};
};

}  // namespace engine
