/*
 * Checks on which frames scheduled callbacks run. A test puts recording nodes on the stage,
 * schedules a timer or a per-frame update, steps the fixture with run and compares the stored
 * frame numbers with a fixed list. The numbers rest on 60 steps a second counted from 1, so 0.5 s
 * is frame 30.
 */
#include "engine/scene/Scheduler.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/SceneFixture.h"

namespace {

using engine::Node;

class SchedulerTest : public testing_support::SceneFixture {};

// Records the frame number of every call.
class Ticker : public Node {
  public:
    // The node keeps the pointer, not the number, so a later call reads the frame of that moment
    // and the counter must outlive the node. The node is autoreleased: a caller adds it to a
    // parent or retains it to keep it.
    static Ticker* create(const int* frame) {
        auto* node = new Ticker();
        node->init();
        node->mFrame = frame;
        node->autorelease();
        return node;
    }
    void tick(float dt) {
        calls.push_back(*mFrame);
        elapsed.push_back(dt);
        // Tested after the push, so the call that stops the timer is recorded too. A stopAfter of
        // 0 lets it run on.
        if (stopAfter > 0 && static_cast<int>(calls.size()) == stopAfter) unschedule(&Ticker::tick);
    }
    void update(float dt) override { updates.push_back(*mFrame); }
    const int* mFrame = nullptr;
    std::vector<int> calls;
    std::vector<float> elapsed;
    std::vector<int> updates;
    int stopAfter = 0;
};

TEST_F(SchedulerTest, AOneShotFiresOnceAfterItsDelay) {
    Ticker* t = Ticker::create(&frame);
    scene->addChild(t);
    t->scheduleOnce(&Ticker::tick, 0.5f);
    run(100);
    // One entry after 100 frames also shows that nothing repeats at frame 60 or 90.
    ASSERT_EQ(t->calls, std::vector<int>{30});
    EXPECT_NEAR(t->elapsed[0], 0.5f, 1e-4f);
    EXPECT_FALSE(t->isScheduled(&Ticker::tick));
}

TEST_F(SchedulerTest, IntervalsLandOnExactFramesWithoutDrift) {
    const struct {
        float interval;
        std::vector<int> frames;
    } cases[] = {
        {3.0f, {180, 360, 540}},
        {0.5f, {30, 60, 90, 120}},
        {0.0f, {1, 2, 3, 4}},
    };
    for (const auto& c : cases) {
        Ticker* t = Ticker::create(&frame);
        scene->addChild(t);
        // Every case counts from frame 1 again, so the counter goes back to 0 before the timer is
        // scheduled.
        frame = 0;
        t->schedule(&Ticker::tick, c.interval);
        run(c.frames.back());
        // Compared exactly: 3 s is 180 steps, and a rounding error carried from call to call would
        // move a later entry by a frame. An interval of 0 means each frame.
        EXPECT_EQ(t->calls, c.frames) << "interval " << c.interval;
        t->removeFromParent();
    }
}

TEST_F(SchedulerTest, RepeatAndDelayCountCallsAfterTheFirst) {
    Ticker* t = Ticker::create(&frame);
    scene->addChild(t);
    t->schedule(&Ticker::tick, 0.25f, 2, 1.0f);  // at 1.0 s, then twice every 0.25 s
    run(200);
    // 1.0 s is frame 60 and 0.25 s is 15 frames, giving 60, 75, 90. Running on to 200 shows that
    // no call follows at 105.
    EXPECT_EQ(t->calls, (std::vector<int>{60, 75, 90}));
}

TEST_F(SchedulerTest, ACallbackMayUnscheduleItself) {
    Ticker* t = Ticker::create(&frame);
    scene->addChild(t);
    t->stopAfter = 3;
    t->schedule(&Ticker::tick, 0.0f);
    run(10);
    EXPECT_EQ(t->calls, (std::vector<int>{1, 2, 3}));
}

TEST_F(SchedulerTest, PauseAndResumeStopTheClockOfATarget) {
    Ticker* t = Ticker::create(&frame);
    scene->addChild(t);
    t->schedule(&Ticker::tick, 0.5f);
    // 20 of the 30 frames pass before the pause. Frames 21 to 120 don't count, and the last 10 end
    // at frame 130.
    run(20);
    t->pauseSchedulerAndActions();
    run(100);
    EXPECT_TRUE(t->calls.empty());
    t->resumeSchedulerAndActions();
    run(10);  // 20 + 10 frames of running time: half a second
    EXPECT_EQ(t->calls, std::vector<int>{130});
}

TEST_F(SchedulerTest, OffStageNodesArePausedAndCleanupStopsEverything) {
    Ticker* t = Ticker::create(&frame);
    // The node has no parent at first and loses it again later, so the test holds its own
    // reference until the release at the end.
    t->retain();
    t->scheduleUpdate();
    run(3);
    EXPECT_TRUE(t->updates.empty()) << "not on stage yet";
    scene->addChild(t);
    run(2);
    EXPECT_EQ(t->updates, (std::vector<int>{4, 5}));
    t->removeFromParentAndCleanup(true);
    scene->addChild(t);
    run(2);
    EXPECT_EQ(t->updates.size(), 2u) << "cleanup unscheduled the update for good";
    t->release();
}

TEST_F(SchedulerTest, UpdatesRunByPriorityThenArrival) {
    struct Order : Node {
        std::vector<int>* log = nullptr;
        int id = 0;
        void update(float) override { log->push_back(id); }
    };
    std::vector<int> log;
    const int priorities[] = {5, -3, 0, 5, -3};
    for (int i = 0; i < 5; ++i) {
        auto* n = new Order();
        n->init();
        n->autorelease();
        n->log = &log;
        n->id = i;
        scene->addChild(n);
        n->scheduleUpdateWithPriority(priorities[i]);
    }
    run(1);
    // Lower priorities run first: ids 1 and 4 have -3, id 2 has 0, ids 0 and 3 have 5. Equal ones
    // keep the order in which they were scheduled.
    EXPECT_EQ(log, (std::vector<int>{1, 4, 2, 0, 3}));
}

TEST_F(SchedulerTest, UnschedulingAnotherTargetDuringTheFrameStopsItAtOnce) {
    struct Killer : Node {
        Node* victim = nullptr;
        void update(float) override { victim->unscheduleUpdate(); }
    };
    Ticker* victim = Ticker::create(&frame);
    auto* killer = new Killer();
    killer->init();
    killer->autorelease();
    killer->victim = victim;
    scene->addChild(killer);
    scene->addChild(victim);
    // Scheduled before the victim at the same priority, so it runs first in frame 1, when the
    // victim's update is already due.
    killer->scheduleUpdate();
    victim->scheduleUpdate();
    run(3);
    EXPECT_TRUE(victim->updates.empty());
}

TEST_F(SchedulerTest, ATimerScheduledDuringTheFrameStartsWithTheNextFrame) {
    struct Starter : Node {
        Ticker* other = nullptr;
        void update(float) override {
            // This update runs every frame; the check keeps it from scheduling the timer again in
            // frames 2 and 3.
            if (!other->isScheduled(&Ticker::tick)) other->schedule(&Ticker::tick, 0.0f);
        }
    };
    Ticker* other = Ticker::create(&frame);
    auto* starter = new Starter();
    starter->init();
    starter->autorelease();
    starter->other = other;
    scene->addChild(starter);
    scene->addChild(other);
    starter->scheduleUpdate();
    run(3);
    EXPECT_EQ(other->calls, (std::vector<int>{2, 3}));
}

}  // namespace
