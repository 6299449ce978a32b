// The atlas description reader: the frames it reads and the broken inputs it refuses.

#include "engine/render/AtlasReader.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using engine::AtlasDocument;
using engine::AtlasReader;

// Feeds property lists built in memory to the atlas reader and checks either the frames it returns
// or the reason it gives for refusing. atlas() wraps frame entries and metadata in a complete
// document, so a case spells out just the part it is about. parse() passes the text on as bytes
// with an explicit length. The refusal table expects a telling word in the error and no frames
// left in the document.
bool parse(const std::string& text, AtlasDocument& doc, std::string* error = nullptr) {
    return AtlasReader::parse(reinterpret_cast<const unsigned char*>(text.data()), text.size(), doc, error);
}

// The default metadata declares a 64 x 32 texture, and the cases about rectangles outside the
// picture are measured against that size.
std::string atlas(const std::string& frames, const std::string& meta =
                                                 "<key>textureFileName</key>"
                                                 "<string>notes.png</string>"
                                                 "<key>size</key><string>{64,32}</string>") {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
           "<key>frames</key><dict>" +
           frames + "</dict><key>metadata</key><dict>" + meta + "</dict></dict></plist>";
}

// The second frame has spaces inside its braces and leaves out offset and sourceSize, which covers
// the optional parts. Being rotated, its 10 x 30 picture takes up 30 x 10 in the texture: 16 + 30
// = 46 stays within 64.
const char* kTwoFrames =
    "<key>a.png</key><dict><key>frame</key><string>{{0,0},{16,8}}</string>"
    "<key>offset</key><string>{1,-2}</string><key>rotated</key><false/>"
    "<key>sourceSize</key><string>{20,12}</string></dict>"
    "<key>b.png</key><dict><key>frame</key><string>{{16, 0}, {10, 30}}</string>"
    "<key>rotated</key><true/></dict>";

TEST(AtlasReader, ReadsFramesAndMetadata) {
    AtlasDocument doc;
    std::string error;
    ASSERT_TRUE(parse(atlas(kTwoFrames), doc, &error)) << error;
    EXPECT_EQ(doc.textureFileName, "notes.png");
    EXPECT_EQ(doc.textureWidth, 64);
    EXPECT_EQ(doc.textureHeight, 32);
    ASSERT_EQ(doc.frames.size(), 2u);
    const auto& a = doc.frames[0];
    EXPECT_EQ(a.name, "a.png");
    EXPECT_EQ(a.x, 0);
    EXPECT_EQ(a.width, 16);
    EXPECT_EQ(a.height, 8);
    EXPECT_FALSE(a.rotated);
    EXPECT_FLOAT_EQ(a.offsetX, 1);
    EXPECT_FLOAT_EQ(a.offsetY, -2);
    EXPECT_EQ(a.sourceWidth, 20);
    EXPECT_EQ(a.sourceHeight, 12);
    const auto& b = doc.frames[1];
    EXPECT_EQ(b.x, 16);
    // Width and height come back as written in the description; the reader does not swap them for
    // a rotated frame.
    EXPECT_EQ(b.width, 10);
    EXPECT_EQ(b.height, 30);
    EXPECT_TRUE(b.rotated);
    // No trim given: the source is the frame itself.
    EXPECT_EQ(b.sourceWidth, 10);
    EXPECT_EQ(b.sourceHeight, 30);
}

TEST(AtlasReader, RefusesBrokenDescriptionsWithAReason) {
    struct Case {
        const char* what;
        std::string text;
        const char* reason;  // a word the error must contain
    };
    // Each text breaks one rule. In "outside picture", 60 + 8 = 68 exceeds the width of 64. In
    // "rotated outside", 40 x 8 would fit upright, but turned it needs a height of 40 where the
    // texture has 32. In "source smaller", an untrimmed size of 4 x 4 cannot contain an 8 x 8
    // frame. "Bad size" replaces the whole default metadata, so the texture name is absent there
    // too.
    const Case cases[] = {
        {"empty", "", "empty"},
        {"not XML", "frames: a.png", "XML"},
        {"truncated", atlas(kTwoFrames).substr(0, 120), "XML"},
        {"not a plist", "<dict><key>frames</key><dict/></dict>", "property list"},
        {"no frames", "<plist><dict><key>other</key><dict/></dict></plist>", "frames"},
        {"frame not a dict", atlas("<key>a.png</key><string>x</string>"), "a.png"},
        {"no rectangle", atlas("<key>a.png</key><dict><key>rotated</key><false/></dict>"), "rectangle"},
        {"bad numbers", atlas("<key>a.png</key><dict><key>frame</key><string>{{0,x},{4,4}}</string></dict>"),
         "rectangle"},
        {"too few numbers",
         atlas("<key>a.png</key><dict><key>frame</key><string>{{0,0},{4}}</string></dict>"), "rectangle"},
        {"fractional", atlas("<key>a.png</key><dict><key>frame</key><string>{{0.5,0},{4,4}}</string></dict>"),
         "rectangle"},
        {"empty rect", atlas("<key>a.png</key><dict><key>frame</key><string>{{0,0},{0,4}}</string></dict>"),
         "empty"},
        {"outside picture",
         atlas("<key>a.png</key><dict><key>frame</key><string>{{60,0},{8,8}}</string></dict>"), "outside"},
        {"rotated outside",
         atlas("<key>a.png</key><dict><key>frame</key><string>{{0,0},{40,8}}</string>"
               "<key>rotated</key><true/></dict>"),
         "outside"},
        {"source smaller",
         atlas("<key>a.png</key><dict><key>frame</key><string>{{0,0},{8,8}}</string>"
               "<key>sourceSize</key><string>{4,4}</string></dict>"),
         "sourceSize"},
        {"key without value", atlas("<key>a.png</key>"), "key"},
        {"unknown element", atlas("<key>a.png</key><data>AAAA</data>"), "unknown"},
        {"bad size", atlas(kTwoFrames, "<key>size</key><string>{-1,3}</string>"), "size"},
    };
    for (const Case& c : cases) {
        AtlasDocument doc;
        std::string error;
        EXPECT_FALSE(parse(c.text, doc, &error)) << c.what;
        // Matching a word of the message shows that the text was refused for the intended rule and
        // not for some other one.
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
        EXPECT_TRUE(doc.frames.empty()) << c.what;
    }
}

TEST(AtlasReader, DeepNestingIsRefusedNotRecursedInto) {
    std::string deep = "<plist>";
    // 5000 open arrays would cost a recursive reader one or more stack frames per level, so the
    // depth must be limited before the stack runs out.
    for (int i = 0; i < 5000; ++i)
        deep += "<array>";
    AtlasDocument doc;
    std::string error;
    EXPECT_FALSE(parse(deep, doc, &error));
    EXPECT_FALSE(error.empty());
}

TEST(AtlasReader, MissingFileIsAnError) {
    AtlasDocument doc;
    std::string error;
    EXPECT_FALSE(AtlasReader::parseFile("/nonexistent/none.plist", doc, &error));
    // The message has to name the file, so that a failed load can be traced.
    EXPECT_NE(error.find("none.plist"), std::string::npos);
}

}  // namespace
