/*
 * Checks the engine's actions by running them on nodes in a live scene and reading the nodes back
 * after an exact number of frames. Each frame is a fixed 1/60 s and an action advances by a full
 * step on its first frame, so expected values follow from frame counts: 10 frames of a 0.5 s
 * action are one third of it. A table covers the actions that change a property over time;
 * separate tests cover callbacks, instant actions, stopping, pausing, waiting off stage and
 * tweens.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/action/ActionTween.h"
#include "engine/action/EaseActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/SceneFixture.h"

namespace {

using namespace engine;

// Supplies nodes that are already on the running scene, so an action given to one advances on the
// next frame.
class Actions : public testing_support::SceneFixture {
  protected:
    Node* newNode() {
        Node* node = Node::create();
        scene->addChild(node);
        return node;
    }
};

// One action over 0.5 s (30 frames): the value a third in (frame 10) and at the end.
struct PropertyCase {
    const char* name;
    // Sets the starting value; it has to run before the action does, because the "to" actions are
    // given only their end.
    std::function<void(Node*)> setup;
    std::function<Action*()> make;
    std::function<float(Node*)> read;
    // The tolerance applies to the value at a third only; the end value is held to 1e-4 in the
    // loop.
    float atThird, atEnd, tolerance;
};

// Widens the opacity to float so the fade rows can share it as their read function.
float opacity(Node* n) {
    return n->getOpacity();
}

TEST_F(Actions, EachActionMovesItsPropertyFromStartToEnd) {
    // Linear rows expect start + (end - start) / 3 at frame 10: "move by" gives 10 - 20/3 =
    // 3.3333. "rotate to" goes from 350 to 30 by adding 40, so it ends at 390 and not 30. "fade
    // in" starts from 0 although the node was at 255, hence 85. Colours and opacities are whole
    // numbers, so a tolerance of 0.5 demands rounding to the nearest: 66.67 must read 67. The
    // eased rows bend the third first: (1/3)^(1/5) = 0.8027 for ease out, (2/3)^5 / 2 = 0.0658 for
    // ease in-out, and 7.5625 / 9 = 0.8403 for bounce out.
    const PropertyCase cases[] = {
        {"move to x", [](Node* n) { n->setPosition(100, 0); },
         [] { return MoveTo::create(0.5f, Point(200, 40)); }, [](Node* n) { return n->getPositionX(); },
         133.3333f, 200, 1e-3f},
        {"move to y", [](Node* n) { n->setPosition(100, 0); },
         [] { return MoveTo::create(0.5f, Point(200, 40)); }, [](Node* n) { return n->getPositionY(); },
         13.3333f, 40, 1e-3f},
        {"move by", [](Node* n) { n->setPosition(10, 0); },
         [] { return MoveBy::create(0.5f, Point(-20, 0)); }, [](Node* n) { return n->getPositionX(); },
         3.3333f, -10, 1e-3f},
        {"scale to", [](Node* n) { n->setScale(0.95f); }, [] { return ScaleTo::create(0.5f, 1.0f); },
         [](Node* n) { return n->getScaleY(); }, 0.966667f, 1.0f, 1e-5f},
        {"scale to x only", [](Node* n) { n->setScale(1); }, [] { return ScaleTo::create(0.5f, 0.4f, 1.0f); },
         [](Node* n) { return n->getScaleX(); }, 0.8f, 0.4f, 1e-5f},
        {"scale to keeps y", [](Node* n) { n->setScale(1); },
         [] { return ScaleTo::create(0.5f, 0.4f, 1.0f); }, [](Node* n) { return n->getScaleY(); }, 1, 1,
         1e-6f},
        {"scale by", [](Node* n) { n->setScale(2); }, [] { return ScaleBy::create(0.5f, 3.0f); },
         [](Node* n) { return n->getScaleX(); }, 3.3333f, 6, 1e-3f},
        {"rotate by", [](Node* n) { n->setRotation(10); }, [] { return RotateBy::create(0.5f, 360); },
         [](Node* n) { return n->getRotation(); }, 130, 370, 1e-3f},
        {"rotate to takes the short way", [](Node* n) { n->setRotation(350); },
         [] { return RotateTo::create(0.5f, 30); }, [](Node* n) { return n->getRotation(); }, 363.3333f, 390,
         1e-3f},
        {"skew to", [](Node* n) { n->setSkewX(0); }, [] { return SkewTo::create(0.5f, 8, 0); },
         [](Node* n) { return n->getSkewX(); }, 2.6667f, 8, 1e-3f},
        {"skew by", [](Node* n) { n->setSkewX(8); }, [] { return SkewBy::create(0.5f, -16, 0); },
         [](Node* n) { return n->getSkewX(); }, 2.6667f, -8, 1e-3f},
        {"fade in", [](Node* n) { n->setOpacity(255); }, [] { return FadeIn::create(0.5f); }, opacity, 85,
         255, 0.5f},
        {"fade out", [](Node* n) { n->setOpacity(255); }, [] { return FadeOut::create(0.5f); }, opacity, 170,
         0, 0.5f},
        {"fade to", [](Node* n) { n->setOpacity(200); }, [] { return FadeTo::create(0.5f, 100); }, opacity,
         167, 100, 0.5f},
        {"tint to", [](Node* n) { n->setColor(Color3B(255, 0, 0)); },
         [] { return TintTo::create(0.5f, 55, 100, 0); },
         [](Node* n) { return static_cast<float>(n->getColor().r); }, 188, 55, 0.5f},
        {"tint by", [](Node* n) { n->setColor(Color3B(0, 100, 0)); },
         [] { return TintBy::create(0.5f, 0, -100, 40); },
         [](Node* n) { return static_cast<float>(n->getColor().g); }, 67, 0, 0.5f},
        {"ease out, rate 5", [](Node* n) { n->setPosition(92, 0); },
         [] { return EaseOut::create(MoveTo::create(0.5f, Point(107, 0)), 5.0f); },
         [](Node* n) { return n->getPositionX(); }, 104.0411f, 107, 1e-3f},
        {"ease in-out, rate 5", [](Node* n) { n->setPosition(0, 0); },
         [] { return EaseInOut::create(MoveTo::create(0.5f, Point(100, 0)), 5.0f); },
         [](Node* n) { return n->getPositionX(); }, 6.5844f, 100, 1e-3f},
        {"bounce out", [](Node* n) { n->setScale(0); },
         [] { return EaseBounceOut::create(ScaleTo::create(0.5f, 1)); },
         [](Node* n) { return n->getScaleX(); }, 0.840278f, 1, 1e-5f},
    };
    // Each row gets its own node, so no action or property carries over from the row before.
    for (const PropertyCase& c : cases) {
        Node* node = newNode();
        c.setup(node);
        node->runAction(c.make());
        frames(10);
        EXPECT_NEAR(c.read(node), c.atThird, c.tolerance) << c.name;
        // 10 + 19 = 29 frames, one short of 0.5 s, so the action must still be listed; the next
        // frame has to both reach the end value and remove it.
        frames(19);
        EXPECT_EQ(node->numberOfRunningActions(), 1u) << c.name << " still runs on frame 29";
        frames(1);
        EXPECT_NEAR(c.read(node), c.atEnd, 1e-4f) << c.name;
        EXPECT_EQ(node->numberOfRunningActions(), 0u) << c.name;
    }
}

// 18 steps of 1/60 s make 0.3 s, but 0.3f is stored slightly above 0.3, so a strict comparison
// could let the fade slip to a 19th frame.
TEST_F(Actions, AFadeOfThreeTenthsCompletesOnFrameEighteen) {
    Node* node = newNode();
    node->runAction(FadeOut::create(0.3f));
    frames(17);
    // At 17/18 of the fade about 255/18 = 14 of the opacity is left.
    EXPECT_GT(node->getOpacity(), 0);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    frames(1);
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_EQ(node->numberOfRunningActions(), 0u);
}

// Logs each callback in order and notes whether the node handed over is the target itself.
struct Recorder : Node {
    std::vector<std::string> calls;
    Ref* lastObject = nullptr;
    void plain() { calls.push_back("plain"); }
    void withNode(Node* n) { calls.push_back(n == this ? "node:self" : "node:other"); }
    void withObject(Ref* o) {
        lastObject = o;
        calls.push_back("object");
    }
};

TEST_F(Actions, CallActionsReachTheirTargetAndHoldTheirObject) {
    auto* recorder = new Recorder();
    recorder->init();
    recorder->autorelease();
    scene->addChild(recorder);
    Node* payload = Node::create();
    // Counts are compared with this baseline because the payload already has references of its
    // own.
    unsigned int before = payload->getReferenceCount();
    Action* withObject = CallFuncO::create(recorder, &Recorder::withObject, payload);
    EXPECT_EQ(payload->getReferenceCount(), before + 1);
    // The clone must take its own reference to the payload, since it can outlive the action it was
    // copied from.
    Action* copy = withObject->clone();
    EXPECT_EQ(payload->getReferenceCount(), before + 2);

    recorder->runAction(CallFunc::create(recorder, &Recorder::plain));
    recorder->runAction(CallFuncN::create(recorder, &Recorder::withNode));
    // Running the copy rather than the original shows that cloning carries over target, method and
    // object.
    recorder->runAction(copy);
    frames(1);
    // All three fire within one frame, in the order they were started.
    EXPECT_EQ(recorder->calls, (std::vector<std::string>{"plain", "node:self", "object"}));
    // Only the addresses are compared, so the check does not depend on the payload still being
    // alive.
    EXPECT_EQ(recorder->lastObject, payload);
}

// Instant actions take effect on the first frame after they are started, and two started together
// both apply in that frame.
TEST_F(Actions, ShowHidePlaceAndRemoveSelf) {
    Node* node = newNode();
    node->setVisible(false);
    node->runAction(Show::create());
    node->runAction(Place::create(Point(7, 8)));
    frames(1);
    EXPECT_TRUE(node->isVisible());
    EXPECT_EQ(node->getPosition(), Point(7, 8));
    node->runAction(Hide::create());
    frames(1);
    EXPECT_FALSE(node->isVisible());
    node->runAction(RemoveSelf::create());
    frames(1);
    // The node was the scene's only child, so a count of 0 means it removed itself.
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

// Both actions run at 60 units a second, one unit per frame, so each value read back equals the
// number of frames its action ran.
TEST_F(Actions, StopAllActionsAndTags) {
    Node* node = newNode();
    Action* move = node->runAction(MoveBy::create(1.0f, Point(60, 0)));
    // The tag is set after the action has started; runAction hands back the action for this.
    move->setTag(5);
    node->runAction(RotateBy::create(1.0f, 60));
    EXPECT_EQ(node->getActionByTag(5), move);
    frames(10);
    node->stopActionByTag(5);
    EXPECT_EQ(node->numberOfRunningActions(), 1u);
    frames(10);
    // The move stopped after 10 frames and stays at 10, while the rotation went on to 20.
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3f);
    EXPECT_NEAR(node->getRotation(), 20, 1e-3f);
    node->stopAllActions();
    frames(10);
    EXPECT_NEAR(node->getRotation(), 20, 1e-3f);
}

// The 10 frames before the node joins the scene must not count: afterwards 10 frames of a 30-point
// move over 30 frames give 10. Had time run on while waiting, the node would be at 20.
TEST_F(Actions, ActionsOfANodeOffStageWaitForItToEnter) {
    Node* node = Node::create();
    node->runAction(MoveBy::create(0.5f, Point(30, 0)));
    frames(10);
    EXPECT_EQ(node->getPositionX(), 0);
    scene->addChild(node);
    frames(10);
    EXPECT_NEAR(node->getPositionX(), 10, 1e-3f);
}

// 15 frames run, 30 pass while paused and 15 more run, so the move reads 30. Counting the paused
// frames would have completed it at 60.
TEST_F(Actions, PausingATargetHoldsItsActionsWhereTheyAre) {
    Node* node = newNode();
    node->runAction(MoveBy::create(1.0f, Point(60, 0)));
    frames(15);
    node->pauseSchedulerAndActions();
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 15, 1e-3f);
    node->resumeSchedulerAndActions();
    frames(15);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3f);
}

// Receives the tween's values through the delegate interface and keeps them all, along with the
// last key.
struct Zoomer : Node, ActionTweenDelegate {
    std::vector<float> values;
    std::string key;
    void updateTweenAction(float value, const std::string& k) override {
        values.push_back(value);
        key = k;
    }
};

TEST_F(Actions, TweenHandsValuesToItsTargetUnderTheKey) {
    auto* zoomer = new Zoomer();
    zoomer->init();
    zoomer->autorelease();
    scene->addChild(zoomer);
    zoomer->runAction(ActionTween::create(0.1f, "zoomScale", 1.0f, 2.0f));
    frames(6);
    // 0.1 s is 6 frames with one value each, so the start value 1.0 is not sent on its own.
    ASSERT_EQ(zoomer->values.size(), 6u);
    EXPECT_EQ(zoomer->key, "zoomScale");
    // The third of six steps is halfway: 1 + 3/6 = 1.5.
    EXPECT_NEAR(zoomer->values[2], 1.5f, 1e-4f);
    // The last value must be exactly the end value, with no rounding left over.
    EXPECT_EQ(zoomer->values.back(), 2.0f);
}

}  // namespace
