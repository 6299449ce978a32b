#pragma once
// The summary of a play as the launcher's --summary writes it and the browser page's
// window.beatling.summary holds it: the same fields in both (launcher/README.md lists them).

#include <json/json.h>

#include "play/PlaySummary.h"

namespace launcher {

// `highScoreBefore` is the stored high score the play had to beat; "frames" is the caller's.
Json::Value playSummaryJson(const PlaySummary& play, int highScoreBefore);

}  // namespace launcher
