/*
 * Checks that a BaseScene reads its layout file while it is initialised, offers the layout's
 * members to itself as owner, and drops its pointer to the layout root on exit. TestScene supplies
 * the file name and counts the offers. The fixture keeps an autorelease pool open around each
 * test, which releases the scene at the end.
 */
#include <gtest/gtest.h>

#include <string>

#include "common/BaseScene.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/render/ResourceResolver.h"
#include "engine/scene/Layer.h"
#include "support/TestPaths.h"

namespace {

// A screen reading a test layout; it counts what the layout offers to it as the owner.
class TestScene : public BaseScene, public engine::LayoutMemberAssigner {
  public:
    static TestScene* create(const std::string& file) {
        auto* scene = new TestScene();
        // Has to be set before init(), which reads the layout from this file.
        scene->mLayoutFile = file;
        if (!scene->init()) {
            delete scene;
            return nullptr;
        }
        scene->autorelease();
        return scene;
    }
    bool onAssignMember(engine::Ref* target, const char* name, engine::Node* node) override {
        // Offers meant for another target are not counted, and returning false for them leaves
        // them unclaimed.
        if (target == this && std::string(name) == "mFromScreen") ++offered;
        return target == this;
    }
    int offered = 0;
};

class BaseSceneTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::ResourceResolver::addSearchPath(testing_support::testDataDir() + "/layouts");
        engine::PoolManager::getInstance()->push();
    }
    void TearDown() override { engine::PoolManager::getInstance()->pop(); }
};

TEST_F(BaseSceneTest, ReadsItsLayoutWithItselfAsOwner) {
    TestScene* scene = TestScene::create("screen.ccbi");
    ASSERT_TRUE(scene);
    ASSERT_TRUE(scene->getBaseNode());
    EXPECT_TRUE(dynamic_cast<engine::Layer*>(scene->getBaseNode()));
    EXPECT_EQ(scene->getBaseNode()->getParent(), scene);
    EXPECT_EQ(scene->getBaseNode()->getContentSize(), engine::Size(960, 640));
    EXPECT_EQ(scene->offered, 1);

    // Enter and exit are called by hand because no director runs this scene.
    scene->onEnter();
    scene->onExit();
    // Only the scene's own pointer is cleared; the node itself remains its child.
    EXPECT_EQ(scene->getBaseNode(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "the tree stays until the scene is released";
}

TEST_F(BaseSceneTest, AMissingLayoutLeavesAnEmptyScene) {
    TestScene* scene = TestScene::create("no_such_screen.ccbi");
    // A file that cannot be read is not a failed init(), so callers get a scene and must check
    // getBaseNode() for null.
    ASSERT_TRUE(scene) << "initialisation still succeeds";
    EXPECT_EQ(scene->getBaseNode(), nullptr);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

}  // namespace
