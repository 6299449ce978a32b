/*
 * Holds a picture as rows of 8-bit RGBA, four bytes a pixel with no padding, and reads and writes
 * it as PNG through libpng's simplified API. Files go through initWithFile() to initWithPngData(),
 * which decodes and then premultiplies the colours by alpha. Raw pixels enter through
 * initWithRGBA(), where the caller says whether they are premultiplied already. mPremultiplied
 * remembers this, so the multiplication is not done twice.
 */
#include "engine/render/Image.h"

#include <png.h>

#include <cstring>

#include "engine/render/ResourceResolver.h"

namespace engine {

bool Image::initWithPngData(const unsigned char* bytes, std::size_t size, std::string* error) {
    // Cleared before anything can fail, so a failed load leaves an empty image and not the
    // previous picture.
    mWidth = mHeight = 0;
    mData.clear();
    mPremultiplied = false;
    // The signature is 8 bytes long, so the size is tested before it is read.
    if (!bytes || size < 8 || png_sig_cmp(bytes, 0, 8) != 0) {
        if (error) *error = "not a PNG file";
        return false;
    }
    png_image png;
    // libpng needs the struct zeroed and the version filled in before the first call.
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes, size)) {
        if (error) *error = std::string("broken PNG: ") + png.message;
        png_image_free(&png);
        return false;
    }
    // The header alone gives the size, so an oversized picture is refused before memory is set
    // aside for its pixels.
    if (png.width == 0 || png.height == 0 || png.width > kMaxSide || png.height > kMaxSide) {
        if (error)
            *error = "PNG of " + std::to_string(png.width) + "x" + std::to_string(png.height) +
                     " pixels is outside 1.." + std::to_string(kMaxSide);
        png_image_free(&png);
        return false;
    }
    // Asks libpng to convert whatever the file holds to 8-bit RGBA. It must be set before
    // PNG_IMAGE_SIZE, which works out the byte count from the format.
    png.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(png));
    if (!png_image_finish_read(&png, nullptr, pixels.data(), 0, nullptr)) {
        if (error) *error = std::string("broken PNG: ") + png.message;
        png_image_free(&png);
        return false;
    }
    mWidth = static_cast<int>(png.width);
    mHeight = static_cast<int>(png.height);
    mData.swap(pixels);
    png_image_free(&png);
    premultiplyAlpha();
    return true;
}

bool Image::initWithFile(const std::string& path, std::string* error) {
    return ResourceResolver::readAndParse(
        path, 64u << 20,
        [this](const unsigned char* data, std::size_t size, std::string* reason) {
            // A file thus meets the same checks as bytes in memory, and the reason for a refusal
            // travels back through `reason`.
            return initWithPngData(data, size, reason);
        },
        error);
}

bool Image::initWithRGBA(int width, int height, const unsigned char* rgba, bool premultiplied) {
    // A refused size leaves the image as it was, unlike a failed PNG load.
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return false;
    mWidth = width;
    mHeight = height;
    mPremultiplied = premultiplied;
    // `rgba` must hold this many bytes, for example 24 for a 2x3 image. Without `rgba` the image
    // starts as transparent black.
    size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
    if (rgba)
        mData.assign(rgba, rgba + size);
    else
        mData.assign(size, 0);
    return true;
}

bool Image::saveToPng(const std::string& path, std::string* error) const {
    if (mWidth <= 0 || mHeight <= 0) {
        if (error) *error = "empty image";
        return false;
    }
    png_image png;
    std::memset(&png, 0, sizeof(png));
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(mWidth);
    png.height = static_cast<png_uint_32>(mHeight);
    png.format = PNG_FORMAT_RGBA;
    // The row stride of 0 tells libpng that the rows are packed without gaps.
    if (!png_image_write_to_file(&png, path.c_str(), 0, mData.data(), 0, nullptr)) {
        if (error) *error = "cannot write '" + path + "': " + png.message;
        png_image_free(&png);
        return false;
    }
    png_image_free(&png);
    return true;
}

void Image::premultiplyAlpha() {
    if (mPremultiplied) return;
    // Adding 127 before dividing rounds to the nearest step: 200 at alpha 128 gives (25600 + 127)
    // / 255 = 100. Alpha 255 leaves a colour unchanged and alpha 0 makes it 0.
    for (size_t i = 0; i + 3 < mData.size(); i += 4) {
        unsigned a = mData[i + 3];
        for (size_t c = 0; c < 3; ++c)
            mData[i + c] = static_cast<unsigned char>((mData[i + c] * a + 127) / 255);
    }
    mPremultiplied = true;
}

void Image::flipVertically() {
    size_t stride = static_cast<size_t>(mWidth) * 4;
    std::vector<unsigned char> row(stride);
    // Swaps rows from the outside in. With 5 rows it makes 2 swaps and the middle row stays put.
    for (int y = 0; y < mHeight / 2; ++y) {
        unsigned char* top = mData.data() + static_cast<size_t>(y) * stride;
        unsigned char* bottom = mData.data() + static_cast<size_t>(mHeight - 1 - y) * stride;
        std::memcpy(row.data(), top, stride);
        std::memcpy(top, bottom, stride);
        std::memcpy(bottom, row.data(), stride);
    }
}

uint32_t Image::pixelAt(int x, int y) const {
    // Outside the image the answer is 0, the same as for a transparent black pixel.
    if (x < 0 || y < 0 || x >= mWidth || y >= mHeight) return 0;
    const unsigned char* p =
        mData.data() + (static_cast<size_t>(y) * static_cast<size_t>(mWidth) + static_cast<size_t>(x)) * 4;
    // Red ends up in the top byte: opaque red reads as 0xFF0000FF.
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}

}  // namespace engine
