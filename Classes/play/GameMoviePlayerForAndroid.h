#pragma once
// The song player of this platform: the song's audio file plays once on the host's audio player,
// and a slideshow of the song's screenshots runs under the image-movie root.
//
// The play clock runs on the stage clock's frame times and snaps to the audio's position whenever
// the audio has moved a whole second or more since the last snap, so it follows the music without
// jittering frame to frame. The song ends when the clock passes the audio's length. A length the
// host does not know yet is asked again on later frames; when none ever comes, the song ends 3 s
// after the chart's last note, so a play can always reach its result.

#include <string>

#include "play/GameMoviePlayer.h"

namespace engine {
class Node;
}
class GameImageMoviePlayer;

class GameMoviePlayerForAndroid : public GameMoviePlayer {
  public:
    // Seconds after the last note at which a song of unknown length ends.
    static constexpr double kEndMarginSeconds = 3.0;

    GameMoviePlayerForAndroid() = default;
    ~GameMoviePlayerForAndroid() override;

    void update(double elapsed) override;
    void initPlayer() override {}
    void releasePlayer() override;
    void pause() override;
    void resume() override;
    void resetElapsedTime() override;
    void playMovie(Song::PlayItem& item) override;
    // Plays an audio file by its full path on the same clock, ending with the file (or at
    // `fallbackEndTime` when the host never tells its length; 0 for never).
    void playFile(const std::string& path, double fallbackEndTime);
    double getTotalPlayTime() override;
    double getCurrentPlayTime() override { return mCurrentPlayTime; }

    void setImageMovieRoot(engine::Node* root) { mImageMovieRoot = root; }
    // Where the song is: waiting for the first update, playing, or ended.
    enum PlayState : int { kWaiting = 0, kPlaying = 1, kEnded = 2 };
    int getState() const { return mState; }
    GameImageMoviePlayer* getImageMoviePlayer() const { return mImageMoviePlayer; }
    // The end used while the audio's length is unknown (0: none).
    double getFallbackEndTime() const { return mFallbackEndTime; }
    // How often the clock has snapped to the audio's position since the song started, and how
    // far the last snap moved it (seconds, positive: forward).
    int getSyncCount() const { return mSyncCount; }
    double getLastSyncJump() const { return mLastSyncJump; }

  private:
    int mState = kWaiting;
    engine::Node* mImageMovieRoot = nullptr;  // not owned
    double mCurrentPlayTime = 0.0;
    double mLastSyncTime = 0.0;
    double mTotalPlayTime = 0.0;
    double mFallbackEndTime = 0.0;
    int mSyncCount = 0;
    double mLastSyncJump = 0.0;
    // A child of the root, also retained here so a root cleared by others never leaves it dangling.
    GameImageMoviePlayer* mImageMoviePlayer = nullptr;
};
