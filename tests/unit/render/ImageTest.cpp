// PNG decoding with premultiplied alpha, and the round trip through a file.

#include "engine/render/Image.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

using engine::Image;

// Builds tiny images from literal bytes and checks single pixels after saving, loading and
// flipping. pixelAt() packs a pixel with red in the highest byte and alpha in the lowest, which is
// how the expected constants read. The refusal test saves a valid PNG first and damages copies of
// its bytes, so each case differs from a good file in a known way.
TEST(Image, PngRoundTripPremultipliesOnLoad) {
    // Opaque red, half-transparent white, fully transparent green.
    const unsigned char straight[] = {255, 0, 0, 255, 255, 255, 255, 128, 0, 255, 0, 0};
    Image source;
    ASSERT_TRUE(source.initWithRGBA(3, 1, straight, false));
    testing_support::TempDataDir scratch("image");
    const std::string name = scratch.path() + "/round_trip.png";
    std::string error;
    ASSERT_TRUE(source.saveToPng(name, &error)) << error;

    Image loaded;
    ASSERT_TRUE(loaded.initWithFile(name, &error)) << error;

    EXPECT_TRUE(loaded.isPremultiplied());
    ASSERT_EQ(loaded.getWidth(), 3);
    ASSERT_EQ(loaded.getHeight(), 1);
    EXPECT_EQ(loaded.pixelAt(0, 0), 0xFF0000FFu);
    EXPECT_EQ(loaded.pixelAt(1, 0), 0x80808080u);  // 255 * 128 / 255, rounded
    EXPECT_EQ(loaded.pixelAt(2, 0), 0x00000000u);
}

TEST(Image, FlipSwapsRows) {
    // All eight bytes differ, so a flip that mixed up channels as well as rows would show. The
    // image is declared premultiplied and its values come back unchanged.
    const unsigned char rows[] = {1, 2, 3, 4, 5, 6, 7, 8};
    Image image;
    ASSERT_TRUE(image.initWithRGBA(1, 2, rows, true));
    image.flipVertically();
    EXPECT_EQ(image.pixelAt(0, 0), 0x05060708u);
    EXPECT_EQ(image.pixelAt(0, 1), 0x01020304u);
}

TEST(Image, BrokenPngIsRefusedWithAReason) {
    Image good;
    const unsigned char px[] = {1, 2, 3, 4};
    ASSERT_TRUE(good.initWithRGBA(1, 1, px, false));
    testing_support::TempDataDir scratch("image");
    const std::string name = scratch.path() + "/good.png";
    ASSERT_TRUE(good.saveToPng(name));
    FILE* f = std::fopen(name.c_str(), "rb");
    std::vector<unsigned char> bytes(4096);
    // Shrinks the buffer to the bytes actually read, since the cuts below count from the real end
    // of the file.
    bytes.resize(std::fread(bytes.data(), 1, bytes.size(), f));
    std::fclose(f);

    std::vector<std::vector<unsigned char>> broken;
    broken.push_back({});
    broken.push_back({'G', 'I', 'F', '8', '9', 'a', 0, 0, 0, 0});
    broken.emplace_back(bytes.begin(), bytes.begin() + 30);  // cut inside the header chunk
    std::vector<unsigned char> huge = bytes;
    // The signature, chunk length and chunk type take 8 + 4 + 4 = 16 bytes, so this is the high
    // byte of the width: 1 becomes 0x7F000001.
    huge[16] = 0x7F;  // width far beyond the limit (the CRC is then wrong as well)
    broken.push_back(huge);
    // The closing IEND chunk is 12 bytes long, so dropping 20 also takes the last 8 bytes of the
    // chunk before it.
    std::vector<unsigned char> cutData(bytes.begin(), bytes.end() - 20);
    broken.push_back(cutData);
    for (size_t i = 0; i < broken.size(); ++i) {
        Image image;
        std::string error;
        EXPECT_FALSE(image.initWithPngData(broken[i].data(), broken[i].size(), &error)) << "case " << i;
        EXPECT_FALSE(error.empty()) << "case " << i;
        // A refused picture must leave the image empty, with no size taken over from a header that
        // was already read.
        EXPECT_EQ(image.getWidth(), 0) << "case " << i;
    }
    Image missing;
    std::string error;
    EXPECT_FALSE(missing.initWithFile("/nonexistent/picture.png", &error));
    EXPECT_NE(error.find("picture.png"), std::string::npos);
}

}  // namespace
