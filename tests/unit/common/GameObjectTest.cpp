/*
 * Checks how GameObjects pass updates down to their children, listen to their layout timelines,
 * and run animations through a tree. Recorder writes each update and each finished sequence into
 * one journal, so the tests compare order as well as content. No scene is running: the tests call
 * onEnter and onExit themselves and step the director's scheduler by hand. Sequences finish during
 * such a step, not when they are started.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/GameObject.h"
#include "common/Util.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/layout/LayoutDocumentCache.h"
#include "engine/layout/TimelineManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace {

// Shared by all recorders and tests, so SetUp empties it before each test.
std::vector<std::string> journal;

// Writes its name into the journal for every update and every timeline end.
class Recorder : public GameObject {
  public:
    static Recorder* create(const std::string& name) {
        auto* r = new Recorder();
        r->init();
        r->mName = name;
        r->autorelease();
        return r;
    }
    void updateGame(float dt) override {
        // Written before the base call, which updates the children, so a parent appears ahead of
        // them.
        journal.push_back("update " + mName);
        GameObject::updateGame(dt);
    }
    void onTimelineCompleted(const char* sequence) override { journal.push_back(mName + " " + sequence); }

  private:
    std::string mName;
};

class GameObjectTest : public ::testing::Test {
  protected:
    void SetUp() override {
        journal.clear();
        engine::PoolManager::getInstance()->push();
    }
    void TearDown() override { engine::PoolManager::getInstance()->pop(); }

    // Gives `node` a timeline manager of a one-sequence file, as the layout reader would.
    static void attachTimelines(engine::Node* node, const char* sequenceName) {
        // The sequence name is part of the file name, so "star1" and "star2" become separate
        // documents in the cache.
        const std::string file = std::string("shell_ui_") + sequenceName + ".ccbi";
        auto doc = engine::LayoutDocumentCache::getInstance()->addFromText(
            file, std::string(R"({"format": "beatling-layout", "version": 1, "sequences": [{"name": ")") +
                      sequenceName + R"(", "length": 0}], "root": {"class": "Node"}})");
        // A failed ASSERT returns from this helper alone; the calling test carries on.
        ASSERT_TRUE(doc);
        ASSERT_TRUE(engine::TimelineManager::attachTo(doc, node));
    }
};

TEST_F(GameObjectTest, UpdateGameReachesDirectGameObjectChildrenInOrder) {
    Recorder* root = Recorder::create("root");
    Recorder* a = Recorder::create("a");
    Recorder* b = Recorder::create("b");
    engine::Node* plain = engine::Node::create();
    plain->addChild(Recorder::create("under plain"));  // not reached: its parent is no GameObject
    root->addChild(a);
    root->addChild(plain);
    root->addChild(b, -1);  // drawn first, so first in child order
    a->addChild(Recorder::create("a1"));
    root->updateGame(0.016f);
    // Child order decides: b has order -1 and comes before a, and a1 follows its parent a before
    // anything else could.
    EXPECT_EQ(journal, (std::vector<std::string>{"update root", "update b", "update a", "update a1"}));
}

TEST_F(GameObjectTest, EnteringTheStageListensToTheLayoutTimelinesAndLeavingDropsThem) {
    Recorder* object = Recorder::create("w");
    attachTimelines(object, "Default Timeline");
    auto* timelines = engine::TimelineManager::of(object);
    ASSERT_TRUE(timelines);
    object->onEnter();
    // Entering makes the object the delegate of its timelines; this is how onTimelineCompleted
    // gets called.
    EXPECT_EQ(timelines->getDelegate(), object);
    Util::traverseAndRunAnimation(object, "Default Timeline");
    // The sequence has length 0, so this single step is enough to end it and fill the journal.
    engine::Director::getInstance()->getScheduler()->update(1.0f / 60);
    EXPECT_EQ(journal, std::vector<std::string>{"w Default Timeline"});
    object->onExit();
    // The user object slot holds the timelines, so emptying it drops them.
    EXPECT_EQ(object->getUserObject(), nullptr);
}

TEST_F(GameObjectTest, TraverseAndRunAnimationRunsChildrenFirst) {
    Recorder* root = Recorder::create("root");
    Recorder* a = Recorder::create("a");
    Recorder* b = Recorder::create("b");
    Recorder* c = Recorder::create("c");
    Recorder* other = Recorder::create("other");
    root->addChild(a);
    root->addChild(b);
    a->addChild(c);
    b->addChild(other);
    for (Recorder* r : {root, a, b, c})
        attachTimelines(r, "star1");
    attachTimelines(other, "star2");  // its file lacks "star1": nothing happens
    // Entering at the root reaches the whole tree, so the nested recorders listen too.
    root->onEnter();
    // A node starts after its children: c before a, then b once other has been passed over, and
    // root last.
    Util::traverseAndRunAnimation(root, "star1");
    // A null root is accepted and adds nothing to the journal.
    Util::traverseAndRunAnimation(nullptr, "star1");
    // Zero-length sequences end on the next frame, in the order they were started.
    engine::Director::getInstance()->getScheduler()->update(1.0f / 60);
    EXPECT_EQ(journal, (std::vector<std::string>{"c star1", "a star1", "b star1", "root star1"}));
    // Balances the onEnter made by hand above, so the tree leaves the stage before the pool
    // releases it.
    root->onExit();
}

}  // namespace
