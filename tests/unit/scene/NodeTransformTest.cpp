/*
 * Checks the node's coordinate mathematics against points worked out by hand: local to parent,
 * through nested nodes to world space and back, relative to the anchor, and as bounding boxes.
 * Every case sets position, anchor, size, scale or rotation on fresh nodes and then asks for one
 * converted point or box. Results that pass through rotation are compared within 1e-4, since
 * floating-point sines and cosines are not exact. The last test uses the same conversions to
 * decide whether a point falls outside a clipping ancestor.
 */
#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/DirectorFixture.h"

namespace {

using engine::Node;
using engine::Point;
using engine::Rect;
using engine::Size;

class NodeTransform : public testing_support::DirectorFixture {};

// One row of the table: the node's settings, a point in its own space and where that point must
// land in the parent's space.
struct Pose {
    const char* name;
    Point position;
    Point anchor;
    Size size;
    float scaleX, scaleY, rotation, skewX;
    bool ignoreAnchor;
    Point local;
    Point parent;  // hand-computed
};

TEST_F(NodeTransform, NodeToParentMatchesHandComputedPoints) {
    // The anchor is a fraction of the size and lands on the position. Scale about the anchor: 100
    // - 2 * 20 = 60 and 50 - 2 * 10 = 30. Rotation about the anchor: (20, 10) lies (10, 0) from
    // the anchor (10, 10), a clockwise quarter turn makes that (0, -10), and (50, 50) plus it is
    // (50, 40). Ignored anchor with scale 2: the anchor sits at (120, 60), so the corner goes to
    // (120 - 40, 60 - 20) = (80, 40).
    const Pose cases[] = {
        {"anchor centre", {100, 50}, {0.5f, 0.5f}, {40, 20}, 1, 1, 0, 0, false, {0, 0}, {80, 40}},
        {"anchor point lands on position",
         {100, 50},
         {0.5f, 0.5f},
         {40, 20},
         1,
         1,
         0,
         0,
         false,
         {20, 10},
         {100, 50}},
        {"scale about the anchor", {100, 50}, {0.5f, 0.5f}, {40, 20}, 2, 2, 0, 0, false, {0, 0}, {60, 30}},
        {"separate x and y scale", {0, 0}, {0, 0}, {10, 10}, 3, 0.5f, 0, 0, false, {2, 2}, {6, 1}},
        {"rotation is clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, 0, false, {1, 0}, {0, -1}},
        {"rotation about the anchor",
         {50, 50},
         {0.5f, 0.5f},
         {20, 20},
         1,
         1,
         90,
         0,
         false,
         {20, 10},
         {50, 40}},
        {"skew x leans the top to the right", {0, 0}, {0, 0}, {10, 10}, 1, 1, 0, 45, false, {0, 1}, {1, 1}},
        {"ignored anchor places the corner",
         {100, 50},
         {0.5f, 0.5f},
         {40, 20},
         1,
         1,
         0,
         0,
         true,
         {0, 0},
         {100, 50}},
        {"ignored anchor still centres scale",
         {100, 50},
         {0.5f, 0.5f},
         {40, 20},
         2,
         2,
         0,
         0,
         true,
         {0, 0},
         {80, 40}},
    };
    for (const Pose& c : cases) {
        Node* node = Node::create();
        node->setContentSize(c.size);
        node->setAnchorPoint(c.anchor);
        node->setPosition(c.position);
        node->setScaleX(c.scaleX);
        node->setScaleY(c.scaleY);
        node->setRotation(c.rotation);
        node->setSkewX(c.skewX);
        node->ignoreAnchorPointForPosition(c.ignoreAnchor);
        Point p = node->nodeToParentTransform().apply(c.local);
        EXPECT_NEAR(p.x, c.parent.x, 1e-4f) << c.name;
        EXPECT_NEAR(p.y, c.parent.y, 1e-4f) << c.name;
    }
}

TEST_F(NodeTransform, NestedNodesConvertToWorldAndBack) {
    Node* parent = Node::create();
    parent->setPosition(100, 100);
    parent->setScale(2);
    Node* child = Node::create();
    child->setPosition(10, 0);
    child->setRotation(180);
    parent->addChild(child);

    // child (1, 1) -> rotated half a turn (-1, -1) -> parent (9, -1) -> world (118, 98)
    Point world = child->convertToWorldSpace(Point(1, 1));
    EXPECT_NEAR(world.x, 118, 1e-4f);
    EXPECT_NEAR(world.y, 98, 1e-4f);
    // The way back undoes each step in reverse: (18, -2) after the parent's position, (9, -1)
    // after its scale, (-1, -1) after the child's position, then half a turn gives (1, 1).
    Point back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 1, 1e-4f);
    EXPECT_NEAR(back.y, 1, 1e-4f);

    // Moving the parent moves the child's world position.
    parent->setPosition(0, 0);
    // Only the parent changed, yet the child's answer must follow: 2 * (9, -1) = (18, -2), with
    // nothing added now.
    world = child->convertToWorldSpace(Point(1, 1));
    EXPECT_NEAR(world.x, 18, 1e-4f);
    EXPECT_NEAR(world.y, -2, 1e-4f);
}

TEST_F(NodeTransform, AnchorRelativeConversions) {
    Node* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Point(0.5f, 0.5f));
    node->setPosition(100, 50);
    // These conversions measure from the anchor point instead of the corner. The anchor lies on
    // the position, so (100, 50) maps to the origin and (5, 5) to (105, 55).
    EXPECT_EQ(node->convertToNodeSpaceAR(Point(100, 50)), Point(0, 0));
    EXPECT_EQ(node->convertToWorldSpaceAR(Point(5, 5)), Point(105, 55));
}

TEST_F(NodeTransform, BoundingBoxIsInTheParentSpace) {
    Node* node = Node::create();
    node->setContentSize(Size(40, 20));
    node->setAnchorPoint(Point(0.5f, 0.5f));
    node->setPosition(100, 50);
    EXPECT_EQ(node->boundingBox(), Rect(80, 40, 40, 20));
    // The quarter turn swaps the sides to 20 by 40 around the fixed anchor (100, 50), so the
    // corner moves to (100 - 10, 50 - 20) = (90, 30).
    node->setRotation(90);
    Rect box = node->boundingBox();
    EXPECT_NEAR(box.origin.x, 90, 1e-4f);
    EXPECT_NEAR(box.origin.y, 30, 1e-4f);
    EXPECT_NEAR(box.size.width, 20, 1e-4f);
    EXPECT_NEAR(box.size.height, 40, 1e-4f);
}

TEST_F(NodeTransform, ScenesAndLayersCoverTheDesignAreaFromTheirCorner) {
    for (Node* node :
         {static_cast<Node*>(engine::Scene::create()), static_cast<Node*>(engine::Layer::create())}) {
        EXPECT_EQ(node->getContentSize(), Size(960, 640));
        EXPECT_TRUE(node->isIgnoreAnchorPointForPosition());
        EXPECT_EQ(node->getAnchorPoint(), Point(0.5f, 0.5f));
        EXPECT_EQ(node->boundingBox(), Rect(0, 0, 960, 640));
        // The centre (480, 320) stays put and the half sizes shrink to 240 and 160, which puts the
        // corner at (240, 160).
        node->setScale(0.5f);
        // Scaled about its centre, as layers zoom.
        EXPECT_EQ(node->boundingBox(), Rect(240, 160, 480, 320));
    }
    // A plain node's anchor is its bottom-left corner.
    EXPECT_EQ(Node::create()->getAnchorPoint(), Point(0, 0));
}

// A node clipping to its content rectangle, as scroll views do.
class ClippingNode : public Node {
  public:
    static ClippingNode* create() {
        auto* node = new ClippingNode();
        node->init();
        node->autorelease();
        return node;
    }
    // This answer is what makes the node clip; its content size supplies the rectangle.
    bool hasClippingArea() const override { return true; }
};

TEST_F(NodeTransform, CheckClippedWalksUpThroughTheClippingAncestors) {
    ClippingNode* clip = ClippingNode::create();
    clip->setContentSize(Size(100, 100));
    Node* inner = Node::create();
    // The inner node's anchor is its corner, so its points shift by (50, 50) before they are held
    // against the 100 by 100 area.
    inner->setPosition(50, 50);
    clip->addChild(inner);

    EXPECT_FALSE(inner->checkClipped(Point(10, 10)));  // (60, 60) in the clip node
    EXPECT_TRUE(inner->checkClipped(Point(60, 0)));    // (110, 50): outside
    EXPECT_TRUE(inner->checkClipped(Point(0, -51)));   // (50, -1): outside
    // A plain node never clips by itself, whatever its size.
    Node* plain = Node::create();
    EXPECT_FALSE(plain->hasClippingArea());
    // With no clipping ancestor even a far point counts as unclipped.
    EXPECT_FALSE(plain->checkClipped(Point(1000, 1000)));
}

}  // namespace
