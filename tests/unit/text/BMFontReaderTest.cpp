// The bitmap font reader: glyphs, kerning and line metrics, and refusal of broken files.

#include "engine/text/BMFontReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::BMFontDocument;
using engine::BMFontReader;

// Hands over the bytes with their length and not as a C string, so a text holding a zero byte
// reaches the reader whole. A null error means the caller wants no reason.
bool parse(const std::string& text, BMFontDocument& doc, std::string* error = nullptr) {
    return BMFontReader::parse(reinterpret_cast<const unsigned char*>(text.data()), text.size(), doc, error);
}

// A valid font with awkward spots: a carriage return on the first line, a page name with a blank
// inside quotes, a run of blanks after an id, and a last glyph without the chnl field.
const char* kFont =
    "info face=\"Digits\" size=32 bold=0 italic=0 charset=\"\" unicode=1\r\n"
    "common lineHeight=40 base=32 scaleW=64 scaleH=64 pages=1 packed=0\n"
    "page id=0 file=\"digits 1.png\"\n"
    "chars count=3\n"
    "char id=48 x=0 y=0 width=20 height=30 xoffset=1 yoffset=2 xadvance=22 page=0 chnl=15\n"
    "char id=49   x=20 y=0 width=10 height=30 xoffset=0 yoffset=2 xadvance=12 page=0 chnl=15\n"
    "char id=54620 x=30 y=0 width=30 height=30 xoffset=0 yoffset=2 xadvance=32 page=0\n"
    "kernings count=1\n"
    "kerning first=49 second=48 amount=-2\n";

TEST(BMFontReader, ReadsMetricsGlyphsAndKerning) {
    BMFontDocument doc;
    std::string error;
    ASSERT_TRUE(parse(kFont, doc, &error)) << error;
    EXPECT_EQ(doc.lineHeight, 40);
    EXPECT_EQ(doc.base, 32);
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages[0], "digits 1.png");
    ASSERT_EQ(doc.glyphs.size(), 3u);
    // at() throws for a missing glyph, so the test fails there instead of comparing a made-up
    // entry.
    const auto& zero = doc.glyphs.at(48);
    EXPECT_EQ(zero.width, 20);
    EXPECT_EQ(zero.xOffset, 1);
    EXPECT_EQ(zero.yOffset, 2);
    EXPECT_EQ(zero.xAdvance, 22);
    EXPECT_EQ(doc.glyphs.at(49).x, 20);
    EXPECT_EQ(doc.glyphs.count(54620u), 1u);  // a Hangul syllable
    EXPECT_EQ(doc.kerningAmount(49, 48), -2);
    // Kerning depends on the order of the pair: 49 then 48 has an entry, 48 then 49 has none and
    // gives 0.
    EXPECT_EQ(doc.kerningAmount(48, 49), 0);
}

TEST(BMFontReader, RefusesBrokenFontsWithAReason) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;
    };
    // A sound start with a 64 by 64 picture. Cases built on it are refused because of the one line
    // they add.
    const std::string common =
        "common lineHeight=40 base=32 scaleW=64 scaleH=64 pages=1\npage id=0 file=\"a.png\"\n";
    // Some values sit just past a limit: x=60 with width=10 ends at 70, beyond 64, and 1114112 is
    // one above the last Unicode code point, 0x10FFFF. The binary case gives its length, 20
    // characters and two bytes, because a plain literal would end at the zero byte.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"no common", "page id=0 file=\"a.png\"\n", "common"},
        {"no page", "common lineHeight=40\n", "page"},
        {"zero line height", "common lineHeight=0\npage id=0 file=\"a.png\"\n", "lineHeight"},
        {"not a number", common + "char id=48 x=zero y=0 width=1 height=1 xadvance=1\n", "x="},
        {"missing field", common + "char id=48 x=0 y=0 height=1 xadvance=1\n", "width"},
        {"outside picture", common + "char id=48 x=60 y=0 width=10 height=1 xadvance=1\n", "outside"},
        {"negative size", common + "char id=48 x=0 y=0 width=-1 height=1 xadvance=1\n", "negative"},
        {"huge number", common + "char id=48 x=99999999999 y=0 width=1 height=1 xadvance=1\n", "range"},
        {"bad code point", common + "char id=1114112 x=0 y=0 width=1 height=1 xadvance=1\n", "Unicode"},
        {"missing page", common + "char id=48 x=0 y=0 width=1 height=1 xadvance=1 page=3\n", "page"},
        {"open quote", "common lineHeight=40\npage id=0 file=\"a.png\n", "quote"},
        {"unknown line", common + "glyph id=1\n", "unknown"},
        {"binary", std::string("common lineHeight=40\0\x01", 22), "binary"},
        {"bad kerning", common + "kerning first=1 second=x amount=1\n", "second"},
    };
    for (const Case& c : cases) {
        BMFontDocument doc;
        std::string error;
        EXPECT_FALSE(parse(c.text, doc, &error)) << c.what;
        // Just a key word of the message is looked for, so its wording can change as long as it
        // still names the cause.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        // A refused font must leave no glyphs behind in the document.
        EXPECT_TRUE(doc.glyphs.empty()) << c.what;
    }
}

}  // namespace
