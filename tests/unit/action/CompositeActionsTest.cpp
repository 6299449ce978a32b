/*
 * Checks how sequences, spawns, repeats and eased actions advance frame by frame, and how long
 * they keep their parts alive. The timing tests put a node into the running scene, step it with
 * the fixture's `run`, and compare its state and the frame numbers its callback stored with values
 * worked out at 1/60 s per frame. The lifetime tests count living objects through a pointer to a
 * local integer, so that integer has to outlive the objects. One table of builders feeds both
 * tests of how long parts live.
 */
#include "engine/action/CompositeActions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/EaseActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/DirectorFixture.h"
#include "support/SceneFixture.h"

namespace {

using namespace engine;

class CompositeActions : public testing_support::SceneFixture {};

// Notes the frame of each call.
struct Marker : Node {
    // Points at the fixture's live counter rather than a copy, and has to be set before `mark` can
    // run. `run` raises the counter before each loop, so a call made in the first frame stores 1.
    const int* frame = nullptr;
    std::vector<int> marks;
    void mark() { marks.push_back(*frame); }
};

// The scene's reference keeps the marker alive once the autorelease takes effect, so the plain
// pointer returned is good for as long as the marker stays in the scene.
Marker* newMarker(Scene* scene, const int* frame) {
    auto* m = new Marker();
    m->init();
    m->autorelease();
    m->frame = frame;
    scene->addChild(m);
    return m;
}

TEST_F(CompositeActions, SequenceStepsThroughItsPartsOnExactFrames) {
    Marker* m = newMarker(scene, &frame);
    m->runAction(Sequence::create(ScaleTo::create(0.1f, 1.1f), ScaleTo::create(0.1f, 1.0f),
                                  CallFunc::create(m, &Marker::mark), nullptr));
    run(6);
    EXPECT_NEAR(m->getScale(), 1.1f, 1e-5f) << "first part ends on frame 6";
    run(3);
    EXPECT_NEAR(m->getScale(), 1.05f, 1e-4f);
    run(3);
    EXPECT_NEAR(m->getScale(), 1.0f, 1e-6f);
    EXPECT_EQ(m->marks, std::vector<int>{12});
    EXPECT_EQ(m->numberOfRunningActions(), 0u);
}

// The delay fills frames 1 to 60 and the spawn frames 61 to 90. At frame 75 the fade is half done,
// 255 / 2 = 127.5, so the check allows 1 either way for rounding. The bounce scale is checked only
// at its end, where it must be exactly 2.
TEST_F(CompositeActions, DelayThenSpawnOfBounceScaleAndFadeIn) {
    Marker* m = newMarker(scene, &frame);
    m->setScale(0);
    m->setOpacity(0);
    m->runAction(Sequence::create(
        DelayTime::create(1.0f),
        Spawn::create(EaseBounceOut::create(ScaleTo::create(0.5f, 2.0f)), FadeIn::create(0.5f), nullptr),
        CallFunc::create(m, &Marker::mark), nullptr));
    run(60);
    EXPECT_EQ(m->getScale(), 0.0f) << "nothing moves during the delay";
    run(15);
    EXPECT_NEAR(m->getOpacity(), 128, 1);
    run(15);
    EXPECT_EQ(m->getScale(), 2.0f);
    EXPECT_EQ(m->getOpacity(), 255);
    EXPECT_EQ(m->marks, std::vector<int>{90});
}

// The fade is over at frame 30, when the move has done 30 of its 180 frames: 300 * 30 / 180 = 50.
// The call on frame 180 shows that the sequence waited for the longest part, not the first to
// finish.
TEST_F(CompositeActions, SpawnLastsAsLongAsItsLongestPart) {
    Marker* m = newMarker(scene, &frame);
    m->runAction(Sequence::create(Spawn::create(FadeIn::create(0.5f), MoveTo::create(3.0f, Point(300, 0)),
                                                ScaleTo::create(3.0f, 2.0f), nullptr),
                                  CallFunc::create(m, &Marker::mark), nullptr));
    run(30);
    EXPECT_EQ(m->getOpacity(), 255);
    EXPECT_NEAR(m->getPositionX(), 50, 1e-3f);
    run(150);
    EXPECT_EQ(m->getPosition(), Point(300, 0));
    EXPECT_EQ(m->marks, std::vector<int>{180});
}

TEST_F(CompositeActions, FourSkewAndMoveSpawnsThenACall) {
    Marker* m = newMarker(scene, &frame);
    const float k = 1;
    std::vector<FiniteTimeAction*> parts;
    const float skews[] = {8 * k, 0, -8 * k, 0};
    const float xs[] = {-5 * k, 0, 5 * k, 0};
    for (int i = 0; i < 4; ++i)
        parts.push_back(
            Spawn::create(SkewTo::create(0.5f, skews[i], 0), MoveTo::create(0.5f, Point(xs[i], 0)), nullptr));
    parts.push_back(CallFunc::create(m, &Marker::mark));
    m->runAction(Sequence::create(parts));
    // Each spawn takes 30 frames. Frame 75 is the one checkpoint inside a part: halfway through
    // the third, skew is between 0 and -8 and x between 0 and 5, giving -4 and 2.5.
    const struct {
        int frame;
        float skew, x;
    } checkpoints[] = {{30, 8, -5}, {60, 0, 0}, {75, -4, 2.5f}, {90, -8, 5}, {120, 0, 0}};
    for (const auto& c : checkpoints) {
        // `frame` is the fixture's running count, so this runs just the frames still missing; the
        // checkpoints have to be in ascending order.
        run(c.frame - frame);
        EXPECT_NEAR(m->getSkewX(), c.skew, 1e-3f) << "frame " << c.frame;
        EXPECT_NEAR(m->getPositionX(), c.x, 1e-3f) << "frame " << c.frame;
    }
    EXPECT_EQ(m->marks, std::vector<int>{120});
}

TEST_F(CompositeActions, RepeatRunsItsActionTheGivenNumberOfTimes) {
    Marker* m = newMarker(scene, &frame);
    m->runAction(Repeat::create(
        Sequence::create(MoveBy::create(0.1f, Point(10, 0)), CallFunc::create(m, &Marker::mark), nullptr),
        3));
    // Three of the six frames of the first round give half of the 10 points. The later 40 frames
    // go well past frame 18, so a fourth round would show up as a position beyond 30 or an extra
    // mark.
    run(3);
    EXPECT_NEAR(m->getPositionX(), 5, 1e-3f);
    run(40);
    EXPECT_NEAR(m->getPositionX(), 30, 1e-3f);
    EXPECT_EQ(m->marks, (std::vector<int>{6, 12, 18}));
    EXPECT_EQ(m->numberOfRunningActions(), 0u);
}

TEST_F(CompositeActions, RepeatForeverCarriesLeftoverTimeIntoTheNextRun) {
    Marker* m = newMarker(scene, &frame);
    // 0.05 s is three frames: the call lands on every third frame without drift.
    m->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.05f), CallFunc::create(m, &Marker::mark), nullptr)));
    // 600 frames at three per round make 200 calls. Time lost or gained at each restart would add
    // up over that many rounds and move the last mark off frame 600.
    run(600);
    ASSERT_EQ(m->marks.size(), 200u);
    EXPECT_EQ(m->marks.front(), 3);
    EXPECT_EQ(m->marks.back(), 600);
    EXPECT_EQ(m->numberOfRunningActions(), 1u);
    m->stopAllActions();
    run(10);
    EXPECT_EQ(m->marks.size(), 200u);
}

TEST_F(CompositeActions, AClonedCompositeRunsOnAnotherNodeIndependently) {
    Marker* a = newMarker(scene, &frame);
    Marker* b = newMarker(scene, &frame);
    Action* original =
        Sequence::create(MoveTo::create(0.2f, Point(100, 0)), MoveTo::create(0.2f, Point(100, 100)), nullptr);
    a->runAction(original);
    run(12);
    // The clone is taken while the original is between its two moves. It must start from the first
    // move all the same, so 12 frames later `b` is at (100, 0) while `a` has finished at (100,
    // 100).
    b->runAction(original->clone());
    run(12);
    EXPECT_EQ(a->getPosition(), Point(100, 100));
    EXPECT_EQ(b->getPosition(), Point(100, 0));
}

TEST_F(CompositeActions, ACallThatStopsItsOwnSequenceEndsItCleanly) {
    struct Stopper : Node {
        void stopAll() { stopAllActions(); }
    };
    auto* s = new Stopper();
    s->init();
    s->autorelease();
    scene->addChild(s);
    // The call comes first, so the stop happens while the sequence is being stepped. The move
    // behind it must then never start, which is why the position stays at the origin.
    s->runAction(Sequence::create(CallFunc::create(s, &Stopper::stopAll), MoveTo::create(0.1f, Point(50, 0)),
                                  nullptr));
    run(10);
    EXPECT_EQ(s->getPosition(), Point(0, 0));
    EXPECT_EQ(s->numberOfRunningActions(), 0u);
}

}  // namespace

namespace {

class ActionTeardown : public testing_support::DirectorFixture {};

// The moves repeat forever, so they cannot finish by themselves before the director ends. The
// count is raised by hand next to each node and lowered by its destructor, so zero means that
// neither the scene nor an action still holds a node.
TEST_F(ActionTeardown, EndingTheDirectorStopsEveryRunningActionAndFreesItsTargets) {
    struct Counted : engine::Node {
        int* alive = nullptr;
        ~Counted() override { --*alive; }
    };
    int alive = 0;
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    for (int i = 0; i < 5; ++i) {
        auto* node = new Counted();
        node->init();
        node->autorelease();
        node->alive = &alive;
        ++alive;
        scene->addChild(node);
        node->runAction(engine::RepeatForever::create(engine::MoveBy::create(1.0f, engine::Point(1, 0))));
    }
    frames(3);
    EXPECT_EQ(alive, 5);
    director->end();
    EXPECT_EQ(alive, 0);
}

}  // namespace

namespace {

using namespace engine;

// A delay that counts the living ones of its kind, clones included.
struct CountedDelay : DelayTime {
    int* alive;
    CountedDelay(float duration, int* count) : DelayTime(duration), alive(count) { ++*alive; }
    ~CountedDelay() override { --*alive; }
    // Builds another counted delay on the same counter, so the parts of a cloned composite are
    // counted too.
    CountedDelay* clone() const override { return make(getDuration(), alive); }
    static CountedDelay* make(float duration, int* count) {
        return finishCreate(new CountedDelay(duration, count), true);
    }
};

// Each composite with the parts it holds; all of them finish after 0.3 s but the endless one.
struct Holder {
    const char* name;
    int parts;
    bool finishes;
    // Makes a new composite on each call, its parts counted in the integer passed in, so no two
    // rounds share an action.
    ActionInterval* (*build)(int* alive);
};

const Holder kHolders[] = {
    {"sequence", 2, true,
     [](int* a) -> ActionInterval* {
         return Sequence::create(CountedDelay::make(0.1f, a), CountedDelay::make(0.2f, a));
     }},
    {"spawn", 2, true,
     [](int* a) -> ActionInterval* {
         return Spawn::create(CountedDelay::make(0.1f, a), CountedDelay::make(0.3f, a));
     }},
    {"sequence in a spawn", 3, true,
     [](int* a) -> ActionInterval* {
         return Spawn::create(Sequence::create(CountedDelay::make(0.1f, a), CountedDelay::make(0.2f, a)),
                              CountedDelay::make(0.3f, a));
     }},
    {"repeat", 1, true,
     [](int* a) -> ActionInterval* { return Repeat::create(CountedDelay::make(0.1f, a), 3); }},
    {"repeat forever", 1, false,
     [](int* a) -> ActionInterval* { return RepeatForever::create(CountedDelay::make(0.1f, a)); }},
    {"ease", 1, true,
     [](int* a) -> ActionInterval* {
         return ActionEase::create(CountedDelay::make(0.3f, a), EaseType::Linear);
     }},
};

class ActionLifetime : public testing_support::SceneFixture {};

TEST_F(ActionLifetime, APartLivesExactlyAsLongAsTheCompositeThatHoldsIt) {
    for (const Holder& holder : kHolders) {
        SCOPED_TRACE(holder.name);
        int alive = 0;
        RefPtr<ActionInterval> parent;
        // The inner pool takes the autoreleased objects made by the builder, and popping it drops
        // the pool's references. After that `parent` alone keeps the composite, so the counts
        // below reflect ownership and not a pool yet to be emptied.
        PoolManager::getInstance()->push();
        parent = holder.build(&alive);
        PoolManager::getInstance()->pop();
        EXPECT_EQ(alive, holder.parts);
        {
            PoolManager::getInstance()->push();
            RefPtr<Action> copy = parent->clone();
            PoolManager::getInstance()->pop();
            EXPECT_EQ(alive, 2 * holder.parts) << "a clone holds parts of its own";
        }
        // The inner block has ended and `copy` with it, so the count falls back from twice the
        // parts to one set.
        EXPECT_EQ(alive, holder.parts) << "a clone's parts go with it";
        parent.reset();
        EXPECT_EQ(alive, 0);
    }
}

TEST_F(ActionLifetime, APartGoesWhenItsCompositeEndsIsStoppedOrLosesItsTarget) {
    enum class End { Runs, Stopped, TargetRemoved };
    for (const Holder& holder : kHolders) {
        for (End end : {End::Runs, End::Stopped, End::TargetRemoved}) {
            // The endless composite has no end of its own to wait for; it is still tested by
            // stopping it and by removing its target.
            if (end == End::Runs && !holder.finishes) continue;
            SCOPED_TRACE(std::string(holder.name) + " / end " + std::to_string(int(end)));
            int alive = 0;
            Node* node = Node::create();
            scene->addChild(node);
            node->runAction(holder.build(&alive));
            // Three frames are 0.05 s, less than the shortest part of 0.1 s, so every composite is
            // still running when its parts are counted.
            run(3);
            EXPECT_EQ(alive, holder.parts) << "the running composite holds its parts";
            // Brings the total to 33 frames, or 0.55 s, well past the 0.3 s the composites need.
            if (end == End::Runs) run(30);
            if (end == End::Stopped) node->stopAllActions();
            if (end == End::TargetRemoved) node->removeFromParentAndCleanup(true);
            run(1);
            EXPECT_EQ(alive, 0);
            // Clears the scene for the next round. After TargetRemoved the node has already left
            // the scene and may be gone, so the pointer must not be used again.
            if (end != End::TargetRemoved) node->removeFromParentAndCleanup(true);
        }
    }
}

}  // namespace
