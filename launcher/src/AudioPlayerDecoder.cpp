/*
 * Turns sound files into PCM sample frames behind one interface. AudioPlayerDecoder::open() picks
 * the decoder by the file's name: an MP3 stays open and is decoded a piece at a time by read(),
 * while anything else is loaded whole and read() copies from memory. Both count in sample frames,
 * and bytesPerFrame(), built on the virtual format() and channels(), converts those to bytes. For
 * an MP3, frames() is 0 until measure() has succeeded.
 */
#include "AudioPlayerDecoder.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>

namespace launcher {
namespace {

// Only the path's side is lowered, so the extension must be given in lower case: "Song.MP3"
// matches ".mp3".
bool hasExtension(const std::string& path, const char* extension) {
    const std::size_t n = std::strlen(extension);
    if (path.size() < n) return false;
    return std::equal(path.end() - static_cast<long>(n), path.end(), extension,
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// An MP3 read through libmpg123, the decoder the mixer itself uses, so a streamed song sounds
// as a decoded one did. The scan reads every frame header once (no decoding), which makes the
// gapless length exact. The file is read through a large buffer, so neither the scan nor the
// decoding costs a system call per frame; opening reads only the head of the file.
class Mp3Decoder : public AudioPlayerDecoder {
  public:
    // The handle goes first because its callbacks read mFile. Both pointers are checked, so this
    // also cleans up after an open() that stopped halfway.
    ~Mp3Decoder() override {
        if (mHandle) {
            mpg123_close(mHandle);
            mpg123_delete(mHandle);
        }
        if (mFile) std::fclose(mFile);
    }

    bool open(const std::string& path, std::string& error) {
        static std::once_flag init;
        std::call_once(init, [] { mpg123_init(); });
        int code = MPG123_OK;
        mHandle = mpg123_new(nullptr, &code);
        if (!mHandle) {
            // With no handle to ask, the text has to come from the bare error code.
            error = mpg123_plain_strerror(code);
            return false;
        }
        mpg123_param(mHandle, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
        mFile = std::fopen(path.c_str(), "rb");
        if (!mFile) {
            error = "cannot read the file";
            return false;
        }
        // The buffer must be set before the first read of the stream; given null, the C library
        // allocates it.
        std::setvbuf(mFile, nullptr, _IOFBF, kReadBuffer);
        // The callbacks get `this` as their first argument, so the object must stay at one address
        // while the handle is open, and mFile must already be set. No cleanup callback is given
        // because the destructor closes the file.
        if (mpg123_replace_reader_handle(mHandle, &Mp3Decoder::readData, &Mp3Decoder::seekData, nullptr) !=
                MPG123_OK ||
            mpg123_open_handle(mHandle, this) != MPG123_OK)
            return fail(error);
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(mHandle, &rate, &channels, &encoding) != MPG123_OK) return fail(error);
        // One output format for the whole file, whatever its frames say.
        mpg123_format_none(mHandle);
        // Signed 16-bit in the machine's byte order is what format() reports as AUDIO_S16SYS; the
        // two must change together.
        if (mpg123_format(mHandle, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK) return fail(error);
        mRate = static_cast<int>(rate);
        mChannels = channels;
        return true;
    }

    bool isMeasured() const override { return mMeasured; }

    bool measure(std::string& error) override {
        // Set before the scan, so a failed measurement also counts as measured; frames() then
        // stays 0.
        mMeasured = true;
        if (mpg123_scan(mHandle) != MPG123_OK) return fail(error);
        off_t length = mpg123_length(mHandle);
        // A negative length is the library's error value, and zero means there is nothing to play.
        if (length <= 0) {
            error = "no audio frames";
            return false;
        }
        mFrames = static_cast<std::uint64_t>(length);
        return true;
    }

    std::uint16_t format() const override { return AUDIO_S16SYS; }
    int channels() const override { return mChannels; }
    int rate() const override { return mRate; }
    std::uint64_t frames() const override { return mFrames; }

    // Loops because one mpg123_read may deliver less than was asked. A short count, or 0, tells
    // the caller that the pass is over.
    int read(std::uint8_t* out, int frames) override {
        const std::size_t wanted =
            static_cast<std::size_t>(frames) * static_cast<std::size_t>(bytesPerFrame());
        std::size_t done = 0;
        while (done < wanted) {
            std::size_t got = 0;
            int code = mpg123_read(mHandle, out + done, wanted - done, &got);
            // Counted before the code is looked at, since the call that reports the end can still
            // have delivered bytes.
            done += got;
            // A format notice is not a failure; the samples follow on the next call.
            if (code == MPG123_NEW_FORMAT) continue;
            if (code != MPG123_OK) break;  // the end, or a broken frame: the pass ends here
            // Success without any bytes would otherwise repeat forever.
            if (got == 0) break;
        }
        return static_cast<int>(done / static_cast<std::size_t>(bytesPerFrame()));
    }

    // The seek returns the new sample position, or a negative value on failure.
    bool rewind() override { return mpg123_seek(mHandle, 0, SEEK_SET) >= 0; }

  private:
    bool fail(std::string& error) {
        error = mpg123_strerror(mHandle);
        return false;
    }

    // Tells the end of the file (0) from a read error (-1). Bytes that arrived before an error are
    // still handed over.
    static ssize_t readData(void* self, void* to, size_t bytes) {
        std::FILE* file = static_cast<Mp3Decoder*>(self)->mFile;
        const std::size_t got = std::fread(to, 1, bytes, file);
        return got == 0 && std::ferror(file) ? -1 : static_cast<ssize_t>(got);
    }

    // The library expects the new position, as lseek gives, but fseeko reports only success, so
    // ftello supplies it.
    static off_t seekData(void* self, off_t offset, int whence) {
        std::FILE* file = static_cast<Mp3Decoder*>(self)->mFile;
        return fseeko(file, offset, whence) == 0 ? ftello(file) : -1;
    }

    static constexpr std::size_t kReadBuffer = 64 * 1024;
    std::FILE* mFile = nullptr;
    mpg123_handle* mHandle = nullptr;
    bool mMeasured = false;
    int mRate = 0;
    int mChannels = 0;
    std::uint64_t mFrames = 0;
};

// Anything else, decoded whole by the mixer into the device's format. WAV needs no decoding;
// previews and songs come as MP3.
class ChunkDecoder : public AudioPlayerDecoder {
  public:
    ~ChunkDecoder() override {
        if (mChunk) Mix_FreeChunk(mChunk);
    }

    bool open(const std::string& path, std::string& error) {
        int frequency = 0, channels = 0;
        Uint16 format = 0;
        // Zero means the mixer's device is not open. It has to be, because Mix_LoadWAV converts to
        // the device's format, which is what gets recorded here.
        if (Mix_QuerySpec(&frequency, &format, &channels) == 0) {
            error = Mix_GetError();
            return false;
        }
        mRate = frequency;
        mChannels = channels;
        mFormat = format;
        mChunk = Mix_LoadWAV(path.c_str());
        if (!mChunk) {
            error = Mix_GetError();
            return false;
        }
        // alen is in bytes: 176400 bytes of 16-bit stereo, at 4 bytes a frame, are 44100 frames. A
        // frame size of 0 skips the division and fails the open.
        mFrames = bytesPerFrame() > 0 ? mChunk->alen / static_cast<unsigned>(bytesPerFrame()) : 0;
        return bytesPerFrame() > 0;
    }

    std::uint16_t format() const override { return mFormat; }
    int channels() const override { return mChannels; }
    int rate() const override { return mRate; }
    std::uint64_t frames() const override { return mFrames; }

    int read(std::uint8_t* out, int frames) override {
        // mAt never passes mFrames, so the subtraction cannot wrap; at the end it gives 0 and
        // nothing is copied.
        const std::uint64_t take = std::min<std::uint64_t>(static_cast<std::uint64_t>(frames), mFrames - mAt);
        std::memcpy(out, mChunk->abuf + mAt * static_cast<std::uint64_t>(bytesPerFrame()),
                    static_cast<std::size_t>(take) * static_cast<std::size_t>(bytesPerFrame()));
        mAt += take;
        return static_cast<int>(take);
    }

    bool rewind() override {
        mAt = 0;
        return true;
    }

  private:
    Mix_Chunk* mChunk = nullptr;
    std::uint16_t mFormat = 0;
    int mRate = 0;
    int mChannels = 0;
    std::uint64_t mFrames = 0;
    std::uint64_t mAt = 0;
};

}  // namespace

int AudioPlayerDecoder::bytesPerFrame() const {
    // The bit size is part of SDL's format value: AUDIO_S16SYS gives 16 bits, so 2 bytes, and 4
    // for stereo.
    return static_cast<int>(SDL_AUDIO_BITSIZE(format()) / 8) * channels();
}

std::unique_ptr<AudioPlayerDecoder> AudioPlayerDecoder::open(const std::string& path, std::string& error) {
    if (hasExtension(path, ".mp3")) {
        auto mp3 = std::make_unique<Mp3Decoder>();
        // On failure the half-opened decoder is destroyed on return, and `error` already holds the
        // reason.
        if (mp3->open(path, error)) return mp3;
        return nullptr;
    }
    auto chunk = std::make_unique<ChunkDecoder>();
    if (chunk->open(path, error)) return chunk;
    return nullptr;
}

}  // namespace launcher
