/*
 * Polls the game's state and reports a play as steps: Began, Ended, then AfterResult on the calls
 * that follow. The high score is read at Began, so the summary made at Ended compares with the
 * score that stood before the play.
 */
#include "launcher/PlayWatcher.h"

#include "common/UserInfoManager.h"
#include "gameplay/GameStateBase.h"
#include "gameplay/ParentSettings.h"
#include "launcher/PlaySummaryJson.h"
#include "play/GameMainLayer.h"
#include "play/NotePlayer.h"

namespace launcher {

PlayWatcher::Step PlayWatcher::watch(GameMainLayer* game, bool trackResultFrame, long framesLimit) {
    // Remembering the game object makes Began come once for it, however many calls find it in
    // Start.
    if (game && game->getCurrentGameState() == GameState::Start && game != mWatchedGame) {
        mWatchedGame = game;
        const Song::PlayItem item = NotePlayer::getPlayItem();
        const Song::NoteInfo* chart = item.noteInfo;
        mHighScoreBefore =
            chart ? UserInfoManager::Inst()->getHighScore(
                        ParentSettings::highScoreId(chart->id, NotePlayer::getJudging().gentle).c_str())
                  : 0;
        mChartId = chart ? chart->id : std::string();
        mFramesSinceResult = -1;
        mResultDone = false;
        return Step::Began;
    }
    if (mFramesSinceResult >= 0) {
        ++mFramesSinceResult;
        const PlaySummary now = game ? game->getPlaySummary() : PlaySummary();
        // With a result frame known, done means the count-up has finished; without one,
        // framesLimit calls end the wait.
        mResultDone = now.resultFrame >= 0 ? now.countUpFinished : mFramesSinceResult >= framesLimit;
        if (trackResultFrame && now.resultFrame >= 0)
            mSummary["resultFrame"] = static_cast<Json::Int64>(now.resultFrame);
        // Back at -1, the next arrival at End is reported as Ended again.
        if (game && game->getCurrentGameState() < GameState::End) mFramesSinceResult = -1;  // a replay
        return Step::AfterResult;
    }
    if (!game || game->getCurrentGameState() < GameState::End || !game->getScoreManager()) return Step::None;
    mSummary = playSummaryJson(game->getPlaySummary(), mHighScoreBefore);
    mPlayed = true;
    mFramesSinceResult = 0;
    mResultDone = false;
    return Step::Ended;
}

}  // namespace launcher
