#include "engine/render/GLRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <initializer_list>

#include "engine/base/Log.h"
#include "engine/platform/GLView.h"
#include "engine/render/GLProgram.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/ShaderCache.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"
#include "engine/text/LabelTTF.h"

namespace engine {

void Quad::transform(const AffineTransform& nodeToWorld) {
    for (V2F_C4B_T2F* v : {&bl, &br, &tl, &tr}) {
        Point p = nodeToWorld.apply(Point(v->x, v->y));
        v->x = p.x;
        v->y = p.y;
    }
}

void Quad::tint(const Color4B& color) {
    for (V2F_C4B_T2F* v : {&bl, &br, &tl, &tr}) {
        v->r = color.r;
        v->g = color.g;
        v->b = color.b;
        v->a = color.a;
    }
}

Color4B premultipliedColor(const Color3B& color, std::uint8_t opacity) {
    return Color4B(static_cast<std::uint8_t>(color.r * opacity / 255),
                   static_cast<std::uint8_t>(color.g * opacity / 255),
                   static_cast<std::uint8_t>(color.b * opacity / 255), opacity);
}

namespace {
const char* kTag = "GLRenderer";
// 16-bit indices reach 65,536 vertices: 16,384 quads per draw.
constexpr std::size_t kMaxQuadsPerDraw = 16384;

V2F_C4B_T2F vertex(const Point& p, const Color4B& c) {
    return {p.x, p.y, c.r, c.g, c.b, c.a, 0.0f, 0.0f};
}
}  // namespace

Mat4 Mat4::identity() {
    Mat4 r{};
    r.m[0] = r.m[5] = r.m[10] = r.m[15] = 1.0f;
    return r;
}

Mat4 Mat4::ortho(float left, float right, float bottom, float top) {
    Mat4 r = identity();
    r.m[0] = 2.0f / (right - left);
    r.m[5] = 2.0f / (top - bottom);
    r.m[10] = -1.0f;
    r.m[12] = -(right + left) / (right - left);
    r.m[13] = -(top + bottom) / (top - bottom);
    return r;
}

Mat4 Mat4::operator*(const Mat4& o) const {
    Mat4 r{};
    for (int col = 0; col < 4; ++col)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k)
                sum += m[k * 4 + row] * o.m[col * 4 + k];
            r.m[col * 4 + row] = sum;
        }
    return r;
}

GLRenderer::GLRenderer() : mOwnView(std::make_unique<GLView>()) {
    mView = mOwnView.get();
    mView->setFrameSize(960, 640);
    mProjection.push_back(Mat4::identity());
    mModelView.push_back(Mat4::identity());
    updateViewport();
}

GLRenderer::~GLRenderer() {
    safeRelease(mStatsLabel);
    if (mBatchTexture) mBatchTexture->release();
    if (mVertexBuffer) glDeleteBuffers(1, &mVertexBuffer);
    if (mIndexBuffer) glDeleteBuffers(1, &mIndexBuffer);
}

bool GLRenderer::init() {
    GLStateCache::getInstance()->invalidate();
    for (const char* name : {GLProgram::kPositionTextureColor, GLProgram::kPositionTextureColorAlphaTest,
                             GLProgram::kPositionColor}) {
        if (!ShaderCache::getInstance()->getProgram(name)) {
            log::error(kTag, "the built-in shader '%s' does not build", name);
            return false;
        }
    }
    makeBuffers();
    mReady = mVertexBuffer != 0 && mIndexBuffer != 0;
    if (!mReady) log::error(kTag, "cannot make vertex buffers");
    return mReady;
}

void GLRenderer::makeBuffers() {
    if (mVertexBuffer) glDeleteBuffers(1, &mVertexBuffer);
    if (mIndexBuffer) glDeleteBuffers(1, &mIndexBuffer);
    mVertexBuffer = mIndexBuffer = 0;
    glGenBuffers(1, &mVertexBuffer);
    glGenBuffers(1, &mIndexBuffer);
    std::vector<GLushort> indices(kMaxQuadsPerDraw * 6);
    for (std::size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
        GLushort base = static_cast<GLushort>(q * 4);
        // Corners are stored bl, br, tl, tr: two triangles bl-br-tl and br-tr-tl.
        GLushort* i = &indices[q * 6];
        i[0] = base;
        i[1] = static_cast<GLushort>(base + 1);
        i[2] = static_cast<GLushort>(base + 2);
        i[3] = static_cast<GLushort>(base + 1);
        i[4] = static_cast<GLushort>(base + 3);
        i[5] = static_cast<GLushort>(base + 2);
    }
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
}

void GLRenderer::setGLView(GLView* view) {
    mView = view ? view : mOwnView.get();
    updateViewport();
}

void GLRenderer::setFrameSize(int widthInPixels, int heightInPixels) {
    mView->setFrameSize(static_cast<float>(std::max(1, widthInPixels)),
                        static_cast<float>(std::max(1, heightInPixels)));
    updateViewport();
}

void GLRenderer::setDesignResolution(const Size& designSize) {
    mView->setDesignResolutionSize(designSize.width, designSize.height, ResolutionPolicy::ShowAll);
    updateViewport();
}

void GLRenderer::updateViewport() {
    // The view decides the mapping (show-all letterbox); GL wants whole pixels.
    const Size& frame = mView->getFrameSize();
    mFrameWidth = std::max(1, static_cast<int>(std::lround(frame.width)));
    mFrameHeight = std::max(1, static_cast<int>(std::lround(frame.height)));
    mDesignSize = mView->getDesignResolutionSize();
    mScale = mView->getScaleX();
    const Rect& vp = mView->getViewPortRect();
    int x0 = static_cast<int>(std::lround(vp.getMinX())), y0 = static_cast<int>(std::lround(vp.getMinY()));
    int x1 = static_cast<int>(std::lround(vp.getMaxX())), y1 = static_cast<int>(std::lround(vp.getMaxY()));
    mViewport = {x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
}

void GLRenderer::setClearColor(float r, float g, float b, float a) {
    mClear[0] = r;
    mClear[1] = g;
    mClear[2] = b;
    mClear[3] = a;
}

void GLRenderer::beginFrame() {
    GLStateCache* cache = GLStateCache::getInstance();
    updateViewport();
    mPending.clear();
    mProjection.assign(1, Mat4::ortho(0, mDesignSize.width, 0, mDesignSize.height));
    mModelView.assign(1, Mat4::identity());
    mTargets.assign(1, screenTarget());
    mScissorStack.clear();
    mScissorRects.clear();
    mSavedStencil.clear();
    mStencilLayer = -1;
    mDrawingStencil = false;
    mDrawCalls = 0;
    mQuads = 0;

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    cache->setScissorEnabled(false);
    cache->setStencilState(StencilState());
    // The whole frame goes black (the letterbox bars), then the design area takes the clear colour.
    glViewport(0, 0, mFrameWidth, mFrameHeight);
    glClearColor(0, 0, 0, 1);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    if (mClear[0] != 0 || mClear[1] != 0 || mClear[2] != 0 || mClear[3] != 1) {
        cache->setScissorEnabled(true);
        cache->setScissorBox(mViewport);
        glClearColor(mClear[0], mClear[1], mClear[2], mClear[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        cache->setScissorEnabled(false);
    }
    glViewport(mViewport.x, mViewport.y, mViewport.width, mViewport.height);
}

void GLRenderer::endFrame() {
    if (Director::getInstance()->isDisplayStats()) drawStats();
    flush();
    // Hand the frame to the driver. A window's swap would do it, but a swap of an offscreen
    // surface does nothing: without this the driver keeps queueing frames, and with them every
    // vertex buffer and every texture they drew, deleted or not, so memory grows every frame.
    glFlush();
    if (mStencilLayer >= 0 || mTargets.size() > 1 || !mScissorStack.empty())
        log::error(kTag, "a frame ended with clipping, scissor or render target still open");
    mDrawCallsLastFrame = mDrawCalls;
    mQuadsLastFrame = mQuads;
}

void GLRenderer::drawStats() {
    char text[96];
    std::snprintf(text, sizeof(text), "%.1f fps  %u draws  %u quads", Director::getInstance()->getFrameRate(),
                  mDrawCallsLastFrame, mQuadsLastFrame);
    if (!mStatsLabel) {
        mStatsLabel = LabelTTF::create(text, "", 18);
        if (!mStatsLabel) return;
        mStatsLabel->retain();
        mStatsLabel->setAnchorPoint(Point(0, 0));
        mStatsLabel->setPosition(4, 4);
    }
    mStatsText = text;
    mStatsLabel->setString(mStatsText);
    // Drawn over everything, in design points, outside any clip or render target still open.
    GLStateCache::getInstance()->setScissorEnabled(false);
    fillRect(Rect(0, 0, mStatsLabel->getContentSize().width + 8, mStatsLabel->getContentSize().height + 8),
             Color4B(0, 0, 0, 160), AffineTransform::identity());
    mStatsLabel->visit(*this, AffineTransform::identity());
}

void GLRenderer::fillRect(const Rect& rect, const Color4B& color, const AffineTransform& nodeToWorld) {
    Quad q;
    q.bl = vertex(nodeToWorld.apply(Point(rect.getMinX(), rect.getMinY())), color);
    q.br = vertex(nodeToWorld.apply(Point(rect.getMaxX(), rect.getMinY())), color);
    q.tl = vertex(nodeToWorld.apply(Point(rect.getMinX(), rect.getMaxY())), color);
    q.tr = vertex(nodeToWorld.apply(Point(rect.getMaxX(), rect.getMaxY())), color);
    drawQuads(nullptr, getProgram(GLProgram::kPositionColor), BlendFunc::kAlphaNonPremultiplied, &q, 1);
}

void GLRenderer::drawSolidRect(const Point& origin, const Point& destination, const Color4F& color) {
    Color4B c(static_cast<uint8_t>(std::lround(std::clamp(color.r, 0.0f, 1.0f) * 255)),
              static_cast<uint8_t>(std::lround(std::clamp(color.g, 0.0f, 1.0f) * 255)),
              static_cast<uint8_t>(std::lround(std::clamp(color.b, 0.0f, 1.0f) * 255)),
              static_cast<uint8_t>(std::lround(std::clamp(color.a, 0.0f, 1.0f) * 255)));
    Rect r(std::min(origin.x, destination.x), std::min(origin.y, destination.y),
           std::fabs(destination.x - origin.x), std::fabs(destination.y - origin.y));
    fillRect(r, c, AffineTransform::identity());
}

void GLRenderer::drawFullScreenQuad(const Color4B& color) {
    pushMatrix(MatrixMode::Projection);
    loadIdentity(MatrixMode::Projection);
    pushMatrix(MatrixMode::ModelView);
    loadIdentity(MatrixMode::ModelView);
    fillRect(Rect(-1, -1, 2, 2), color, AffineTransform::identity());
    popMatrix(MatrixMode::ModelView);
    popMatrix(MatrixMode::Projection);
}

GLProgram* GLRenderer::getProgram(const char* name) const {
    return ShaderCache::getInstance()->getProgram(name);
}

void GLRenderer::drawQuads(Texture2D* texture, GLProgram* program, const BlendFunc& blend, const Quad* quads,
                           std::size_t count, float alphaReference) {
    if (!mReady || !program || count == 0) return;
    if (mDrawingStencil && texture && mStencilAlphaThreshold < 1.0f) {
        // Stencil shapes cut from pictures: transparent parts must not mark the stencil.
        program = getProgram(GLProgram::kPositionTextureColorAlphaTest);
        alphaReference = mStencilAlphaThreshold;
        if (!program) return;
    }
    if (!mPending.empty() && (texture != mBatchTexture || program != mBatchProgram || blend != mBatchBlend ||
                              alphaReference != mBatchAlpha))
        flush();
    if (mPending.empty()) {
        if (texture) texture->retain();
        if (mBatchTexture) mBatchTexture->release();
        mBatchTexture = texture;
        mBatchProgram = program;
        mBatchBlend = blend;
        mBatchAlpha = alphaReference;
    }
    while (count > 0) {
        std::size_t room = kMaxQuadsPerDraw - mPending.size();
        std::size_t take = std::min(room, count);
        mPending.insert(mPending.end(), quads, quads + take);
        quads += take;
        count -= take;
        if (mPending.size() >= kMaxQuadsPerDraw) flush();
        if (count > 0 && mPending.empty()) {
            if (texture) texture->retain();
            if (mBatchTexture) mBatchTexture->release();
            mBatchTexture = texture;
        }
    }
}

void GLRenderer::flush() {
    if (mPending.empty()) return;
    GLStateCache* cache = GLStateCache::getInstance();
    GLProgram* program = mBatchProgram;
    Mat4 mvp = mProjection.back() * mModelView.back();
    program->setUniformMVP(mvp.m);
    if (program->hasAlphaTest()) program->setUniformFloat("u_alphaValue", mBatchAlpha);
    cache->bindTexture2D(mBatchTexture ? mBatchTexture->getName() : 0);
    cache->blendFunc(mBatchBlend);

    glBindBuffer(GL_ARRAY_BUFFER, mVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mPending.size() * sizeof(Quad)), mPending.data(),
                 GL_STREAM_DRAW);
    const GLsizei stride = sizeof(V2F_C4B_T2F);
    glEnableVertexAttribArray(GLProgram::kAttribPosition);
    glEnableVertexAttribArray(GLProgram::kAttribColor);
    glEnableVertexAttribArray(GLProgram::kAttribTexCoords);
    glVertexAttribPointer(GLProgram::kAttribPosition, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, x)));
    glVertexAttribPointer(GLProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                          reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, r)));
    glVertexAttribPointer(GLProgram::kAttribTexCoords, 2, GL_FLOAT, GL_FALSE, stride,
                          reinterpret_cast<const void*>(offsetof(V2F_C4B_T2F, u)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mIndexBuffer);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(mPending.size() * 6), GL_UNSIGNED_SHORT, nullptr);
    ++mDrawCalls;
    mQuads += static_cast<unsigned int>(mPending.size());
    mPending.clear();
    if (mBatchTexture) {
        mBatchTexture->release();
        mBatchTexture = nullptr;
    }
}

void GLRenderer::pushMatrix(MatrixMode mode) {
    auto& stack = mode == MatrixMode::Projection ? mProjection : mModelView;
    stack.push_back(stack.back());
}

void GLRenderer::popMatrix(MatrixMode mode) {
    auto& stack = mode == MatrixMode::Projection ? mProjection : mModelView;
    if (stack.size() <= 1) {
        log::error(kTag, "matrix stack popped more often than pushed");
        return;
    }
    flush();
    stack.pop_back();
}

void GLRenderer::loadIdentity(MatrixMode mode) {
    loadMatrix(mode, Mat4::identity());
}

void GLRenderer::loadMatrix(MatrixMode mode, const Mat4& matrix) {
    flush();
    auto& stack = mode == MatrixMode::Projection ? mProjection : mModelView;
    stack.back() = matrix;
}

const Mat4& GLRenderer::getMatrix(MatrixMode mode) const {
    return mode == MatrixMode::Projection ? mProjection.back() : mModelView.back();
}

bool GLRenderer::beginStencilLayer(bool inverted, float alphaThreshold) {
    if (mStencilLayer + 1 >= kMaxStencilLayers) {
        log::error(kTag, "clipping nested deeper than %d layers: drawn without this clip", kMaxStencilLayers);
        return false;
    }
    flush();
    GLStateCache* cache = GLStateCache::getInstance();
    mSavedStencil.push_back(cache->getStencilState());
    ++mStencilLayer;
    unsigned int bit = 1u << mStencilLayer;
    cache->setStencilEnabled(true);
    cache->setStencilWriteMask(bit);
    cache->setDepthWriteMask(false);
    // Clear this layer's bit everywhere (set it everywhere when inverted), writing no colour.
    cache->setStencilFunc(GL_NEVER, static_cast<int>(bit), bit);
    cache->setStencilOp(inverted ? GL_REPLACE : GL_ZERO, GL_KEEP, GL_KEEP);
    drawFullScreenQuad(Color4B(255, 255, 255, 255));
    flush();
    // The stencil shape flips the bit where it is drawn.
    cache->setStencilOp(inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    mDrawingStencil = true;
    mStencilAlphaThreshold = alphaThreshold;
    return true;
}

void GLRenderer::beginStencilContent() {
    if (mStencilLayer < 0) return;
    flush();
    mDrawingStencil = false;
    GLStateCache* cache = GLStateCache::getInstance();
    // Visible where this layer's bit and every enclosing layer's bit are set.
    unsigned int mask = (2u << mStencilLayer) - 1u;
    cache->setStencilWriteMask(0);
    cache->setStencilFunc(GL_EQUAL, static_cast<int>(mask), mask);
    cache->setStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

void GLRenderer::endStencilLayer() {
    if (mStencilLayer < 0) return;
    flush();
    mDrawingStencil = false;
    GLStateCache::getInstance()->setStencilState(mSavedStencil.back());
    mSavedStencil.pop_back();
    --mStencilLayer;
}

GLRenderer::Target GLRenderer::screenTarget() const {
    Target t;
    t.framebuffer = 0;
    t.viewport = mViewport;
    t.pointsWide = mDesignSize.width;
    t.pointsHigh = mDesignSize.height;
    return t;
}

ScissorBox GLRenderer::toPixels(const Rect& r) const {
    const Target& t = mTargets.empty() ? screenTarget() : mTargets.back();
    float sx = t.viewport.width / t.pointsWide;
    float sy = t.viewport.height / t.pointsHigh;
    int x0 = t.viewport.x + static_cast<int>(std::lround(r.getMinX() * sx));
    int y0 = t.viewport.y + static_cast<int>(std::lround(r.getMinY() * sy));
    int x1 = t.viewport.x + static_cast<int>(std::lround(r.getMaxX() * sx));
    int y1 = t.viewport.y + static_cast<int>(std::lround(r.getMaxY() * sy));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

void GLRenderer::pushScissor(const Rect& worldRect) {
    flush();
    ScissorBox box = toPixels(worldRect);
    Rect rect = worldRect;
    if (!mScissorStack.empty()) {
        const ScissorBox& o = mScissorStack.back();
        int x0 = std::max(box.x, o.x), y0 = std::max(box.y, o.y);
        int x1 = std::min(box.x + box.width, o.x + o.width),
            y1 = std::min(box.y + box.height, o.y + o.height);
        box = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
        const Rect& p = mScissorRects.back();
        float rx0 = std::max(rect.getMinX(), p.getMinX()), ry0 = std::max(rect.getMinY(), p.getMinY());
        float rx1 = std::min(rect.getMaxX(), p.getMaxX()), ry1 = std::min(rect.getMaxY(), p.getMaxY());
        rect = Rect(rx0, ry0, std::max(0.0f, rx1 - rx0), std::max(0.0f, ry1 - ry0));
    }
    mScissorStack.push_back(box);
    mScissorRects.push_back(rect);
    GLStateCache* cache = GLStateCache::getInstance();
    cache->setScissorEnabled(true);
    cache->setScissorBox(box);
}

void GLRenderer::popScissor() {
    if (mScissorStack.empty()) return;
    flush();
    mScissorStack.pop_back();
    mScissorRects.pop_back();
    GLStateCache* cache = GLStateCache::getInstance();
    if (mScissorStack.empty()) {
        cache->setScissorEnabled(false);
    } else {
        cache->setScissorBox(mScissorStack.back());
    }
}

Rect GLRenderer::getScissorRect() const {
    return mScissorRects.empty() ? Rect() : mScissorRects.back();
}

void GLRenderer::applyTarget() {
    const Target& t = mTargets.back();
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glViewport(t.viewport.x, t.viewport.y, t.viewport.width, t.viewport.height);
}

void GLRenderer::pushRenderTarget(unsigned int framebuffer, int width, int height) {
    flush();
    if (mTargets.empty()) mTargets.push_back(screenTarget());
    GLStateCache* cache = GLStateCache::getInstance();
    Target target;
    target.framebuffer = framebuffer;
    target.viewport = {0, 0, width, height};
    target.pointsWide = static_cast<float>(width);
    target.pointsHigh = static_cast<float>(height);
    target.stencil = cache->getStencilState();
    target.stencilLayer = mStencilLayer;
    target.drawingStencil = mDrawingStencil;
    target.stencilAlphaThreshold = mStencilAlphaThreshold;
    target.savedStencil.swap(mSavedStencil);
    mTargets.push_back(std::move(target));
    // Offscreen drawing starts with no clipping layers of its own.
    mStencilLayer = -1;
    mDrawingStencil = false;
    cache->setStencilState(StencilState());
    mProjection.push_back(Mat4::ortho(0, static_cast<float>(width), 0, static_cast<float>(height)));
    mModelView.push_back(Mat4::identity());
    // The screen's scissor does not apply inside an offscreen picture.
    GLStateCache::getInstance()->setScissorEnabled(false);
    applyTarget();
}

void GLRenderer::popRenderTarget() {
    if (mTargets.size() <= 1) {
        log::error(kTag, "render target popped more often than pushed");
        return;
    }
    flush();
    Target& done = mTargets.back();
    GLStateCache::getInstance()->setStencilState(done.stencil);
    mStencilLayer = done.stencilLayer;
    mDrawingStencil = done.drawingStencil;
    mStencilAlphaThreshold = done.stencilAlphaThreshold;
    mSavedStencil.swap(done.savedStencil);
    mTargets.pop_back();
    mProjection.pop_back();
    mModelView.pop_back();
    applyTarget();
    if (!mScissorStack.empty()) {
        GLStateCache::getInstance()->setScissorEnabled(true);
        GLStateCache::getInstance()->setScissorBox(mScissorStack.back());
    }
}

bool GLRenderer::readDesignArea(Image& image) {
    flush();
    const ScissorBox& vp = mTargets.empty() ? mViewport : mTargets.back().viewport;
    if (!image.initWithRGBA(vp.width, vp.height, nullptr, true)) return false;
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(vp.x, vp.y, vp.width, vp.height, GL_RGBA, GL_UNSIGNED_BYTE, image.getData().data());
    // GL hands the bottom row first; pictures start at the top.
    image.flipVertically();
    // The screen is opaque whatever alpha blending left in the framebuffer.
    std::vector<unsigned char>& data = image.getData();
    for (std::size_t i = 3; i < data.size(); i += 4)
        data[i] = 255;
    return true;
}

bool GLRenderer::screenshot(const std::string& file) {
    Image image;
    if (!readDesignArea(image)) {
        log::error(kTag, "cannot read the frame for a screenshot");
        return false;
    }
    std::string error;
    if (!image.saveToPng(file, &error)) {
        log::error(kTag, "screenshot: %s", error.c_str());
        return false;
    }
    return true;
}

std::uint32_t GLRenderer::readPixel(int x, int y) {
    flush();
    unsigned char p[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

void GLRenderer::rebuild() {
    mPending.clear();
    if (mBatchTexture) {
        mBatchTexture->release();
        mBatchTexture = nullptr;
    }
    GLStateCache::getInstance()->invalidate();
    ShaderCache::getInstance()->reloadDefaultShaders();
    mVertexBuffer = mIndexBuffer = 0;  // names of the lost context
    makeBuffers();
    Texture2D::reloadAll();
    RenderTexture::reloadAll();
    mReady = mVertexBuffer != 0 && mIndexBuffer != 0;
}

}  // namespace engine
