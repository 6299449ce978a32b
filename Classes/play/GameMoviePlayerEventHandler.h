#pragma once
// What the play screen hears from the song player: 1 when playback has really started, 4 once
// the song has ended (told again on every later update; the listener acts on the first).

#include "bridge/NuGameMediaPlayer.h"  // EventState

class GameMoviePlayerEventHandler {
  public:
    static constexpr EventState kPlayStarted = 1;
    static constexpr EventState kPlayEnded = 4;

    virtual ~GameMoviePlayerEventHandler() = default;
    virtual void onGameMoviePlayerPlayState(EventState state) = 0;
};
