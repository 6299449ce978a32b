/*
 * Parses layout texts, from a fixture file or built in place, and checks both the resulting
 * document and the diagnostics. A refused document comes back as null with at least one error, and
 * the error carries the JSON path of the fault. Warnings leave the document usable. No nodes are
 * built here, so the tests need neither a node pool nor a GL surface.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "engine/layout/LayoutDocument.h"
#include "support/TestPaths.h"

namespace {

using namespace engine;

// A file that cannot be opened gives an empty string and no error here; the trouble shows up
// later, at the caller's check of the parsed document.
std::string readFixture(const std::string& name) {
    std::ifstream in(testing_support::testDataDir() + "/layouts/" + name);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Both arguments are pasted in as raw JSON: rootNode has to be one whole object and sequences an
// array. Faults inside them are therefore reported under $.root and $.sequences.
std::string wrap(const std::string& rootNode, const std::string& sequences = "[]") {
    return R"({"format": "beatling-layout", "version": 1, "sequences": )" + sequences + R"(, "root": )" +
           rootNode + "}";
}

TEST(LayoutDocumentTest, ParsesTreeBindingsCallbacksAndTimelines) {
    std::vector<LayoutDiagnostic> diagnostics;
    auto doc = LayoutDocument::parse(readFixture("widget.ccbi"), "widget.ccbi", diagnostics);
    // The check is fatal because the lines below dereference doc. The first diagnostic is printed
    // only if there is one.
    ASSERT_TRUE(doc) << (diagnostics.empty() ? "" : diagnostics[0].format("widget.ccbi"));
    EXPECT_TRUE(diagnostics.empty());
    // The root counts too: 1 + 3 children = 4.
    EXPECT_EQ(doc->nodeCount, 4);
    EXPECT_EQ(doc->root.customClass, "TestWidget");
    ASSERT_EQ(doc->root.children.size(), 3u);

    const LayoutNode& sprite = doc->root.children[0];
    EXPECT_EQ(sprite.baseClass, LayoutClass::Sprite);
    EXPECT_EQ(sprite.member.name, "mSprite");
    EXPECT_EQ(sprite.member.target, BindTarget::Root);
    EXPECT_EQ(sprite.properties.extTags, (std::vector<std::string>{"glow", "flash"}));

    const LayoutNode& owned = doc->root.children[1];
    EXPECT_EQ(owned.member.target, BindTarget::Owner);
    ASSERT_TRUE(owned.properties.position);
    EXPECT_EQ(owned.properties.position->type, PositionType::Percent);
    EXPECT_EQ(owned.properties.tag.value_or(0), 7);

    const LayoutNode& button = doc->root.children[2];
    EXPECT_EQ(button.callback.selector, "onPress:");
    // The events are bits of one mask, here 1 and 32, which makes 33.
    EXPECT_EQ(button.callback.events, 1u | 32u);

    ASSERT_EQ(doc->sequences.size(), 2u);
    // Sequences refer to each other by index after parsing, not by name: next is 1, the second
    // entry of doc->sequences.
    EXPECT_EQ(doc->autoPlaySequence, 0);
    EXPECT_EQ(doc->sequences[0].next, 1);
    EXPECT_EQ(doc->sequences[0].sounds.at(0).file, "test_tick.wav");
    EXPECT_EQ(doc->sequences[0].callbacks.at(0).selector, "onQuarter:");
    // The argument is the index of a sequence, and the result is a pointer that has to be checked
    // before its tracks are read.
    const LayoutNodeAnimation* anim = sprite.animationFor(0);
    ASSERT_TRUE(anim);
    ASSERT_EQ(anim->tracks.size(), 2u);
    EXPECT_EQ(sprite.animationFor(1)->tracks.at(0).property, TrackProperty::Visible);
}

struct BrokenCase {
    const char* text;
    const char* path;  // the JSON path the error must name
};

TEST(LayoutDocumentTest, BrokenDocumentsAreRefusedWithTheirPath) {
    const std::string sprite = R"({"class": "Sprite"})";
    const std::string seq = R"([{"name": "a", "length": 1}])";
    // Each row holds a text and the path its error must name. Keys are joined by dots and array
    // entries use zero-based brackets, so the keyframe at 0.5 that follows the one at 1 is
    // reported as position[1].time. A key given twice is reported at the object that holds it,
    // which is why the doubled root gives $.
    const std::string cases[][2] = {
        {"{ not json", "$"},
        {"[]", "$"},
        {R"({"format": "other", "version": 1, "root": {"class": "Node"}})", "$.format"},
        {R"({"format": "beatling-layout", "version": 2, "root": {"class": "Node"}})", "$.version"},
        {R"({"format": "beatling-layout", "version": 1})", "$.root"},
        {wrap(R"({"class": "Gizmo"})"), "$.root.class"},
        {wrap(R"({"class": "Node", "children": [{"class": "Sprite", "properties": {"position": [1]}}]})"),
         "$.root.children[0].properties.position"},
        {wrap(R"({"class": "Node", "properties": {"spriteFrame": "a.png"}})"),
         "$.root.properties.spriteFrame"},
        {wrap(R"({"class": "Sprite", "properties": {"opacity": 300}})"), "$.root.properties.opacity"},
        {wrap(R"({"class": "Node", "children": [{"class": "SubLayout"}]})"),
         "$.root.children[0].properties.file"},
        {wrap(R"({"class": "Sprite", "callback": {"selector": "onX:"}})"), "$.root.callback"},
        {wrap(sprite, R"([{"name": "a", "length": 1, "next": "b"}])"), "$.sequences[0].next"},
        {wrap(sprite, R"([{"name": "a", "length": 1}, {"name": "a", "length": 2}])"), "$.sequences[1].name"},
        {wrap(R"({"class": "Sprite", "animations": {"b": {}}})", seq), "$.root.animations.b"},
        {wrap(R"({"class": "Sprite", "animations": {"a": {"position": [{"time": 1, "value": [0, 0]},
            {"time": 0.5, "value": [1, 1]}]}}})",
              seq),
         "$.root.animations.a.position[1].time"},
        {wrap(
             R"({"class": "Sprite", "animations": {"a": {"scale": [{"time": 0, "value": 1, "easing": "wobble"}]}}})",
             seq),
         "$.root.animations.a.scale[0].easing"},
        {wrap(R"({"class": "Node", "member": 5})"), "$.root.member"},
        {R"({"format": "beatling-layout", "version": 1, "root": {"class": "Node"}, "root": {"class": "Node"}})",
         "$"},
    };
    for (const auto& c : cases) {
        std::vector<LayoutDiagnostic> diagnostics;
        auto doc = LayoutDocument::parse(c[0], "broken.ccbi", diagnostics);
        EXPECT_FALSE(doc) << c[0];
        // The expected error may stand anywhere in the list, so the whole list is searched. A
        // warning at the same path does not count.
        bool named = false;
        for (const LayoutDiagnostic& d : diagnostics)
            named = named || (d.error && d.path == c[1]);
        EXPECT_TRUE(named) << c[0] << "\nfirst: "
                           << (diagnostics.empty() ? "" : diagnostics[0].format("broken.ccbi"));
    }
}

TEST(LayoutDocumentTest, UnknownKeysWarnButDoNotRefuse) {
    std::vector<LayoutDiagnostic> diagnostics;
    auto doc =
        LayoutDocument::parse(wrap(R"({"class": "Node", "colour": [1, 2, 3], "properties": {"sizee": 1}})"),
                              "typo.ccbi", diagnostics);
    ASSERT_TRUE(doc);
    // One warning is for "colour" on the node and one for "sizee" among its properties; the node's
    // own key is reported first.
    ASSERT_EQ(diagnostics.size(), 2u);
    EXPECT_FALSE(diagnostics[0].error);
    EXPECT_EQ(diagnostics[0].format("typo.ccbi"), "typo.ccbi: $.root: unknown key \"colour\" ignored");
}

TEST(LayoutDocumentTest, StartFromVisibleAddsAVisibilityTrackToEverySequence) {
    std::vector<LayoutDiagnostic> diagnostics;
    // The file writes no animations for the embedded node, so the tracks found below come from
    // startFromVisible alone.
    auto doc = LayoutDocument::parse(wrap(R"({"class": "Node", "children": [{"class": "SubLayout",
                "properties": {"file": "x.ccbi", "startFromVisible": true}}]})",
                                          R"([{"name": "a", "length": 1}, {"name": "b", "length": 1}])"),
                                     "outer.ccbi", diagnostics);
    ASSERT_TRUE(doc);
    const LayoutNode& sub = doc->root.children.at(0);
    for (int s = 0; s < 2; ++s) {
        const LayoutNodeAnimation* anim = sub.animationFor(s);
        ASSERT_TRUE(anim) << s;
        ASSERT_EQ(anim->tracks.size(), 1u);
        EXPECT_EQ(anim->tracks[0].property, TrackProperty::Visible);
        // The first keyframe hides the node, yet sampling at time 0 shows it, so a later keyframe
        // is already in force at time 0. The node is thus hidden and shown again at the start of a
        // sequence.
        EXPECT_FALSE(anim->tracks[0].keyframes.front().value.flag);
        EXPECT_TRUE(anim->tracks[0].sample(0).flag);
    }
    EXPECT_EQ(doc->subLayoutFiles, std::vector<std::string>{"x.ccbi"});
}

TEST(LayoutDocumentTest, DeepNestingIsRefusedWithoutCrashing) {
    // Each pass wraps the previous text in one more parent, giving 201 nested nodes. The parser
    // has to refuse this depth with a diagnostic instead of running out of stack.
    std::string node = R"({"class": "Node"})";
    for (int i = 0; i < 200; ++i)
        node = R"({"class": "Node", "children": [)" + node + "]}";
    std::vector<LayoutDiagnostic> diagnostics;
    EXPECT_FALSE(LayoutDocument::parse(wrap(node), "deep.ccbi", diagnostics));
    EXPECT_FALSE(diagnostics.empty());
}

}  // namespace
