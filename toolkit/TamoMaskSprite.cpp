/*
 * Draws a sprite as a mask over its children, choosing the method anew on each visit. The stencil
 * path marks the sprite's pixels and then draws the children against them. Otherwise, with the
 * mask on, drawOffscreen renders the children and the mask into a retained texture, whose sprite
 * visit then draws with this sprite's blend function. The drawing loops stop at the first child
 * with z of 0 or more, so they rely on the children being ordered by z.
 */
#include "toolkit/TamoMaskSprite.h"

#include <cmath>

#include "engine/render/GLRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "toolkit/TamoRenderTexturePool.h"
#include "toolkit/TamoStencil.h"

bool TamoMaskSprite::g_UseStencilByDefault = true;

namespace {
engine::Rect wholeTexture(engine::Texture2D* texture) {
    return engine::Rect(0.0f, 0.0f, static_cast<float>(texture->getPixelsWide()),
                        static_cast<float>(texture->getPixelsHigh()));
}
}  // namespace

TamoMaskSprite::TamoMaskSprite() : mUseStencilMask(g_UseStencilByDefault) {}

TamoMaskSprite::~TamoMaskSprite() {
    releaseRenderTexture();
}

// Common path of the factories: each passes its own init step, whose result goes to finishCreate
// with the new object.
template <class Init>
TamoMaskSprite* TamoMaskSprite::make(Init init) {
    TamoMaskSprite* sprite = new TamoMaskSprite();
    return engine::finishCreate(sprite, init(sprite));
}

TamoMaskSprite* TamoMaskSprite::create() {
    return make([](TamoMaskSprite* s) { return s->init(); });
}

TamoMaskSprite* TamoMaskSprite::create(const std::string& file) {
    return make([&file](TamoMaskSprite* s) {
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
        if (!texture) return false;
        return s->initWithTexture(texture, wholeTexture(texture), false);
    });
}

TamoMaskSprite* TamoMaskSprite::create(const std::string& file, const engine::Rect& rect) {
    return make([&file, &rect](TamoMaskSprite* s) {
        engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(file);
        return texture && s->initWithTexture(texture, rect, false);
    });
}

TamoMaskSprite* TamoMaskSprite::createWithTexture(engine::Texture2D* texture) {
    // Must come before wholeTexture, which reads the size through the pointer.
    if (!texture) return nullptr;
    return createWithTexture(texture, wholeTexture(texture));
}

TamoMaskSprite* TamoMaskSprite::createWithTexture(engine::Texture2D* texture, const engine::Rect& rect) {
    return make(
        [texture, &rect](TamoMaskSprite* s) { return texture && s->initWithTexture(texture, rect, false); });
}

TamoMaskSprite* TamoMaskSprite::createWithSpriteFrame(engine::SpriteFrame* frame) {
    if (!frame) return nullptr;
    return make([frame](TamoMaskSprite* s) { return s->initWithSpriteFrame(frame); });
}

TamoMaskSprite* TamoMaskSprite::createWithSpriteFrameName(const std::string& name) {
    return createWithSpriteFrame(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name));
}

void TamoMaskSprite::setUseMask(bool use) {
    mUseMask = use;
    if (use) {
        // Turning the mask on only marks the picture; the next visit that needs one draws it.
        mDirty = true;
    } else {
        releaseRenderTexture();
    }
}

void TamoMaskSprite::setUseStencilMask(bool use) {
    mUseStencilMask = use;
    // The stencil path does not use the picture, so its reference is dropped; after a switch back
    // drawOffscreen gets a new one.
    if (use) releaseRenderTexture();
}

void TamoMaskSprite::setTexture(engine::Texture2D* texture) {
    // A new image can change the picture size, which drawOffscreen compares only while this flag
    // is set.
    mDirty = true;
    engine::Sprite::setTexture(texture);
}

void TamoMaskSprite::setTextureRect(const engine::Rect& rect, bool rotated,
                                    const engine::Size& untrimmedSize) {
    mDirty = true;
    engine::Sprite::setTextureRect(rect, rotated, untrimmedSize);
}

engine::Node* TamoMaskSprite::getParent() const {
    return mDrawingOffscreen ? nullptr : engine::Sprite::getParent();
}

void TamoMaskSprite::releaseRenderTexture() {
    engine::safeRelease(mRenderTexture);
}

bool TamoMaskSprite::usesStencilMode() const {
    if (mUseStencilMask) return true;
    // With the setting off, the number of children with z of 0 or more decides: z values -1 and 0
    // count 1, so the stencil is used if the last child is a sprite, while 0 and 1 count 2 and
    // rule it out.
    int masked = 0;
    for (engine::Node* child : getChildren())
        if (child->getZOrder() >= 0) ++masked;
    const std::vector<engine::Node*>& children = getChildren();
    return masked == 1 && !children.empty() && children.back()->getZOrder() >= 0 &&
           dynamic_cast<engine::Sprite*>(children.back()) != nullptr;
}

void TamoMaskSprite::drawStencilMode(engine::Renderer& renderer, const engine::AffineTransform& world) {
    // The loops run over a copy, so a visit that changes the child list does not shift the
    // indexes.
    const std::vector<engine::Node*> children = getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
        children[i]->visit(renderer, world);
    // With a renderer other than the GL one, only the children with negative z are drawn.
    auto* gl = dynamic_cast<engine::GLRenderer*>(&renderer);
    if (!gl) return;
    // Alpha reference 0: the sprite's fully transparent pixels do not mark the stencil.
    TamoStencil stencil(gl, 0.0f);
    // The order is fixed: begin, the sprite as the mask, the switch to drawing children, the
    // children, end. When begin fails, neither the mask nor the masked children are drawn.
    if (!stencil.begin_before_draw_mask()) return;
    engine::Sprite::draw(renderer, world);
    stencil.process_before_draw_child();
    for (; i < children.size(); ++i)
        children[i]->visit(renderer, world);
    stencil.end();
}

void TamoMaskSprite::drawOffscreen(engine::Renderer& renderer) {
    auto* gl = dynamic_cast<engine::GLRenderer*>(&renderer);
    if (!gl) return;
    // Fractions are cut off: 100.7 by 50.2 gives 100 by 50, and a side below 1 becomes 0, which
    // leaves without drawing.
    int width = static_cast<int>(getContentSize().width);
    int height = static_cast<int>(getContentSize().height);
    if (width <= 0 || height <= 0) return;
    // A texture is fetched when there is none, or when the sprite was changed and the size
    // differs: a 64 by 64 picture survives a new 64 by 64 image but is replaced for one of 128 by
    // 64.
    bool needed =
        !mRenderTexture ||
        (mDirty && (mRenderTexture->getPixelsWide() != width || mRenderTexture->getPixelsHigh() != height));
    if (needed) {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        TamoRenderTexturePool* pool = TamoRenderTexturePool::forScene(scene);
        engine::RenderTexture* texture =
            pool ? pool->acquire(width, height) : engine::RenderTexture::create(width, height);
        if (!texture) return;
        engine::safeAssign(mRenderTexture, texture);
    }
    // The flag makes getParent answer null until it is cleared at the end, so a return added in
    // between would leave the sprite cut off from its parent.
    mDrawingOffscreen = true;
    mRenderTexture->setUserData(this);
    mRenderTexture->setRenderer(gl);
    if (mClearStart) {
        mRenderTexture->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    } else {
        mRenderTexture->begin();
    }
    // The picture is the sprite's own space, one pixel per point.
    const engine::AffineTransform local = engine::AffineTransform::identity();
    // Only the children to be masked go into the picture; visit draws those with negative z
    // itself.
    for (engine::Node* child : std::vector<engine::Node*>(getChildren()))
        if (child->getZOrder() >= 0) child->visit(renderer, local);
    // (ZERO, SOURCE ALPHA) multiplies what the children drew by the sprite's alpha.
    engine::BlendFunc saved = getBlendFunc();
    if (getTexture()) getTexture()->setAntiAliasTexParameters();
    // A child's red of 0.8 under a sprite alpha of 0.5 is stored as 0.4, and where the alpha is 0
    // nothing remains. The sprite must therefore be drawn after the children.
    setBlendFunc(engine::BlendFunc{0 /* GL_ZERO */, 0x0302 /* GL_SRC_ALPHA */});
    engine::Sprite::draw(renderer, local);
    // Put back because visit shows the finished picture with the sprite's own blend function.
    setBlendFunc(saved);
    mRenderTexture->end();
    // Stops the size comparison until the next change; the picture's content is still redrawn on
    // each visit.
    mDirty = false;
    mRenderTexture->setUserData(nullptr);
    if (mRenderTexture->getTexture()) mRenderTexture->getTexture()->setAntiAliasTexParameters();
    mDrawingOffscreen = false;
}

void TamoMaskSprite::visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    engine::AffineTransform world = nodeToParentTransform().concat(parentToWorld);
    if (usesStencilMode()) {
        drawStencilMode(renderer, world);
        return;
    }
    if (mUseMask) drawOffscreen(renderer);

    const std::vector<engine::Node*> children = getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->getZOrder() < 0; ++i)
        children[i]->visit(renderer, world);
    // If drawOffscreen left without ever getting a picture, for example at zero size, drawing
    // falls through to the plain sprite and its children.
    if (mUseMask && mRenderTexture && mRenderTexture->getSprite()) {
        engine::Sprite* picture = mRenderTexture->getSprite();
        // The picture's sprite belongs to the render texture, which others may share through the
        // pool, so its blend function is changed for this draw only.
        engine::BlendFunc saved = picture->getBlendFunc();
        picture->setBlendFunc(getBlendFunc());
        picture->draw(renderer, world);
        picture->setBlendFunc(saved);
        return;  // the children with z ≥ 0 are in the picture already
    }
    engine::Sprite::draw(renderer, world);
    for (; i < children.size(); ++i)
        children[i]->visit(renderer, world);
}
