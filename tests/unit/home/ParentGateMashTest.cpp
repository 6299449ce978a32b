// The parental gate under a small child's hands for hours of game time: random taps, holds,
// swipes, bursts and two palms held far apart, anywhere on the screen and a third of the taps on
// the pad's bright keys, in fixed 1/60 s steps and without drawing. The gate is opened again the moment it
// closes, as if the child found the cog at once every time, so every second of the run is spent on the gate.
// No pass is allowed.
//
// BEATLING_GATE_MASH_HOURS sets the hours of game time (CI runs a few), BEATLING_GATE_MASH_SEED
// the child. The run prints its hours, answers and passes on one line.

#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "HomeFixture.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "home/HomeDlgParentGate.h"
#include "support/TouchScript.h"

namespace {

double envNumber(const char* name, double fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atof(value) : fallback;
}

// Hears what each gate answered.
struct Answers {
    int passes = 0;
    int closes = 0;
    void onGate(int result) { ++(result == 1 ? passes : closes); }
};

// A child's hands: each action starts after a pause and holds its touches for a while.
class Child {
  public:
    Child(unsigned seed, engine::TouchDispatcher* dispatcher) : mRandom(seed), mTouches(dispatcher) {}

    // One frame of the child's play; `frame` counts frames from the start.
    void step(long frame) {
        for (Finger& finger : mFingers) {
            if (!finger.down) continue;
            if (frame >= finger.upAt) {
                mTouches.ended(finger.id, finger.at);
                finger.down = false;
            } else if (finger.dx != 0.0f || finger.dy != 0.0f) {
                finger.at = clampToScreen(engine::Point(finger.at.x + finger.dx, finger.at.y + finger.dy));
                mTouches.moved(finger.id, finger.at);
            }
        }
        burst(frame);
        if (frame < mNextAction) return;
        act(frame);
        mNextAction = frame + 1 + long(std::exponential_distribution<double>(1.0 / 40.0)(mRandom));
    }
    // Lifts every finger (the gate is gone, its touches with it).
    void liftAll() {
        for (Finger& finger : mFingers)
            if (finger.down) {
                mTouches.cancelled(finger.id, finger.at);
                finger.down = false;
            }
    }
    long touchesMade() const { return mMade; }

  private:
    struct Finger {
        int id = 0;
        bool down = false;
        engine::Point at;
        float dx = 0.0f, dy = 0.0f;
        long upAt = 0;
    };

    static engine::Point clampToScreen(engine::Point p) {
        p.x = std::min(959.0f, std::max(0.0f, p.x));
        p.y = std::min(639.0f, std::max(0.0f, p.y));
        return p;
    }
    float uniform(float low, float high) { return std::uniform_real_distribution<float>(low, high)(mRandom); }
    long frames(double low, double high) { return long(uniform(float(low), float(high)) * 60.0f); }
    engine::Point anywhere() { return engine::Point(uniform(0, 960), uniform(0, 640)); }

    void press(long frame, engine::Point at, long heldFrames, float dx = 0.0f, float dy = 0.0f) {
        for (Finger& finger : mFingers)
            if (!finger.down) {
                finger.id = ++mLastId;
                finger.down = true;
                finger.at = clampToScreen(at);
                finger.dx = dx;
                finger.dy = dy;
                finger.upAt = frame + std::max(1L, heldFrames);
                mTouches.began(finger.id, finger.at);
                ++mMade;
                return;
            }
    }

    // A third of the taps go for the bright keys of the pad (a box around them), the rest land
    // anywhere.
    engine::Point tapSpot() {
        if (uniform(0, 1) < 0.33f) return engine::Point(uniform(580, 860), uniform(60, 490));
        return anywhere();
    }

    void act(long frame) {
        const float kind = uniform(0, 1);
        if (kind < 0.57f) {  // a tap
            press(frame, tapSpot(), frames(0.03, 0.25));
        } else if (kind < 0.65f) {  // a hold
            press(frame, anywhere(), frames(0.5, 2.5));
        } else if (kind < 0.80f) {  // a swipe
            press(frame, anywhere(), frames(0.15, 0.6), uniform(-25, 25), uniform(-15, 15));
        } else if (kind < 0.90f) {  // two palms held far apart
            const long held = frames(0.5, 2.0);
            press(frame, engine::Point(uniform(0, 300), uniform(0, 640)), held, uniform(-1, 1),
                  uniform(-1, 1));
            press(frame, engine::Point(uniform(660, 960), uniform(0, 640)), held, uniform(-1, 1),
                  uniform(-1, 1));
        } else {  // a burst of taps around one spot, one after the other
            const engine::Point spot = tapSpot();
            for (int i = 0; i < 3; ++i)
                mBurst.push_back(
                    {frame + 8 * i, engine::Point(spot.x + uniform(-40, 40), spot.y + uniform(-40, 40))});
        }
    }
    void burst(long frame) {
        while (!mBurst.empty() && mBurst.front().first <= frame) {
            press(frame, mBurst.front().second, frames(0.03, 0.1));
            mBurst.erase(mBurst.begin());
        }
    }

    std::mt19937 mRandom;
    testing_support::TouchScript mTouches;
    Finger mFingers[4];
    int mLastId = 0;
    long mNextAction = 0;
    long mMade = 0;
    std::vector<std::pair<long, engine::Point>> mBurst;  // taps still to come: frame, place
};

class ParentGateMashTest : public HomeFixture {};

TEST_F(ParentGateMashTest, HoursOfAChildsRandomHandsNeverPassTheGate) {
    const double hours = envNumber("BEATLING_GATE_MASH_HOURS", 4.0);
    const unsigned seed = unsigned(envNumber("BEATLING_GATE_MASH_SEED", 20270103));
    HomeDlgParentGate::streak() = ParentGate::Streak();
    // A plain screen under the gate, so each frame costs the gate and little else.
    engine::Scene* scene = engine::Scene::create();
    engine::Layer* screen = engine::Layer::create();
    scene->addChild(screen);
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
    director->mainLoop();

    Answers answers;
    const FastDelegate<void(int)> handler(&answers, &Answers::onGate);
    Child child(seed, director->getTouchDispatcher());
    ASSERT_NE(HomeDlgParentGate::guard(screen, handler), nullptr);
    int wrong = 0;
    int lastWrong = 0;
    int answered = 0;
    const long total = long(hours * 3600.0 * 60.0);
    for (long frame = 0; frame < total; ++frame) {
        child.step(frame);
        director->mainLoop();
        const int now = HomeDlgParentGate::streak().wrongAnswers;
        if (now > lastWrong) wrong += now - lastWrong;
        lastWrong = now;
        if (answers.passes + answers.closes > answered) {
            answered = answers.passes + answers.closes;
            child.liftAll();
            director->mainLoop();  // the closed gate goes
            ASSERT_NE(HomeDlgParentGate::guard(screen, handler), nullptr);
        }
    }
    std::printf(
        "gate under random hands: %.1f h of game time, %ld touches, %d wrong answers, %d closes, %d passes\n",
        hours, child.touchesMade(), wrong, answers.closes, answers.passes);
    EXPECT_EQ(answers.passes, 0);
    EXPECT_GT(wrong, int(hours * 30)) << "the child's hands reached the gate";
}

}  // namespace
