#pragma once
// The song player behind the lanes. Its play time is the clock the notes are judged against:
// the play screen reads getCurrentPlayTime() every frame and hands it to the note player. It
// also tells its handler when playback has started and when the song is over.
//
// Ownership: the caller of createInstance owns the player and deletes it (after releasePlayer).
// The handler is borrowed.

#include "gameplay/Song.h"
#include "play/GameMoviePlayerEventHandler.h"

class GameMoviePlayer {
  public:
    virtual ~GameMoviePlayer() = default;

    // One frame, with the stage clock's elapsed time (0 while the stage is paused).
    virtual void update(double elapsed) = 0;
    virtual void initPlayer() = 0;
    virtual void releasePlayer() = 0;
    virtual void pause() = 0;
    virtual void resume() = 0;
    // Puts the play clock at its starting point, just before the song's time zero.
    virtual void resetElapsedTime() = 0;
    virtual void playMovie(Song::PlayItem& item) = 0;
    // Seconds; 0 or less while unknown.
    virtual double getTotalPlayTime() = 0;
    virtual double getCurrentPlayTime() = 0;

    void setHandler(GameMoviePlayerEventHandler* handler) { mHandler = handler; }
    GameMoviePlayerEventHandler* getHandler() const { return mHandler; }

    // The player this platform uses: the song's audio on the host's audio player with a slideshow
    // of the song's screenshots.
    static GameMoviePlayer* createInstance();

  protected:
    GameMoviePlayer() = default;
    void notify(EventState state) {
        if (mHandler) mHandler->onGameMoviePlayerPlayState(state);
    }

    GameMoviePlayerEventHandler* mHandler = nullptr;  // not owned; may be null
};
