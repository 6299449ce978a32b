#include "TamoLoaders.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "TamoClipLayer.h"
#include "TamoClipNode.h"
#include "TamoMaskSprite.h"
#include "TamoScrollView.h"
#include "TamoUtil.h"
#include "ToolkitTestSupport.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/render/ResourceResolver.h"

namespace {

using toolkit_test::dataFolder;

TEST(TamoLoaders, LayoutsBuildTheToolkitClassesWithTheirProperties) {
    engine::PoolManager::getInstance()->push();
    engine::ResourceResolver::addSearchPath(dataFolder());
    TamoLoaders::registerAll();
    for (const char* name : {"TamoScrollView", "TamoClipLayer", "TamoClipNode", "TamoMaskSprite"})
        EXPECT_NE(engine::NodeLoaderLibrary::getInstance()->getNodeLoader(name), nullptr) << name;

    engine::Node* root = TamoUtil::loadLayout("toolkit_classes.ccbi", nullptr);
    ASSERT_NE(root, nullptr);
    auto* view = dynamic_cast<TamoScrollView*>(TamoUtil::findFirstChildByTag(root, std::string("list")));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getViewSize(), engine::Size(300.0f, 400.0f)) << "the file's size is the view's";
    EXPECT_EQ(view->getPosition(), engine::Point(10.0f, 20.0f));
    EXPECT_FLOAT_EQ(view->getScale(), 0.5f);
    ASSERT_NE(view->getContainer(), nullptr);
    EXPECT_EQ(view->getContainer()->getContentSize(), engine::Size(40.0f, 40.0f))
        << "the container layout's root";
    EXPECT_EQ(view->getDirection(), TamoScrollView::kDirectionVertical);
    // Once loaded, a content size is the container's again.
    view->setContentSize(engine::Size(300.0f, 900.0f));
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

}  // namespace
