#pragma once
// Pixels in memory: 8-bit RGBA, rows from the top. PNG in and out through libpng.
//
// Our one choice about alpha: every image decoded from a PNG is premultiplied on load (colour
// channels multiplied by alpha, rounded to nearest), and textures made from them draw with the
// blend function (ONE, ONE_MINUS_SRC_ALPHA). That keeps filtered edges free of dark fringes.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class Image {
  public:
    // Images wider or taller than this are refused: no GL ES 2 device we aim at has larger
    // textures, and a forged header must not make us allocate gigabytes.
    static constexpr int kMaxSide = 4096;

    // Decodes a PNG of any colour type to premultiplied RGBA. False, with a reason, on broken
    // or oversized data; the image is then left empty.
    bool initWithPngData(const unsigned char* bytes, std::size_t size, std::string* error = nullptr);
    bool initWithFile(const std::string& path, std::string* error = nullptr);
    // Takes RGBA pixels as they are.
    bool initWithRGBA(int width, int height, const unsigned char* rgba, bool premultiplied);

    // Writes an 8-bit RGBA PNG. Premultiplied pixels are written as they are (opaque pixels,
    // what screenshots hold, are the same either way).
    bool saveToPng(const std::string& path, std::string* error = nullptr) const;

    void premultiplyAlpha();
    // Swaps row order (GL reads framebuffers bottom row first).
    void flipVertically();

    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    bool isPremultiplied() const { return mPremultiplied; }
    const std::vector<unsigned char>& getData() const { return mData; }
    std::vector<unsigned char>& getData() { return mData; }
    // The RGBA of a pixel, (0, 0) being the top left.
    uint32_t pixelAt(int x, int y) const;

  private:
    int mWidth = 0;
    int mHeight = 0;
    bool mPremultiplied = false;
    std::vector<unsigned char> mData;
};

}  // namespace engine
