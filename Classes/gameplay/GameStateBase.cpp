/*
 * Runs a state change through a table of bound handlers that the constructor fills, one per state.
 * A request only stores a state; moveToNextGameState compares it with the current one and passes
 * it to switchGameState, which calls the leaving handler, the entering handler and the change
 * report in turn.
 */
#include "gameplay/GameStateBase.h"

GameStateBase::GameStateBase() {
    stateHandlers[GameState::None] = StateHandler(this, &GameStateBase::onGameStateNone);
    stateHandlers[GameState::Init] = StateHandler(this, &GameStateBase::onGameStateInit);
    stateHandlers[GameState::Ready] = StateHandler(this, &GameStateBase::onGameStateReady);
    stateHandlers[GameState::Start] = StateHandler(this, &GameStateBase::onGameStateStart);
    stateHandlers[GameState::End] = StateHandler(this, &GameStateBase::onGameStateEnd);
    stateHandlers[GameState::Exit] = StateHandler(this, &GameStateBase::onGameStateExit);
}

void GameStateBase::switchGameState(GameState next) {
    const GameState from = currentState;
    // A state outside the table has no handler; the lookup leaves an unbound one, which does
    // nothing when called.
    auto handlerOf = [this](GameState state) {
        auto it = stateHandlers.find(state);
        return it == stateHandlers.end() ? StateHandler() : it->second;
    };
    handlerOf(from)(false);
    handlerOf(next)(true);
    currentState = next;
    onGameStateChanged(from, next);
}

void GameStateBase::moveToNextGameState() {
    // switchGameState leaves requestedState as it was: after a direct switch to Ready with Init
    // still requested, this call switches back to Init.
    if (requestedState != currentState) switchGameState(requestedState);
}
