// The atlas, font and picture readers on mutated copies of the files the game ships: every
// cut and every flipped byte is either read or refused with a reason, never a crash, and a
// refused input leaves nothing half-read.

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/render/AtlasReader.h"
#include "engine/render/Image.h"
#include "engine/text/BMFontReader.h"
#include "support/TestPaths.h"

namespace {

// Loads a shipped file, derives damaged copies from it and passes each copy to the matching
// reader. Every test first requires the file to be non-empty, because readAll() gives an empty
// vector when it cannot open the path. A refusal must come with an error text and an empty result.
// The minimum number of refusals keeps a reader that accepts everything from passing.
std::vector<unsigned char> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Truncations at many points and single-byte changes spread over the file.
std::vector<std::vector<unsigned char>> mutations(const std::vector<unsigned char>& original) {
    std::vector<std::vector<unsigned char>> out;
    // Limits each kind of mutation to about 97 however large the file is: 9700 bytes give a step
    // of 101 and 97 cuts. The + 1 keeps the step above zero for files under 97 bytes, where the
    // loops would otherwise not advance.
    std::size_t step = original.size() / 97 + 1;
    // The first cut is at 0, so empty input is among the cases.
    for (std::size_t cut = 0; cut < original.size(); cut += step)
        out.emplace_back(original.begin(), original.begin() + static_cast<long>(cut));
    const unsigned char replacements[] = {0x00, '<', '>', '{', '"', '=', '-', 0xFF, '9'};
    std::size_t r = 0;
    for (std::size_t at = 0; at < original.size(); at += step) {
        std::vector<unsigned char> changed = original;
        // The replacement may equal the byte already there, which leaves that copy intact; so the
        // tests cannot demand that every copy be refused.
        changed[at] = replacements[r++ % sizeof(replacements)];
        out.push_back(changed);
    }
    return out;
}

const std::string kAssets = testing_support::sourceDir() + "/assets/";

TEST(ReaderRobustness, MutatedAtlasesAreReadOrRefused) {
    std::vector<unsigned char> original = readAll(kAssets + "images/home_appjump.plist");
    ASSERT_FALSE(original.empty());
    // The same document serves every parse and starts out filled from the intact file. Finding it
    // empty after a refusal therefore shows that the reader also clears older content.
    engine::AtlasDocument doc;
    ASSERT_TRUE(engine::AtlasReader::parse(original.data(), original.size(), doc, nullptr));
    int refused = 0;
    for (const auto& bytes : mutations(original)) {
        std::string error;
        if (!engine::AtlasReader::parse(bytes.data(), bytes.size(), doc, &error)) {
            ++refused;
            EXPECT_FALSE(error.empty());
            EXPECT_TRUE(doc.frames.empty());
        }
    }
    EXPECT_GT(refused, 50);
}

TEST(ReaderRobustness, MutatedFontsAreReadOrRefused) {
    std::vector<unsigned char> original = readAll(kAssets + "fonts/font_number.fnt");
    ASSERT_FALSE(original.empty());
    engine::BMFontDocument doc;
    ASSERT_TRUE(engine::BMFontReader::parse(original.data(), original.size(), doc, nullptr));
    int refused = 0;
    for (const auto& bytes : mutations(original)) {
        std::string error;
        if (!engine::BMFontReader::parse(bytes.data(), bytes.size(), doc, &error)) {
            ++refused;
            EXPECT_FALSE(error.empty());
            EXPECT_TRUE(doc.glyphs.empty());
        }
    }
    EXPECT_GT(refused, 10);
}

TEST(ReaderRobustness, MutatedPicturesAreReadOrRefused) {
    std::vector<unsigned char> original = readAll(kAssets + "fonts/font_number.png");
    ASSERT_FALSE(original.empty());
    int refused = 0;
    for (const auto& bytes : mutations(original)) {
        engine::Image image;
        std::string error;
        if (!image.initWithPngData(bytes.data(), bytes.size(), &error)) {
            ++refused;
            EXPECT_FALSE(error.empty());
            EXPECT_EQ(image.getWidth(), 0);
        } else {
            // An accepted picture must hold four bytes for each pixel of its stated size, so
            // damaged input cannot yield a buffer shorter than its dimensions promise.
            EXPECT_EQ(image.getData().size(), static_cast<size_t>(image.getWidth()) * image.getHeight() * 4);
        }
    }
    EXPECT_GT(refused, 50);
}

}  // namespace
