#pragma once
// Follows the play screen from frame to frame, for the desktop launcher and the browser page
// alike: when a play begins (and the stored high score it has to beat), its summary once it ends,
// and the frames after that until the result dialog has counted up.

#include <json/json.h>
#include <string>

class GameMainLayer;

namespace launcher {

class PlayWatcher {
  public:
    enum class Step {
        None,         // no play screen, or a play under way that was seen already
        Began,        // a new play (or a replay on a new screen) reached its start
        Ended,        // the play reached its end this frame: summary() is its result
        AfterResult,  // a frame after the end: resultDone() says whether the result is counted up
    };

    // `game` is this frame's play screen, or null. With `trackResultFrame`, the frame the result
    // dialog opened goes into the summary as soon as it is known. `framesLimit`: see resultDone().
    Step watch(GameMainLayer* game, bool trackResultFrame, long framesLimit);
    // After an AfterResult step: the result dialog has counted everything up, or, when it never
    // opened (a play left from the pause dialog), `framesLimit` frames have passed since the end.
    bool resultDone() const { return mResultDone; }

    bool played() const { return mPlayed; }
    // The chart of the play last seen to begin (empty when it had none).
    const std::string& chartId() const { return mChartId; }
    const Json::Value& summary() const { return mSummary; }
    GameMainLayer* watchedGame() const { return mWatchedGame; }

  private:
    GameMainLayer* mWatchedGame = nullptr;
    int mHighScoreBefore = 0;
    long mFramesSinceResult = -1;
    bool mResultDone = false;
    std::string mChartId;
    bool mPlayed = false;
    Json::Value mSummary;
};

}  // namespace launcher
