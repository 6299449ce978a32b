#pragma once
// Which drum a play's drum sections show. Easy's is one big, friendly drum that fills the drum's
// zone, laughs when it is tapped and has no clock: a three-year-old sees at once where to tap.
// Like every drum section it asks for nothing: it is never judged, so a child who does not drum
// loses no note, no combo and no star. The other levels show the drummer with its drum, a bar and
// a clock. Both layouts have a GameNoteDrum at their root with the same members and timelines.

#include "gameplay/Song.h"

namespace drum_look {

inline constexpr const char* kDrumLayout = "game_note_drum.ccbi";
inline constexpr const char* kEasyDrumLayout = "game_note_drum_easy.ccbi";

// The drum view's layout for a play at the level.
inline const char* layoutFor(Song::Level level) {
    return level == Song::Level::Easy ? kEasyDrumLayout : kDrumLayout;
}

}  // namespace drum_look
