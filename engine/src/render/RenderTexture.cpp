/*
 * Lets the scene be drawn into a texture, which a child sprite then shows. Setup creates the
 * texture and its sprite, then makeFramebuffer attaches the texture and a stencil buffer to a
 * framebuffer. Drawing goes there between begin and end, which push and pop the target on the
 * renderer. Finished objects sit in a shared set, so that reloadAll can build their framebuffers
 * again once the GL context was lost.
 */
#include "engine/render/RenderTexture.h"

#include <GLES2/gl2.h>

#include <set>

#include "engine/base/Log.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/Image.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {
const char* kTag = "RenderTexture";

// Never destroyed, like the texture registry.
std::set<RenderTexture*>& liveTargets() {
    static auto* targets = new std::set<RenderTexture*>();
    return *targets;
}
}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    RenderTexture* rt = new RenderTexture();
    return finishCreate(rt, rt->initWithSize(width, height));
}

bool RenderTexture::initWithSize(int width, int height) {
    if (!Node::init()) return false;
    if (width <= 0 || height <= 0) {
        log::error(kTag, "a render texture of %dx%d is not possible", width, height);
        return false;
    }
    mWidth = width;
    mHeight = height;
    Texture2D* texture = Texture2D::createEmpty(width, height);
    if (!texture) return false;
    // The texture is reached only through this sprite: getTexture asks it, and makeFramebuffer
    // calls getTexture. The sprite therefore has to exist before the framebuffer is made.
    mSprite = Sprite::createWithTexture(texture);
    if (!mSprite) return false;
    // Framebuffers store the bottom row first: flipping shows the picture upright.
    mSprite->setFlipY(true);
    mSprite->setAnchorPoint(Point(0.5f, 0.5f));
    addChild(mSprite);
    if (!makeFramebuffer()) return false;
    // Registering comes after the last step that can fail, so reloadAll does not meet a half-built
    // object. The destructor's erase does nothing for one that was not registered.
    liveTargets().insert(this);
    setContentSize(Size(static_cast<float>(width), static_cast<float>(height)));
    return true;
}

// Replaces any framebuffer this object has with a new one around the sprite's current texture,
// cleared to transparent. On return framebuffer 0 is bound, whatever was bound before. On failure
// both names are 0, which begin, clear and readImage take as having no target.
bool RenderTexture::makeFramebuffer() {
    releaseFramebuffer();
    glGenFramebuffers(1, &mFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, getTexture()->getName(), 0);
    glGenRenderbuffers(1, &mStencilBuffer);
    glBindRenderbuffer(GL_RENDERBUFFER, mStencilBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_STENCIL_INDEX8, mWidth, mHeight);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, mStencilBuffer);
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        // Some drivers refuse a lone stencil attachment: go on without clipping inside.
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        // The attachment is taken off before the buffer is deleted, then completeness is tested
        // again with colour alone. A zero mStencilBuffer records that there is no stencil.
        glDeleteRenderbuffers(1, &mStencilBuffer);
        mStencilBuffer = 0;
        status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        log::error(kTag, "cannot make a %dx%d framebuffer (status 0x%x)", mWidth, mHeight, status);
        releaseFramebuffer();
        return false;
    }
    clear(0, 0, 0, 0);
    return true;
}

void RenderTexture::releaseFramebuffer() {
    if (mFramebuffer) glDeleteFramebuffers(1, &mFramebuffer);
    if (mStencilBuffer) glDeleteRenderbuffers(1, &mStencilBuffer);
    // Zeroing the names lets this run again, from makeFramebuffer or the destructor, without
    // deleting twice.
    mFramebuffer = mStencilBuffer = 0;
}

RenderTexture::~RenderTexture() {
    liveTargets().erase(this);
    releaseFramebuffer();
}

Texture2D* RenderTexture::getTexture() const {
    return mSprite ? mSprite->getTexture() : nullptr;
}

// A renderer set on this object wins over the Director's. The result is null when the Director's
// renderer is not a GLRenderer.
GLRenderer* RenderTexture::getRenderer() const {
    if (mRenderer) return mRenderer;
    return dynamic_cast<GLRenderer*>(Director::getInstance()->getRenderer());
}

void RenderTexture::begin() {
    if (mActive) {
        log::error(kTag, "begin called twice without end");
        return;
    }
    GLRenderer* gl = getRenderer();
    if (!gl || !mFramebuffer) {
        log::error(kTag, "no GL renderer to draw into the render texture");
        return;
    }
    // mActive marks the open begin and also remembers which renderer got the push, so end pops
    // that same one even if getRenderer would by then give another.
    mActive = gl;
    gl->pushRenderTarget(mFramebuffer, mWidth, mHeight);
}

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    // begin returns nothing; a null mActive is the sign that it failed, and clearing then would
    // hit some other target.
    if (!mActive) return;
    glClearColor(r, g, b, a);
    glClearStencil(0);
    StencilState saved = GLStateCache::getInstance()->getStencilState();
    // glClear obeys the stencil write mask, so a mask left by clipping would keep some bits. All
    // eight are opened for the clear and the old mask is put back.
    GLStateCache::getInstance()->setStencilWriteMask(0xFF);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    GLStateCache::getInstance()->setStencilWriteMask(saved.writeMask);
}

void RenderTexture::end() {
    if (!mActive) return;
    mActive->popRenderTarget();
    mActive = nullptr;
}

// Works without begin: it binds the framebuffer itself and restores the earlier binding. Only
// colour is cleared; the stencil is left alone.
void RenderTexture::clear(float r, float g, float b, float a) {
    if (!mFramebuffer) return;
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    bool scissor = GLStateCache::getInstance()->isScissorEnabled();
    // The scissor box limits glClear too, so leaving it on could clear just a part of the texture.
    GLStateCache::getInstance()->setScissorEnabled(false);
    glClearColor(r, g, b, a);
    glClear(GL_COLOR_BUFFER_BIT);
    GLStateCache::getInstance()->setScissorEnabled(scissor);
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
}

bool RenderTexture::readImage(Image& image) {
    if (!mFramebuffer || !image.initWithRGBA(mWidth, mHeight, nullptr, true)) return false;
    // Draws the renderer still holds back must reach the framebuffer first, or they would be
    // absent from the pixels read.
    if (mActive) mActive->flush();
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_FRAMEBUFFER, mFramebuffer);
    // Rows must follow each other without padding to fit the image. With an alignment of 8, a row
    // 3 pixels wide would take 16 bytes in place of 12.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, mWidth, mHeight, GL_RGBA, GL_UNSIGNED_BYTE, image.getData().data());
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // glReadPixels delivers the bottom row first, while the image is wanted top row first.
    image.flipVertically();
    return true;
}

bool RenderTexture::saveToFile(const std::string& path) {
    Image image;
    if (!readImage(image)) return false;
    std::string error;
    if (!image.saveToPng(path, &error)) {
        log::error(kTag, "%s", error.c_str());
        return false;
    }
    return true;
}

namespace {
unsigned int gReloads = 0;
}

// The count rises once per reloadAll. As the rebuilt targets are cleared, a caller that remembers
// the count can tell when its drawn content is gone.
unsigned int RenderTexture::getReloadCount() {
    return gReloads;
}

void RenderTexture::reloadAll() {
    ++gReloads;
    for (RenderTexture* rt : liveTargets()) {
        // Zeroing first keeps releaseFramebuffer from deleting these numbers in the new context,
        // where they may already name other objects. The textures need valid names in that context
        // before this runs, as makeFramebuffer attaches them.
        rt->mFramebuffer = rt->mStencilBuffer = 0;  // names of the lost context
        rt->makeFramebuffer();
    }
}

}  // namespace engine
