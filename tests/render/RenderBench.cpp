// Frame cost of a scene shaped like the play screen (30 moving note sprites, 12 effect sprites,
// HUD digits and labels) on the headless renderer, and the cost of loading pictures and an
// atlas. Run by hand: render_bench [--benchmark_filter=...].

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/GLWindow.h"
#include "engine/render/Image.h"
#include "engine/render/LayerColor.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureCache.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "support/TestPaths.h"

namespace {

using namespace engine;

const std::string kAssets = testing_support::sourceDir() + "/assets/";

struct Surface {
    std::unique_ptr<GLWindow> window;
    GLRenderer renderer;
    Surface() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        window = GLWindow::create(GLWindow::Options());
        if (!window || !renderer.init()) std::abort();
    }
};

Surface& surface() {
    static Surface* s = new Surface();
    return *s;
}

Texture2D* noteTexture() {
    static Texture2D* texture = [] {
        std::vector<unsigned char> pixels(64 * 64 * 4, 200);
        Image image;
        image.initWithRGBA(64, 64, pixels.data(), true);
        Texture2D* t = TextureCache::getInstance()->addImage(image, "bench-notes");
        return t;
    }();
    return texture;
}

// Builds the play-screen-like scene; submitting it is what a frame costs us.
Node* buildPlayScene() {
    Node* root = Node::create();
    root->addChild(LayerColor::create(Color4B(20, 30, 60, 255)));
    for (int i = 0; i < 30; ++i) {
        Sprite* note = Sprite::createWithTexture(noteTexture(), Rect(0, 0, 32, 32));
        note->setPosition(100.0f + (i % 4) * 200.0f, 40.0f * i);
        root->addChild(note, -i);
    }
    for (int i = 0; i < 12; ++i) {
        Sprite* effect = Sprite::createWithTexture(noteTexture(), Rect(32, 0, 32, 32));
        effect->setPosition(120.0f * i, 80);
        effect->setScale(1.5f);
        effect->setOpacity(180);
        root->addChild(effect, 10);
    }
    if (LabelBMFont* score = LabelBMFont::create("0012345", kAssets + "fonts/font_number.fnt")) {
        score->setPosition(800, 600);
        root->addChild(score, 20);
    }
    if (LabelBMFont* combo = LabelBMFont::create("123", kAssets + "fonts/font_number.fnt")) {
        combo->setPosition(480, 400);
        root->addChild(combo, 20);
    }
    if (LabelTTF* label = LabelTTF::create("42", kAssets + "fonts/NanumSquareRoundB.ttf", 20)) {
        label->setPosition(40, 600);
        root->addChild(label, 20);
    }
    return root;
}

void BM_PlayScreenFrame(benchmark::State& state) {
    GLRenderer& gl = surface().renderer;
    PoolManager::getInstance()->push();
    Node* root = buildPlayScene();
    root->retain();
    float t = 0;
    for (auto _ : state) {
        t += 1.0f / 60.0f;
        // The notes move every frame, as in play.
        int i = 0;
        for (Node* child : root->getChildren())
            if (child->getZOrder() < 0)
                child->setPositionY(640.0f - std::fmod(t * 300.0f + 40.0f * i++, 700.0f));
        gl.beginFrame();
        root->visit(gl, AffineTransform::identity());
        gl.endFrame();
    }
    state.counters["draws"] = gl.getDrawCallsLastFrame();
    state.counters["quads"] = gl.getQuadsLastFrame();
    root->release();
    PoolManager::getInstance()->pop();
}
BENCHMARK(BM_PlayScreenFrame)->Unit(benchmark::kMicrosecond);

// A retained screen-sized picture of soft colour ramps, every pixel at `alpha`, centred.
Sprite* screenPicture(unsigned char alpha) {
    Image image;
    image.initWithRGBA(960, 640, nullptr, true);
    std::vector<unsigned char>& data = image.getData();
    for (std::size_t i = 0; i < data.size(); i += 4) {
        data[i] = static_cast<unsigned char>(i / 4 % 960 / 4);
        data[i + 1] = static_cast<unsigned char>(i / 4 / 960 / 3);
        data[i + 2] = 128;
        data[i + 3] = alpha;
    }
    Texture2D* texture = Texture2D::createWithImage(image);
    Sprite* sprite = texture ? Sprite::createWithTexture(texture) : nullptr;
    if (!sprite) std::abort();
    sprite->retain();
    sprite->setPosition(480, 320);
    return sprite;
}

// The yardstick of a drawn frame: one screen-sized picture, blended as sprites are, once a
// frame. tools/bench/frame_cost.sh holds a whole drawn play against it.
void BM_FullScreenQuad(benchmark::State& state) {
    GLRenderer& gl = surface().renderer;
    PoolManager::getInstance()->push();
    // Not quite opaque: blended, as a picture with soft edges would be.
    Sprite* sprite = screenPicture(254);
    for (auto _ : state) {
        gl.beginFrame();
        sprite->visit(gl, AffineTransform::identity());
        gl.endFrame();
    }
    state.counters["covered_px"] = static_cast<double>(gl.getCoveredPixelsLastFrame());
    sprite->release();
    PoolManager::getInstance()->pop();
}
BENCHMARK(BM_FullScreenQuad)->Unit(benchmark::kMicrosecond);

// A slideshow's fade: an opaque screen picture under a see-through one, in one pass (arg 1) or
// in two (arg 0, the first flushed before the second comes).
void BM_CrossFade(benchmark::State& state) {
    GLRenderer& gl = surface().renderer;
    PoolManager::getInstance()->push();
    Sprite* under = screenPicture(255);
    Sprite* over = screenPicture(255);
    under->setScale(1.3f);
    over->setScale(1.3f);
    over->setOpacity(120);
    over->setFadesOverPicture(true);  // as the slideshow's pictures say
    for (auto _ : state) {
        gl.beginFrame();
        under->visit(gl, AffineTransform::identity());
        if (state.range(0) == 0) gl.flush();
        over->visit(gl, AffineTransform::identity());
        gl.endFrame();
    }
    state.counters["draws"] = gl.getDrawCallsLastFrame();
    under->release();
    over->release();
    PoolManager::getInstance()->pop();
}
BENCHMARK(BM_CrossFade)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_TextureUpload(benchmark::State& state) {
    surface();
    Image image;
    std::string error;
    if (!image.initWithFile(kAssets + "fonts/font_text.png", &error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    for (auto _ : state) {
        PoolManager::getInstance()->push();
        benchmark::DoNotOptimize(Texture2D::createWithImage(image));
        PoolManager::getInstance()->pop();
    }
}
BENCHMARK(BM_TextureUpload)->Unit(benchmark::kMicrosecond);

void BM_AtlasLoad(benchmark::State& state) {
    surface();
    for (auto _ : state) {
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        TextureCache::getInstance()->removeAllTextures();
        if (!SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kAssets +
                                                                      "images/home_appjump.plist")) {
            state.SkipWithError("the atlas does not load");
            return;
        }
    }
}
BENCHMARK(BM_AtlasLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
