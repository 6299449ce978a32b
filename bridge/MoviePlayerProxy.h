#pragma once
// The host's full-screen movie player (the intro movie). The screen that plays a movie sets
// itself as handler when it starts the player and clears it when it leaves; callbacks without a
// handler do nothing. Every loaded movie ends with a completion or an error callback.

class MoviePlayerProxyHandler {
  public:
    virtual ~MoviePlayerProxyHandler() = default;
    virtual void onMoviePlayerPrepared(bool ok, int a, int b) = 0;
    virtual void onMoviePlayerPlayingInfo(bool playing, int a, int b) = 0;
    virtual void onMoviePlayerComplete() = 0;
    virtual void onMoviePlayerError() = 0;
    // The bytes are valid only during the call.
    virtual void onScreenShotReceived(void* bytes, int length) = 0;
};

class MoviePlayerProxy {
  public:
    static MoviePlayerProxy* sharedInstance();

    void startMoviePlayer();
    void endMoviePlayer();
    void play();
    void pause();
    void seek(int position);
    void loadMovie(const char* file);
    void loadMovieNPK(const char* pack, const char* entry, const char* key);
    void setViewMode(int mode);

    // Not owned; null means nobody listens.
    void setHandler(MoviePlayerProxyHandler* handler) { handler_ = handler; }
    MoviePlayerProxyHandler* getHandler() const { return handler_; }

  private:
    MoviePlayerProxy() = default;
    MoviePlayerProxyHandler* handler_ = nullptr;  // not owned
};
