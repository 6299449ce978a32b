// The renderer's queue of quads not yet drawn, without GL: what holding, discarding and hiding
// do to its batches, their pixels and the textures they keep.

#include "engine/render/BatchQueue.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/Texture2D.h"

namespace {

using namespace engine;

const ScissorBox kScreen{0, 0, 960, 640};
const Mat4 kDesign = Mat4::ortho(0, 960, 0, 640);

Quad box(float x0, float y0, float x1, float y1) {
    return Quad::picture(Rect(x0, y0, x1 - x0, y1 - y0), 0, 0, 1, 1);
}

Placement placed(const Quad& q, const Mat4& mvp = kDesign) {
    const ScreenQuad screen = ScreenQuad::project(mvp, q, kScreen);
    return {screen, clippedArea(screen, kScreen)};
}

void add(BatchQueue& queue, Texture2D* texture, const Quad& q) {
    queue.add(texture, nullptr, BlendFunc::kAlphaPremultiplied, 0.0f, q, placed(q), true);
}

// What drawHeld hands over: each batch's quad count and pixels.
struct Drawn {
    std::size_t count;
    double pixels;
    bool crossFade;
};
std::vector<Drawn> drawAll(BatchQueue& queue) {
    std::vector<Drawn> drawn;
    queue.drawHeld([&](const BatchQueue::Batch& b, const Quad*) {
        drawn.push_back({b.count, b.pixels, b.over != nullptr});
    });
    return drawn;
}

// A texture that needs no GL: its pixels wait for an upload that never comes.
Texture2D* deferredTexture() {
    Image image;
    image.initWithRGBA(2, 2, nullptr, true);
    return Texture2D::createDeferred(std::move(image), "");
}

TEST(BatchQueue, BatchesKeepTheirTexturesUntilDrawnOrDiscarded) {
    const std::size_t before = Texture2D::getLiveCount();
    BatchQueue queue;
    PoolManager::getInstance()->push();
    Texture2D* picture = deferredTexture();
    Texture2D* coming = deferredTexture();
    add(queue, picture, box(0, 0, 100, 100));
    queue.holdPending(kDesign);
    PoolManager::getInstance()->pop();  // the frame's pool lets go of both
    EXPECT_EQ(before + 1, Texture2D::getLiveCount()) << "the held batch keeps its picture";
    queue.discardAll();
    EXPECT_EQ(before, Texture2D::getLiveCount());

    PoolManager::getInstance()->push();
    picture = deferredTexture();
    coming = deferredTexture();
    const Quad pair[2] = {box(-1, -1, 1, 1), box(-1, -1, 1, 1)};
    queue.holdCrossFade(picture, coming, nullptr, 0.0f, pair, kScreen, 960.0 * 640.0);
    PoolManager::getInstance()->pop();
    EXPECT_EQ(before + 2, Texture2D::getLiveCount()) << "a held cross-fade keeps both pictures";
    const std::vector<Drawn> drawn = drawAll(queue);
    ASSERT_EQ(1u, drawn.size());
    EXPECT_TRUE(drawn[0].crossFade);
    EXPECT_EQ(before, Texture2D::getLiveCount()) << "drawn, they go";
}

TEST(BatchQueue, ABatchStartsAfreshWhenWhatItDrawsWithChanges) {
    BatchQueue queue;
    add(queue, nullptr, box(0, 0, 10, 10));
    EXPECT_TRUE(queue.joins(nullptr, nullptr, BlendFunc::kAlphaPremultiplied, 0.0f));
    EXPECT_FALSE(queue.joins(nullptr, nullptr, BlendFunc::kAdditive, 0.0f));
    EXPECT_FALSE(queue.joins(nullptr, nullptr, BlendFunc::kAlphaPremultiplied, 0.5f));
    queue.add(nullptr, nullptr, BlendFunc::kAlphaPremultiplied, 0.0f, box(10, 0, 20, 10),
              placed(box(10, 0, 20, 10)), false);
    EXPECT_EQ(2u, queue.pendingCount());
    EXPECT_FALSE(queue.pending().opaque) << "one see-through quad makes the batch blend";
    EXPECT_NEAR(200, queue.pending().pixels, 0.01);
}

// An opaque rectangle takes what it hides out of the pending batch and every held one; a
// cross-fade's two pictures lie in the same places, so their pixels are counted once.
TEST(BatchQueue, AHiderCutsWhatWaitsUnderItAndDropsABatchItHidesWholly) {
    BatchQueue queue;
    add(queue, nullptr, box(100, 100, 300, 200));  // held: cut by the strip
    queue.holdPending(kDesign);
    add(queue, nullptr, box(155, 250, 195, 350));  // held: wholly under the strip
    queue.holdPending(kDesign);
    const Quad full = box(-1, -1, 1, 1);
    const Quad pair[2] = {full, full};
    PoolManager::getInstance()->push();
    queue.holdCrossFade(deferredTexture(), deferredTexture(), nullptr, 0.0f, pair, kScreen, 960.0 * 640.0);
    PoolManager::getInstance()->pop();
    add(queue, nullptr, box(100, 400, 300, 500));  // pending: cut too
    queue.hideUnder({150, 0, 200, 640}, kDesign, kScreen);

    EXPECT_EQ(2u, queue.pendingCount());
    EXPECT_NEAR(200 * 100 - 50 * 100, queue.pending().pixels, 0.01);
    const std::vector<Drawn> drawn = drawAll(queue);
    ASSERT_EQ(2u, drawn.size()) << "the batch under the strip is gone";
    EXPECT_EQ(2u, drawn[0].count);
    EXPECT_NEAR(200 * 100 - 50 * 100, drawn[0].pixels, 0.01);
    EXPECT_EQ(4u, drawn[1].count) << "both halves of the fade cut into the same two pieces";
    EXPECT_NEAR(960 * 640 - 50 * 640, drawn[1].pixels, 0.01);
    EXPECT_FALSE(queue.hasHeld());
}

}  // namespace
