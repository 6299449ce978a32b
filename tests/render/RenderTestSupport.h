#pragma once
// Shared set-up of the pixel tests: one headless GL surface per test program (SDL's offscreen
// driver, Mesa in software), a renderer on it, a scratch directory, and builders for small
// test pictures.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "engine/render/GLRenderer.h"
#include "engine/render/GLWindow.h"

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

}  // namespace rendertest
