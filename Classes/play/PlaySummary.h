#pragma once
// What a play came to, in one record: what the result dialog shows, and when it appeared. The
// play screen fills it (GameMainLayer::getPlaySummary); whoever watches a play from outside (the
// launcher's summary and its --until-result, tests) reads it instead of reaching into widgets.

#include <string>

#include "gameplay/Song.h"

struct PlaySummary {
    std::string songId;  // the catalog id of the song played
    Song::Level level = Song::Level::Easy;
    int speed = 1;  // the scroll speed, 1 to 3
    int score = 0;
    int maxCombo = 0;
    int perfect = 0;
    int good = 0;
    int miss = 0;
    int drumHits = 0;  // the counted drum hits, 100 points each
    int stars = 0;     // the rating, 1 to 3, once the play has ended
    // The play reached its end (finished or abandoned from the pause dialog).
    bool ended = false;
    // The director frame (counted from 0, as the director's frame count stood during it) in which
    // the result dialog opened; -1 while it has not (an abandoned play never shows one).
    long resultFrame = -1;
    // The result dialog has counted everything up and stored the rating.
    bool countUpFinished = false;

    // The judgements of the play: every tap note and each end of a held note that was judged.
    int judgements() const { return perfect + good + miss; }
};
