/*
 * Checks TamoUtil's searches over a node tree, its point and centre helpers, and its bulk switches
 * for touch and keypad input. The fixture builds one small tree whose shape decides the expected
 * results, and the searches are compared by node pointer in the order found. An autorelease pool
 * opened in SetUp and closed in TearDown bounds the nodes' life.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Layer.h"
#include "toolkit/TamoUtil.h"

namespace {

using engine::Node;

class TamoUtilNodeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Pushed before the first create, so that the nodes made below land in this test's own
        // pool and go with the pop in TearDown.
        engine::PoolManager::getInstance()->push();
        // root(1) ─ a(2, "x") ─ a1(3, "x", "y")
        //         └ b(2)      ─ b1(4, "y") ─ b11(5, "x")
        root = make(1, {});
        a = make(2, {"x"});
        a1 = make(3, {"x", "y"});
        b = make(2, {});
        b1 = make(4, {"y"});
        b11 = make(5, {"x"});
        root->addChild(a);
        a->addChild(a1);
        root->addChild(b);
        b->addChild(b1);
        b1->addChild(b11);
    }
    void TearDown() override { engine::PoolManager::getInstance()->pop(); }

    static Node* make(int tag, const std::vector<std::string>& tags) {
        Node* node = Node::create();
        node->setTag(tag);
        node->addTagStr(tags);
        return node;
    }

    Node *root, *a, *a1, *b, *b1, *b11;
};

TEST_F(TamoUtilNodeTest, FindFirstIsPreOrder) {
    // Both a and b carry tag 2; a is the earlier child, so it wins. The last argument says whether
    // the start node itself may match.
    EXPECT_EQ(TamoUtil::findFirstChildByTag(root, 2, true), a);
    EXPECT_EQ(TamoUtil::findFirstChildByTag(root, 1, true), root);
    EXPECT_EQ(TamoUtil::findFirstChildByTag(root, 1, false), nullptr);
    EXPECT_EQ(TamoUtil::findFirstChildByTag(root, 5, false), b11);
    EXPECT_EQ(TamoUtil::findFirstChildByTag(root, std::string("y"), true), a1);
    EXPECT_EQ(TamoUtil::findFirstChildByTag(b, std::string("x"), true), b11);
    EXPECT_EQ(TamoUtil::findFirstChildByTag(nullptr, 1, true), nullptr);
    EXPECT_EQ(TamoUtil::findFirstChildByTag(root, std::string("none"), true), nullptr);
}

TEST_F(TamoUtilNodeTest, FindAllHonoursDepthAndIncludeSelf) {
    struct Case {
        int depth;
        bool includeSelf;
        std::vector<Node*> expected;
    };
    // Depth counts levels below the start: root is 0, a is 1, a1 is 2 and b11 is 3. Depth 0 looks
    // at root alone, which carries no string, so nothing is found.
    const std::vector<Case> cases = {
        {999999, true, {a, a1, b11}}, {0, true, {}},           {1, true, {a}},
        {2, true, {a, a1}},           {3, true, {a, a1, b11}},
    };
    for (const Case& c : cases) {
        std::vector<Node*> found;
        TamoUtil::findAllChildsByTag(root, std::string("x"), found, c.depth, c.includeSelf);
        EXPECT_EQ(found, c.expected) << "depth " << c.depth;
    }
    std::vector<Node*> byInt;
    TamoUtil::findAllChildsByTag(root, 2, byInt);
    EXPECT_EQ(byInt, (std::vector<Node*>{a, b}));
    std::vector<Node*> self;
    // The start node carries "x" itself but is left out by the flag.
    TamoUtil::findAllChildsByTag(a, std::string("x"), self, 5, false);
    EXPECT_EQ(self, (std::vector<Node*>{a1}));
}

TEST_F(TamoUtilNodeTest, FindAllByClass) {
    engine::Layer* layer = engine::Layer::create();
    b1->addChild(layer);
    std::vector<engine::Layer*> layers;
    TamoUtil::findAllChildsByClass(root, layers);
    EXPECT_EQ(layers, (std::vector<engine::Layer*>{layer}));
    std::vector<engine::Layer*> shallow;
    // The layer hangs under b1, three levels below root, so a limit of 2 stops short of it.
    TamoUtil::findAllChildsByClass(root, shallow, 2);
    EXPECT_TRUE(shallow.empty());
}

TEST_F(TamoUtilNodeTest, PositionInsideAndCentre) {
    a->setContentSize(engine::Size(100.0f, 40.0f));
    // The edges count as inside, at the near corner and at the far one.
    EXPECT_TRUE(TamoUtil::isPositionInsideNode(a, engine::Point(0.0f, 0.0f)));
    EXPECT_TRUE(TamoUtil::isPositionInsideNode(a, engine::Point(100.0f, 40.0f)));
    EXPECT_FALSE(TamoUtil::isPositionInsideNode(a, engine::Point(100.5f, 20.0f)));
    EXPECT_FALSE(TamoUtil::isPositionInsideNode(a, engine::Point(-1.0f, 20.0f)));
    EXPECT_EQ(TamoUtil::getCenterOfContentSize(a), engine::Point(50.0f, 20.0f));
}

TEST_F(TamoUtilNodeTest, TouchAndKeyCollections) {
    engine::Layer* rootLayer = engine::Layer::create();
    engine::Layer* on = engine::Layer::create();
    engine::Layer* offLayer = engine::Layer::create();
    engine::Layer* deep = engine::Layer::create();
    rootLayer->setTouchEnabled(true);
    on->setTouchEnabled(true);
    on->setKeypadEnabled(true);
    deep->setTouchEnabled(true);
    rootLayer->addChild(on);
    rootLayer->addChild(offLayer);
    // A plain node under a layer with touch off: the search has to pass through both to reach
    // deep.
    offLayer->addChild(Node::create());
    offLayer->getChildren()[0]->addChild(deep);

    EXPECT_EQ(TamoUtil::findAllTouchEnable(rootLayer, true), (std::vector<Node*>{rootLayer, on, deep}));
    std::vector<Node*> touchables = TamoUtil::findAllTouchEnable(rootLayer, false);
    EXPECT_EQ(touchables, (std::vector<Node*>{on, deep}));
    EXPECT_EQ(TamoUtil::findAllKeyPadEnable(rootLayer, true), (std::vector<Node*>{on}));

    // Only the collected nodes are switched, so offLayer, which was off from the start, stays off
    // when the list is switched back on.
    TamoUtil::setAllTouchEnable(touchables, false);
    EXPECT_FALSE(on->isTouchEnabled());
    EXPECT_FALSE(deep->isTouchEnabled());
    EXPECT_TRUE(rootLayer->isTouchEnabled());
    TamoUtil::setAllTouchEnable(touchables, true);
    EXPECT_TRUE(on->isTouchEnabled());
    EXPECT_FALSE(offLayer->isTouchEnabled());
    TamoUtil::setAllKeyPadEnable({on}, false);
    EXPECT_FALSE(on->isKeypadEnabled());
}

}  // namespace
