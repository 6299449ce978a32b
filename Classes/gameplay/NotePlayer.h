#pragma once
// The note player: takes notes from the chart as the play clock reaches them, moves them, judges
// the taps and reports hits to the score manager.
//
// It also keeps the play selection, class-wide so that the home screen can set it before the
// play screen exists, and the play screen, the note views and the result dialog can read it.

#include "gameplay/Song.h"

class NotePlayer {
  public:
    // The song, level and chart to play next.
    static Song::PlayItem mPlayItem;
    // The scroll speed the player chose: 1.0, 2.0 or 3.0 ("1x", "2x", "3x"); 1.0 until set.
    static double mSpeed;

    // Stores the play selection; the home screen calls it when a song is started.
    static void setPlayItem(Song::PlayItem item, double speed);
};
