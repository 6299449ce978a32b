/*
 * Loads fixture layouts through LayoutReader and checks the node graph, the bound members and the
 * running timelines. A test reads a file, fetches the manager with TimelineManager::of or from the
 * reader, puts the root on stage with onEnter and then moves time forward with step. Steps taken
 * before onEnter do not count. The fixture collects error log lines and sound requests in vectors,
 * so tests can check them without audio. Nodes belong to the pool opened in SetUp and live until
 * TearDown.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/action/InstantActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutDocumentCache.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/layout/TimelineCallbackResolver.h"
#include "engine/layout/TimelineDelegate.h"
#include "engine/layout/TimelineManager.h"
#include "engine/render/ResourceResolver.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scheduler.h"
#include "support/TestPaths.h"

namespace {

using namespace engine;

// A widget that binds the members the fixtures name and records its timeline completions.
class TestPanel : public Node, public LayoutMemberAssigner, public TimelineDelegate {
  public:
    ENGINE_CREATE_FUNC(TestPanel)
    ~TestPanel() override {
        // The addresses are listed so that one loop can release each of the Node members. mLayer
        // has another pointer type and is handled separately.
        for (Node** slot : {&mBox, &mOwnerLayer, &mFallback, &mMover, &mInner, &mMissing})
            safeRelease(*slot);
        Layer* layer = mLayer;
        safeRelease(layer);
    }

    bool onAssignMember(Ref* target, const char* name, Node* node) override {
        // Root and owner can both be a TestPanel. Each takes only the members addressed to itself;
        // false tells the caller that this object did not bind the name.
        if (target != this) return false;
        const std::string member = name;
        if (member == "mLayer") {
            Layer* layer = dynamic_cast<Layer*>(node);
            // The macro is used right here because its log line names the source file, the
            // function and the member, which the first test looks for.
            ENGINE_ASSERT_MEMBER(layer, name);
            safeAssign(mLayer, layer);
            return true;
        }
        // Picks the field by name and keeps its address, so that a single safeAssign serves them
        // all. A name that is not listed gives null and is turned down below.
        Node** slot = member == "mBox"          ? &mBox
                      : member == "mOwnerLayer" ? &mOwnerLayer
                      : member == "mFallback"   ? &mFallback
                      : member == "mMover"      ? &mMover
                      : member == "mInner"      ? &mInner
                      : member == "mMissing"    ? &mMissing
                                                : nullptr;
        if (!slot) return false;
        safeAssign(*slot, node);
        return true;
    }

    // The name is copied into a string, so the record does not depend on how long the pointer
    // stays valid.
    void onTimelineCompleted(const char* name) override { completed.push_back(name); }

    Node* mBox = nullptr;
    Node* mOwnerLayer = nullptr;
    Node* mFallback = nullptr;
    Node* mMover = nullptr;
    Node* mInner = nullptr;
    Node* mMissing = nullptr;
    Layer* mLayer = nullptr;
    std::vector<std::string> completed;
};

// Resolves the timeline callback keyframes the fixture names into call actions.
class CallbackPanel : public Node, public TimelineCallbackResolver {
  public:
    ENGINE_CREATE_FUNC(CallbackPanel)
    Action* onResolveTimelineCallback(Ref* target, const char* name, Node* node) override {
        // Without this check the root would also answer for callbacks meant for the owner, as both
        // are CallbackPanels in the test.
        if (target != this) return nullptr;
        // The method is not called here. It is wrapped in an action that the timeline runs when
        // the keyframe's time comes.
        if (std::string(name) == "onQuarter:") return CallFunc::create(this, &CallbackPanel::onQuarter);
        if (std::string(name) == "onHalf:") return CallFunc::create(this, &CallbackPanel::onHalf);
        return nullptr;
    }
    void onQuarter() { calls.push_back("quarter"); }
    void onHalf() { calls.push_back("half"); }
    std::vector<std::string> calls;
};

class LayoutReaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ResourceResolver::addSearchPath(testing_support::testDataDir() + "/layouts");
        // Whatever an earlier test looked up before the fixtures were on the search path (and
        // the cache remembered as missing) is looked up again.
        LayoutDocumentCache::getInstance()->clear();
        library.registerDefaultLoaders();
        library.registerClass<TestPanel>("TestPanel", LayoutClass::Node);
        library.registerClass<CallbackPanel>("CallbackPanel", LayoutClass::Node);
        // The sink captures this, so it has to be removed before the fixture goes away; the
        // returned id is kept for that. Only errors are recorded, so logged() cannot find a
        // warning.
        sink = log::addSink([this](LogPriority priority, const std::string&, const std::string& text) {
            if (priority == LogPriority::Error) errors.push_back(text);
        });
        // The hooks record file names instead of playing anything. They are global to
        // TimelineManager and capture this as well, so TearDown replaces them with empty ones.
        TimelineManager::SoundHooks hooks;
        hooks.preload = [this](const std::string& file) { preloaded.push_back(file); };
        hooks.play = [this](const TimelineSoundKey& key) { played.push_back(key.file); };
        TimelineManager::setSoundHooks(hooks);
        PoolManager::getInstance()->push();
    }
    void TearDown() override {
        // The pool goes first, so nodes are freed while the sink and the hooks still point to a
        // living fixture.
        PoolManager::getInstance()->pop();
        log::removeSink(sink);
        TimelineManager::setSoundHooks({});
    }

    // Null means either that loading failed or that the root is not a TestPanel. The reader ends
    // with this call, so callers get the timelines from the root.
    TestPanel* read(const char* file, Ref* owner = nullptr) {
        LayoutReader reader(&library);
        return dynamic_cast<TestPanel*>(reader.readNodeGraphFromFile(file, owner, Size(960, 640)));
    }
    // Frames of the real scheduler, as the director runs them.
    static void step(float seconds) { Director::getInstance()->getScheduler()->update(seconds); }
    // Looks for a part of the text in any recorded error, so tests need not repeat whole messages.
    bool logged(const std::string& part) const {
        for (const std::string& e : errors) {
            if (e.find(part) != std::string::npos) return true;
        }
        return false;
    }

    NodeLoaderLibrary library;
    int sink = 0;
    std::vector<std::string> errors, preloaded, played;
};

TEST_F(LayoutReaderTest, MembersBindToRootOrOwnerAndPropertiesApply) {
    // Owner and root are of the same class, so the target check in onAssignMember decides which of
    // them gets a member.
    TestPanel* owner = TestPanel::create();
    TestPanel* root = read("members.ccbi", owner);
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->mBox);
    // Half of 400 is 200, and a quarter of 200 is 50.
    EXPECT_EQ(root->mBox->getPosition(), Point(200, 50));  // per cent of the 400 x 200 parent
    EXPECT_EQ(root->mBox->getTag(), 3);
    EXPECT_TRUE(root->mBox->hasTagStr("b"));

    EXPECT_EQ(root->mOwnerLayer, nullptr);  // marked for the owner
    ASSERT_TRUE(owner->mOwnerLayer);
    EXPECT_TRUE(dynamic_cast<Layer*>(owner->mOwnerLayer));
    EXPECT_EQ(owner->mOwnerLayer->getContentSize(), Size(390, 180));
    // Binding to the owner changes only who holds the pointer; the node stays in the root's tree.
    EXPECT_EQ(owner->mOwnerLayer->getParent(), root);

    // A member of the wrong kind logs the assertion line and stays null; loading goes on.
    EXPECT_EQ(root->mLayer, nullptr);
    EXPECT_TRUE(logged("LayoutReaderTest.cpp")) << "the assertion names the source file";
    EXPECT_TRUE(logged("onAssignMember"));
    EXPECT_TRUE(logged("mLayer"));

    // An unregistered class is built by the engine's loader of its base class.
    ASSERT_TRUE(root->mFallback);
    // typeid compares the exact class. A cast to Node would also succeed for a derived class and
    // prove nothing.
    EXPECT_EQ(typeid(*root->mFallback), typeid(Node));
    EXPECT_EQ(root->mFallback->getPosition(), Point(390, 190));

    ASSERT_EQ(root->getChildrenCount(), 5u);
    EXPECT_EQ(root->getChildren().front()->getZOrder(), -1);  // drawn first
    EXPECT_TRUE(TimelineManager::of(root));
    // Only what a layout left is a manager: nothing for no node, a node that was not read, or a
    // user object of another kind.
    EXPECT_EQ(TimelineManager::of(nullptr), nullptr);
    EXPECT_EQ(TimelineManager::of(root->mFallback), nullptr);
    Node* plain = Node::create();
    plain->setUserObject(Node::create());
    EXPECT_EQ(TimelineManager::of(plain), nullptr);
}

TEST_F(LayoutReaderTest, BrokenOrMissingFilesGiveNull) {
    EXPECT_EQ(read("broken.ccbi"), nullptr);
    EXPECT_TRUE(logged("broken.ccbi: $.root.children[0].properties.opacity"));
    EXPECT_EQ(read("no_such_layout.ccbi"), nullptr);
    EXPECT_TRUE(logged("no_such_layout.ccbi"));

    // read() would give null for a root that is not a TestPanel, so this file is read with a
    // reader of its own and checked as a plain Node.
    LayoutReader reader(&library);
    Node* root = reader.readNodeGraphFromFile("self_embed.ccbi", nullptr, Size(960, 640));
    ASSERT_TRUE(root) << "the file itself loads; only the self-embedding node is left empty";
    ASSERT_EQ(root->getChildrenCount(), 1u);
    EXPECT_EQ(root->getChildren()[0]->getChildrenCount(), 0u);
    EXPECT_TRUE(logged("embeds itself"));
}

TEST_F(LayoutReaderTest, TimelinesInterpolateChainAndReportEachEnd) {
    TestPanel* root = read("timeline.ccbi");
    ASSERT_TRUE(root && root->mMover);
    Node* mover = root->mMover;
    auto* timelines = TimelineManager::of(root);
    ASSERT_TRUE(timelines);
    // The sound is asked for while the file is read, before any timeline has reached its key.
    EXPECT_EQ(preloaded, std::vector<std::string>{"tick.wav"});
    EXPECT_EQ(timelines->getRunningSequenceName(), "intro");  // auto-play
    EXPECT_EQ(mover->getPosition(), Point(0, 0));             // time 0 applied at once
    EXPECT_FLOAT_EQ(mover->getScaleX(), 2.0f);                // not animated by intro: file value

    step(0.25f);  // off stage: nothing moves
    EXPECT_EQ(mover->getPosition(), Point(0, 0));

    root->onEnter();
    timelines->setDelegate(root);
    // Intro moves x by 100 in one second, so 0.25 s gives 25. Had the step before onEnter counted,
    // x would be 50 here.
    step(0.25f);
    EXPECT_NEAR(mover->getPositionX(), 25.0f, 1e-4f);
    EXPECT_NEAR(mover->getPositionY(), 10.0f, 1e-4f);
    EXPECT_TRUE(played.empty());
    // The running time is now 0.5 s, where the sound key lies.
    step(0.25f);
    EXPECT_EQ(played, std::vector<std::string>{"tick.wav"});
    step(0.49f);
    EXPECT_NEAR(mover->getPositionX(), 99.0f, 1e-3f);
    // This brings the time to 1 s. Reporting the end, restoring the file's values and starting the
    // next sequence all happen within this one step.
    step(0.01f);
    EXPECT_EQ(root->completed, std::vector<std::string>{"intro"});
    EXPECT_EQ(mover->getPosition(), Point(7, 7));  // idle does not animate it: back to the file's value
    EXPECT_EQ(timelines->getRunningSequenceName(), "idle");  // chained
    step(0.25f);
    // Idle is halfway after 0.25 s. Rate 2 takes the square root of 0.5, about 0.7071, so x has
    // covered that share of the way from 1 to 3 and y of the way from 1 to 5.
    EXPECT_NEAR(mover->getScaleX(), 1.0f + 2.0f * 0.70710678f, 1e-4f);  // "out" easing, rate 2
    EXPECT_NEAR(mover->getScaleY(), 1.0f + 4.0f * 0.70710678f, 1e-4f);
    step(0.25f);
    // These steps carry idle past its end. It names no successor, so no sequence is running
    // afterwards.
    step(0.25f);
    EXPECT_EQ(root->completed, (std::vector<std::string>{"intro", "idle"}));
    EXPECT_EQ(timelines->getRunningSequenceName(), "");
    EXPECT_EQ(played.size(), 1u);
    root->onExit();
}

TEST_F(LayoutReaderTest, RunningBySequenceNameAppliesAtOnceAndIgnoresUnknownNames) {
    TestPanel* root = read("timeline.ccbi");
    ASSERT_TRUE(root);
    auto* timelines = TimelineManager::of(root);
    EXPECT_TRUE(timelines->hasSequence("flash"));
    EXPECT_FALSE(timelines->hasSequence("Flash"));
    EXPECT_EQ(timelines->getFirstSequenceName(), "intro");

    // An unknown name returns false and leaves the current sequence running. The comparison is
    // case-sensitive, as "Flash" shows above.
    EXPECT_FALSE(timelines->runSequence("outro"));
    EXPECT_EQ(timelines->getRunningSequenceName(), "intro");

    ASSERT_TRUE(timelines->runSequence("flash"));
    // No step has been taken yet: the value at time 0 is applied by runSequence itself.
    EXPECT_FALSE(root->mMover->isVisible());
    EXPECT_EQ(root->mMover->getPosition(), Point(7, 7));  // intro's track undone
    root->onEnter();
    step(0.125f);
    EXPECT_TRUE(root->mMover->isVisible());
    EXPECT_NEAR(root->mMover->getRotation(), 45.0f, 1e-3f);
    // Stopping freezes the node at its present values, so the rotation stays at 45. Starting
    // another sequence, in contrast, puts properties it does not animate back to the file's
    // values.
    timelines->stopAll();
    step(0.125f);
    EXPECT_NEAR(root->mMover->getRotation(), 45.0f, 1e-3f);
    EXPECT_EQ(timelines->getRunningSequenceName(), "");
    root->onExit();
}

TEST_F(LayoutReaderTest, SubLayoutsTakeTheNodesPlaceWithItsTimelineSettings) {
    TestPanel* root = read("outer.ccbi");
    ASSERT_TRUE(root);
    auto* inner = dynamic_cast<TestPanel*>(root->mInner);
    ASSERT_TRUE(inner) << "the embedded root is the file's own class";
    // Position, tag and tag string come from the embedding node in the outer file, while the class
    // and the inner members come from the embedded file.
    EXPECT_EQ(inner->getPosition(), Point(5, 6));
    EXPECT_EQ(inner->getTag(), 9);
    EXPECT_TRUE(inner->hasTagStr("embedded"));
    ASSERT_TRUE(inner->mMover) << "the embedded file binds to its own root";
    // The outer panel has a member of the same name, but names inside the embedded file do not
    // reach it.
    EXPECT_EQ(root->mMover, nullptr);

    ASSERT_TRUE(root->mMissing) << "a missing sub-layout leaves an empty node in its place";
    EXPECT_TRUE(logged("no_such_file.ccbi"));
    // A start timeline that does not exist is logged as an error and does not stop the outer file
    // from loading.
    EXPECT_TRUE(logged("Unexpected timeline Name 'nope'!"));

    // The embedded layout has a manager of its own, apart from the one of the outer root.
    auto* timelines = TimelineManager::of(inner);
    ASSERT_TRUE(timelines);
    EXPECT_EQ(timelines->getRunningSequenceName(), "idle");
    EXPECT_FLOAT_EQ(timelines->getStretchFactor(), 2.0f);
    // Entering the outer root puts the embedded layout on stage too, so its timeline moves without
    // a separate onEnter.
    root->onEnter();
    timelines->setDelegate(inner);
    // The factor 2 stretches idle from 0.5 s to 1 s. After 0.5 s it is therefore halfway, and the
    // eased scale is the same as after 0.25 s without stretching.
    step(0.5f);  // half of the stretched second
    EXPECT_NEAR(inner->mMover->getScaleX(), 1.0f + 2.0f * 0.70710678f, 1e-4f);
    EXPECT_TRUE(inner->completed.empty());
    step(0.5f);
    EXPECT_EQ(inner->completed, std::vector<std::string>{"idle"});
    root->onExit();
}

TEST_F(LayoutReaderTest, TimelineCallbackKeysRunTheirResolvedActionsAtTheirTime) {
    CallbackPanel* owner = CallbackPanel::create();
    LayoutReader reader(&library);
    auto* root =
        dynamic_cast<CallbackPanel*>(reader.readNodeGraphFromFile("callbacks.ccbi", owner, Size(960, 640)));
    ASSERT_TRUE(root);
    // The reader is kept in this test because the manager is taken from it here.
    ASSERT_TRUE(reader.getTimelineManager());
    root->onEnter();
    reader.getTimelineManager()->runSequence("go");
    // Small frames place the call between 0.2 s and 0.3 s. They also show that a key fires once,
    // not again in each later frame.
    for (int frame = 0; frame < 20; ++frame)  // 0.2 s
        step(0.01f);
    EXPECT_TRUE(root->calls.empty());
    for (int frame = 0; frame < 10; ++frame)  // 0.3 s
        step(0.01f);
    EXPECT_EQ(root->calls, std::vector<std::string>{"quarter"});
    // Seventy more frames bring the time to about 1 s, well past the half-second callback.
    for (int frame = 0; frame < 70; ++frame)
        step(0.01f);
    EXPECT_EQ(root->calls, std::vector<std::string>{"quarter"}) << "\"onHalf:\" belongs to the owner";
    EXPECT_EQ(owner->calls, std::vector<std::string>{"half"});
    root->onExit();
}

TEST_F(LayoutReaderTest, ASubLayoutStartingFromVisibleRestartsWhenShown) {
    TestPanel* root = read("outer_visible.ccbi");
    ASSERT_TRUE(root && root->mInner);
    auto* outer = TimelineManager::of(root);
    auto* inner = TimelineManager::of(root->mInner);
    ASSERT_TRUE(outer && inner);

    root->mInner->setVisible(false);
    EXPECT_EQ(inner->getRunningSequenceName(), "") << "hidden: its sequences stop";
    root->mInner->setVisible(true);
    EXPECT_EQ(inner->getRunningSequenceName(), "intro") << "shown: its auto-play starts again";

    // The inner timeline is stopped by hand, so finding "intro" running afterwards can only come
    // from the outer sequence. The node was visible already, so it had to be hidden first for
    // showing it to count as a change.
    inner->stopAll();
    ASSERT_TRUE(outer->runSequence("show"));
    EXPECT_TRUE(root->mInner->isVisible());
    EXPECT_EQ(inner->getRunningSequenceName(), "intro") << "the outer sequence hid and showed it at time 0";
}

TEST_F(LayoutReaderTest, RepeatedLoadsBuildFromTheCache) {
    ASSERT_TRUE(read("timeline.ccbi"));
    // SetUp cleared the cache, so the first read had to parse. The count is taken after it, and
    // the five further reads must leave it unchanged.
    const int parsed = LayoutDocumentCache::getInstance()->parseCount();
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(read("timeline.ccbi"));
    EXPECT_EQ(LayoutDocumentCache::getInstance()->parseCount(), parsed);
}

TEST_F(LayoutReaderTest, RetargetingDrivesAnotherNodeOrSaysWhy) {
    TestPanel* root = read("timeline.ccbi");
    ASSERT_TRUE(root);
    auto* timelines = TimelineManager::of(root);
    Node* other = Node::create();
    std::string reason;
    // The number is a zero-based index into the nodes the sequence animates. Intro animates one
    // node, so 0 is valid and 3 is refused.
    EXPECT_FALSE(timelines->retarget(other, "intro", 3, &reason));
    EXPECT_NE(reason.find("animates 1 nodes"), std::string::npos) << reason;
    EXPECT_FALSE(timelines->retarget(other, "missing", 0, &reason));
    EXPECT_NE(reason.find("missing"), std::string::npos);
    EXPECT_FALSE(timelines->retarget(nullptr, "intro", 0, &reason));

    // The other node is not part of the tree. It follows the timeline because the root is on
    // stage: half of intro's 100 is 50.
    ASSERT_TRUE(timelines->retarget(other, "intro", 0, &reason));
    root->onEnter();
    step(0.5f);
    EXPECT_NEAR(other->getPositionX(), 50.0f, 1e-4f);
    root->onExit();
}

}  // namespace
