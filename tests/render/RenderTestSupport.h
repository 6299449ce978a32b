#pragma once
// Shared set-up of the pixel tests: one headless GL surface per test program (SDL's offscreen
// driver, Mesa in software), a renderer on it, a scratch directory, builders for small test
// pictures, and the fixtures that draw nodes on it.

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/GLRenderer.h"
#include "engine/render/GLWindow.h"
#include "engine/render/LayerColor.h"
#include "engine/scene/Node.h"

namespace rendertest {

struct Context {
    std::unique_ptr<engine::GLWindow> window;
    std::unique_ptr<engine::GLRenderer> renderer;
};

// The surface and renderer, made on first use with the given frame size (the first call wins).
Context& context(int width = 960, int height = 640);

// A fresh directory for this test program's files.
const std::string& scratchDir();

// Writes a PNG whose pixel (x, y) from the top left is `pixel(x, y)` as 0xRRGGBBAA.
std::string writePicture(const std::string& name, int width, int height,
                         const std::function<std::uint32_t(int x, int y)>& pixel);

// Opaque colours as readPixel reports them.
constexpr std::uint32_t kRed = 0xFF0000FFu;
constexpr std::uint32_t kGreen = 0x00FF00FFu;
constexpr std::uint32_t kBlue = 0x0000FFFFu;
constexpr std::uint32_t kWhite = 0xFFFFFFFFu;
constexpr std::uint32_t kBlack = 0x000000FFu;

// "RRGGBBAA" for failure messages.
std::string hex(std::uint32_t rgba);

// A pixel test on the shared renderer: each test runs inside an autorelease pool of its own, and
// the pictures it loaded leave the texture cache when it ends, so no test sees another's.
class PixelTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Draws `node` alone as one frame.
    void draw(engine::Node* node);

    engine::GLRenderer* gl = nullptr;
};

// A pixel test that draws one tree: `root` is fresh for each test and drawFrame() draws it.
class NodePixelTest : public PixelTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    void drawFrame() { draw(root); }
    std::uint32_t px(int x, int y) { return gl->readPixel(x, y); }
    // A colour layer of the given size with its lower left corner at (x, y).
    static engine::LayerColor* box(float x, float y, float w, float h,
                                   const engine::Color4B& color = engine::Color4B(255, 255, 255, 255));

    engine::Node* root = nullptr;
};

}  // namespace rendertest
