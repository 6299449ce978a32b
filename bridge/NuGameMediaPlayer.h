#pragma once
// The host's player for packed song movies. Instances are made by their users; the event handler
// is one process-wide pointer that every instance shares (the last setHandler wins). Only
// initPlayer, releasePlayer and playMovie reach the host; the rest do nothing and the play times
// are 0.

typedef int EventState;

class NuGameMediaPlayerEventHandler {
  public:
    virtual ~NuGameMediaPlayerEventHandler() = default;
    virtual void onNuGameMediaPlayerPlayState(EventState state) = 0;
};

class NuGameMediaPlayer {
  public:
    void initPlayer(bool flag);
    void releasePlayer();
    void playMovie(const char* file, bool flag);
    void pause() {}
    void resume() {}
    void playNPKMovie(const char* /*file*/, const char* /*entry*/) {}
    void setVolume(float /*volume*/) {}
    double getTotalPlayTime() { return 0; }
    double getCurrentPlayTime() { return 0; }

    // Not owned; replaces the handler of every instance.
    void setHandler(NuGameMediaPlayerEventHandler* handler);
    static NuGameMediaPlayerEventHandler* getHandler();
};
