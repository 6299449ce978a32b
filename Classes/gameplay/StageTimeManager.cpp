/*
 * Accumulates the durations passed to updateGame, which must be called once per frame because
 * nothing else moves the clock forward.
 */
#include "gameplay/StageTimeManager.h"

StageTimeManager* StageTimeManager::Inst() {
    static StageTimeManager* instance = new StageTimeManager();
    return instance;
}

void StageTimeManager::updateGame(double frameSeconds) {
    elapsedTime = frameSeconds;
    if (paused) {
        // Cleared so that code stepping by elapsed time also stands still.
        elapsedTime = 0.0;
        return;
    }
    currTime += frameSeconds;
}

void StageTimeManager::reset() {
    currTime = 0.0;
    elapsedTime = 0.0;
}

void StageTimeManager::restart() {
    reset();
    paused = false;
}
