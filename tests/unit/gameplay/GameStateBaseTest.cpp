/*
 * Drives a state machine through a recording subclass and compares the exact order of its
 * callbacks with expected strings. A direct switch runs at once: the old state's leave handler,
 * the new state's enter handler, then the change report. A request only stores a state, and a
 * later moveToNextGameState carries it out. Each recorded string ends with the value of
 * currentState at that moment, which shows where in the sequence the state itself changes.
 */
#include "gameplay/GameStateBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records every call, and can make a request from inside a handler, as the play screen's
// Init handler asks for Ready.
class RecordingStates : public GameStateBase {
  public:
    std::vector<std::string> calls;
    GameState requestOnEnter = GameState::None;
    GameState requestWhenEntering = GameState::None;

    void onGameStateChanged(GameState from, GameState to) override {
        calls.push_back("changed " + std::to_string(int(from)) + ">" + std::to_string(int(to)) + " current " +
                        std::to_string(int(currentState)));
    }
    void onGameStateNone(bool e) override { record("none", e, GameState::None); }
    void onGameStateInit(bool e) override { record("init", e, GameState::Init); }
    void onGameStateReady(bool e) override { record("ready", e, GameState::Ready); }
    void onGameStateStart(bool e) override { record("start", e, GameState::Start); }
    void onGameStateEnd(bool e) override { record("end", e, GameState::End); }
    void onGameStateExit(bool e) override { record("exit", e, GameState::Exit); }

  private:
    // Logs first and requests second, so the handler's own entry comes before anything the request
    // could cause. Leaving a state makes no request.
    void record(const char* name, bool entering, GameState state) {
        calls.push_back(std::string(name) + (entering ? " enter" : " leave") + " current " +
                        std::to_string(int(currentState)));
        if (entering && state == requestWhenEntering) requestNextGameState(requestOnEnter);
    }
};

TEST(GameStateBaseTest, StartsInNone) {
    RecordingStates states;
    EXPECT_EQ(states.getCurrentGameState(), GameState::None);
    EXPECT_EQ(states.getRequestedGameState(), GameState::None);
    EXPECT_TRUE(states.calls.empty());
}

TEST(GameStateBaseTest, ASwitchLeavesThenEntersThenReportsWithTheNewStateCurrent) {
    RecordingStates states;
    states.switchGameState(GameState::Init);
    // None is 0 and Init is 1. The enter handler still reads 0, so a handler cannot learn the new
    // state from currentState; only the report sees 1.
    const std::vector<std::string> want = {"none leave current 0", "init enter current 0",
                                           "changed 0>1 current 1"};
    EXPECT_EQ(states.calls, want);
    EXPECT_EQ(states.getCurrentGameState(), GameState::Init);
}

TEST(GameStateBaseTest, SwitchingToTheCurrentStateRunsBothItsHandlers) {
    RecordingStates states;
    states.switchGameState(GameState::Start);
    states.calls.clear();
    states.switchGameState(GameState::Start);
    // A direct switch does not compare old and new, so Start (3) is left and entered again. The
    // request path differs: there the current state is ignored.
    const std::vector<std::string> want = {"start leave current 3", "start enter current 3",
                                           "changed 3>3 current 3"};
    EXPECT_EQ(states.calls, want);
}

TEST(GameStateBaseTest, RequestsWaitForTheNextFrameAndOnlyTheLastCounts) {
    RecordingStates states;
    states.requestNextGameState(GameState::Ready);
    states.requestNextGameState(GameState::Init);
    EXPECT_EQ(states.getCurrentGameState(), GameState::None) << "a request switches nothing by itself";
    states.moveToNextGameState();
    EXPECT_EQ(states.getCurrentGameState(), GameState::Init);
    // Three calls are one switch: leave None, enter Init, report. Going through Ready on the way
    // would have made six.
    EXPECT_EQ(states.calls.size(), 3u);

    states.calls.clear();
    states.moveToNextGameState();
    states.requestNextGameState(GameState::Init);
    states.moveToNextGameState();
    EXPECT_TRUE(states.calls.empty()) << "a request for the current state does nothing";
}

TEST(GameStateBaseTest, ARequestFromAHandlerTakesEffectOneFrameLater) {
    RecordingStates states;
    states.requestWhenEntering = GameState::Init;
    states.requestOnEnter = GameState::Ready;
    states.requestNextGameState(GameState::Init);
    states.moveToNextGameState();  // frame 1: Init, which asks for Ready
    EXPECT_EQ(states.getCurrentGameState(), GameState::Init);
    // The handler asked while the move to Init was still running, so the move must not wipe a
    // request made during it.
    EXPECT_EQ(states.getRequestedGameState(), GameState::Ready);
    states.moveToNextGameState();  // frame 2
    EXPECT_EQ(states.getCurrentGameState(), GameState::Ready);
    EXPECT_EQ(states.calls.back(), "changed 1>2 current 2");
}

}  // namespace
