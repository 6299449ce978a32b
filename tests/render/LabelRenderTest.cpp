// Bitmap-font and system-font labels: glyph placement (offsets, kerning, lines, alignment),
// UTF-8 with Korean, broken fonts, and a small golden image of both kinds.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "RenderTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/Image.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/TextureCache.h"
#include "engine/text/FontLocator.h"
#include "engine/text/LabelBMFont.h"
#include "engine/text/LabelTTF.h"
#include "engine/text/Utf8.h"
#include "support/TestPaths.h"

namespace {

using namespace engine;
using namespace rendertest;

// Follows text from bytes to pixels: UTF-8 decoding, then glyph rectangles, then pixels read back
// from the renderer. The layout and pixel cases share the small font that writeFont produces, so
// changing one of its metrics shifts the expected numbers in both. Cases on system-font labels
// check ranges, because exact sizes depend on the rasteriser; the golden image at the end is the
// exception and compares pixel for pixel. State that outlives a case, such as cached fonts and the
// default font file, is put back by the code that touched it.
const std::string kBundledFonts = testing_support::sourceDir() + "/assets/fonts/";

// Binary mode and an explicit length write the bytes exactly as given, embedded zeros included,
// which the garbage font below relies on.
void writeText(const std::string& path, const std::string& text) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
}

// A 32 x 16 font picture, all white; the glyphs are plain blocks.
std::string writeFont(const std::string& name, const std::string& extraLines = "") {
    // White lets a label's colour come through unchanged, so the pixel case can expect pure red.
    writePicture(name + ".png", 32, 16, [](int, int) { return kWhite; });
    std::string fnt = scratchDir() + "/" + name + ".fnt";
    // The ids are character codes: 49 is '1', 48 is '0', 54620 is U+D55C and 32 is the space,
    // which has an advance but no area. extraLines goes last, so a case can add glyphs to an
    // otherwise valid font.
    writeText(fnt,
              "common lineHeight=10 base=8 scaleW=32 scaleH=16 pages=1\n"
              "page id=0 file=\"" +
                  name +
                  ".png\"\n"
                  "char id=49 x=0 y=0 width=4 height=6 xoffset=1 yoffset=2 xadvance=6 page=0\n"
                  "char id=48 x=8 y=0 width=6 height=8 xoffset=0 yoffset=1 xadvance=8 page=0\n"
                  "char id=54620 x=16 y=0 width=9 height=9 xoffset=0 yoffset=0 xadvance=10 page=0\n"
                  "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0\n"
                  "kerning first=49 second=48 amount=-2\n" +
                  extraLines);
    return fnt;
}

// Runs the base teardown first and then drops the cached bitmap fonts, so no case starts with font
// data loaded by an earlier one.
class LabelRenderTest : public PixelTest {
  protected:
    void TearDown() override {
        PixelTest::TearDown();
        LabelBMFont::purgeCachedData();
    }
};

TEST(Utf8, DecodesKoreanAndReplacesBrokenBytes) {
    auto cps = utf8::decode("A\xED\x95\x9C\xFF\xC3");  // 'A', U+D55C, a bad byte, a cut sequence
    // Six bytes become four code points: each broken part yields one replacement and decoding
    // carries on after it. The assertion also guards the indexing below.
    ASSERT_EQ(cps.size(), 4u);
    EXPECT_EQ(cps[0], 0x41u);
    EXPECT_EQ(cps[1], 0xD55Cu);
    EXPECT_EQ(cps[2], utf8::kReplacement);
    EXPECT_EQ(cps[3], utf8::kReplacement);
    // Decoded naively, these three bytes would give U+D800, which is not a character on its own.
    EXPECT_EQ(utf8::decode("\xED\xA0\x80")[0], utf8::kReplacement);  // a surrogate
    EXPECT_EQ(utf8::decode("\xC0\xAF")[0], utf8::kReplacement);      // overlong '/'
}

TEST_F(LabelRenderTest, BitmapGlyphsFollowOffsetsKerningAndLines) {
    std::string fnt = writeFont("blocks");
    LabelBMFont* label = LabelBMFont::create("10\xED\x95\x9C", fnt);
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(label->getGlyphCount(), 3u);
    // One line 10 high. '1' at pen 0: x 1..5, top 10 - 2 = 8, bottom 2.
    Rect one = label->getGlyphRect(0);
    EXPECT_FLOAT_EQ(one.origin.x, 1);
    EXPECT_FLOAT_EQ(one.origin.y, 2);
    EXPECT_FLOAT_EQ(one.size.width, 4);
    // '0' after the advance of 6 and the kerning of -2.
    EXPECT_FLOAT_EQ(label->getGlyphRect(1).origin.x, 4);
    // The top is 10 - 1 = 9 and the glyph is 8 high, so its bottom is at 1.
    EXPECT_FLOAT_EQ(label->getGlyphRect(1).origin.y, 1);
    // The pen stands at 6 - 2 + 8 = 12, and this glyph has no x offset.
    EXPECT_FLOAT_EQ(label->getGlyphRect(2).origin.x, 12);
    // The width is the final pen position, 12 + 10, not the last glyph's right edge at 21.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 22);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 10);

    // Two lines, centred: "1" is 6 wide inside the 12-wide "10".
    label->setString("1\n10");
    label->setAlignment(TextHAlignment::Center);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 20);
    // The x offset of 1 plus half of the 6 units left over in the shorter line.
    EXPECT_FLOAT_EQ(label->getGlyphRect(0).origin.x, 1 + 3);
    // The first line fills y 10 to 20, so the top is 20 - 2 = 18 and the bottom 18 - 6 = 12.
    EXPECT_FLOAT_EQ(label->getGlyphRect(0).origin.y, 12);
    // Index 1 is already the '1' of the second line, since the line break makes no glyph. The
    // widest line is not shifted.
    EXPECT_FLOAT_EQ(label->getGlyphRect(1).origin.x, 1);
    label->setAlignment(TextHAlignment::Right);
    EXPECT_FLOAT_EQ(label->getGlyphRect(0).origin.x, 1 + 6);
    // Unknown characters are skipped; spaces advance.
    label->setString("1?1 1");
    label->setAlignment(TextHAlignment::Left);
    // Neither the space nor the missing '?' adds a glyph, so the last '1' has index 2.
    EXPECT_EQ(label->getGlyphCount(), 3u);
    EXPECT_FLOAT_EQ(label->getGlyphRect(2).origin.x, 6 + 6 + 5 + 1);
}

TEST_F(LabelRenderTest, BitmapLabelCoversItsGlyphPixels) {
    std::string fnt = writeFont("pixels");
    LabelBMFont* label = LabelBMFont::create("10", fnt);
    // With the anchor at the bottom left, a glyph's place on screen is its rectangle plus (100,
    // 100).
    label->setAnchorPoint(Point(0, 0));
    label->setPosition(100, 100);
    label->setColor(Color3B(255, 0, 0));
    gl->beginFrame();
    label->visit(*gl, AffineTransform::identity());
    gl->endFrame();
    EXPECT_EQ(hex(gl->readPixel(101, 102)), hex(kRed));  // '1' bottom left
    EXPECT_EQ(hex(gl->readPixel(104, 107)), hex(kRed));
    // Column 100 stays empty because '1' has an x offset of 1.
    EXPECT_EQ(hex(gl->readPixel(100, 102)), hex(kBlack));
    EXPECT_EQ(hex(gl->readPixel(101, 101)), hex(kBlack));
    // '0' covers x 104 to 109 and y 101 to 108, so the two checks after this one lie just past its
    // right and top edges.
    EXPECT_EQ(hex(gl->readPixel(109, 108)), hex(kRed));  // '0' top right
    EXPECT_EQ(hex(gl->readPixel(110, 108)), hex(kBlack));
    EXPECT_EQ(hex(gl->readPixel(109, 109)), hex(kBlack));
}

TEST_F(LabelRenderTest, BrokenFontsGiveNoLabel) {
    std::string noPicture = scratchDir() + "/nopicture.fnt";
    // The description itself is readable; only the picture it names is absent.
    writeText(noPicture, "common lineHeight=10\npage id=0 file=\"missing.png\"\n");
    EXPECT_EQ(LabelBMFont::create("1", noPicture), nullptr);
    std::string garbage = scratchDir() + "/garbage.fnt";
    // The length of 10 is passed because building the string from the literal alone would stop at
    // the first zero byte.
    writeText(garbage, std::string("\x89PNG\r\n\x1a\n\0\0", 10));
    EXPECT_EQ(LabelBMFont::create("1", garbage), nullptr);
    // Glyphs outside the real picture (the file claims a larger one).
    std::string outside = writeFont("outside", "char id=50 x=30 y=0 width=8 height=8 xadvance=8 page=0\n");
    // The added glyph starts at x 30 and is 8 wide, so it ends at 38 in a picture 32 wide.
    EXPECT_EQ(LabelBMFont::create("2", outside), nullptr);
    EXPECT_EQ(LabelBMFont::create("1", scratchDir() + "/absent.fnt"), nullptr);
    // A label keeps its font when a change fails.
    LabelBMFont* label = LabelBMFont::create("1", writeFont("good"));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->setFntFile(garbage));
    // The glyph laid out before the failed change is still there.
    EXPECT_EQ(label->getGlyphCount(), 1u);
}

TEST_F(LabelRenderTest, SystemFontLabelRendersKoreanWithinItsBox) {
    // The space after \x98 also ends the hex escape; without it, A and B would be read as more hex
    // digits.
    LabelTTF* label =
        LabelTTF::create("\xEA\xB0\x80\xEB\x82\x98 AB", kBundledFonts + "NanumSquareRoundB.ttf", 24);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getTexture(), nullptr);
    float w = label->getContentSize().width, h = label->getContentSize().height;
    EXPECT_GT(w, 60);
    EXPECT_LT(w, 140);
    EXPECT_GT(h, 20);
    EXPECT_LT(h, 40);
    label->setAnchorPoint(Point(0, 0));
    label->setPosition(200, 200);
    gl->beginFrame();
    label->visit(*gl, AffineTransform::identity());
    gl->endFrame();
    Image frame;
    ASSERT_TRUE(gl->readDesignArea(frame));
    // Every lit pixel lies inside the label's box, and the box holds a fair amount of ink.
    int inside = 0, outside = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 960; ++x) {
            // Alpha is the lowest byte, so the shift drops it; otherwise opaque black background
            // would count as lit.
            bool lit = (frame.pixelAt(x, y) >> 8) != 0;
            // Image rows run downwards and design coordinates upwards, so row 0 is y 639.
            int gx = x, gy = 639 - y;
            bool inBox = gx >= 200 && gx < 200 + w && gy >= 200 && gy < 200 + h;
            if (lit) (inBox ? inside : outside)++;
        }
    EXPECT_EQ(outside, 0);
    // Without this lower bound, a label that drew nothing would pass the check above.
    EXPECT_GT(inside, 200);

    // A fixed box with right alignment: the ink moves to the right edge.
    label->setDimensions(Size(300, 40));
    label->setHorizontalAlignment(TextHAlignment::Right);
    // Once dimensions are set, the content size is the fixed box rather than the measured text,
    // and it stays so below when the text is empty and there is no texture.
    EXPECT_FLOAT_EQ(label->getContentSize().width, 300);
    label->setString("");
    EXPECT_EQ(label->getTexture(), nullptr);
    EXPECT_FLOAT_EQ(label->getContentSize().width, 300);
}

TEST_F(LabelRenderTest, OversizedTextStaysWithinThePictureLimit) {
    std::string longLine(20000, 'W');
    // Both the length and the font size are extreme, which strains width and height alike. The
    // label must still come with a picture.
    LabelTTF* label = LabelTTF::create(longLine, kBundledFonts + "NanumSquareRoundB.ttf", 100000);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getTexture(), nullptr);
    EXPECT_LE(label->getContentSize().width, static_cast<float>(Image::kMaxSide));
    EXPECT_LE(label->getContentSize().height, static_cast<float>(Image::kMaxSide));
}

TEST_F(LabelRenderTest, SystemFontFallsBackToAKoreanSystemFont) {
    // A family nobody has still renders Korean through fontconfig's best match.
    LabelTTF* label = LabelTTF::create("\xED\x95\x9C", "NoSuchFamilyAtAll", 30);
    ASSERT_NE(label, nullptr);
    ASSERT_NE(label->getTexture(), nullptr);
    // Which font is found depends on the machine, so only a modest lower bound is checked.
    EXPECT_GT(label->getContentSize().width, 10);
}

TEST_F(LabelRenderTest, UnnamedFontsUseTheDefaultFontFile) {
    FontLocator::setDefaultFontFile(kBundledFonts + "NanumSquareRoundB.ttf");
    EXPECT_EQ(FontLocator::findFontFile(""), kBundledFonts + "NanumSquareRoundB.ttf");
    EXPECT_EQ(FontLocator::findFontFile("NoSuchFamilyAtAll"), kBundledFonts + "NanumSquareRoundB.ttf");
    // The default is shared by the whole program, so it must not stay set for later cases. The
    // checks above are non-fatal, so this line runs even if they fail.
    FontLocator::setDefaultFontFile("");
    std::string system = FontLocator::findFontFile("NoSuchFamilyAtAll");
    EXPECT_FALSE(system.empty());
    EXPECT_NE(system, kBundledFonts + "NanumSquareRoundB.ttf");
}

TEST_F(LabelRenderTest, BothLabelsMatchTheGoldenImage) {
    RenderTexture* rt = RenderTexture::create(160, 64);
    ASSERT_NE(rt, nullptr);
    rt->setRenderer(gl);
    LabelBMFont* score = LabelBMFont::create("1,250", kBundledFonts + "font_number.fnt");
    LabelTTF* title =
        LabelTTF::create("\xEB\x85\xB8\xEB\x9E\x98 Go", kBundledFonts + "NanumSquareRoundB.ttf", 20);
    ASSERT_NE(score, nullptr);
    ASSERT_NE(title, nullptr);
    score->setScale(0.5f);
    score->setPosition(50, 44);
    title->setPosition(110, 20);
    title->setColor(Color3B(255, 200, 0));
    rt->beginWithClear(0, 0, 0.25f, 1);
    score->visit(*gl, AffineTransform::identity());
    title->visit(*gl, AffineTransform::identity());
    rt->end();
    Image image;
    ASSERT_TRUE(rt->readImage(image));
    std::string golden = testing_support::testDataDir() + "/render/labels_golden.png";
    // With the variable set, the reference is rewritten first and then read back, so the
    // comparison below runs against the image just saved.
    if (std::getenv("BEATLING_UPDATE_GOLDEN")) {
        ASSERT_TRUE(image.saveToPng(golden));
    }
    Image expected;
    std::string error;
    ASSERT_TRUE(expected.initWithFile(golden, &error)) << error;
    // Equal sizes are required before the loop, which uses one pair of bounds to index both
    // images.
    ASSERT_EQ(expected.getWidth(), image.getWidth());
    ASSERT_EQ(expected.getHeight(), image.getHeight());
    int differing = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.pixelAt(x, y) != expected.pixelAt(x, y)) ++differing;
    // The actual image is written only on a mismatch, so that it can be compared with the
    // reference by eye.
    if (differing) image.saveToPng(scratchDir() + "/labels_actual.png");
    EXPECT_EQ(differing, 0) << "see " << scratchDir() << "/labels_actual.png";
}

}  // namespace
