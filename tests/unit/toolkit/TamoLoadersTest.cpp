/*
 * Loads layout files through TamoUtil::loadLayout and checks the node tree that comes out: which
 * toolkit classes were built, where each property from the file ended up, and how embedded layouts
 * run their timelines. Nodes are found by string tag and then cast to the expected class. The
 * search path, the pool stack and the director are shared by the whole process, so each test sets
 * up what it needs and undoes it at the end.
 */
#include "toolkit/TamoLoaders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ToolkitTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/layout/TimelineManager.h"
#include "engine/render/ResourceResolver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "toolkit/TamoClipLayer.h"
#include "toolkit/TamoClipNode.h"
#include "toolkit/TamoMaskSprite.h"
#include "toolkit/TamoScrollView.h"
#include "toolkit/TamoUtil.h"

namespace {

using toolkit_test::dataFolder;

// The loaders are registered before the layout is read, because the library looks up a loader by
// class name for each node.
TEST(TamoLoaders, LayoutsBuildTheToolkitClassesWithTheirProperties) {
    engine::PoolManager::getInstance()->push();
    engine::ResourceResolver::addSearchPath(dataFolder());
    TamoLoaders::registerAll();
    for (const char* name : {"TamoScrollView", "TamoClipLayer", "TamoClipNode", "TamoMaskSprite"})
        EXPECT_NE(engine::NodeLoaderLibrary::getInstance()->getNodeLoader(name), nullptr) << name;

    engine::Node* root = TamoUtil::loadLayout("toolkit_classes.ccbi", nullptr);
    ASSERT_NE(root, nullptr);
    // A missing tag and a node of the wrong class both end as null here, so the assertion after it
    // covers the two cases.
    auto* view = dynamic_cast<TamoScrollView*>(TamoUtil::findFirstChildByTag(root, std::string("list")));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewSize(), engine::Size(300.0f, 400.0f)) << "the file's size is the view's";
    EXPECT_EQ(view->getPosition(), engine::Point(10.0f, 20.0f));
    EXPECT_FLOAT_EQ(view->getScale(), 0.5f);
    ASSERT_NE(view->getContainer(), nullptr);
    // While the file is read, its size goes to the view (300 × 400), and the container keeps the
    // 40 × 40 of its own layout.
    EXPECT_EQ(view->getContainer()->getContentSize(), engine::Size(40.0f, 40.0f))
        << "the container layout's root";
    EXPECT_EQ(view->getDirection(), TamoScrollView::kDirectionVertical);
    // Once loaded, a content size is the container's again.
    view->setContentSize(engine::Size(300.0f, 900.0f));
    // The new height of 900 changes the container only. If it reached the view as well, there
    // would be nothing left to scroll.
    EXPECT_EQ(view->getViewSize(), engine::Size(300.0f, 400.0f));
    EXPECT_EQ(view->getContainer()->getContentSize(), engine::Size(300.0f, 900.0f));

    auto* clip = dynamic_cast<TamoClipLayer*>(TamoUtil::findFirstChildByTag(root, std::string("clip")));
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->getUseBackgroundColor());
    EXPECT_EQ(clip->getColor(), engine::Color3B(0, 0, 255));
    EXPECT_NE(dynamic_cast<TamoClipNode*>(TamoUtil::findFirstChildByTag(root, std::string("clipnode"))),
              nullptr);
    auto* mask = dynamic_cast<TamoMaskSprite*>(TamoUtil::findFirstChildByTag(root, std::string("mask")));
    ASSERT_NE(mask, nullptr);
    EXPECT_TRUE(mask->isUseMask());

    engine::ResourceResolver::clearSearchPaths();
    engine::PoolManager::getInstance()->pop();
}

// Follows one embedded layout while it is played, hidden and shown again. The layout is added to a
// running scene so that mainLoop() moves its timelines on.
TEST(TamoSubLayouts, StartFromVisibleRestartsTheAutoPlayTimelineEachTimeItIsShown) {
    engine::PoolManager::getInstance()->push();
    engine::ResourceResolver::addSearchPath(dataFolder());
    engine::Scene* scene = engine::Scene::create();
    engine::Director* director = engine::Director::getInstance();
    director->runWithScene(scene);
    director->mainLoop();
    engine::Node* root = TamoUtil::loadLayout("toolkit_sublayouts.ccbi", nullptr);
    ASSERT_NE(root, nullptr);
    scene->addChild(root);

    engine::Node* blinker = TamoUtil::findFirstChildByTag(root, std::string("blinker"));
    ASSERT_NE(blinker, nullptr);
    EXPECT_EQ(blinker->getTag(), 7) << "the embedded root takes the node's tags";
    auto* manager = engine::TimelineManager::of(blinker);
    ASSERT_NE(manager, nullptr);
    for (int i = 0; i < 30; ++i)
        director->mainLoop();
    // Kept for comparison: a timeline that merely resumed after the hiding would give a larger
    // angle than this.
    float halfway = blinker->getRotation();
    EXPECT_GT(halfway, 30.0f);
    blinker->setVisible(false);
    EXPECT_EQ(manager->getRunningSequenceName(), "") << "hidden: its timelines stop";
    blinker->setVisible(true);
    EXPECT_EQ(manager->getRunningSequenceName(), "blink") << "shown: the auto-play timeline starts again";
    director->mainLoop();
    // One frame after the restart, the rotation is back near its beginning.
    EXPECT_LT(blinker->getRotation(), halfway);

    // The stretch factor slows the embedded timelines down.
    engine::Node* slow = TamoUtil::findFirstChildByTag(root, std::string("slow"));
    ASSERT_NE(slow, nullptr);
    EXPECT_FLOAT_EQ(engine::TimelineManager::of(slow)->getStretchFactor(), 2.0f);

    // The director lets go of the scene before the pool made for this test is popped.
    director->end();
    engine::ResourceResolver::clearSearchPaths();
    engine::PoolManager::getInstance()->pop();
}

}  // namespace
