#pragma once
// The start-up screens on a fresh director stepping 1/60 s per frame, with the real Java host in
// the process (a fresh data folder, the demo content folder as the content server) and the
// launcher's media services playing the intro movie on the same fixed step. Nothing is drawn.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/HostedGameFixture.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

class FlowFixture : public testing_support::HostedGameFixture {
  public:
    static void SetUpTestSuite();

  protected:
    void SetUp() override;
    void TearDown() override;

    // One frame as the launcher runs it: the movie moves on and reports its end, the host's
    // queued callbacks run (unless `hostQueue` is false), then the director's frame.
    void frame(bool hostQueue = true);
    void runFrames(int count, bool hostQueue = true) {
        for (int i = 0; i < count; ++i)
            frame(hostQueue);
    }
    // Runs the host's queue (no frames) until `done` holds; false after 20 s of real time.
    template <class Done>
    bool drainUntil(Done done) {
        for (int i = 0; i < 4000 && !done(); ++i)
            drainHostQueueOnce();
        return done();
    }
    static void drainHostQueueOnce();
    // Runs one patch through the host with nobody listening, so that the host holds a last good
    // catalog, and waits for its end.
    static void patchOnce();

    // Runs `screen` (a new BaseScene) as the first scene and enters it.
    void start(engine::Node* screen);
    // The screen the running scene holds; during a transition, the incoming one's.
    engine::Node* runningScreen() const;
    // The screen scene the director is switching to (through a transition or not), or null.
    engine::Node* nextScreen() const;
    static bool isFade(engine::Scene* scene, float seconds);

    // What is queued to sound, first to play first.
    static std::vector<std::string> queuedEffects();
    // Effects sounding on the mixer now.
    static int soundingEffects();
};
