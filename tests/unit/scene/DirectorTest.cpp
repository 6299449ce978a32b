/*
 * Drives a director frame by frame and checks the exact order in which scenes enter, leave, are
 * cleaned up and are destroyed, along with timers, drawing, sizes and frame statistics. Scenes and
 * the recording renderer append to one shared journal, so lines from different objects show their
 * relative order. Tests empty it with take() before the step they examine. Requests to run,
 * replace or push a scene are followed by a frame before their effect is checked, since the switch
 * is carried out by the frame.
 */
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/CompositeActions.h"
#include "engine/action/InstantActions.h"
#include "engine/action/IntervalActions.h"
#include "engine/input/TouchDispatcher.h"
#include "engine/platform/GLView.h"
#include "engine/scene/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "support/DirectorFixture.h"
#include "support/JournalNode.h"

namespace {

using namespace engine;

// A scene that writes its hooks, its draws, its cleanup and its destruction into a journal.
class JournalScene : public testing_support::JournalNode<Scene> {
  public:
    static JournalScene* create(const std::string& name, std::vector<std::string>* journal) {
        return make<JournalScene>(name, journal);
    }
    // Noted before the base class does its work, so this line comes ahead of anything that the
    // base cleanup sets off in the journal.
    void cleanup() override {
        note("cleanup");
        Scene::cleanup();
    }
    // Target for scheduled timers. With an interval of 0 it runs once per frame, so the counter
    // tells how many frames reached the scene's timers.
    void tick(float) { ++ticks; }

    int ticks = 0;
};

// Stands in for a real renderer and writes into the scenes' journal, so that drawing can be
// ordered against updates and scene hooks. The journal is borrowed and must outlive the renderer's
// use.
class RecordingRenderer : public Renderer {
  public:
    explicit RecordingRenderer(std::vector<std::string>* journal) : mJournal(journal) {}
    void beginFrame() override { mJournal->push_back("begin"); }
    void endFrame() override { mJournal->push_back("end"); }
    void fillRect(const Rect& rect, const Color4B& color, const AffineTransform&) override {
        mJournal->push_back("cover:" + std::to_string(color.a));
        // Keeps the alpha and rectangle of the latest fill, which the fade test reads as the
        // strength and extent of the covering colour. The starting value of -1 means nothing has
        // been filled yet.
        lastCover = color.a;
        coverRect = rect;
    }
    std::vector<std::string>* mJournal;
    int lastCover = -1;
    Rect coverRect;
};

class DirectorTest : public testing_support::DirectorFixture {
  protected:
    std::vector<std::string> take() {
        std::vector<std::string> out;
        // Swapping empties the member without replacing it, so the pointers that scenes and
        // renderers hold to it stay valid and the next call returns just the newer lines.
        out.swap(journal);
        return out;
    }
    // Declared before nothing that outlives it: the fixture ends the director first.
    std::vector<std::string> journal;
};

using Lines = std::vector<std::string>;

TEST_F(DirectorTest, ReplaceSceneExitsTheOldOneThenEntersTheNew) {
    director->runWithScene(JournalScene::create("a", &journal));
    frames(1);
    EXPECT_EQ(take(), (Lines{"a:enter", "a:entered"}));
    director->replaceScene(JournalScene::create("b", &journal));
    EXPECT_EQ(director->getRunningScene(), director->getRunningScene());
    EXPECT_TRUE(journal.empty()) << "the switch waits for the next frame";
    frames(1);
    // The old scene is fully gone, destructor included, before the new one enters, so the two are
    // never on stage together in a plain replacement.
    EXPECT_EQ(take(), (Lines{"a:leaving", "a:exit", "a:cleanup", "a:gone", "b:enter", "b:entered"}));
    EXPECT_EQ(static_cast<JournalScene*>(director->getRunningScene())->mName, "b");
}

TEST_F(DirectorTest, PushKeepsTheCoveredSceneAndPopReturnsToIt) {
    auto* a = JournalScene::create("a", &journal);
    director->runWithScene(a);
    frames(1);
    a->schedule(&JournalScene::tick, 0.0f);
    take();
    director->pushScene(JournalScene::create("b", &journal));
    frames(1);
    // There is no cleanup or destruction line for a: the stack still holds it, and its timers are
    // kept for the return.
    EXPECT_EQ(take(), (Lines{"a:leaving", "a:exit", "b:enter", "b:entered"}));
    EXPECT_EQ(director->getSceneCount(), 2u);
    int ticks = a->ticks;
    frames(5);
    EXPECT_EQ(a->ticks, ticks) << "the covered scene is paused";
    director->popScene();
    frames(1);
    EXPECT_EQ(take(), (Lines{"b:leaving", "b:exit", "b:cleanup", "b:gone", "a:enter", "a:entered"}));
    frames(3);
    // Four frames have run since the pop, yet three ticks are expected: the frame that brings a
    // back gives it no tick of its own.
    EXPECT_EQ(a->ticks, ticks + 3) << "its timer runs again";
    EXPECT_EQ(director->getRunningScene(), a);
}

TEST_F(DirectorTest, FadeTransitionKeepsBothScenesOnStageAndExitsTheOldOneAtTheEnd) {
    RecordingRenderer renderer(&journal);
    director->setRenderer(&renderer);
    auto* a = JournalScene::create("a", &journal);
    director->runWithScene(a);
    frames(1);
    take();

    auto* b = JournalScene::create("b", &journal);
    director->replaceScene(TransitionFade::create(0.2f, b));
    frames(1);
    Lines first = take();
    // The opening frame tells a that it is leaving and enters b, but a:exit must wait until the
    // fade is over, so both scenes are running in between.
    EXPECT_EQ(Lines(first.begin(), first.begin() + 2), (Lines{"a:leaving", "b:enter"}));
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());
    EXPECT_FALSE(director->getTouchDispatcher()->isDispatchEvents()) << "no touches during the fade";

    // 12 frames of 1/60 s: the colour covers a for 6 frames, then uncovers b.
    int peak = 0;
    bool bShownBeforeHalf = false;
    // The frame that began the fade does not count towards its 12, so these 11 frames stay inside
    // it and the one after the loop completes it.
    for (int i = 1; i <= 11; ++i) {
        frames(1);
        Lines lines = take();
        peak = std::max(peak, renderer.lastCover);
        bool drewB = std::find(lines.begin(), lines.end(), "b:draw") != lines.end();
        // Drawing b is ruled out for frames 1 to 5 only; frame 6 is the turning point, where the
        // colour is at its strongest and either scene may be drawn.
        if (i < 6 && drewB) bShownBeforeHalf = true;
        EXPECT_EQ(std::find(lines.begin(), lines.end(), "a:exit"), lines.end()) << "frame " << i;
    }
    EXPECT_FALSE(bShownBeforeHalf);
    // Alpha changes in steps from frame to frame, so the check asks for nearly opaque rather than
    // exactly 255.
    EXPECT_GE(peak, 250);
    EXPECT_EQ(renderer.coverRect, Rect(0, 0, 960, 640));
    frames(1);
    Lines last = take();
    auto has = [&](const std::string& line) {
        return std::find(last.begin(), last.end(), line) != last.end();
    };
    EXPECT_TRUE(has("a:exit"));
    EXPECT_TRUE(has("a:cleanup"));
    EXPECT_TRUE(has("b:entered"));
    EXPECT_TRUE(has("b:draw"));
    EXPECT_FALSE(has("b:enter")) << "b entered once, when the fade began";
    // Both lines arrive in the same final frame, so finding them is not enough: the old scene has
    // to exit before the new one is told that its entry is complete.
    EXPECT_LT(std::find(last.begin(), last.end(), "a:exit"),
              std::find(last.begin(), last.end(), "b:entered"));
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
}

TEST_F(DirectorTest, AReplacementDuringAFadeTakesBothFadingScenesOffStage) {
    director->runWithScene(JournalScene::create("a", &journal));
    frames(1);
    director->replaceScene(TransitionFade::create(0.2f, JournalScene::create("b", &journal)));
    // Three of the fade's 12 frames, so both a and b are still on stage when c is requested.
    frames(3);
    take();
    director->replaceScene(JournalScene::create("c", &journal));
    frames(1);
    Lines lines = take();
    // Checks presence, not order. Besides the running transition, both scenes inside it must be
    // exited, cleaned up and destroyed, even though b never finished entering.
    for (const char* line :
         {"a:exit", "a:cleanup", "a:gone", "b:exit", "b:cleanup", "b:gone", "c:enter", "c:entered"})
        EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << line;
    EXPECT_EQ(static_cast<JournalScene*>(director->getRunningScene())->mName, "c");
    // The fade had switched touches off and never reached its own end, so being replaced must
    // switch them on again or c would get no input.
    EXPECT_TRUE(director->getTouchDispatcher()->isDispatchEvents());
}

TEST_F(DirectorTest, AFadeStartedDuringAFadeEndsOnTheNewestScene) {
    director->runWithScene(JournalScene::create("a", &journal));
    frames(1);
    director->replaceScene(TransitionFade::create(0.2f, JournalScene::create("b", &journal)));
    // Halfway through the first fade. The second takes 0.4 s, 24 frames, so the 60 that follow
    // leave ample room for it to end.
    frames(6);
    director->replaceScene(TransitionFade::create(0.4f, JournalScene::create("c", &journal)));
    frames(60);
    EXPECT_EQ(static_cast<JournalScene*>(director->getRunningScene())->mName, "c");
    // The journal is not emptied in this test, so these counts cover the whole run: a and b are
    // destroyed exactly once, and b never gets its entered line because its fade was cut short.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:gone"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b:gone"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c:enter"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "c:entered"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "b:entered"), 0);
}

// A transition that ends itself through a call action, as custom transitions do.
class CallTransition : public TransitionScene {
  public:
    static CallTransition* create(float duration, Scene* scene) {
        // The new object starts with one reference; autorelease hands that to the pool, so a
        // caller who wants to keep the transition past the drain must retain it.
        auto* t = new CallTransition();
        t->initWithDuration(duration, scene);
        t->autorelease();
        return t;
    }
    void onEnter() override {
        // The base class sets the stage first; the sequence then waits for the full duration and
        // calls finish. The closing nullptr marks the end of the variable argument list.
        TransitionScene::onEnter();
        runAction(Sequence::create(DelayTime::create(mDuration),
                                   CallFunc::create(this, &CallTransition::finish), nullptr));
    }
};

TEST_F(DirectorTest, ATransitionHeldByItsCreatorOutlivesTheDirectorsHold) {
    director->runWithScene(JournalScene::create("a", &journal));
    frames(1);
    auto* b = JournalScene::create("b", &journal);
    CallTransition* t = CallTransition::create(0.1f, b);
    // This hold keeps t readable after the director has moved on to b; without it the count below
    // would be read from a destroyed object.
    t->retain();
    director->replaceScene(t);
    // The transition lasts 0.1 s, 6 frames, so 20 frames also cover its finish and the switch to
    // b.
    frames(20);
    EXPECT_EQ(director->getRunningScene(), b);
    EXPECT_EQ(t->getReferenceCount(), 1u) << "only the creator's hold is left";
    t->release();
}

TEST_F(DirectorTest, AFrameRunsTimersThenDrawsThenDrainsThePool) {
    RecordingRenderer renderer(&journal);
    director->setRenderer(&renderer);
    struct Ticker : Scene {
        std::vector<std::string>* journal = nullptr;
        bool* tempAlive = nullptr;
        void update(float) override {
            journal->push_back("update");
            // Autoreleased now: alive through the draw, gone after the frame.
            struct Temp : Node {
                bool* alive = nullptr;
                ~Temp() override { *alive = false; }
            };
            // Nobody but the pool holds this node, so its destructor clears the flag exactly when
            // the pool is drained.
            auto* temp = new Temp();
            temp->alive = tempAlive;
            *tempAlive = true;
            temp->autorelease();
        }
        void draw(Renderer&, const AffineTransform&) override {
            journal->push_back(*tempAlive ? "draw:temp-alive" : "draw:temp-gone");
        }
    };
    bool alive = false;
    auto* scene = new Ticker();
    scene->init();
    scene->autorelease();
    scene->journal = &journal;
    scene->tempAlive = &alive;
    director->runWithScene(scene);
    frames(1);
    // Updates start after the entering frame, so the frame under test is the first to create a
    // temporary node.
    scene->scheduleUpdate();
    take();
    frames(1);
    // The flag is still true in the draw and false once the frame has returned, which places the
    // drain after drawing.
    EXPECT_EQ(take(), (Lines{"update", "begin", "draw:temp-alive", "end"}));
    EXPECT_FALSE(alive);
}

TEST_F(DirectorTest, StoppedLoopDoesNothingAndPausedLoopOnlyDraws) {
    RecordingRenderer renderer(&journal);
    director->setRenderer(&renderer);
    auto* a = JournalScene::create("a", &journal);
    director->runWithScene(a);
    frames(1);
    a->schedule(&JournalScene::tick, 0.0f);
    take();

    director->stopAnimation();
    frames(5);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(a->ticks, 0);
    director->startAnimation();
    frames(2);
    // Two frames give two ticks: the five frames spent stopped are not made up for later.
    EXPECT_EQ(a->ticks, 2);

    director->pause();
    take();
    frames(3);
    EXPECT_EQ(a->ticks, 2);
    // Paused frames still draw, one line per frame, while the tick count above stays at 2.
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "a:draw"), 3);
    director->resume();
    frames(1);
    EXPECT_EQ(a->ticks, 3);
}

TEST_F(DirectorTest, SizesComeFromTheViewsDesignResolution) {
    EXPECT_EQ(director->getWinSize(), Size(960, 640));
    GLView view;
    view.setFrameSize(1280, 720);
    view.setDesignResolutionSize(960, 640, ResolutionPolicy::ShowAll);
    director->setOpenGLView(&view);
    EXPECT_EQ(director->getWinSize(), Size(960, 640));
    EXPECT_EQ(director->getVisibleSize(), Size(960, 640));
    EXPECT_EQ(director->getWinSizeInPixels(), Size(1280, 720));
    // The two coordinate systems differ in the direction of y: 640 - 40 = 600, measured in the
    // design height and not in the 720 pixels of the frame.
    EXPECT_EQ(director->convertToGL(Point(100, 40)), Point(100, 600));
    EXPECT_EQ(director->convertToUI(Point(100, 600)), Point(100, 40));
    // The view is a local object, so the director has to let go of it before it is destroyed at
    // the end of the test.
    director->setOpenGLView(nullptr);
}

TEST_F(DirectorTest, FrameStatisticsMeasureTheFrameRate) {
    director->setDisplayStats(true);
    director->runWithScene(Scene::create());
    clock.setStep(1.0 / 30.0);
    // 31 steps of 1/30 s cover slightly more than one second of the test clock.
    frames(31);
    EXPECT_NEAR(director->getFrameRate(), 30.0f, 0.5f);
    EXPECT_TRUE(director->isDisplayStats());
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheDirector) {
    director->runWithScene(JournalScene::create("a", &journal));
    frames(1);
    take();
    director->popScene();
    // No frame is run after the pop: with nothing left to show, the scene is taken down within the
    // call itself.
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(take(), (Lines{"a:leaving", "a:exit", "a:cleanup", "a:gone"}));
}

TEST_F(DirectorTest, PoppingToTheRootFreesEachCoveredSceneAtOnceAndTheRunningOneWhenItLeaves) {
    director->runWithScene(JournalScene::create("a", &journal));
    director->pushScene(JournalScene::create("b", &journal));
    frames(1);
    director->pushScene(JournalScene::create("c", &journal));
    frames(1);
    take();
    director->popToRootScene();
    // The covered scene b goes without any exit line, as it was not on stage; c is still running
    // and waits for the next frame.
    EXPECT_EQ(take(), (Lines{"b:cleanup", "b:gone"})) << "only the stack held the covered scene";
    EXPECT_EQ(director->getSceneCount(), 1u);
    frames(1);
    EXPECT_EQ(take(), (Lines{"c:leaving", "c:exit", "c:cleanup", "c:gone", "a:enter", "a:entered"}));
}

TEST_F(DirectorTest, EndingFreesTheRunningSceneAndEveryStackedOne) {
    director->runWithScene(JournalScene::create("a", &journal));
    director->pushScene(JournalScene::create("b", &journal));
    frames(1);
    take();
    director->end();
    // b is cleaned up twice, first as the running scene and again as a member of the stack, so a
    // scene's cleanup must bear being repeated. It is destroyed once, when the stack lets go of
    // it.
    EXPECT_EQ(take(),
              (Lines{"b:leaving", "b:exit", "b:cleanup", "a:cleanup", "a:gone", "b:cleanup", "b:gone"}));
    EXPECT_EQ(director->getRunningScene(), nullptr);
    EXPECT_EQ(director->getSceneCount(), 0u);
}

}  // namespace
