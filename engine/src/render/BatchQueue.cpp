/*
 * Gathers quads into batches that can go out in one draw, and keeps closed batches back so that
 * later opaque quads can still remove what they hide. Quads move from the pending batch, which has
 * one texture, program, blend and alpha, to the held list, where a batch is a range (first, count)
 * of the shared arrays mHeldQuads and mHeldPlaces. At both stages quads and placements run
 * parallel, index for index. The caller asks joins before add and closes the batch when the answer
 * is false.
 */
#include "engine/render/BatchQueue.h"

#include <algorithm>
#include <utility>

#include "engine/render/Texture2D.h"

namespace engine {

// Meaningful only while something is pending, since otherwise it compares with an empty batch.
bool BatchQueue::joins(const Texture2D* texture, const GLProgram* program, const BlendFunc& blend,
                       float alpha) const {
    return texture == mPending.texture.get() && program == mPending.program && blend == mPending.blend &&
           alpha == mPending.alpha;
}

void BatchQueue::add(Texture2D* texture, GLProgram* program, const BlendFunc& blend, float alpha,
                     const Quad& quad, const Placement& placement, bool opaque) {
    // The first quad sets the state of the whole batch; for later ones it is not looked at again.
    // `opaque` starts true because each quad is and-ed into it, so one see-through quad makes the
    // batch see-through.
    if (mPendingQuads.empty()) {
        mPending.texture = texture;
        mPending.program = program;
        mPending.blend = blend;
        mPending.alpha = alpha;
        mPending.opaque = true;
        mPending.pixels = 0.0;
    }
    mPending.opaque = mPending.opaque && opaque;
    mPendingQuads.push_back(quad);
    mPendingPlaces.push_back(placement);
    mPending.pixels += placement.area;
}

// The batch takes its matrix along, because the caller's may change before the batch is drawn.
// `first` is read before the quads are appended: 3 pending quads behind 10 held ones give first 10
// and count 3.
void BatchQueue::holdPending(const Mat4& mvp) {
    if (mPendingQuads.empty()) return;
    Batch batch = std::move(mPending);
    batch.mvp = mvp;
    batch.first = mHeldQuads.size();
    batch.count = mPendingQuads.size();
    mHeld.push_back(std::move(batch));
    mHeldQuads.insert(mHeldQuads.end(), mPendingQuads.begin(), mPendingQuads.end());
    mHeldPlaces.insert(mHeldPlaces.end(), mPendingPlaces.begin(), mPendingPlaces.end());
    clearPending();
}

void BatchQueue::clearPending() {
    mPending = Batch();
    mPendingQuads.clear();
    mPendingPlaces.clear();
}

// The pair is already in clip space, hence the identity matrix. The picture below comes first and
// the one above second, an order that hideUnder and the drawing code rely on when they halve the
// count.
void BatchQueue::holdCrossFade(Texture2D* under, Texture2D* over, GLProgram* program, float alpha,
                               const Quad (&pair)[2], const ScissorBox& viewport, double pixels) {
    Batch batch;
    batch.texture = under;
    batch.over = over;
    batch.program = program;
    batch.blend = BlendFunc::kDisable;
    batch.alpha = alpha;
    batch.opaque = true;
    batch.mvp = Mat4::identity();
    batch.pixels = pixels;
    batch.first = mHeldQuads.size();
    batch.count = 2;
    mHeld.push_back(std::move(batch));
    for (const Quad& q : pair) {
        const ScreenQuad screen = ScreenQuad::project(Mat4::identity(), q, viewport);
        mHeldQuads.push_back(q);
        mHeldPlaces.push_back({screen, clippedArea(screen, viewport)});
    }
}

void BatchQueue::discardHeld() {
    mHeld.clear();
    mHeldQuads.clear();
    mHeldPlaces.clear();
}

void BatchQueue::discardAll() {
    clearPending();
    discardHeld();
}

// Appends what remains of each quad outside `hider` to mCutQuads and mCutPlaces. All `count` quads
// are cut, but only the first `counted` add to the pixels saved.
double BatchQueue::cut(const Mat4& mvp, const ScissorBox& viewport, const Quad* quads,
                       const Placement* places, std::size_t count, std::size_t counted,
                       const PixelRect& hider) {
    double saved = 0.0;
    for (std::size_t i = 0; i < count; ++i) {
        const double s =
            cutAway(mvp, viewport, quads[i], places[i], hider, worth::kCut, mCutQuads, mCutPlaces);
        if (i < counted) saved += s;
    }
    return saved;
}

void BatchQueue::hideUnder(const PixelRect& hider, const Mat4& pendingMvp, const ScissorBox& viewport) {
    if (!mPendingQuads.empty()) {
        mCutQuads.clear();
        mCutPlaces.clear();
        const std::size_t n = mPendingQuads.size();
        const double saved =
            cut(pendingMvp, viewport, mPendingQuads.data(), mPendingPlaces.data(), n, n, hider);
        // The cut lists replace the pending ones only when they save pixels; otherwise they are
        // scratch that the next use clears.
        if (saved > 0.0) {
            mPendingQuads.swap(mCutQuads);
            mPendingPlaces.swap(mCutPlaces);
            mPending.pixels = std::max(0.0, mPending.pixels - saved);
        }
    }
    if (mHeld.empty()) return;
    mCutQuads.clear();
    mCutPlaces.clear();
    bool changed = false;
    std::vector<Batch> batches;
    batches.reserve(mHeld.size());
    // A copy, because mHeld has to stay intact in case nothing turns out to be saved.
    for (Batch b : mHeld) {
        const std::size_t first = mCutQuads.size();
        // A cross-fade's two halves lie in the same places, so they are cut into the same pieces;
        // their pixels are counted once.
        const std::size_t counted = b.over ? b.count / 2 : b.count;
        const double saved = cut(b.mvp, viewport, mHeldQuads.data() + b.first, mHeldPlaces.data() + b.first,
                                 b.count, counted, hider);
        changed = changed || saved > 0.0;
        // Ranges are counted anew against the cut arrays: if an earlier batch goes from 4 quads to
        // 6, each batch after it starts 2 later.
        b.first = first;
        b.count = mCutQuads.size() - first;
        b.pixels = std::max(0.0, b.pixels - saved);
        if (b.count > 0) batches.push_back(std::move(b));  // else its textures go with it
    }
    // Without a saving the old arrays and their ranges stay together; swapping only some of the
    // three would leave ranges pointing at the wrong quads.
    if (!changed) return;
    mHeld.swap(batches);
    mHeldQuads.swap(mCutQuads);
    mHeldPlaces.swap(mCutPlaces);
}

}  // namespace engine
