/*
 * Creates the program's one window and renderer on the first call to context() and gives the
 * fixtures that same pair. PixelTest::SetUp() asks for it with the default size, so a test that
 * needs another frame size must call context() before any fixture runs. Each test then pushes a
 * pool, draws whole frames through draw(), reads pixels back, and pops the pool in TearDown().
 */
#include "RenderTestSupport.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/TextureCache.h"
#include "support/HeadlessSurface.h"

namespace rendertest {

Context& context(int width, int height) {
    static Context ctx;
    if (!ctx.window) {
        // Tests never need a display; Mesa's software rasteriser gives the same pixels each run.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        // The last argument 0 keeps a value already set in the environment, so the driver can be
        // chosen from outside. Both must be set before the window loads the GL library.
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 0);
        engine::GLWindow::Options options;
        options.width = width;
        options.height = height;
        ctx.window = engine::GLWindow::create(options);
        testing_support::keepLoadedLibraries();
        if (!ctx.window) {
            ADD_FAILURE() << "no headless GL surface";
            std::abort();
        }
        ctx.renderer = std::make_unique<engine::GLRenderer>();
        if (!ctx.renderer->init()) std::abort();
        ctx.renderer->setFrameSize(ctx.window->getDrawableWidth(), ctx.window->getDrawableHeight());
    }
    return ctx;
}

const std::string& scratchDir() {
    const std::string& dir = testing_support::TempDataDir::forProgram("render").path();
    // writePicture() would otherwise write to the root of the file system.
    if (dir.empty()) std::abort();
    return dir;
}

std::string writePicture(const std::string& name, int width, int height,
                         const std::function<std::uint32_t(int x, int y)>& pixel) {
    std::vector<unsigned char> rgba(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // 0xFF8040C0 becomes the bytes 255, 128, 64, 192: red sits in the top byte.
            std::uint32_t p = pixel(x, y);
            unsigned char* d = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            d[0] = static_cast<unsigned char>(p >> 24);
            d[1] = static_cast<unsigned char>(p >> 16);
            d[2] = static_cast<unsigned char>(p >> 8);
            d[3] = static_cast<unsigned char>(p);
        }
    engine::Image image;
    image.initWithRGBA(width, height, rgba.data(), false);
    std::string path = scratchDir() + "/" + name;
    if (!image.saveToPng(path)) ADD_FAILURE() << "cannot write " << path;
    return path;
}

std::string hex(std::uint32_t rgba) {
    char text[16];
    std::snprintf(text, sizeof(text), "%08X", rgba);
    return text;
}

void PixelTest::SetUp() {
    gl = context().renderer.get();
    engine::PoolManager::getInstance()->push();
}

void PixelTest::TearDown() {
    // The pool goes first, so the test's autoreleased nodes let go before the cache is emptied.
    engine::PoolManager::getInstance()->pop();
    engine::TextureCache::getInstance()->removeAllTextures();
}

void PixelTest::draw(engine::Node* node) {
    gl->beginFrame();
    node->visit(*gl, engine::AffineTransform::identity());
    gl->endFrame();
}

void NodePixelTest::SetUp() {
    PixelTest::SetUp();
    root = engine::Node::create();
    // Keeps the tree alive when a test clears the pool halfway; TearDown() gives this reference
    // back.
    root->retain();
}

void NodePixelTest::TearDown() {
    root->release();
    PixelTest::TearDown();
}

engine::LayerColor* NodePixelTest::box(float x, float y, float w, float h, const engine::Color4B& color) {
    engine::LayerColor* layer = engine::LayerColor::create(color, w, h);
    layer->setPosition(x, y);
    return layer;
}

}  // namespace rendertest
