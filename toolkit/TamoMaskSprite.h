#pragma once
// A sprite whose image masks its children.
//
// Stencil mode (use stencil mask on, the default, or exactly one child with z ≥ 0 that is a
// sprite and the last child): the children with z ≥ 0 show only where the sprite's pixels are not
// fully transparent, hard-edged; the sprite's own image is not shown. Render-texture mode with
// use mask on: the children with z ≥ 0 are drawn into an offscreen picture of the sprite's size,
// which is then multiplied by the sprite's alpha and shown in the sprite's place: a soft edge, and
// the sprite's own colours are not shown. Render-texture mode with use mask off: a plain sprite
// with its children. Offscreen pictures come from the running scene's pool, shared by size.
// Children with negative z are drawn first, unmasked, in every mode.

#include <string>

#include "engine/math/Rect.h"
#include "engine/render/Sprite.h"

namespace engine {
class RenderTexture;
class SpriteFrame;
class Texture2D;
}  // namespace engine

class TamoMaskSprite : public engine::Sprite {
  public:
    // The use-stencil-mask setting of new mask sprites (true at start).
    static bool isUseStencilByDefault() { return g_UseStencilByDefault; }
    static void setUseStencilByDefault(bool use) { g_UseStencilByDefault = use; }

    static TamoMaskSprite* create();
    static TamoMaskSprite* create(const std::string& file);
    static TamoMaskSprite* create(const std::string& file, const engine::Rect& rect);
    static TamoMaskSprite* createWithTexture(engine::Texture2D* texture);
    static TamoMaskSprite* createWithTexture(engine::Texture2D* texture, const engine::Rect& rect);
    static TamoMaskSprite* createWithSpriteFrame(engine::SpriteFrame* frame);
    static TamoMaskSprite* createWithSpriteFrameName(const std::string& name);
    ~TamoMaskSprite() override;

    virtual void setUseMask(bool use);
    bool isUseMask() const { return mUseMask; }
    virtual void setClearStart(bool clear) { mClearStart = clear; }
    bool isClearStart() const { return mClearStart; }
    virtual void setUseStencilMask(bool use);
    bool isUseStencilMask() const { return mUseStencilMask; }

    void setTexture(engine::Texture2D* texture) override;
    void setTextureRect(const engine::Rect& rect, bool rotated, const engine::Size& untrimmedSize);

    bool hasClippingArea() const override { return mUseMask; }
    // Null while the children are drawn offscreen, so that their world stops at the sprite.
    engine::Node* getParent() const override;

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld) override;

    // Whether the next drawing uses the stencil (else the offscreen picture or plain drawing).
    bool usesStencilMode() const;
    engine::RenderTexture* getRenderTexture() const { return mRenderTexture; }
    bool isDirty() const { return mDirty; }

  protected:
    TamoMaskSprite();
    void drawStencilMode(engine::Renderer& renderer, const engine::AffineTransform& world);
    void drawOffscreen(engine::Renderer& renderer);
    void releaseRenderTexture();

  private:
    template <class Init>
    static TamoMaskSprite* make(Init init);

    bool mDirty = false;
    bool mUseMask = false;
    bool mDrawingOffscreen = false;
    engine::RenderTexture* mRenderTexture = nullptr;  // retained; from the scene's pool
    bool mClearStart = false;
    bool mUseStencilMask;

    static bool g_UseStencilByDefault;
};
