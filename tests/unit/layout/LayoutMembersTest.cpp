// A class's member table: what the layout reader binds from it, how a node of another kind is
// refused and reported, and that the owner holds what it bound until it is rebound or destroyed.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/layout/LayoutDocumentCache.h"
#include "engine/layout/LayoutMembers.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/render/ResourceResolver.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "support/TestPaths.h"

namespace {

using namespace engine;

// One line of each form: a field (with work to do once bound), an array's elements, a map kept
// by name, and members the fixture gives of the wrong kind or not at all.
class TablePanel : public Node, public LayoutMemberAssigner {
  public:
    ENGINE_CREATE_FUNC(TablePanel)
    const LayoutMemberTable* getLayoutMembers() const override {
        // Built on the first call and shared by all panels, so it holds pointers to members and no
        // object's address; being static is also what makes returning its address valid. A
        // trailing number picks the array element, and the two button lines share one map in which
        // their names are the keys. The order of the lines is the order in which unboundMembers
        // lists names.
        static const LayoutMembers<TablePanel> members{
            {"mLayer", &TablePanel::mLayer, [](TablePanel& panel) { ++panel.layerBindings; }},
            {"mAny", &TablePanel::mAny},
            {"mStep1", &TablePanel::mSteps, 0},
            {"mStep2", &TablePanel::mSteps, 1},
            {"mBtnA", &TablePanel::mByName},
            {"mBtnB", &TablePanel::mByName},
            {"mWrong", &TablePanel::mWrong},
            {"mMissing", &TablePanel::mMissing},
        };
        return &members;
    }

    // The smart pointers retain what they are given, which is the hold that the reference counts
    // in the tests below measure.
    RefPtr<Layer> mLayer;
    // Declared as the base class, so a node of any kind fits.
    RefPtr<Node> mAny;
    RefPtr<Layer> mSteps[2];
    std::map<std::string, RefPtr<Layer>> mByName;
    RefPtr<Layer> mWrong;
    RefPtr<TablePanel> mMissing;
    // Raised by the callback of the "mLayer" line, to show that it runs once for a binding and not
    // for a refused name.
    int layerBindings = 0;
};

// A derived class declares its own members and asks its base's table for the rest.
class TableChild : public TablePanel {
  public:
    ENGINE_CREATE_FUNC(TableChild)
    const LayoutMemberTable* getLayoutMembers() const override {
        // The base's table is asked for with a qualified call, which bypasses virtual dispatch; an
        // unqualified one would enter this same function again while its static is still being
        // built.
        static const LayoutMembers<TableChild> members{
            TablePanel::getLayoutMembers(),
            {
                {"mExtra", &TableChild::mExtra},
            },
        };
        return &members;
    }
    RefPtr<Layer> mExtra;
};

// Where each line of TablePanel keeps its node, to run one case per form of line.
struct Slot {
    const char* member;
    // Returns the node now held in that place, or null when it is empty.
    std::function<Node*(const TablePanel&)> held;
};
const Slot kSlots[] = {
    {"mLayer", [](const TablePanel& p) { return p.mLayer.get(); }},
    {"mStep2", [](const TablePanel& p) { return p.mSteps[1].get(); }},
    {"mBtnA",
     [](const TablePanel& p) -> Node* {
         // Uses find because the panel is const and operator[] would insert an entry. A name
         // without an entry and an entry holding null both read as null.
         auto found = p.mByName.find("mBtnA");
         return found == p.mByName.end() ? nullptr : found->second.get();
     }},
};

class LayoutMembersTest : public ::testing::Test {
  protected:
    // Clears the document cache so each test parses its layout anew, and registers the two panel
    // classes so the reader can create them by name. The pool pushed last receives the objects
    // that the test creates, apart from those of other pools.
    void SetUp() override {
        ResourceResolver::addSearchPath(testing_support::testDataDir() + "/layouts");
        LayoutDocumentCache::getInstance()->clear();
        library.registerDefaultLoaders();
        library.registerClass<TablePanel>("TablePanel", LayoutClass::Node);
        library.registerClass<TableChild>("TableChild", LayoutClass::Node);
        // The sink captures the fixture, so it has to be removed before the fixture goes away.
        // Only errors are kept; lower priorities would make the check for an empty list fail for
        // unrelated reasons.
        sink = log::addSink([this](LogPriority priority, const std::string&, const std::string& text) {
            if (priority == LogPriority::Error) errors.push_back(text);
        });
        PoolManager::getInstance()->push();
    }
    void TearDown() override {
        // Popping releases the test's autoreleased objects while the log sink is still in place.
        PoolManager::getInstance()->pop();
        log::removeSink(sink);
    }
    // True if a single logged error contains the whole text; parts spread over several errors do
    // not match.
    bool logged(const std::string& part) const {
        for (const std::string& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }

    NodeLoaderLibrary library;
    int sink = 0;
    // Grows through a test, so one that looks for a new error after earlier ones clears it first.
    std::vector<std::string> errors;
};

TEST_F(LayoutMembersTest, TheReaderBindsEveryFormOfLineFromTheTargetsTable) {
    LayoutReader reader(&library);
    auto* root = dynamic_cast<TableChild*>(reader.readNodeGraphFromFile("table_members.ccbi", nullptr));
    ASSERT_TRUE(root);
    // Gives -1 for an empty member, so a binding that did not happen shows up as a failed
    // comparison instead of a null access.
    const auto tagOf = [](Node* node) { return node ? node->getTag() : -1; };
    EXPECT_EQ(tagOf(root->mLayer), 1) << "exact names only: \"mlayer\" does not rebind it";
    EXPECT_EQ(root->layerBindings, 1);
    EXPECT_EQ(tagOf(root->mSteps[0]), 7);
    EXPECT_EQ(tagOf(root->mSteps[1]), 2);
    EXPECT_EQ(tagOf(root->mAny), 6);
    // The map has an entry only for the button the layout provides; the line for the other adds
    // none by itself.
    ASSERT_EQ(root->mByName.size(), 1u);
    EXPECT_EQ(tagOf(root->mByName.at("mBtnA")), 5);
    EXPECT_EQ(tagOf(root->mExtra), 8) << "the derived class's own line";
    // The node of the wrong kind and the missing sub-layout leave their members empty; the file
    // gives no "mBtnB".
    EXPECT_EQ(root->getLayoutMembers()->unboundMembers(*root),
              (std::vector<std::string>{"mBtnB", "mWrong", "mMissing"}));
    EXPECT_EQ(root->getChildrenCount(), 10u) << "loading went on past the refused members";
    // Keeps the tree alive over the next line: the pool may hold the only reference to the root,
    // and clearing it would destroy the root with everything below.
    const RefPtr<TableChild> keep(root);
    PoolManager::getInstance()->getCurrentPool()->clear();
    // With the pool's references gone only lasting owners are counted, which makes a leaked or an
    // absent retain visible as 3 or 1.
    EXPECT_EQ(root->mLayer->getReferenceCount(), 2u) << "held by its parent and by the panel";
    EXPECT_EQ(root->mByName.at("mBtnA")->getReferenceCount(), 2u);
}

TEST_F(LayoutMembersTest, AMissingOrMistypedMemberIsReportedWithTheLayoutsPath) {
    LayoutReader reader(&library);
    ASSERT_TRUE(reader.readNodeGraphFromFile("table_members.ccbi", nullptr));
    // The path names the position of the refused node in the layout, and the child's index and the
    // rest of the message are added below: index 2 for "mWrong", index 3 for "mMissing".
    const std::string prefix = "table_members.ccbi: $.root.children[";
    EXPECT_TRUE(logged(prefix + "2]: member \"mWrong\" of TableChild is missing or of another kind: " +
                       "wants engine::Layer, found engine::Node"));
    EXPECT_TRUE(logged(prefix + "3]: member \"mMissing\" of TableChild is missing or of another kind: " +
                       "wants TablePanel, found engine::Node"));
    // Besides the assertion line every refused member logs: the source file, the operation, the
    // line and the member.
    int assertions = 0;
    // All three parts must be in the same log line, and exactly one line may match, so reporting a
    // refusal twice would fail as well.
    for (const std::string& e : errors)
        if (e.find("LayoutMembers.h") != std::string::npos && e.find("store") != std::string::npos &&
            e.find("layout member missing or of the wrong kind: mWrong") != std::string::npos)
            ++assertions;
    EXPECT_EQ(assertions, 1);
}

TEST_F(LayoutMembersTest, RebindingRetainsTheNewNodeReleasesTheOldAndAWrongKindEmptiesTheMember) {
    // Runs the same sequence on a plain field, an array element and a map entry, since each form
    // stores its node differently but must keep the same reference counts.
    for (const Slot& slot : kSlots) {
        SCOPED_TRACE(slot.member);
        RefPtr<TablePanel> panel = TablePanel::create();
        RefPtr<Layer> first = Layer::create();
        RefPtr<Layer> second = Layer::create();
        ASSERT_EQ(first->getReferenceCount(), 2u);  // the pool's and ours

        // The returned true says that the name belongs to the panel, not that the node was
        // accepted; the wrong kind further down returns true as well. The count goes from 2 to 3
        // with the panel's own reference.
        EXPECT_TRUE(panel->onAssignMember(panel, slot.member, first));
        EXPECT_EQ(slot.held(*panel), first.get());
        EXPECT_EQ(first->getReferenceCount(), 3u);
        // Binding the same node again must leave the count at 3: a retain without a matching
        // release would make it 4.
        EXPECT_TRUE(panel->onAssignMember(panel, slot.member, first));
        EXPECT_EQ(first->getReferenceCount(), 3u) << "the same node again changes nothing";

        EXPECT_TRUE(panel->onAssignMember(panel, slot.member, second));
        EXPECT_EQ(slot.held(*panel), second.get());
        // Replacing the node gives back the panel's reference to the old one, 3 to 2, and takes
        // one on the new one, 2 to 3.
        EXPECT_EQ(first->getReferenceCount(), 2u);
        EXPECT_EQ(second->getReferenceCount(), 3u);

        errors.clear();
        // The plain node is not a Layer, so it is refused, yet the member is emptied and does not
        // keep the previous node. That is why the second layer falls back to 2.
        EXPECT_TRUE(panel->onAssignMember(panel, slot.member, Node::create())) << "the name was the panel's";
        EXPECT_EQ(slot.held(*panel), nullptr);
        const std::vector<std::string> unbound = panel->getLayoutMembers()->unboundMembers(*panel);
        EXPECT_NE(std::find(unbound.begin(), unbound.end(), slot.member), unbound.end()) << "nothing kept";
        EXPECT_EQ(second->getReferenceCount(), 2u);
        EXPECT_TRUE(logged(std::string("layout member missing or of the wrong kind: ") + slot.member));
        // Null is also a valid thing to assign to a known name and leaves the member empty.
        EXPECT_TRUE(panel->onAssignMember(panel, slot.member, nullptr));
        EXPECT_EQ(slot.held(*panel), nullptr);
    }
}

TEST_F(LayoutMembersTest, OnlyTheObjectItselfAndItsExactNamesAreBound) {
    RefPtr<TablePanel> panel = TablePanel::create();
    RefPtr<TablePanel> other = TablePanel::create();
    RefPtr<Layer> layer = Layer::create();
    // Another panel of the same class, a plain node and null: the target must be this very object,
    // as an equal type is not enough.
    for (Ref* target :
         {static_cast<Ref*>(other.get()), static_cast<Ref*>(Node::create()), static_cast<Ref*>(nullptr)})
        EXPECT_FALSE(panel->onAssignMember(target, "mLayer", layer));
    // Names must match in full and in case; a trailing space, a shorter prefix and the empty name
    // are refused. "mExtra" exists only in the derived class's table, which a plain TablePanel
    // does not consult.
    for (const char* name : {"mlayer", "MLayer", "mLayer ", "mLay", "", "mExtra"})
        EXPECT_FALSE(panel->onAssignMember(panel, name, layer)) << name;
    EXPECT_FALSE(panel->onAssignMember(panel, nullptr, layer));
    EXPECT_EQ(panel->mLayer.get(), nullptr);
    EXPECT_EQ(panel->layerBindings, 0);
    // Still the pool's reference and ours, so no refused call kept hold of the layer.
    EXPECT_EQ(layer->getReferenceCount(), 2u);
    EXPECT_TRUE(errors.empty()) << "a name that is not the panel's is no error";
}

// Uses the array's first element and the second button, the lines that the table of slots leaves
// out.
TEST_F(LayoutMembersTest, WhatATableBoundGoesWithItsOwner) {
    RefPtr<Layer> layer = Layer::create();
    RefPtr<Layer> step = Layer::create();
    RefPtr<Layer> button = Layer::create();
    {
        RefPtr<TablePanel> panel = TablePanel::create();
        panel->onAssignMember(panel, "mLayer", layer);
        panel->onAssignMember(panel, "mStep1", step);
        panel->onAssignMember(panel, "mBtnB", button);
        EXPECT_EQ(layer->getReferenceCount(), 3u);
        EXPECT_EQ(step->getReferenceCount(), 3u);
        EXPECT_EQ(button->getReferenceCount(), 3u);
        // Clearing the pool drops the creation reference of the three layers too, so each goes
        // from 3 to 2: ours and the panel's.
        PoolManager::getInstance()->getCurrentPool()->clear();  // the panel's first reference
        // Only the local pointer still holds the panel, so the end of the block destroys it.
        EXPECT_EQ(panel->getReferenceCount(), 1u);
    }
    // The panel's reference went with it, 2 to 1, and what remains is the test's own.
    EXPECT_EQ(layer->getReferenceCount(), 1u);
    EXPECT_EQ(step->getReferenceCount(), 1u);
    EXPECT_EQ(button->getReferenceCount(), 1u);
}

}  // namespace
