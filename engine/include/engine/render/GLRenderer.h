#pragma once
// The GL ES 2.0 renderer behind the scene graph.
//
// Nodes hand it quads already in world space (design points). Consecutive quads that share
// texture, shader program, blend function and alpha reference go out in one draw call; a change
// of any of them, of a matrix, of the stencil or scissor state or of the render target flushes
// the batch first. So 1,000 sprites from one atlas cost one draw, and sprites from two atlases
// interleaved by z cost one draw per run of the same atlas.
//
// The design area (960 x 640 points by default) maps onto the frame with the show-all policy:
// scaled as large as fits, centred, the rest of the frame black (letterboxed).
//
// A GL context must be current for every call. After a context loss, `rebuild` makes the GL
// objects again: state cache, shaders, buffers and every texture.
//
// Where a quad lands and how it is cut (clipping, hiding, the pieces around a middle, texel
// axes) is worked out by the GL-free functions of ScreenGeometry.h, each quad projected once.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/platform/GLView.h"
#include "engine/render/BatchQueue.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/GLStateCache.h"
#include "engine/render/ScreenGeometry.h"
#include "engine/scene/Renderer.h"

namespace engine {

class GLProgram;
class GLView;
class LabelTTF;
class Image;
class Texture2D;

// A node's displayed colour at `opacity` for a premultiplied picture: opacity scales the colour
// too, so a half-faded node blends as half of itself.
Color4B premultipliedColor(const Color3B& color, std::uint8_t opacity);

class GLRenderer : public Renderer {
  public:
    enum class MatrixMode { Projection, ModelView };

    GLRenderer();
    ~GLRenderer() override;
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    // Makes the shaders and buffers on the current context. False (logged) when they fail.
    bool init();

    // Where the frame size, the design resolution and the letterbox viewport come from: the
    // director's view (not owned); null uses a view of the renderer's own (960 x 640 design
    // points, show-all). The viewport is read again at every frame start.
    void setGLView(GLView* view);
    GLView* getGLView() const { return mView; }
    // Shortcuts that set the view's frame (pixels) and design area (points, show-all).
    void setFrameSize(int widthInPixels, int heightInPixels);
    void setDesignResolution(const Size& designSize);
    const Size& getDesignResolution() const { return mDesignSize; }
    int getFrameWidth() const { return mFrameWidth; }
    int getFrameHeight() const { return mFrameHeight; }
    // The letterbox viewport in frame pixels (origin bottom left).
    const ScissorBox& getViewport() const { return mViewport; }
    float getScale() const { return mScale; }
    void setClearColor(float r, float g, float b, float a);

    // --- Renderer ---------------------------------------------------------------------------
    void beginFrame() override;
    // Flushes the last batch and hands the frame's commands to the driver, so what the frame
    // drew (and the textures dropped since) is released even where no swap follows.
    void endFrame() override;
    void fillRect(const Rect& rect, const Color4B& color, const AffineTransform& nodeToWorld) override;

    // --- Drawing ----------------------------------------------------------------------------
    // Textured quads (texture null: the program must be position-colour).
    void drawQuads(Texture2D* texture, GLProgram* program, const BlendFunc& blend, const Quad* quads,
                   std::size_t count, float alphaReference = 0.0f);
    // A see-through picture fading in over the opaque picture drawn just before it (a
    // slideshow's change): when both cover the whole target, the two are drawn as one pass of
    // both, held like a batch so opaque rectangles drawn later still cut their part out of it.
    // Otherwise as drawQuads.
    void drawFadingOverPicture(Texture2D* texture, GLProgram* program, const BlendFunc& blend,
                               const Quad& quad, float alphaReference = 0.0f);
    // A solid rectangle between two world points.
    void drawSolidRect(const Point& origin, const Point& destination, const Color4F& color);
    // A quad over the whole target with identity matrices (stencil clearing, full-screen fades).
    void drawFullScreenQuad(const Color4B& color);
    void flush();
    // While suspended, quads handed to the renderer are dropped (a picture of the screen as drawn
    // up to some node ends there).
    void setDrawingSuspended(bool suspended) { mSuspended = suspended; }

    // --- Matrices ---------------------------------------------------------------------------
    void pushMatrix(MatrixMode mode);
    void popMatrix(MatrixMode mode);
    void loadIdentity(MatrixMode mode);
    void loadMatrix(MatrixMode mode, const Mat4& matrix);
    const Mat4& getMatrix(MatrixMode mode) const;

    // --- Stencil clipping, one stencil bit per nested layer ---------------------------------
    static constexpr int kMaxStencilLayers = 8;
    // Opens a layer and prepares to draw its stencil shape: what is drawn next marks the
    // visible area (the hidden one when `inverted`). Fragments of textured quads with alpha at
    // or below `alphaThreshold` do not mark (1 or more: every fragment of the quads marks).
    // False, with a logged error, when 8 layers are already open; nothing changes then.
    bool beginStencilLayer(bool inverted, float alphaThreshold);
    // What is drawn next shows only inside the marked areas of every open layer.
    void beginStencilContent();
    void endStencilLayer();
    int getStencilLayerCount() const { return mStencilLayer + 1; }

    // --- Scissor ----------------------------------------------------------------------------
    // Clips to a rectangle in world points, intersected with the scissor already in force.
    void pushScissor(const Rect& worldRect);
    void popScissor();
    bool isScissorActive() const { return !mScissorStack.empty(); }
    // The scissor box in force, in world points (empty when none).
    Rect getScissorRect() const;

    // --- Render targets ---------------------------------------------------------------------
    // Draws into a framebuffer of w x h pixels, one point per pixel, until popped. Clipping
    // and scissor in force on the screen do not apply inside; they return when popped.
    void pushRenderTarget(unsigned int framebuffer, int width, int height);
    void popRenderTarget();

    // --- Reading back -----------------------------------------------------------------------
    // The design area of the frame drawn so far (call before the buffers are swapped), rows
    // top first.
    bool readDesignArea(Image& image);
    bool screenshot(const std::string& file);
    // One pixel of the current target as 0xRRGGBBAA, (x, y) in target pixels from bottom left.
    std::uint32_t readPixel(int x, int y);

    // --- Statistics -------------------------------------------------------------------------
    unsigned int getDrawCallsLastFrame() const { return mDrawCallsLastFrame; }
    unsigned int getDrawCalls() const { return mDrawCalls; }
    unsigned int getQuadsLastFrame() const { return mQuadsLastFrame; }
    // The pixels the last frame's quads covered, each quad counted over its area inside the
    // viewport and the scissor in force: the frame's fill work (a screen covered twice counts
    // twice its size). Clears are not counted.
    std::uint64_t getCoveredPixelsLastFrame() const { return mCoveredPixelsLastFrame; }
    // The GL state calls that reached the driver during the last frame (see GLStateCache).
    unsigned int getStateCallsLastFrame() const { return mStateCallsLastFrame; }
    // While the director's frame statistics are on, each frame ends with a line at the bottom
    // left: frames per second, draw calls and quads of the previous frame.
    const std::string& getStatsText() const { return mStatsText; }

    // After a context loss: invalidate the state cache, rebuild shaders and buffers, reload
    // every texture.
    void rebuild();

    GLProgram* getProgram(const char* name) const;

  private:
    struct Target {
        unsigned int framebuffer;
        ScissorBox viewport;
        float pointsWide;
        float pointsHigh;
        // The screen's clipping, set aside while drawing offscreen.
        StencilState stencil;
        int stencilLayer = -1;
        bool drawingStencil = false;
        float stencilAlphaThreshold = 1.0f;
        std::vector<StencilState> savedStencil;
    };
    Target screenTarget() const;

    void updateViewport();
    void applyTarget();
    ScissorBox toPixels(const Rect& worldRect) const;
    void makeBuffers();
    void drawStats();
    // A see-through picture coming over the one opaque picture waiting, both over the whole
    // target, drawn as one pass of both; false (nothing done) when they are not such a pair.
    bool drawCrossFade(Texture2D* texture, GLProgram* program, const BlendFunc& blend, float alphaReference,
                       const Quad& over, const ScreenQuad& overOnScreen);
    // Points the three arrays every program reads at the vertex buffer: interleaved vertices of
    // `stride` bytes, position, colour and texture coordinates at the given offsets.
    static void pointVertexArrays(int stride, std::uintptr_t position, std::uintptr_t color,
                                  std::uintptr_t texCoords);
    // The current target's viewport cut to the scissor in force, in pixels.
    ScissorBox drawableBox() const;
    // Whether drawing the quad, covering `area` pixels, leaves nothing of what is under it.
    static bool isOpaque(Texture2D* texture, const BlendFunc& blend, const Quad& quad, double area);
    // Whether the quad's blend and vertex alpha let it hide what is under it where its texels
    // are opaque.
    static bool hidesWhereOpaque(const BlendFunc& blend, const Quad& quad);
    static bool changesNothing(const BlendFunc& blend, const Quad& quad);
    // Whether batches are held back now: only while the screen is drawn to unclipped.
    bool canHold() const;
    // Ends the pending batch: held back when it can be, else drawn.
    void closeBatch();
    // Hands the held batches to the driver, in order.
    void drawHeld();
    // An opaque quad that is an upright rectangle on screen takes the parts it hides out of
    // the quads waiting to be drawn (held and pending), so those pixels are filled once.
    void hideUnder(const Quad& quad, const ScreenQuad& screen, const ScissorBox& viewport);
    // Draws a large see-through quad in pieces, leaving out what shows only clear texels (a
    // label's empty margins, a ring's hole), which would add nothing, and drawing an opaque
    // middle (a rounded icon's body) as a piece of its own that hides what is under it. False
    // (nothing done) when there is nothing worth it.
    bool drawInParts(Texture2D* texture, GLProgram* program, const BlendFunc& blend, float alphaReference,
                     const Quad& quad, const ScreenQuad& screen, double area, bool mayHide);
    void issue(Texture2D* texture, GLProgram* program, const BlendFunc& blend, float alpha, bool opaque,
               const Mat4& mvp, const Quad* quads, std::size_t count, double pixels);
    // Draws a cross-fade's pieces: `under` and `over` are as many quads, in the same places.
    void issueCrossFade(Texture2D* underTexture, Texture2D* overTexture, const Quad* under, const Quad* over,
                        std::size_t count, double pixels);

    std::unique_ptr<GLView> mOwnView;
    GLView* mView = nullptr;  // not owned unless it is mOwnView
    int mFrameWidth = static_cast<int>(GLView::kDefaultDesignWidth);
    int mFrameHeight = static_cast<int>(GLView::kDefaultDesignHeight);
    Size mDesignSize = Size(GLView::kDefaultDesignWidth, GLView::kDefaultDesignHeight);
    ScissorBox mViewport;
    float mScale = 1.0f;
    float mClear[4] = {0, 0, 0, 1};

    unsigned int mVertexBuffer = 0;
    unsigned int mIndexBuffer = 0;
    // The quads handed over and not yet drawn: the pending batch and the screen's batches held
    // back. An opaque quad over the whole screen discards them all: what they would draw could
    // never be seen. Anything else that reaches the driver first (clipping, scissor, a render
    // target, a read) hands them over.
    BatchQueue mQueue;
    bool mSplitting = false;
    bool mFadingOverPicture = false;  // drawing a quad of drawFadingOverPicture  // drawing a quad's pieces:
                                      // they are not split again

    std::vector<Mat4> mProjection;
    std::vector<Mat4> mModelView;

    int mStencilLayer = -1;
    std::vector<StencilState> mSavedStencil;
    float mStencilAlphaThreshold = 1.0f;
    bool mDrawingStencil = false;

    std::vector<ScissorBox> mScissorStack;
    std::vector<Rect> mScissorRects;
    std::vector<Target> mTargets;

    unsigned int mDrawCalls = 0;
    unsigned int mDrawCallsLastFrame = 0;
    unsigned int mQuads = 0;
    unsigned int mQuadsLastFrame = 0;
    std::uint64_t mCoveredPixels = 0;
    std::uint64_t mCoveredPixelsLastFrame = 0;
    std::uint64_t mStateCallsAtFrameStart = 0;
    unsigned int mStateCallsLastFrame = 0;
    bool mReady = false;
    bool mSuspended = false;
    RefPtr<LabelTTF> mStatsLabel;
    std::string mStatsText;
};

}  // namespace engine
