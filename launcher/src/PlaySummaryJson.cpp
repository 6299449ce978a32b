/*
 * Turns the summary of a play into a JSON object, measured against the high score from before it.
 */
#include "launcher/PlaySummaryJson.h"

#include <algorithm>

namespace launcher {

Json::Value playSummaryJson(const PlaySummary& play, int highScoreBefore) {
    Json::Value result(Json::objectValue);
    result["song"] = play.songId;
    result["level"] = Song::levelName(play.level);
    result["speed"] = play.speed;
    result["score"] = play.score;
    result["maxCombo"] = play.maxCombo;
    result["perfect"] = play.perfect;
    result["good"] = play.good;
    result["miss"] = play.miss;
    result["drumHits"] = play.drumHits;
    result["stars"] = play.stars;
    result["highScore"] = std::max(highScoreBefore, play.score);
    // A tie is no record: 5000 scored against 5000 before leaves highScore at 5000 and newRecord
    // false.
    result["newRecord"] = play.score > highScoreBefore;
    result["notes"] = play.judgements();
    // A negative resultFrame means there is none, so the key is left out.
    if (play.resultFrame >= 0) result["resultFrame"] = static_cast<Json::Int64>(play.resultFrame);
    return result;
}

}  // namespace launcher
