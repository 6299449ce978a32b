#pragma once
// Plays a movie file (MP4 and whatever else FFmpeg's libraries read): its pictures become RGBA
// frames for the launcher to draw over the game, its sound track goes to the audio device.
//
// The movie's clock is the time given to `advance`, so the steady clock plays it in real time
// and the fixed-step clock plays it in fixed-step time, frame for frame the same on every run.
// The movie is finished once that clock reaches its duration; the last picture stays up until
// then. A file that is missing or cannot be decoded fails in `open`, at once.
//
// All calls come from the render thread; the device thread only takes decoded sound.

#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "launcher/MixBus.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;
struct SwrContext;

namespace launcher {

class MoviePlayer : public MixSource {
  public:
    enum class State { Closed, Ready, Playing, Finished };

    MoviePlayer();
    ~MoviePlayer() override;
    MoviePlayer(const MoviePlayer&) = delete;
    MoviePlayer& operator=(const MoviePlayer&) = delete;

    // Opens the file and its decoders. False, with the reason in `error`, when the file is
    // missing, not a movie, or has neither pictures nor a known duration.
    bool open(const std::string& path, std::string& error);
    // Starts the clock (and the sound track).
    void play();
    void close();

    // Moves the clock on by `seconds` while playing, decoding the pictures up to it.
    void advance(double seconds);

    State getState() const { return mState; }
    bool isFinished() const { return mState == State::Finished; }
    double getDuration() const { return mDuration; }
    double getPosition() const { return mTime; }

    // Without pictures (headless runs that do not draw) only the clock runs.
    void setDecodePictures(bool decode) { mDecodePictures = decode; }
    void setSoundEnabled(bool enabled) { mSoundEnabled = enabled; }

    int getWidth() const { return mWidth; }
    int getHeight() const { return mHeight; }
    // The picture for the current time, rows top first, 4 bytes per pixel; empty before the first.
    const std::vector<std::uint8_t>& getFrame() const { return mRgba; }
    // Goes up each time the picture changes.
    std::uint64_t getFrameSerial() const { return mFrameSerial; }
    // Pictures decoded so far.
    std::uint64_t getFramesDecoded() const { return mFramesDecoded; }

    void mixInto(std::uint8_t* stream, int bytes, const MixFormat& format) override;

  private:
    bool decodeNextPicture();
    bool readPacket();
    // Reads ahead until the sound track is buffered a little beyond the clock.
    void bufferSound();
    double bufferedSoundSeconds();
    void decodeSound(AVPacket* packet);
    void takePending();

    AVFormatContext* mFormat = nullptr;
    AVCodecContext* mVideo = nullptr;
    AVCodecContext* mAudio = nullptr;
    int mVideoStream = -1;
    int mAudioStream = -1;
    AVFrame* mFrame = nullptr;
    AVFrame* mPending = nullptr;  // the next picture, not yet due
    bool mHasPending = false;
    double mPendingTime = 0.0;
    AVPacket* mPacket = nullptr;
    std::deque<AVPacket*> mVideoPackets;  // read ahead while buffering sound; owned
    SwsContext* mScaler = nullptr;
    SwrContext* mResampler = nullptr;
    bool mDemuxEnded = false;
    bool mVideoEnded = false;

    State mState = State::Closed;
    double mDuration = 0.0;
    double mTime = 0.0;
    bool mDecodePictures = true;
    bool mSoundEnabled = true;
    int mWidth = 0;
    int mHeight = 0;
    std::vector<std::uint8_t> mRgba;
    std::uint64_t mFrameSerial = 0;
    std::uint64_t mFramesDecoded = 0;

    MixFormat mMixFormat;
    std::mutex mSoundMutex;
    std::deque<std::uint8_t> mSound;  // device-format bytes waiting for the device
    bool mRegistered = false;
};

}  // namespace launcher
