#pragma once
// The media services the Java host asks the launcher for: the audio player, the movie player
// and the message box. `registerNatives` binds them to the host's org.beatling.host.MediaServices
// methods with RegisterNatives; until then the host answers its media calls as failed.
//
// Every call arrives on the render thread (the game calls the host synchronously there). Once
// per frame `update` moves the movie on and reports its end to the host's movie player, which
// posts the completion (or error) callback to the host queue.

#include <jni.h>

#include <functional>
#include <string>

#include "launcher/AudioPlayer.h"
#include "launcher/MessageBoxService.h"
#include "launcher/MoviePlayer.h"

namespace launcher {

class MediaServices {
  public:
    MediaServices();
    ~MediaServices();

    // The one set of services the host's native methods reach (null before one is made).
    static MediaServices* current();

    // Binds the host's native methods to this object. False with the reason in `error`.
    bool registerNatives(JNIEnv* env, std::string& error);

    // Movie names are bundled asset names ("intro.mp4"); this finds their files.
    void setResolver(std::function<std::string(const std::string&)> resolve) {
        mResolve = std::move(resolve);
    }
    // Fixed-step runs: positions follow the fixed-step clock.
    void setFixedStep(bool fixedStep);
    // Without drawing the movie's pictures are not decoded; only its clock runs.
    void setDrawing(bool drawing);

    // Called with the frame's delta at the start of each director frame.
    void advance(double seconds);
    // Reports a finished movie to the host (on the render thread, with the host's env).
    void update(JNIEnv* env);

    AudioPlayer& audio() { return mAudio; }
    MoviePlayer& movie() { return mMovie; }
    MessageBoxService& messageBox() { return mMessageBox; }
    // Whether a movie is on screen (loaded and not yet finished or stopped).
    bool isMovieShowing() const { return mMovieShowing; }
    int getViewMode() const { return mViewMode; }

    // The calls behind the native methods.
    bool loadMovie(const std::string& name);
    void playMovie();
    void stopMovie();
    // Stops the players and takes them off the sound hook (the end of the run).
    void close();
    void setViewMode(int mode) { mViewMode = mode; }

  private:
    AudioPlayer mAudio;
    MoviePlayer mMovie;
    MessageBoxService mMessageBox;
    std::function<std::string(const std::string&)> mResolve;
    bool mDrawing = true;
    bool mMovieShowing = false;
    bool mMovieEndOwed = false;  // a played movie whose end the host has not heard of yet
    int mViewMode = 5;
};

}  // namespace launcher
