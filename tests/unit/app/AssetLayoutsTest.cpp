// Every layout the game ships builds through the game's registry without an error line: its
// classes, pictures, fonts and sub-layouts all resolve.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/RegisterNodeLoader.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/render/GLWindow.h"
#include "engine/render/ResourceResolver.h"
#include "support/HeadlessSurface.h"
#include "support/TestPaths.h"

namespace {

TEST(AssetLayoutsTest, EveryShippedLayoutBuildsWithoutErrors) {
    // Held for the whole test so that a GL surface exists while the layouts load their pictures.
    std::unique_ptr<engine::GLWindow> window = testing_support::openHeadlessSurface();
    ASSERT_TRUE(window);
    const std::string assets = testing_support::sourceDir() + "/assets";
    testing_support::addAssetFolders();

    std::vector<std::string> errors;
    // Collects error lines, since a layout can build a node and still log something it could not
    // resolve. The sink captures a local vector by reference, so it is removed before the test
    // ends; no ASSERT may return early in between.
    const int sink =
        engine::log::addSink([&](engine::LogPriority priority, const std::string&, const std::string& text) {
            if (priority == engine::LogPriority::Error) errors.push_back(text);
        });
    int layouts = 0;
    for (const auto& entry : std::filesystem::directory_iterator(assets)) {
        if (entry.path().extension() != ".ccbi") continue;
        const std::string name = entry.path().filename().string();
        ++layouts;
        // A pool for each layout releases its autoreleased nodes before the next one is built.
        engine::PoolManager::getInstance()->push();
        EXPECT_TRUE(RegisterNodeLoader::Inst()->loadNodeFromLayout(name.c_str())) << name;
        engine::PoolManager::getInstance()->pop();
    }
    engine::log::removeSink(sink);
    // Guards against passing on an empty or wrong folder, where the loop would check nothing.
    EXPECT_GT(layouts, 40);
    for (const std::string& e : errors)
        ADD_FAILURE() << e;
}

}  // namespace
