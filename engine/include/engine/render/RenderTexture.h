#pragma once
// An offscreen picture of w x h points (one pixel per point) that nodes can be drawn into and
// that shows on screen through its sprite.
//
//     rt->beginWithClear(0, 0, 0, 0);
//     node->visit(*rt->getRenderer(), AffineTransform::identity());
//     rt->end();
//
// Drawing uses the director's renderer unless one is given. The picture has its own stencil
// buffer, so clipping works inside it. After a context loss the framebuffer is made again (the
// old content is lost; draw it again).

#include <string>

#include "engine/scene/Node.h"

namespace engine {

class GLRenderer;
class Image;
class Sprite;
class Texture2D;

class RenderTexture : public Node {
  public:
    // Null, logged, when the size is not positive or the framebuffer cannot be made.
    static RenderTexture* create(int width, int height);
    bool initWithSize(int width, int height);
    ~RenderTexture() override;

    void setRenderer(GLRenderer* renderer) { mRenderer = renderer; }
    // The renderer that draws into this picture (the director's unless set).
    GLRenderer* getRenderer() const;

    // Starts drawing into the picture, keeping what it holds.
    void begin();
    // Starts drawing after clearing to a colour (0, 0, 0, 0 is transparent black).
    void beginWithClear(float r, float g, float b, float a);
    void end();
    void clear(float r, float g, float b, float a);

    // The sprite that shows the picture (a child of this node, flipped so it stands upright).
    Sprite* getSprite() const { return mSprite; }
    Texture2D* getTexture() const;
    int getPixelsWide() const { return mWidth; }
    int getPixelsHigh() const { return mHeight; }

    // The picture's pixels, top row first.
    bool readImage(Image& image);
    bool saveToFile(const std::string& path);

    // Makes every render texture's framebuffer again on a new context.
    static void reloadAll();
    // How often the framebuffers were made again: a picture drawn before the last time is gone.
    static unsigned int getReloadCount();

  protected:
    RenderTexture() = default;
    bool makeFramebuffer();
    void releaseFramebuffer();

    int mWidth = 0;
    int mHeight = 0;
    unsigned int mFramebuffer = 0;
    unsigned int mStencilBuffer = 0;
    Sprite* mSprite = nullptr;        // child
    GLRenderer* mRenderer = nullptr;  // not owned
    GLRenderer* mActive = nullptr;    // between begin and end; not owned
};

}  // namespace engine
