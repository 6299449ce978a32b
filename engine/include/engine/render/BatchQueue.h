#pragma once
// The quads the renderer has been handed and not yet given to the driver: the batch being
// filled, and the closed batches of the screen held back so that what comes later can still
// hide them. An opaque quad over the whole screen throws them all away; an opaque upright
// rectangle takes what it hides out of every one of them, which are then drawn in the pieces
// around it. The renderer decides when to hold and when to draw; drawing is its own (GL) work,
// handed each batch in order by `drawHeld`.
//
// Every quad is kept with where it lands (its corners on the target and the pixels it covers
// there), worked out once when it came, so cutting never projects it again. Batches keep their
// textures alive for as long as they wait.

#include <cstddef>
#include <vector>

#include "engine/base/RefPtr.h"
#include "engine/render/BlendFunc.h"
#include "engine/render/ScreenGeometry.h"

namespace engine {

class GLProgram;
class Texture2D;

class BatchQueue {
  public:
    // One draw call's worth of quads and what they are drawn with.
    struct Batch {
        RefPtr<Texture2D> texture;
        GLProgram* program = nullptr;  // not owned
        BlendFunc blend = BlendFunc::kAlphaPremultiplied;
        float alpha = 0.0f;  // the alpha test's reference
        bool opaque = true;  // every quad hides what is under it: drawn without blending
        Mat4 mvp = Mat4::identity();
        double pixels = 0.0;  // the area its quads cover
        // A cross-fade's coming picture; its quads are then the waiting picture's pieces followed
        // by the coming picture's, in the same places.
        RefPtr<Texture2D> over;
        std::size_t first = 0, count = 0;  // its quads among the held ones
    };

    // --- The batch being filled -------------------------------------------------------------
    bool hasPending() const { return !mPendingQuads.empty(); }
    std::size_t pendingCount() const { return mPendingQuads.size(); }
    const Batch& pending() const { return mPending; }
    const Quad* pendingQuads() const { return mPendingQuads.data(); }
    const Placement& pendingPlacement(std::size_t i) const { return mPendingPlaces[i]; }
    // Whether a quad drawn with these may join the pending batch.
    bool joins(const Texture2D* texture, const GLProgram* program, const BlendFunc& blend, float alpha) const;
    // Adds a quad, starting a batch drawn with these when none is pending.
    void add(Texture2D* texture, GLProgram* program, const BlendFunc& blend, float alpha, const Quad& quad,
             const Placement& placement, bool opaque);
    // Holds the pending batch back, drawn with `mvp` once it is drawn.
    void holdPending(const Mat4& mvp);
    void clearPending();

    // --- Held batches -----------------------------------------------------------------------
    bool hasHeld() const { return !mHeld.empty(); }
    // Holds a cross-fade of the pictures `under` and `over` through the quads `pair` (the
    // waiting picture's, then the coming one's, in clip space).
    void holdCrossFade(Texture2D* under, Texture2D* over, GLProgram* program, float alpha,
                       const Quad (&pair)[2], const ScissorBox& viewport, double pixels);
    // Hands `draw(batch, quads)` every held batch in order, then lets them go.
    template <class Draw>
    void drawHeld(Draw&& draw) {
        for (const Batch& b : mHeld)
            draw(b, mHeldQuads.data() + b.first);
        discardHeld();
    }
    void discardHeld();
    // Pending and held: what an opaque quad over the whole target hides.
    void discardAll();

    // --- Hiding -----------------------------------------------------------------------------
    // Takes what the opaque pixel rectangle `hider` covers out of the pending batch (drawn with
    // `pendingMvp`) and every held one, on the target `viewport`.
    void hideUnder(const PixelRect& hider, const Mat4& pendingMvp, const ScissorBox& viewport);

  private:
    // Cuts `count` quads from `quads`/`places` into the scratch lists; answers the pixels saved
    // by the first `counted` of them.
    double cut(const Mat4& mvp, const ScissorBox& viewport, const Quad* quads, const Placement* places,
               std::size_t count, std::size_t counted, const PixelRect& hider);

    Batch mPending;
    std::vector<Quad> mPendingQuads;
    std::vector<Placement> mPendingPlaces;
    std::vector<Batch> mHeld;
    std::vector<Quad> mHeldQuads;
    std::vector<Placement> mHeldPlaces;
    std::vector<Quad> mCutQuads;
    std::vector<Placement> mCutPlaces;
};

}  // namespace engine
