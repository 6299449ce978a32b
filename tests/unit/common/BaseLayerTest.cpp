/*
 * Runs real scene switches through the director and checks the static record that BaseLayer keeps:
 * the running layer, the current and previous names, and the layer's place on the back-key stack.
 * sceneWith wraps a NamedLayer in a scene, and the director makes it enter and leave. That record
 * is shared by all screens, so the old layer's exit must not undo what the new one has set.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/BackBtnManager.h"
#include "common/BaseLayer.h"
#include "engine/scene/Scene.h"
#include "support/DirectorFixture.h"

namespace {

// A screen's main layer that records its name on entering and counts back presses.
class NamedLayer : public BaseLayer {
  public:
    static NamedLayer* create(const char* name) {
        auto* layer = new NamedLayer();
        layer->init();
        // Stores the pointer, not a copy, so the text must outlive the layer; the tests pass
        // string literals.
        layer->mName = name;
        layer->autorelease();
        return layer;
    }
    void onEnter() override {
        BaseLayer::onEnter();
        // The name is reported on entering, so a screen that is merely built does not change the
        // current name.
        setLayerName(mName);
    }
    void onBackBtnClicked() override { ++backPresses; }
    int backPresses = 0;

  private:
    const char* mName = "";
};

using BaseLayerTest = testing_support::DirectorFixture;

engine::Scene* sceneWith(engine::Node* layer) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(layer);
    return scene;
}

TEST_F(BaseLayerTest, ASceneSwitchMakesTheNewLayerRunningAndRemembersThePreviousName) {
    NamedLayer* home = NamedLayer::create("home");
    director->runWithScene(sceneWith(home));
    frames(1);
    EXPECT_EQ(BaseLayer::getRunningLayer(), home);
    EXPECT_EQ(BaseLayer::getCurrLayer(), "home");
    EXPECT_EQ(BackBtnManager::Inst()->getCurrHandler(), home);
    EXPECT_TRUE(home->isKeypadEnabled());

    NamedLayer* game = NamedLayer::create("game");
    director->replaceScene(sceneWith(game));
    frames(2);
    EXPECT_EQ(BaseLayer::getRunningLayer(), game);
    EXPECT_EQ(BaseLayer::getCurrLayer(), "game");
    EXPECT_EQ(BaseLayer::getPrevLayer(), "home");
    EXPECT_EQ(BackBtnManager::Inst()->getCurrHandler(), game) << "the old screen left the stack";
    EXPECT_EQ(BackBtnManager::Inst()->getHandlers().size(), 1u);

    game->keyBackClicked();
    EXPECT_EQ(game->backPresses, 1);
}

TEST_F(BaseLayerTest, LeavingTheStageDropsTheLayoutTimelinesAndTheStackEntry) {
    NamedLayer* layer = NamedLayer::create("tutorial");
    // A plain node stands in for the timelines, which occupy the user object slot.
    layer->setUserObject(engine::Node::create());
    director->runWithScene(sceneWith(layer));
    frames(1);
    // Without this reference, leaving the parent would destroy the layer before the checks below;
    // the matching release() is what ends it.
    layer->retain();
    layer->removeFromParent();
    EXPECT_EQ(layer->getUserObject(), nullptr);
    EXPECT_EQ(BackBtnManager::Inst()->getCurrHandler(), nullptr);
    EXPECT_EQ(BaseLayer::getRunningLayer(), layer) << "the running layer is kept after it leaves";
    layer->release();
    EXPECT_EQ(BaseLayer::getRunningLayer(), nullptr) << "but never past its end";
}

}  // namespace
