#pragma once
// The play screen's state machine: six states, a handler per state that is told when the state
// is entered and left, and a deferred switch that takes effect at the start of the next frame.
//
// The play screen derives from it and implements the handlers. Each frame, right after the
// stage clock, it calls moveToNextGameState(), so at most one switch happens per frame and a
// request made inside a handler takes effect in the frame after.

#include <map>

#include "engine/base/FastDelegate.h"
#include "gameplay/GameState.h"

class GameStateBase {
  public:
    using StateHandler = FastDelegate<void(bool)>;

    GameStateBase();
    virtual ~GameStateBase() = default;

    // Switches at once: the handler of the current state is told it is left, then the handler
    // of `next` that it is entered (the current state is still the old one during both), then
    // the state changes and onGameStateChanged reports it. Switching to the current state runs
    // both of its handlers.
    void switchGameState(GameState next);

    // Asks for a state; only the last request before the next moveToNextGameState counts.
    void requestNextGameState(GameState next) { requestedState = next; }
    // Performs the requested switch when it names another state than the current one.
    void moveToNextGameState();

    GameState getCurrentGameState() const { return currentState; }
    GameState getRequestedGameState() const { return requestedState; }

    virtual void onGameStateChanged(GameState from, GameState to) = 0;
    // `entering` is true when the state is entered, false when it is left.
    virtual void onGameStateNone(bool entering) = 0;
    virtual void onGameStateInit(bool entering) = 0;
    virtual void onGameStateReady(bool entering) = 0;
    virtual void onGameStateStart(bool entering) = 0;
    virtual void onGameStateEnd(bool entering) = 0;
    virtual void onGameStateExit(bool entering) = 0;

  protected:
    GameState requestedState = GameState::None;
    GameState currentState = GameState::None;
    // Bound to this object's virtual handlers, so the derived class's overrides are called.
    std::map<GameState, StateHandler> stateHandlers;
};
