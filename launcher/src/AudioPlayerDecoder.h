#pragma once
// Where the audio player's samples come from: an MP3 decoded a block at a time as it plays, or
// any other sound decoded whole by the mixer (WAV, OGG). Either way the length in sample frames
// is exact once measured (an MP3 measures on the player's worker thread, before its first
// read), and reads give that many frames per pass, give or take the decoder's last block.

#include <cstdint>
#include <memory>
#include <string>

namespace launcher {

class AudioPlayerDecoder {
  public:
    virtual ~AudioPlayerDecoder() = default;

    // The decoder for `path`, its samples in the format given by format()/channels()/rate();
    // null with the reason in `error`.
    static std::unique_ptr<AudioPlayerDecoder> open(const std::string& path, std::string& error);

    virtual std::uint16_t format() const = 0;  // SDL's AUDIO_S16SYS or AUDIO_F32SYS
    virtual int channels() const = 0;
    virtual int rate() const = 0;
    // Whether frames() is known already; if not, measure() finds it.
    virtual bool isMeasured() const { return true; }
    virtual bool measure(std::string& /*error*/) { return true; }
    virtual std::uint64_t frames() const = 0;
    // Up to `frames` sample frames into `out`; 0 at the end.
    virtual int read(std::uint8_t* out, int frames) = 0;
    // Back to the first frame (for loops).
    virtual bool rewind() = 0;
    int bytesPerFrame() const;
};

}  // namespace launcher
