#pragma once
// What --dump-progress adds for the parents' area: the parents' settings, the high scores of
// gentle plays, how often each song was played and the seconds played on each of the last 14
// days, all as stored.

#include <json/json.h>

namespace launcher {

// Adds those keys to `progress`; the catalog (for the song and chart identifiers) is loaded.
void addParentsProgress(Json::Value& progress);

}  // namespace launcher
