// Every layout the game ships builds through the game's registry without an error line: its
// classes, pictures, fonts and sub-layouts all resolve.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/RegisterNodeLoader.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutMembers.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"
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

// Collects, for every node of a built tree whose class declares members, the declared members
// the node holds nothing as, and counts the members looked at.
void collectUnbound(engine::Node* node, const std::string& file, std::vector<std::string>& unbound,
                    int& checked) {
    auto* owner = dynamic_cast<engine::LayoutMemberAssigner*>(node);
    if (const engine::LayoutMemberTable* table = owner ? owner->getLayoutMembers() : nullptr) {
        for (const std::string& name : table->unboundMembers(*owner))
            unbound.push_back(file + ": " + engine::LayoutMemberTable::kindName(typeid(*owner)) +
                              "::" + name);
        checked += static_cast<int>(table->size());
    }
    for (engine::Node* child : node->getChildren())
        collectUnbound(child, file, unbound, checked);
}

// The layouts the game ships bind every member the game's classes declare, but the few some
// layouts leave out, and every member a layout marks is a class's.
TEST(AssetLayoutsTest, EveryShippedLayoutBindsTheMembersItsClassesDeclare) {
    std::unique_ptr<engine::GLWindow> window = testing_support::openHeadlessSurface();
    ASSERT_TRUE(window);
    const std::string assets = testing_support::sourceDir() + "/assets";
    testing_support::addAssetFolders();
    RegisterNodeLoader::Inst();
    // Asked for every member no binding target claimed.
    struct Unclaimed : engine::LayoutMemberAssigner {
        bool onAssignMember(engine::Ref*, const char* memberName, engine::Node*) override {
            names.push_back(file + ": " + memberName);
            return false;
        }
        std::string file;
        std::vector<std::string> names;
    } unclaimed;
    std::vector<std::string> unbound;
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(assets)) {
        if (entry.path().extension() != ".ccbi") continue;
        unclaimed.file = entry.path().filename().string();
        engine::PoolManager::getInstance()->push();
        engine::LayoutReader reader(engine::NodeLoaderLibrary::getInstance(), &unclaimed);
        if (engine::Node* root = reader.readNodeGraphFromFile(unclaimed.file, nullptr))
            collectUnbound(root, unclaimed.file, unbound, checked);
        engine::PoolManager::getInstance()->pop();
    }
    EXPECT_GT(checked, 200) << "members looked at";
    EXPECT_EQ(unclaimed.names, std::vector<std::string>()) << "every member a layout marks is some class's";
    const std::set<std::string> mayBeLeftOut = {
        "HomeDlgExitGame::mBtnTopClose",  // a third button only some exit dialogs have
        "HomeDlgDailyPresent::mSprDay4",  // the three-day present has no fourth and fifth day
        "HomeDlgDailyPresent::mSprDay5",
        "HomeDlgDailyPresent::mSprDayCheck4",
        "HomeDlgDailyPresent::mSprDayCheck5",
        "HomeDlgParents::mBtnOk",  // the parents' pages close only
        "HomeDlgParentGate::mBtnOk",
        "HomeDlgParentProgress::mBtnOk",
        "GameDrumProgress::mSec",  // easy's drum has no clock
    };
    std::set<std::string> leftOut;
    for (const std::string& member : unbound) {
        const std::string classMember = member.substr(member.find(": ") + 2);
        if (!mayBeLeftOut.count(classMember)) ADD_FAILURE() << member << " is not bound";
        leftOut.insert(classMember);
    }
    EXPECT_EQ(leftOut, mayBeLeftOut) << "each of them is left out by some layout";
}

}  // namespace
