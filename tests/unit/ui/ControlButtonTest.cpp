// Control buttons through the real touch dispatcher: the control events each touch sequence
// sends, two buttons held at once, and touch priority against menus and dialogs.

#include "engine/ui/ControlButton.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestTouches.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/text/LabelTTF.h"

namespace {

using namespace engine;
using uitest::Finger;

// Records (button tag, event) pairs.
class Recorder : public Ref {
  public:
    Recorder() = default;
    void onEvent(Ref* sender, unsigned int event) {
        // The sender must be a Node, since the cast is unchecked. Event 32 from the button tagged
        // 1 is recorded as "1:32".
        events.push_back(std::to_string(static_cast<Node*>(sender)->getTag()) + ":" + std::to_string(event));
    }
    std::vector<std::string> events;
};

// A layer that swallows every touch at a priority, like a dialog's dim layer.
class Blocker : public Layer {
  public:
    static Blocker* create(int priority) {
        Blocker* b = new Blocker();
        b->init();
        b->setTouchMode(TouchMode::OneByOne);
        b->setTouchPriority(priority);
        b->setTouchEnabled(true);
        b->autorelease();
        return b;
    }
    bool onTouchBegan(Touch*, Event*) override {
        // Counts the touches that reach this layer; one swallowed by a handler with an earlier
        // priority leaves it unchanged.
        ++claimed;
        return true;
    }
    int claimed = 0;
};

// Two buttons and one shared recorder in a scene that is not run by the director, so the fixture
// enters and leaves it by hand.
class ControlButtonTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A pool of the test's own releases the autoreleased objects when TearDown pops it.
        PoolManager::getInstance()->push();
        scene = Scene::create();
        scene->retain();
        // The recorder has to exist before makeButton, which registers it as the target.
        recorder = new Recorder();
        left = makeButton(1, 100, 100);
        right = makeButton(2, 600, 100);
        scene->onEnter();
    }
    void TearDown() override {
        scene->onExit();
        // The scene goes before the recorder because its buttons have the recorder as their
        // target.
        scene->release();
        recorder->release();
        PoolManager::getInstance()->pop();
    }
    ControlButton* makeButton(int tag, float x, float y) {
        ControlButton* b = ControlButton::create();
        b->setPreferredSize(Size(200, 100));
        b->setAnchorPoint(Point(0, 0));
        b->setPosition(x, y);  // covers x .. x + 200, y .. y + 100
        b->setTag(tag);
        // The mask 0xFFFF has the low 16 bits set and so takes in every event number the tests
        // expect, from 1 to 128.
        b->addTargetWithActionForControlEvents(recorder, control_selector(Recorder::onEvent), 0xFFFF);
        scene->addChild(b);
        return b;
    }

    Scene* scene = nullptr;
    Recorder* recorder = nullptr;
    ControlButton* left = nullptr;
    ControlButton* right = nullptr;
};

TEST_F(ControlButtonTest, EventSequencesOfOneTouch) {
    struct Step {
        char what;  // d down, m move, u up, c cancel
        // Read for down and move only; the zeros given with up and cancel are placeholders.
        float x, y;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        std::vector<std::string> events;
    };
    // The left button covers x 100 to 300 and the right one starts at 600, so 400 and 450 lie on
    // neither. Read along the cases, 1 is the press, 2 a move inside, 16 the move that leaves, 4 a
    // further move outside, 8 the move back in, 32 a release inside, 64 a release outside and 128
    // a cancel.
    const Case cases[] = {
        {"tap", {{'d', 150, 150}, {'u', 0, 0}}, {"1:1", "1:32"}},
        {"drag inside", {{'d', 150, 150}, {'m', 160, 150}, {'u', 0, 0}}, {"1:1", "1:2", "1:32"}},
        {"drag out and release outside",
         {{'d', 150, 150}, {'m', 400, 150}, {'m', 450, 150}, {'u', 0, 0}},
         {"1:1", "1:16", "1:4", "1:64"}},
        {"out and back in",
         {{'d', 150, 150}, {'m', 400, 150}, {'m', 150, 150}, {'u', 0, 0}},
         {"1:1", "1:16", "1:8", "1:32"}},
        {"cancelled", {{'d', 150, 150}, {'c', 0, 0}}, {"1:1", "1:128"}},
        {"down outside every button", {{'d', 450, 450}, {'u', 0, 0}}, {}},
    };
    for (const Case& c : cases) {
        // The cases share one fixture, so the events of the previous case must go first.
        recorder->events.clear();
        Finger finger(1);
        for (const Step& s : c.steps) {
            if (s.what == 'd') finger.down(s.x, s.y);
            if (s.what == 'm') finger.move(s.x, s.y);
            if (s.what == 'u') {
                // Lifting happens where the finger last was.
                finger.up();
            }
            if (s.what == 'c') finger.cancel();
        }
        EXPECT_EQ(recorder->events, c.events) << c.name;
        // However the touch ends, the highlight set by the press must be gone, or the next case
        // would start from a pressed button.
        EXPECT_FALSE(left->isHighlighted()) << c.name;
    }
}

TEST_F(ControlButtonTest, TwoFingersOnTwoButtonsEachGetTheirOwnEvents) {
    Finger a(1), b(2);
    a.down(150, 150);
    b.down(650, 150);
    EXPECT_TRUE(left->isHighlighted());
    EXPECT_TRUE(right->isHighlighted());
    // Both lift in the same frame.
    Finger::dispatcher()->touchesEnded({a.touch(), b.touch()});
    // Within one batch the releases are reported in the order of the touch list, a before b.
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"1:1", "2:1", "1:32", "2:32"}));
}

TEST_F(ControlButtonTest, DisabledOrHiddenButtonsTakeNoTouch) {
    left->setEnabled(false);
    EXPECT_EQ(left->getState(), kControlStateDisabled);
    Finger finger(1);
    finger.down(150, 150);
    finger.up();
    // Enabled again before hiding, so that the second touch can only be refused because the button
    // is invisible.
    left->setEnabled(true);
    left->setVisible(false);
    finger.down(150, 150);
    finger.up();
    EXPECT_TRUE(recorder->events.empty());
}

TEST_F(ControlButtonTest, DialogPrioritiesBlockButtonsUntilTheButtonIsRaised) {
    // Lower numbers are asked first: -129 comes before -128, and the -130 given to the button
    // further down comes before both.
    Blocker* dim = Blocker::create(-129);
    scene->addChild(dim);
    dim->onEnter();
    Finger finger(1);
    finger.down(150, 150);
    finger.up();
    EXPECT_TRUE(recorder->events.empty()) << "the dim layer below -128 swallows first";
    EXPECT_EQ(dim->claimed, 1);
    // A dialog's own button raised above the dim layer.
    left->setTouchPriority(-130);
    finger.down(150, 150);
    finger.up();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"1:1", "1:32"}));
    // Still 1: the raised button swallowed the second touch before the dim layer was asked.
    EXPECT_EQ(dim->claimed, 1);
    dim->onExit();
}

TEST_F(ControlButtonTest, HandlersCanBeRemovedAndRegisteredPerEvent) {
    // Removes the registration for all events made in makeButton; if it stayed, the press would be
    // recorded as "1:1" too.
    left->removeTargetWithActionForControlEvents(recorder, control_selector(Recorder::onEvent), 0xFFFF);
    left->addTargetWithActionForControlEvents(recorder, control_selector(Recorder::onEvent),
                                              kControlEventTouchUpInside);
    Finger finger(1);
    finger.down(150, 150);
    finger.up();
    EXPECT_EQ(recorder->events, (std::vector<std::string>{"1:32"}));
}

TEST_F(ControlButtonTest, TitlesAndSizesFollowTheState) {
    left->setTitleForState("Play", kControlStateNormal);
    left->setTitleForState("Go!", kControlStateHighlighted);
    EXPECT_EQ(left->getTitleLabel()->getString(), "Play");
    // Changes the state without a touch, and the label must follow at once.
    left->setHighlighted(true);
    EXPECT_EQ(left->getTitleLabel()->getString(), "Go!");
    left->setHighlighted(false);
    EXPECT_EQ(left->getTitleForState(kControlStateDisabled), "Play") << "falls back to normal";
    // The width stays at the preferred 200 whatever title is shown.
    EXPECT_EQ(left->getContentSize().width, 200);
}

}  // namespace
