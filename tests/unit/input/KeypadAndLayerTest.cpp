/*
 * Checks when engine layers receive touches and the back key, and what happens when a layer leaves
 * the stage inside its own callback. Touches are scripted into the director's touch dispatcher,
 * while the back key enters either through a GLView or directly at the keypad dispatcher. Most
 * tests read the counters of a small layer class to see who was called. The layers are
 * autoreleased, so once a frame has ended only the scene, a parent or an explicit retain keeps
 * them alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/KeypadDispatcher.h"
#include "engine/input/Touch.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/SceneFixture.h"
#include "support/TouchScript.h"

namespace {

using namespace engine;

// A layer counting its touches and back keys.
class CountingLayer : public Layer {
  public:
    // The caller gets no reference of its own: the layer has to be added to a parent or retained
    // before the frame ends.
    static CountingLayer* create() {
        auto* layer = new CountingLayer();
        layer->init();
        layer->autorelease();
        return layer;
    }
    bool onTouchBegan(Touch*, Event*) override {
        ++began;
        // Returning true claims the touch, so its end comes to this layer too and, as the tests
        // below show, layers asked later do not hear it.
        return true;
    }
    void onTouchEnded(Touch*, Event*) override { ++ended; }
    void onTouchesBegan(const TouchList& touches, Event*) override {
        // Adds the touches in the list rather than the calls, so the count is the same however the
        // touches are grouped.
        began += static_cast<int>(touches.size());
    }
    void keyBackClicked() override {
        ++backs;
        // Removal comes last because it may drop the scene's reference, and no member is used
        // after it.
        if (removeOnBack) removeFromParent();
    }
    int began = 0, ended = 0, backs = 0;
    bool removeOnBack = false;
};

class LayerInput : public testing_support::SceneFixture {};

TEST_F(LayerInput, ALayerRegistersItsTouchesOnlyWhileRunningAndEnabled) {
    TouchDispatcher* touches = director->getTouchDispatcher();
    CountingLayer* layer = CountingLayer::create();
    layer->setTouchMode(TouchMode::OneByOne);
    layer->setTouchPriority(-129);
    layer->setTouchEnabled(true);
    EXPECT_FALSE(touches->isRegistered(layer)) << "not on stage yet";
    scene->addChild(layer);
    EXPECT_TRUE(touches->isRegistered(layer));
    EXPECT_EQ(touches->getPriority(layer), -129);
    // Changed while the layer is registered, so the dispatcher's entry has to follow without the
    // layer leaving the stage.
    layer->setTouchPriority(-131);
    EXPECT_EQ(touches->getPriority(layer), -131);

    testing_support::TouchScript script(touches);
    script.tap(1, Point(5, 5));
    EXPECT_EQ(layer->began, 1);
    EXPECT_EQ(layer->ended, 1);

    // Removal gives up the scene's reference, and the counters are still read afterwards. The
    // release at the end balances this.
    layer->retain();
    layer->removeFromParent();
    EXPECT_FALSE(touches->isRegistered(layer));
    script.tap(2, Point(5, 5));
    EXPECT_EQ(layer->began, 1);
    layer->release();
}

TEST_F(LayerInput, AtEqualPriorityAnOuterLayerHearsATouchBeforeItsInnerLayer) {
    CountingLayer* outer = CountingLayer::create();
    CountingLayer* inner = CountingLayer::create();
    // Neither layer sets a priority, so both keep the same default and only their nesting decides
    // who is asked first.
    for (CountingLayer* layer : {outer, inner}) {
        layer->setTouchMode(TouchMode::OneByOne);
        layer->setTouchEnabled(true);
    }
    outer->addChild(inner);
    scene->addChild(outer);
    testing_support::TouchScript script(director->getTouchDispatcher());
    script.tap(1, Point(5, 5));
    EXPECT_EQ(outer->began, 1);
    EXPECT_EQ(inner->began, 0) << "the outer layer claimed and swallowed it";
}

TEST_F(LayerInput, ALayerMayLeaveTheStageFromItsOwnTouch) {
    struct Leaver : Layer {
        bool* gone = nullptr;
        int moves = 0;
        bool onTouchBegan(Touch*, Event*) override {
            removeFromParent();
            return true;
        }
        void onTouchMoved(Touch*, Event*) override { ++moves; }
        // Writes through the pointer without a check, so gone must be set before the layer can be
        // destroyed.
        ~Leaver() override { *gone = true; }
    };
    bool gone = false;
    auto* leaver = new Leaver();
    leaver->init();
    leaver->autorelease();
    leaver->gone = &gone;
    leaver->setTouchMode(TouchMode::OneByOne);
    leaver->setTouchEnabled(true);
    scene->addChild(leaver);
    CountingLayer* below = CountingLayer::create();
    below->setTouchMode(TouchMode::OneByOne);
    // The larger number places this layer after the leaver, so it would get the touch only if the
    // leaver's claim were lost.
    below->setTouchPriority(5);
    below->setTouchEnabled(true);
    scene->addChild(below);

    testing_support::TouchScript script(director->getTouchDispatcher());
    script.began(1, Point(5, 5));
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    // The end of the frame drops the last reference, so the leaver pointer is not valid after this
    // line.
    frames(1);
    EXPECT_TRUE(gone) << "nothing holds it once its call returned and the frame ended";
    EXPECT_EQ(below->began, 0) << "its claim still swallowed the touch";
    // The touch has lost its owner, and its remaining events must not pass to the layer below. A
    // new touch with another id reaches that layer normally.
    script.moved(1, Point(6, 6));
    script.ended(1, Point(6, 6));
    EXPECT_EQ(below->ended, 0);
    script.tap(2, Point(5, 5));
    EXPECT_EQ(below->began, 1);
}

TEST_F(LayerInput, StandardModeLayersGetTouchLists) {
    CountingLayer* layer = CountingLayer::create();
    layer->setTouchEnabled(true);
    scene->addChild(layer);
    EXPECT_EQ(layer->getTouchMode(), TouchMode::AllAtOnce);
    testing_support::TouchScript script(director->getTouchDispatcher());
    script.began(1, Point(1, 1));
    // The second finger goes down while the first is still held, so the total of two shows that
    // both were delivered.
    script.began(2, Point(2, 2));
    EXPECT_EQ(layer->began, 2);
}

TEST_F(LayerInput, TheBackKeyReachesKeyEnabledLayersOnly) {
    CountingLayer* keyed = CountingLayer::create();
    CountingLayer* deaf = CountingLayer::create();
    keyed->setKeypadEnabled(true);
    scene->addChild(keyed);
    scene->addChild(deaf);
    // The key enters through a view, so the way from there to the director's dispatcher is part of
    // the test.
    GLView view;
    view.handleBackKey();
    EXPECT_EQ(keyed->backs, 1);
    EXPECT_EQ(deaf->backs, 0);
    // Switched off while on stage, and the very next key must already pass the layer by.
    keyed->setKeypadEnabled(false);
    view.handleBackKey();
    EXPECT_EQ(keyed->backs, 1);
}

TEST_F(LayerInput, ALayerMayLeaveTheStageFromItsOwnBackKey) {
    CountingLayer* first = CountingLayer::create();
    CountingLayer* second = CountingLayer::create();
    first->setKeypadEnabled(true);
    second->setKeypadEnabled(true);
    first->removeOnBack = true;
    scene->addChild(first);
    scene->addChild(second);
    KeypadDispatcher* keys = director->getKeypadDispatcher();
    // The first layer removes itself while the key is being handed round, and the second must
    // still hear it exactly once.
    EXPECT_TRUE(keys->dispatchKey(KeypadDispatcher::Key::Back));
    EXPECT_EQ(second->backs, 1);
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    // No frame has ended since the layer was created, so it still exists although it has left the
    // scene.
    EXPECT_FALSE(keys->isRegistered(first));
    keys->dispatchKey(KeypadDispatcher::Key::Back);
    EXPECT_EQ(second->backs, 2);
}

}  // namespace
