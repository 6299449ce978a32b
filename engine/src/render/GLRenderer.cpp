/*
 * Draws textured and plain quads through OpenGL ES 2, merging them into few draw calls and leaving
 * out pixels that later quads hide. drawQuads sorts out each quad and puts it in mQueue;
 * closeBatch then holds the batch back or issues it, and flush sends out all that waits. Batches
 * are held only while drawing goes unclipped to the screen, so the methods that open or close a
 * scissor, stencil layer or render target flush first. Matrix changes only close the batch, which
 * keeps its own matrix. init must succeed before drawing, and beginFrame and endFrame enclose a
 * frame.
 */
#include "engine/render/GLRenderer.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <initializer_list>
#include <iterator>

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

// Integer division rounds down: 200 at opacity 128 gives 25600 / 255 = 100. No channel can exceed
// the alpha, as premultiplied blending expects, and opacity 0 gives the all-zero colour that
// changesNothing looks for.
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

// The pixels that drawing can reach now: the target's viewport, cut to the scissor when one is on.
// A viewport from 0 to 960 and a scissor from 900 to 1000 leave 60 columns. Boxes that do not meet
// give a size of 0, never a negative one, and drawQuads then drops its quads.
ScissorBox GLRenderer::drawableBox() const {
    const ScissorBox& viewport = mTargets.empty() ? mViewport : mTargets.back().viewport;
    ScissorBox box = viewport;
    GLStateCache* cache = GLStateCache::getInstance();
    if (cache->isScissorEnabled()) {
        const ScissorBox& s = cache->getScissorBox();
        int x0 = std::max(box.x, s.x), y0 = std::max(box.y, s.y);
        int x1 = std::min(box.x + box.width, s.x + s.width),
            y1 = std::min(box.y + box.height, s.y + s.height);
        box = {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    }
    return box;
}

bool GLRenderer::changesNothing(const BlendFunc& blend, const Quad& quad) {
    // Pictures blend premultiplied, so a vertex colour of all zeroes adds nothing and keeps all;
    // straight colours keep all at alpha 0 whatever their colour.
    const V2F_C4B_T2F* corners[4] = {&quad.bl, &quad.br, &quad.tl, &quad.tr};
    if (blend == BlendFunc::kAlphaPremultiplied)
        return std::all_of(std::begin(corners), std::end(corners), [](const V2F_C4B_T2F* v) {
            return v->r == 0 && v->g == 0 && v->b == 0 && v->a == 0;
        });
    if (blend == BlendFunc::kAlphaNonPremultiplied)
        return std::all_of(std::begin(corners), std::end(corners),
                           [](const V2F_C4B_T2F* v) { return v->a == 0; });
    // For other blends nothing is assumed; the quad is simply drawn.
    return false;
}

// Looks only at the blend and the corner alphas, not at the texture: would an opaque texel replace
// the target here? All four corners must be 255, because alpha is interpolated between them.
// Additive blending fails, since it keeps what lies below.
bool GLRenderer::hidesWhereOpaque(const BlendFunc& blend, const Quad& quad) {
    if (blend != BlendFunc::kAlphaPremultiplied && blend != BlendFunc::kAlphaNonPremultiplied &&
        blend != BlendFunc::kDisable)
        return false;
    return quad.bl.a == 255 && quad.br.a == 255 && quad.tl.a == 255 && quad.tr.a == 255;
}

// The cheap tests come first; texels are examined only for quads of at least worth::kLook pixels.
// A quad without a texture is judged by its corner alphas alone.
bool GLRenderer::isOpaque(Texture2D* texture, const BlendFunc& blend, const Quad& quad, double area) {
    if (!hidesWhereOpaque(blend, quad)) return false;
    if (!texture || texture->isOpaque()) return true;
    // A large quad showing only opaque pixels of a picture that has see-through ones elsewhere
    // (a panel's middle).
    if (area < worth::kLook) return false;
    // Each pixel may be filtered from its neighbours, one texel further.
    const float u0 = std::min({quad.bl.u, quad.br.u, quad.tl.u, quad.tr.u});
    // A mirrored or turned picture has its smallest and largest coordinates at other corners, so
    // all four are compared.
    const float u1 = std::max({quad.bl.u, quad.br.u, quad.tl.u, quad.tr.u});
    const float v0 = std::min({quad.bl.v, quad.br.v, quad.tl.v, quad.tr.v});
    const float v1 = std::max({quad.bl.v, quad.br.v, quad.tl.v, quad.tr.v});
    const int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    const float wide = static_cast<float>(w), high = static_cast<float>(h);
    // With u from 0.25 to 0.5 on a picture 64 texels wide, the quad shows texels 16 to 31, and
    // this asks about 15 to 32.
    return texture->isOpaqueArea(
        static_cast<int>(std::floor(u0 * wide)) - 1, static_cast<int>(std::floor(v0 * high)) - 1,
        static_cast<int>(std::ceil(u1 * wide)), static_cast<int>(std::ceil(v1 * high)));
}

// The renderer's own view stands in until setGLView gives another, so mView can be used from the
// start. Each matrix stack begins with one entry, which popMatrix refuses to remove.
GLRenderer::GLRenderer() : mOwnView(std::make_unique<GLView>()) {
    mView = mOwnView.get();
    mView->setFrameSize(GLView::kDefaultDesignWidth, GLView::kDefaultDesignHeight);
    mProjection.push_back(Mat4::identity());
    mModelView.push_back(Mat4::identity());
    updateViewport();
}

// The cache is told before the name is deleted: GL may hand the same name out again, and a
// remembered binding would then pass for the new buffer's.
GLRenderer::~GLRenderer() {
    for (unsigned int* buffer : {&mVertexBuffer, &mIndexBuffer}) {
        if (!*buffer) continue;
        GLStateCache::getInstance()->deleteBuffer(*buffer);
        glDeleteBuffers(1, buffer);
    }
}

// Drops remembered GL state first, as it may not match the current context, then builds the
// programs the renderer uses, so a broken shader shows up here and not in the middle of a frame.
// Until this succeeds mReady stays false and drawQuads does nothing.
bool GLRenderer::init() {
    GLStateCache::getInstance()->invalidate();
    for (const char* name : {GLProgram::kPositionTextureColor, GLProgram::kPositionTextureColorAlphaTest,
                             GLProgram::kPositionColor, GLProgram::kCrossFade}) {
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

// Also run by rebuild, so it first deletes the buffers it still has names for. The index buffer is
// filled once, because the index pattern is the same for all quads; only vertices are uploaded per
// draw.
void GLRenderer::makeBuffers() {
    GLStateCache* cache = GLStateCache::getInstance();
    for (unsigned int* buffer : {&mVertexBuffer, &mIndexBuffer}) {
        if (!*buffer) continue;
        cache->deleteBuffer(*buffer);
        glDeleteBuffers(1, buffer);
    }
    // Zeroed so that a name GL fails to make stays 0, which is what init and rebuild test for.
    mVertexBuffer = mIndexBuffer = 0;
    glGenBuffers(1, &mVertexBuffer);
    glGenBuffers(1, &mIndexBuffer);
    std::vector<GLushort> indices(kMaxQuadsPerDraw * 6);
    for (std::size_t q = 0; q < kMaxQuadsPerDraw; ++q) {
        GLushort base = static_cast<GLushort>(q * 4);
        // Corners are stored bl, br, tl, tr: two triangles bl-br-tl and br-tr-tl.
        GLushort* i = &indices[q * 6];
        // Quad 2 has base 8 and gets 8, 9, 10 and 9, 11, 10. The last quad, 16383, ends at vertex
        // 65535, the largest value a GLushort holds.
        i[0] = base;
        i[1] = static_cast<GLushort>(base + 1);
        i[2] = static_cast<GLushort>(base + 2);
        i[3] = static_cast<GLushort>(base + 1);
        i[4] = static_cast<GLushort>(base + 3);
        i[5] = static_cast<GLushort>(base + 2);
    }
    cache->bindElementArrayBuffer(mIndexBuffer);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(GLushort)),
                 indices.data(), GL_STATIC_DRAW);
}

// The view is borrowed: it must live as long as it is set here. Null goes back to the renderer's
// own view.
void GLRenderer::setGLView(GLView* view) {
    mView = view ? view : mOwnView.get();
    updateViewport();
}

// Acts on whichever view is current, a borrowed one included. Sizes are raised to at least 1,
// because the view treats zero as having no frame at all.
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
    // The edges are rounded and the size is taken from them, so the viewport ends on the pixel
    // nearest its true edge. From 88.4 to 1048.6 gives 88 to 1049, 961 wide; rounding the width of
    // 960.2 by itself would end it one pixel short.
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

// Resets the queue, the stacks and the counters, so whatever the last frame left open or undrawn
// does not leak into this one. The bottom entry of mTargets is the screen, and popRenderTarget
// never removes it.
void GLRenderer::beginFrame() {
    GLStateCache* cache = GLStateCache::getInstance();
    updateViewport();
    mQueue.discardAll();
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
    mCoveredPixels = 0;
    mStateCallsAtFrameStart = cache->getStateCallsIssued();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // glClear obeys the scissor, so one left on would keep part of the frame from being cleared.
    cache->setScissorEnabled(false);
    cache->setStencilState(StencilState());
    // The whole frame goes black (the letterbox bars), then the design area takes the clear colour.
    glViewport(0, 0, mFrameWidth, mFrameHeight);
    glClearColor(0, 0, 0, 1);
    // The stencil is left alone: each clipping layer clears its own bit when it opens, so a
    // frame without clipping never touches it.
    glClear(GL_COLOR_BUFFER_BIT);
    // Opaque black is what the first clear has just written, so the second is skipped for it.
    if (mClear[0] != 0 || mClear[1] != 0 || mClear[2] != 0 || mClear[3] != 1) {
        // glClear ignores the viewport; the scissor is what keeps the clear colour off the bars.
        cache->setScissorEnabled(true);
        cache->setScissorBox(mViewport);
        glClearColor(mClear[0], mClear[1], mClear[2], mClear[3]);
        glClear(GL_COLOR_BUFFER_BIT);
        cache->setScissorEnabled(false);
    }
    glViewport(mViewport.x, mViewport.y, mViewport.width, mViewport.height);
}

// The statistics are drawn before the flush, so they belong to this frame and count in its totals.
void GLRenderer::endFrame() {
    if (Director::getInstance()->isDisplayStats()) drawStats();
    flush();
    // Hand the frame to the driver. A window's swap would do it, but a swap of an offscreen
    // surface does nothing: without this the driver keeps queueing frames, and with them every
    // vertex buffer and every texture they drew, deleted or not, so memory grows every frame.
    glFlush();
    // Only reported here; the next beginFrame puts the stacks right. The screen's own entry
    // accounts for the one target that is allowed.
    if (mStencilLayer >= 0 || mTargets.size() > 1 || !mScissorStack.empty())
        log::error(kTag, "a frame ended with clipping, scissor or render target still open");
    mDrawCallsLastFrame = mDrawCalls;
    mQuadsLastFrame = mQuads;
    mCoveredPixelsLastFrame = mCoveredPixels;
    mStateCallsLastFrame = static_cast<unsigned int>(GLStateCache::getInstance()->getStateCallsIssued() -
                                                     mStateCallsAtFrameStart);
}

// Shows the totals of the frame before, because this frame's are complete only after the flush in
// endFrame. The label is made once and then reused; if it cannot be made, no statistics appear.
void GLRenderer::drawStats() {
    char text[96];
    std::snprintf(text, sizeof(text), "%.1f fps  %u draws  %u quads", Director::getInstance()->getFrameRate(),
                  mDrawCallsLastFrame, mQuadsLastFrame);
    if (!mStatsLabel) {
        mStatsLabel = LabelTTF::create(text, "", 18);
        if (!mStatsLabel) return;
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

// Each corner is transformed by itself, so a turned or skewed node gives the right shape. The
// colour is taken with straight alpha, not premultiplied, to suit the blend passed on.
void GLRenderer::fillRect(const Rect& rect, const Color4B& color, const AffineTransform& nodeToWorld) {
    Quad q;
    q.bl = vertex(nodeToWorld.apply(Point(rect.getMinX(), rect.getMinY())), color);
    q.br = vertex(nodeToWorld.apply(Point(rect.getMaxX(), rect.getMinY())), color);
    q.tl = vertex(nodeToWorld.apply(Point(rect.getMinX(), rect.getMaxY())), color);
    q.tr = vertex(nodeToWorld.apply(Point(rect.getMaxX(), rect.getMaxY())), color);
    drawQuads(nullptr, getProgram(GLProgram::kPositionColor), BlendFunc::kAlphaNonPremultiplied, &q, 1);
}

// The two points may be any opposite corners. Channels are clamped before scaling, so the casts to
// a byte cannot wrap: 1.2 gives 255 and 0.5 gives 128.
void GLRenderer::drawSolidRect(const Point& origin, const Point& destination, const Color4F& color) {
    Color4B c(static_cast<uint8_t>(std::lround(std::clamp(color.r, 0.0f, 1.0f) * 255)),
              static_cast<uint8_t>(std::lround(std::clamp(color.g, 0.0f, 1.0f) * 255)),
              static_cast<uint8_t>(std::lround(std::clamp(color.b, 0.0f, 1.0f) * 255)),
              static_cast<uint8_t>(std::lround(std::clamp(color.a, 0.0f, 1.0f) * 255)));
    Rect r(std::min(origin.x, destination.x), std::min(origin.y, destination.y),
           std::fabs(destination.x - origin.x), std::fabs(destination.y - origin.y));
    fillRect(r, c, AffineTransform::identity());
}

// With both matrices at identity, the square from -1 to 1 is all of clip space and so fills the
// viewport. popMatrix closes the batch while the identity is still on top, so the quad is drawn
// with it and not with the restored matrix.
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

// Takes each quad through the same steps: drop it if it shows nothing, try it as a cross-fade, try
// it in parts, let an opaque one remove what it hides, then queue it. Removal comes before
// queueing, so a quad does not cut itself. GL draws nothing here unless a batch has to go out at
// once.
void GLRenderer::drawQuads(Texture2D* texture, GLProgram* program, const BlendFunc& blend, const Quad* quads,
                           std::size_t count, float alphaReference) {
    if (!mReady || mSuspended || !program || count == 0) return;
    // A threshold of 1 or more turns the alpha test off, and the picture's whole rectangle then
    // marks the stencil.
    if (mDrawingStencil && texture && mStencilAlphaThreshold < 1.0f) {
        // Stencil shapes cut from pictures: transparent parts must not mark the stencil.
        program = getProgram(GLProgram::kPositionTextureColorAlphaTest);
        alphaReference = mStencilAlphaThreshold;
        if (!program) return;
    }
    // One matrix serves the whole pending batch, because loadMatrix and popMatrix close the batch
    // before they change it.
    const Mat4 mvp = mProjection.back() * mModelView.back();
    const ScissorBox& viewport = mTargets.empty() ? mViewport : mTargets.back().viewport;
    const ScissorBox box = drawableBox();
    // An opaque quad over the whole target hides what the batch waiting before it would draw.
    const bool mayHide =
        mStencilLayer < 0 && !mDrawingStencil && !GLStateCache::getInstance()->isScissorEnabled();
    for (std::size_t i = 0; i < count; ++i) {
        const Quad& quad = quads[i];
        // Where the quad lands, worked out once for every rule below.
        const ScreenQuad screen = ScreenQuad::project(mvp, quad, viewport);
        double area = box.width > 0 && box.height > 0 ? clippedArea(screen, box) : 0.0;
        // Nothing of it inside the target, or nothing it would add: not worth a vertex.
        if (area <= 0.0 || (!mDrawingStencil && changesNothing(blend, quad))) continue;
        const bool opaque = isOpaque(texture, blend, quad, area);
        if (!opaque && mayHide && mFadingOverPicture &&
            drawCrossFade(texture, program, blend, alphaReference, quad, screen))
            continue;
        if (!opaque && drawInParts(texture, program, blend, alphaReference, quad, screen, area, mayHide))
            continue;
        // mayHide is false under a scissor or stencil, where the quad may reach fewer pixels than
        // its outline covers, and removing what lies below would leave gaps.
        if (opaque && mayHide && (mQueue.hasPending() || mQueue.hasHeld())) {
            if (covers(screen, box))
                mQueue.discardAll();  // only the screen holds batches back
            else
                hideUnder(quad, screen, viewport);
        }
        // A batch goes out with one texture, program, blend and alpha reference, so a quad that
        // differs in one of them starts a new batch.
        if (mQueue.hasPending() && !mQueue.joins(texture, program, blend, alphaReference)) closeBatch();
        mQueue.add(texture, program, blend, alphaReference, quad, {screen, area}, opaque);
        if (mQueue.pendingCount() >= kMaxQuadsPerDraw) closeBatch();
    }
}

// The flag is a hint for this one call. If drawCrossFade finds that its conditions do not hold,
// the quad is drawn like any other.
void GLRenderer::drawFadingOverPicture(Texture2D* texture, GLProgram* program, const BlendFunc& blend,
                                       const Quad& quad, float alphaReference) {
    mFadingOverPicture = true;
    drawQuads(texture, program, blend, &quad, 1, alphaReference);
    mFadingOverPicture = false;
}

namespace {
// One vertex for two pictures: u and v belong to the one below, u2 and v2 to the one above.
// issueCrossFade describes this layout to GL by offsets.
struct CrossFadeVertex {
    float x, y;
    std::uint8_t r, g, b, a;
    float u, v;
    float u2, v2;
};

// The texture coordinates of `quad` at pixel `p`, when the quad is a parallelogram on screen
// whose texture coordinates vary evenly across it (every sprite, scaled, moved or turned).
bool textureCoordinatesAt(const Quad& quad, const ScreenQuad& screen, const PixelPoint (&points)[4],
                          float (&uv)[4][2]) {
    // Goes from a pixel to (s, t), the position within the quad's own extent, and from there to
    // the interpolated vertex, whose u and v are the answer.
    ScreenParallelogram on;
    if (!asParallelogram(screen, quad, 0.01, on)) return false;
    for (int i = 0; i < 4; ++i) {
        double s, t;
        on.at(points[i], s, t);
        const V2F_C4B_T2F v = pointAt(quad, s, t);
        uv[i][0] = v.u;
        uv[i][1] = v.v;
    }
    return true;
}
}  // namespace

// The last three arguments are byte offsets into the bound array buffer, so the vertex buffer has
// to be bound before this call. Colours are normalised: a byte of 255 reaches the program as 1.0.
void GLRenderer::pointVertexArrays(int stride, std::uintptr_t position, std::uintptr_t color,
                                   std::uintptr_t texCoords) {
    GLStateCache* cache = GLStateCache::getInstance();
    for (unsigned int attribute :
         {GLProgram::kAttribPosition, GLProgram::kAttribColor, GLProgram::kAttribTexCoords})
        cache->setVertexAttribEnabled(attribute, true);
    cache->vertexAttribPointer(GLProgram::kAttribPosition, 2, GL_FLOAT, false, stride, position);
    cache->vertexAttribPointer(GLProgram::kAttribColor, 4, GL_UNSIGNED_BYTE, true, stride, color);
    cache->vertexAttribPointer(GLProgram::kAttribTexCoords, 2, GL_FLOAT, false, stride, texCoords);
}

// Replaces two full-target draws by one that reads both pictures. False means the queue is
// untouched and drawQuads carries on in the usual way; true means the waiting quad and the new one
// are both dealt with.
bool GLRenderer::drawCrossFade(Texture2D* texture, GLProgram* program, const BlendFunc& blend,
                               float alphaReference, const Quad& over, const ScreenQuad& overOnScreen) {
    // Waiting: one untinted opaque picture over the whole target. Coming: a see-through picture,
    // one colour, also over the whole target (a slideshow fading from one picture to the next).
    GLProgram* pictures = getProgram(GLProgram::kPositionTextureColor);
    const BatchQueue::Batch& waiting = mQueue.pending();
    if (mQueue.pendingCount() != 1 || !waiting.opaque || !waiting.texture || waiting.program != pictures ||
        !texture || program != pictures || blend != BlendFunc::kAlphaPremultiplied ||
        alphaReference != waiting.alpha)
        return false;
    const Quad& under = mQueue.pendingQuads()[0];
    // The cross-fade vertex has room for one colour, the coming picture's, so the waiting one must
    // be plain white at all corners.
    if (!(under.bl.r == 255 && under.bl.g == 255 && under.bl.b == 255) || !oneColor(under) || !oneColor(over))
        return false;
    const ScissorBox& viewport = mTargets.empty() ? mViewport : mTargets.back().viewport;
    const ScreenQuad& underOnScreen = mQueue.pendingPlacement(0).screen;
    // The new quads span the whole viewport, so each picture has to reach every pixel of it;
    // otherwise its texture would be stretched past its edge.
    if (!covers(underOnScreen, viewport) || !covers(overOnScreen, viewport)) return false;
    // Corners bl, br, tl, tr of the target, in pixels and in clip space.
    const PixelPoint corners[4] = {
        {double(viewport.x), double(viewport.y)},
        {double(viewport.x + viewport.width), double(viewport.y)},
        {double(viewport.x), double(viewport.y + viewport.height)},
        {double(viewport.x + viewport.width), double(viewport.y + viewport.height)}};
    float underUV[4][2], overUV[4][2];
    if (!textureCoordinatesAt(under, underOnScreen, corners, underUV) ||
        !textureCoordinatesAt(over, overOnScreen, corners, overUV))
        return false;
    // Without this program the fade falls back to two ordinary draws.
    if (!getProgram(GLProgram::kCrossFade)) return false;
    // Both pictures over the target's corners, in clip space: the waiting one's texture
    // coordinates on the first quad, the coming one's on the second, the coming colour on both.
    Quad pair[2];
    for (int k = 0; k < 2; ++k) {
        V2F_C4B_T2F* corner[4] = {&pair[k].bl, &pair[k].br, &pair[k].tl, &pair[k].tr};
        const float(&uv)[4][2] = k == 0 ? underUV : overUV;
        for (int i = 0; i < 4; ++i) {
            *corner[i] = over.bl;
            // Odd corners are on the right and corners 2 and 3 at the top: corner 2, the top left,
            // gets (-1, 1).
            corner[i]->x = i % 2 ? 1.0f : -1.0f;
            corner[i]->y = i / 2 ? 1.0f : -1.0f;
            corner[i]->u = uv[i][0];
            corner[i]->v = uv[i][1];
        }
    }
    const double pixels = static_cast<double>(viewport.width) * static_cast<double>(viewport.height);
    if (canHold()) {
        // Held like a screen batch, so opaque quads that come later (a strip, a panel) can
        // still take their parts out of it.
        mQueue.holdCrossFade(waiting.texture, texture, getProgram(GLProgram::kCrossFade), alphaReference,
                             pair, viewport, pixels);
    } else {
        // Older held batches have to reach the target before this draw, to keep the painting
        // order.
        drawHeld();
        issueCrossFade(waiting.texture, texture, &pair[0], &pair[1], 1, pixels);
    }
    // `waiting` and `under` refer into the queue, so it is cleared only once both have been used.
    mQueue.clearPending();
    return true;
}

// `under` and `over` are matched index by index and must lie in the same places: position and
// colour come from `over`, and only the texture coordinates from `under`.
void GLRenderer::issueCrossFade(Texture2D* underTexture, Texture2D* overTexture, const Quad* under,
                                const Quad* over, std::size_t count, double pixels) {
    GLProgram* crossFade = getProgram(GLProgram::kCrossFade);
    if (!crossFade || count == 0) return;
    std::vector<CrossFadeVertex> vertices;
    vertices.reserve(count * 4);
    for (std::size_t q = 0; q < count; ++q) {
        const V2F_C4B_T2F* a[4] = {&under[q].bl, &under[q].br, &under[q].tl, &under[q].tr};
        const V2F_C4B_T2F* b[4] = {&over[q].bl, &over[q].br, &over[q].tl, &over[q].tr};
        for (int i = 0; i < 4; ++i)
            vertices.push_back(
                {b[i]->x, b[i]->y, b[i]->r, b[i]->g, b[i]->b, b[i]->a, a[i]->u, a[i]->v, b[i]->u, b[i]->v});
    }
    GLStateCache* cache = GLStateCache::getInstance();
    // The vertices are already in clip space, so the matrix must leave them as they are.
    crossFade->setUniformMVP(Mat4::identity().m);
    cache->bindTexture2D(overTexture->getName(), 1);
    cache->bindTexture2D(underTexture->getName(), 0);
    cache->blendFunc(BlendFunc::kDisable);
    cache->bindArrayBuffer(mVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(CrossFadeVertex)),
                 vertices.data(), GL_STREAM_DRAW);
    const int stride = sizeof(CrossFadeVertex);
    pointVertexArrays(stride, offsetof(CrossFadeVertex, x), offsetof(CrossFadeVertex, r),
                      offsetof(CrossFadeVertex, u));
    cache->setVertexAttribEnabled(GLProgram::kAttribTexCoords2, true);
    cache->vertexAttribPointer(GLProgram::kAttribTexCoords2, 2, GL_FLOAT, false, stride,
                               offsetof(CrossFadeVertex, u2));
    cache->bindElementArrayBuffer(mIndexBuffer);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
    // The other programs read three arrays; a fourth left on would be read past the vertices.
    cache->setVertexAttribEnabled(GLProgram::kAttribTexCoords2, false);
    mCoveredPixels += static_cast<std::uint64_t>(std::llround(pixels));
    ++mDrawCalls;
    mQuads += static_cast<unsigned int>(count);
}

// Draws a large, partly transparent picture without its clear borders and clear middle, or with
// its opaque middle as a separate piece that can hide what lies below. True means the quad is
// dealt with, which includes being wholly clear; false leaves it to the caller to draw whole.
bool GLRenderer::drawInParts(Texture2D* texture, GLProgram* program, const BlendFunc& blend,
                             float alphaReference, const Quad& quad, const ScreenQuad& screen, double area,
                             bool mayHide) {
    // mSplitting is set while the pieces pass through drawQuads, and stops them from being split
    // again without end.
    if (mSplitting || mDrawingStencil || !texture || area < worth::kLook || texture->isOpaque()) return false;
    // A clear texel adds nothing only where the blend keeps the target as it is for a source of
    // zero: premultiplied pictures are zero there, straight ones are weighed by their alpha.
    const bool clearAddsNothing =
        (blend == BlendFunc::kAlphaPremultiplied && texture->hasPremultipliedAlpha()) ||
        blend == BlendFunc::kAlphaNonPremultiplied || blend == BlendFunc::kAdditive;
    // An opaque middle is worth a piece of its own only where it may hide things, so mayHide is
    // required; leaving out clear texels does not need it.
    const bool mayHaveCore = mayHide && area >= worth::kCore && hidesWhereOpaque(blend, quad);
    if (!clearAddsNothing && !mayHaveCore) return false;
    ScreenRect r;
    TexelAxes axes;
    // Boxes of texels become rectangles of the quad only when it stands upright on screen and its
    // texel axes run along its sides.
    if (!asScreenRect(screen, quad, r) ||
        !texelAxesOf(quad, texture->getPixelsWide(), texture->getPixelsHigh(), axes))
        return false;

    // Texel columns and rows between the quad's edges, one further each way for filtering.
    const double xa = axes.xAt, xb = axes.xAt + axes.xPer, ya = axes.yAt, yb = axes.yAt + axes.yPer;
    // A mirrored picture runs backwards (xPer or yPer below zero), so the ends are put in order.
    const double qx0 = std::min(xa, xb), qx1 = std::max(xa, xb), qy0 = std::min(ya, yb),
                 qy1 = std::max(ya, yb);
    const Texture2D::Parts parts =
        texture->partsOf(static_cast<int>(std::floor(qx0)) - 1, static_cast<int>(std::floor(qy0)) - 1,
                         static_cast<int>(std::ceil(qx1)), static_cast<int>(std::ceil(qy1)));
    if (!parts.any && clearAddsNothing) return true;  // all of it clear
    // A pixel filters the texels whose middles lie within one texel of where it samples: it
    // shows something within a texel and a half of the seen texels, and only what lies in a
    // box when it is inside that box shrunk by one.
    double kx0 = qx0, kx1 = qx1, ky0 = qy0, ky1 = qy1;
    if (clearAddsNothing) {
        // If the seen texels are 10 to 19, their middles run from 10.5 to 19.5; a texel and a half
        // further each way gives 9 to 21, which is 10 - 1 and 19 + 2.
        kx0 = std::max(qx0, parts.seen.x0 - 1.0);
        kx1 = std::min(qx1, parts.seen.x1 + 2.0);
        ky0 = std::max(qy0, parts.seen.y0 - 1.0);
        ky1 = std::min(qy1, parts.seen.y1 + 2.0);
        if (kx1 <= kx0 || ky1 <= ky0) return true;
    }
    // Texel coordinates to the quad's own extent (s, t), as a span along s and one along t.
    struct Span {
        double s0, s1, t0, t1;
        double size() const { return (s1 - s0) * (t1 - t0); }
    };
    // With xAt 0 and xPer 64, texels 16 to 48 become 0.25 to 0.75. Mirrored, with xAt 64 and xPer
    // -64, they come out as 0.75 to 0.25 and are swapped. For a turned picture texel x runs along
    // t, so the pairs change places.
    auto spanOf = [&](double x0, double y0, double x1, double y1) {
        double sx0 = (x0 - axes.xAt) / axes.xPer, sx1 = (x1 - axes.xAt) / axes.xPer;
        double ty0 = (y0 - axes.yAt) / axes.yPer, ty1 = (y1 - axes.yAt) / axes.yPer;
        if (sx0 > sx1) std::swap(sx0, sx1);
        if (ty0 > ty1) std::swap(ty0, ty1);
        return axes.turned ? Span{ty0, ty1, sx0, sx1} : Span{sx0, sx1, ty0, ty1};
    };
    // Box texels 10 to 19 fill the coordinates 10 to 20; shrunk by one at each end that is 11 to
    // 19, hence + 1 on one side and the bare x1 on the other. False when nothing is left.
    auto inside = [&](const Texture2D::Box& box, Span& out) {
        const double x0 = std::max(kx0, box.x0 + 1.0), x1 = std::min(kx1, static_cast<double>(box.x1));
        const double y0 = std::max(ky0, box.y0 + 1.0), y1 = std::min(ky1, static_cast<double>(box.y1));
        if (x1 <= x0 || y1 <= y0) return false;
        out = spanOf(x0, y0, x1, y1);
        return true;
    };
    const Span keep = spanOf(kx0, ky0, kx1, ky1);
    const double quadArea = r.bounds.area();
    // The middle: opaque, drawn as its own piece so that it hides what is under it; or clear,
    // not drawn at all.
    Span middle{0, 0, 0, 0};
    bool solid = false, holed = false;
    // There is one middle at most, and a large enough opaque one is preferred to a clear one.
    if (mayHaveCore && parts.solid && inside(parts.solidBox, middle) &&
        middle.size() * quadArea >= worth::kLook)
        solid = true;
    else if (clearAddsNothing && parts.hole && inside(parts.holeBox, middle))
        holed = true;
    // The pixels that would not be drawn. If the kept part is 0.5 of the quad and the hole 0.1,
    // then 1 - 0.5 + 0.1 = 0.6 of its area is saved. An opaque middle goes ahead whatever this
    // comes to, since its gain is in what it hides.
    const double leftOut = (1.0 - keep.size() + (holed ? middle.size() : 0.0)) * quadArea;
    if (!solid && leftOut < worth::kLeavingOut) return false;

    // Room for four pieces around the middle and for the middle itself.
    Quad pieces[5];
    std::size_t count = 0;
    // Spans of (s, t) as rectangles of the quad's own extent.
    auto add = [&](const PixelRect& st) { pieces[count++] = pieceBetween(quad, st.x0, st.y0, st.x1, st.y1); };
    const PixelRect kept{keep.s0, keep.t0, keep.s1, keep.t1},
        core{middle.s0, middle.t0, middle.s1, middle.t1};
    if (!solid && !holed) {
        add(kept);
    } else {
        aroundMiddle(kept, core, add);
        if (solid) add(core);
    }
    // In drawQuads the middle is found opaque by itself, so it can cut the waiting batches, which
    // the whole quad could not do.
    mSplitting = true;
    drawQuads(texture, program, blend, pieces, count, alphaReference);
    mSplitting = false;
    return true;
}

// Only upright rectangles hide here: the bounds of a turned quad include corners it does not
// cover. The current matrix is passed because the pending batch was queued under it.
void GLRenderer::hideUnder(const Quad& quad, const ScreenQuad& screen, const ScissorBox& viewport) {
    ScreenRect hider;
    if (!asScreenRect(screen, quad, hider)) return;
    // Small opaque quads (an opaque letter, a dot) are not worth a look at everything before.
    if (hider.bounds.area() < worth::kLook) return;
    mQueue.hideUnder(hider.bounds, mProjection.back() * mModelView.back(), viewport);
}

// Afterwards nothing waits. It has to run before a change of state that batches do not carry, such
// as scissor, stencil or target, and before pixels are read back.
void GLRenderer::flush() {
    closeBatch();
    drawHeld();
}

// A held batch remembers its texture, program, blend and matrix, but no scissor, stencil or
// target. It may wait only while those are in the plain state of the screen, in which drawHeld
// will later issue it.
bool GLRenderer::canHold() const {
    return mTargets.size() <= 1 && mStencilLayer < 0 && !mDrawingStencil &&
           !GLStateCache::getInstance()->isScissorEnabled();
}

// Must be called while the matrices that the pending quads were queued under are still on top of
// their stacks.
void GLRenderer::closeBatch() {
    if (!mQueue.hasPending()) return;
    const Mat4 mvp = mProjection.back() * mModelView.back();
    if (canHold()) {
        mQueue.holdPending(mvp);
        return;
    }
    // Held batches are older than the pending one, so they go first to keep the painting order.
    drawHeld();
    const BatchQueue::Batch& b = mQueue.pending();
    issue(b.texture, b.program, b.blend, b.alpha, b.opaque, mvp, mQueue.pendingQuads(), mQueue.pendingCount(),
          b.pixels);
    mQueue.clearPending();
}

// A cross-fade batch has the quads of the lower picture in its first half and those of the upper
// in its second: with a count of 6, quads 0 to 2 pair with 3 to 5.
void GLRenderer::drawHeld() {
    mQueue.drawHeld([this](const BatchQueue::Batch& b, const Quad* quads) {
        if (b.over)
            issueCrossFade(b.texture, b.over, quads, quads + b.count / 2, b.count / 2, b.pixels);
        else
            issue(b.texture, b.program, b.blend, b.alpha, b.opaque, b.mvp, quads, b.count, b.pixels);
    });
}

// The index buffer serves kMaxQuadsPerDraw quads, so `count` must not go beyond that. `pixels` is
// an estimate kept with the batch and only feeds the statistics.
void GLRenderer::issue(Texture2D* texture, GLProgram* program, const BlendFunc& blend, float alpha,
                       bool opaque, const Mat4& mvp, const Quad* quads, std::size_t count, double pixels) {
    GLStateCache* cache = GLStateCache::getInstance();
    program->setUniformMVP(mvp.m);
    if (program->hasAlphaTest()) program->setUniformAlphaValue(alpha);
    cache->bindTexture2D(texture ? texture->getName() : 0);
    // Blending an opaque batch changes no pixel: it only reads the target for nothing.
    cache->blendFunc(opaque ? BlendFunc::kDisable : blend);

    cache->bindArrayBuffer(mVertexBuffer);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(count * sizeof(Quad)), quads, GL_STREAM_DRAW);
    pointVertexArrays(sizeof(V2F_C4B_T2F), offsetof(V2F_C4B_T2F, x), offsetof(V2F_C4B_T2F, r),
                      offsetof(V2F_C4B_T2F, u));
    cache->bindElementArrayBuffer(mIndexBuffer);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(count * 6), GL_UNSIGNED_SHORT, nullptr);
    mCoveredPixels += static_cast<std::uint64_t>(std::llround(pixels));
    ++mDrawCalls;
    mQuads += static_cast<unsigned int>(count);
}

// The copy equals the old top, so quads already waiting keep their matrix and the batch can stay
// open.
void GLRenderer::pushMatrix(MatrixMode mode) {
    auto& stack = mode == MatrixMode::Projection ? mProjection : mModelView;
    stack.push_back(stack.back());
}

// The batch is closed before the pop, because its quads belong to the matrix about to go. The last
// entry stays, so back() is valid on both stacks.
void GLRenderer::popMatrix(MatrixMode mode) {
    auto& stack = mode == MatrixMode::Projection ? mProjection : mModelView;
    if (stack.size() <= 1) {
        log::error(kTag, "matrix stack popped more often than pushed");
        return;
    }
    closeBatch();
    stack.pop_back();
}

void GLRenderer::loadIdentity(MatrixMode mode) {
    loadMatrix(mode, Mat4::identity());
}

// Replaces only the top entry; the batch is closed first, as its quads belong to the old matrix.
void GLRenderer::loadMatrix(MatrixMode mode, const Mat4& matrix) {
    closeBatch();
    auto& stack = mode == MatrixMode::Projection ? mProjection : mModelView;
    stack.back() = matrix;
}

const Mat4& GLRenderer::getMatrix(MatrixMode mode) const {
    return mode == MatrixMode::Projection ? mProjection.back() : mModelView.back();
}

// Each nested layer owns one bit of the stencil buffer: layer 0 has bit value 1, layer 2 has 4.
// False means no layer was opened, so the caller must then skip beginStencilContent and
// endStencilLayer. The flush sends out earlier quads while the enclosing stencil state still
// holds.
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
    // Clear this layer's bit everywhere the scissor lets through (set it when inverted); the
    // write mask keeps the enclosing layers' bits.
    glClearStencil(inverted ? static_cast<int>(bit) : 0);
    glClear(GL_STENCIL_BUFFER_BIT);
    glClearStencil(0);
    // The stencil shape flips the bit where it is drawn, writing no colour.
    cache->setStencilFunc(GL_NEVER, static_cast<int>(bit), bit);
    // GL_NEVER fails every fragment, so no colour is written and only the first operation counts.
    // It sets the bit, or zeroes it when inverted, so content then shows outside the shape.
    cache->setStencilOp(inverted ? GL_ZERO : GL_REPLACE, GL_KEEP, GL_KEEP);
    mDrawingStencil = true;
    mStencilAlphaThreshold = alphaThreshold;
    return true;
}

// The flush draws the waiting shape quads while the state still writes the stencil. From here the
// write mask is 0, so content cannot damage the mask. For layer 1 the mask is (2 << 1) - 1 = 3,
// the bits of layers 0 and 1.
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

// Content still waiting is drawn before the clip is lifted; then the state saved by
// beginStencilLayer returns, be it an enclosing layer's or none.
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

// Scales from the target's points to its pixels and adds the viewport's offset. With a viewport
// 960 wide at x 88 and 480 points, 10 to 60 becomes 108 to 208. Edges are rounded rather than
// sizes, so rectangles that share an edge still meet.
ScissorBox GLRenderer::toPixels(const Rect& r) const {
    const Target& t = mTargets.empty() ? screenTarget() : mTargets.back();
    float sx = static_cast<float>(t.viewport.width) / t.pointsWide;
    float sy = static_cast<float>(t.viewport.height) / t.pointsHigh;
    int x0 = t.viewport.x + static_cast<int>(std::lround(r.getMinX() * sx));
    int y0 = t.viewport.y + static_cast<int>(std::lround(r.getMinY() * sy));
    int x1 = t.viewport.x + static_cast<int>(std::lround(r.getMaxX() * sx));
    int y1 = t.viewport.y + static_cast<int>(std::lround(r.getMaxY() * sy));
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// A nested scissor can only narrow the one around it; where the two do not meet, the size becomes
// 0. The same cut is kept in pixels for GL and in points for getScissorRect, so both stacks must
// grow and shrink together.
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

// Quads drawn inside the scissor go out before it changes. A pop with nothing open is ignored.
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

// Already cut to the enclosing scissors; a default Rect stands for no scissor.
Rect GLRenderer::getScissorRect() const {
    return mScissorRects.empty() ? Rect() : mScissorRects.back();
}

void GLRenderer::applyTarget() {
    const Target& t = mTargets.back();
    glBindFramebuffer(GL_FRAMEBUFFER, t.framebuffer);
    glViewport(t.viewport.x, t.viewport.y, t.viewport.width, t.viewport.height);
}

// Sends drawing to an offscreen framebuffer where one point is one pixel. The outer stencil state
// is stored in the new entry, and popRenderTarget takes it back from there. The two matrices
// pushed here are removed there as well.
void GLRenderer::pushRenderTarget(unsigned int framebuffer, int width, int height) {
    flush();
    // Before the first beginFrame the list is empty; the screen goes in first so that the pop has
    // a target to return to.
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
    // Swapping with the new entry's empty list puts the outer layers aside and lets the offscreen
    // picture start at depth 0.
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

// Undoes pushRenderTarget. The flush comes first, while the offscreen framebuffer is still bound,
// or its last quads would land in the outer target.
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
    // `done` refers to this entry and must not be used after this line.
    mTargets.pop_back();
    mProjection.pop_back();
    mModelView.pop_back();
    applyTarget();
    if (!mScissorStack.empty()) {
        GLStateCache::getInstance()->setScissorEnabled(true);
        GLStateCache::getInstance()->setScissorBox(mScissorStack.back());
    }
}

// Reads the viewport of the current target, after a flush so that queued quads are in the picture.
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
    // Byte 3 is the alpha of the first RGBA pixel, and each following one is 4 further.
    for (std::size_t i = 3; i < data.size(); i += 4)
        data[i] = 255;
    return true;
}

// Saves what has been drawn up to now, so it belongs after the scene's drawing and before the
// buffers are swapped, after which their contents may be undefined.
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

// Takes framebuffer pixels counted from the bottom left and packs them as 0xRRGGBBAA: opaque red
// gives 0xFF0000FF.
std::uint32_t GLRenderer::readPixel(int x, int y) {
    flush();
    unsigned char p[4] = {0, 0, 0, 0};
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// For use after the GL context was lost, when all its names are void. Waiting batches are dropped,
// and the state cache is invalidated before anything is made, because a binding remembered from
// the old context could make a needed call look redundant.
void GLRenderer::rebuild() {
    mQueue.discardAll();
    GLStateCache::getInstance()->invalidate();
    ShaderCache::getInstance()->reloadDefaultShaders();
    // Zeroed, not deleted: in the new context these numbers may belong to other buffers, which
    // makeBuffers would otherwise delete.
    mVertexBuffer = mIndexBuffer = 0;  // names of the lost context
    makeBuffers();
    Texture2D::reloadAll();
    RenderTexture::reloadAll();
    mReady = mVertexBuffer != 0 && mIndexBuffer != 0;
}

}  // namespace engine
