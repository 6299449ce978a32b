#include <gtest/gtest.h>

#include "app/RegisterNodeLoader.h"
#include "engine/layout/NodeLoaderLibrary.h"

namespace {

// The game's start-up registry also knows the toolkit's nodes, so layouts can use them.
TEST(LoaderRegistry, TheGameRegistryKnowsTheToolkitsNodes) {
    engine::NodeLoaderLibrary* library = RegisterNodeLoader::Inst()->getNodeLoaderLibrary();
    ASSERT_NE(nullptr, library);
    for (const char* name : {"TamoScrollView", "TamoClipLayer", "TamoClipNode", "TamoMaskSprite"})
        EXPECT_NE(nullptr, library->getNodeLoader(name)) << name;
    EXPECT_NE(nullptr, library->getNodeLoader("GameMainLayer"));
}

}  // namespace
