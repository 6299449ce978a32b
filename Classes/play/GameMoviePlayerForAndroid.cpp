/*
 * Turns the host's audio playback into a smooth song clock and decides when the song is over. Both
 * playMovie and playFile end in the waiting state; the first update after that reports the start,
 * and later updates advance the clock, correct it against the audio and look for the end. Starting
 * a song does not move the clock, so resetElapsedTime has to be called separately for each new
 * song.
 */
#include "play/GameMoviePlayerForAndroid.h"

#include <cmath>
#include <string>

#include "bridge/NuGameAudioPlayer.h"
#include "bridge/NuGameContentProxy.h"
#include "engine/scene/Node.h"
#include "gameplay/ParentSettings.h"
#include "play/GameImageMoviePlayer.h"

GameMoviePlayerForAndroid::~GameMoviePlayerForAndroid() {
    // Only the retained slideshow is dropped here; detaching it from the root and releasing the
    // host's audio player is the work of releasePlayer, which therefore has to run first.
    engine::safeRelease(mImageMoviePlayer);
}

void GameMoviePlayerForAndroid::playMovie(Song::PlayItem& item) {
    std::string path;
    if (item.movieInfo)
        path = NuGameContentProxy::sharedInstance()->getFilePathFromUrl(item.movieInfo->songFile.url.c_str());
    if (mImageMovieRoot) {
        mImageMovieRoot->removeAllChildrenWithCleanup(true);
        // The extra reference keeps the old slideshow alive while the root drops its children, so
        // it is given up only afterwards.
        engine::safeRelease(mImageMoviePlayer);
        GameImageMoviePlayer* slideshow = GameImageMoviePlayer::create();
        if (slideshow) {
            slideshow->setPlayItem(item, mImageMovieRoot);
            mImageMovieRoot->addChild(slideshow);
            engine::safeAssign(mImageMoviePlayer, slideshow);
        }
    }
    double fallbackEnd = 0.0;
    if (item.noteInfo && !item.noteInfo->notes.empty()) {
        // The notes are not assumed to be sorted by time, so all are scanned. A latest note at
        // 92.5 gives an end of 95.5; a chart without notes leaves 0, meaning no fallback end.
        double last = 0.0;
        for (const Song::Note& note : item.noteInfo->notes)
            last = std::max(last, note.time);
        fallbackEnd = last + kEndMarginSeconds;
    }
    playFile(path, fallbackEnd);
}

void GameMoviePlayerForAndroid::playFile(const std::string& path, double fallbackEndTime) {
    mFallbackEndTime = fallbackEndTime;
    // A parent's music volume; the host's player is left as it is until a parent turns it down.
    static bool volumeChanged = false;
    const int volume = ParentSettings::musicVolume();
    // The flag is static, so it outlasts this player: once a volume of 40 has been sent as 0.4, a
    // later return to 100 is sent as 1.0 too.
    volumeChanged = volumeChanged || volume < 100;
    if (volumeChanged) NuGameAudioPlayer::sharedInstance()->setVolume(float(volume) / 100.0f);
    NuGameAudioPlayer::sharedInstance()->playAudio(path.c_str(), false);
    mState = kWaiting;
    mSyncCount = 0;
    mLastSyncJump = 0.0;
}

void GameMoviePlayerForAndroid::update(double elapsed) {
    // The clock advances in every state, but it is corrected against the audio only while playing.
    mCurrentPlayTime += elapsed;
    if (mState == kWaiting) {
        notify(GameMoviePlayerEventHandler::kPlayStarted);
        mState = kPlaying;
        mTotalPlayTime = getTotalPlayTime();
    } else if (mState == kPlaying) {
        double audio = NuGameAudioPlayer::sharedInstance()->getCurrentPlayTime();
        // Snap only on whole seconds of difference: the audio's position moves in the mixer's
        // steps, the frame clock smoothly, and snapping every frame would make the notes shake.
        if (int(std::fabs(audio - mLastSyncTime)) > 0) {
            // The jump must be taken before the clock is overwritten; a clock at 5.25 with the
            // audio at 5.5 records +0.25.
            mLastSyncJump = audio - mCurrentPlayTime;
            ++mSyncCount;
            mCurrentPlayTime = audio;
            mLastSyncTime = audio;
        }
        // A host that did not know the length at the first frame may know it now.
        if (mTotalPlayTime <= 0.0) mTotalPlayTime = getTotalPlayTime();
        if (mTotalPlayTime > 0.0) {
            if (mCurrentPlayTime > mTotalPlayTime) mState = kEnded;
        } else if (mFallbackEndTime > 0.0 && mCurrentPlayTime > mFallbackEndTime) {
            mState = kEnded;
        }
    }
    // A separate test rather than another else branch, so the frame that detects the end also
    // reports it.
    if (mState == kEnded) notify(GameMoviePlayerEventHandler::kPlayEnded);
}

void GameMoviePlayerForAndroid::resetElapsedTime() {
    // Both values start together, so the first snap is measured from the starting point: audio at
    // 0.95 is 1.05 away and snaps, while 0.8 does not.
    mCurrentPlayTime = mLastSyncTime = double(-0.1f);
}

void GameMoviePlayerForAndroid::pause() {
    NuGameAudioPlayer::sharedInstance()->pause();
}

void GameMoviePlayerForAndroid::resume() {
    NuGameAudioPlayer::sharedInstance()->resume();
}

double GameMoviePlayerForAndroid::getTotalPlayTime() {
    return NuGameAudioPlayer::sharedInstance()->getTotalPlayTime();
}

void GameMoviePlayerForAndroid::releasePlayer() {
    if (mImageMoviePlayer) {
        // A root cleared earlier has already detached the slideshow, hence the parent check; the
        // retained reference is still released either way.
        if (mImageMoviePlayer->getParent()) mImageMoviePlayer->removeFromParentAndCleanup(true);
        engine::safeRelease(mImageMoviePlayer);
    }
    NuGameAudioPlayer::sharedInstance()->release();
}
