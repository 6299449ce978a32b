#include "AudioPlayerDecoder.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <mpg123.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

namespace launcher {
namespace {

bool hasExtension(const std::string& path, const char* extension) {
    const std::size_t n = std::strlen(extension);
    if (path.size() < n) return false;
    return std::equal(path.end() - static_cast<long>(n), path.end(), extension,
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

// An MP3 read through libmpg123, the decoder the mixer itself uses, so a streamed song sounds
// as a decoded one did. The scan reads every frame header once (no decoding), which makes the
// gapless length exact. The compressed file is read into memory first (a song is about a
// megabyte): the scan then costs no system call per frame.
class Mp3Decoder : public AudioPlayerDecoder {
  public:
    ~Mp3Decoder() override {
        if (mHandle) {
            mpg123_close(mHandle);
            mpg123_delete(mHandle);
        }
    }

    bool open(const std::string& path, std::string& error) {
        static std::once_flag init;
        std::call_once(init, [] { mpg123_init(); });
        int code = MPG123_OK;
        mHandle = mpg123_new(nullptr, &code);
        if (!mHandle) {
            error = mpg123_plain_strerror(code);
            return false;
        }
        mpg123_param(mHandle, MPG123_FLAGS, MPG123_GAPLESS | MPG123_QUIET, 0.0);
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            error = "cannot read the file";
            return false;
        }
        mData.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (mpg123_replace_reader_handle(mHandle, &Mp3Decoder::readData, &Mp3Decoder::seekData, nullptr) !=
                MPG123_OK ||
            mpg123_open_handle(mHandle, this) != MPG123_OK)
            return fail(error);
        long rate = 0;
        int channels = 0, encoding = 0;
        if (mpg123_getformat(mHandle, &rate, &channels, &encoding) != MPG123_OK) return fail(error);
        // One output format for the whole file, whatever its frames say.
        mpg123_format_none(mHandle);
        if (mpg123_format(mHandle, rate, channels, MPG123_ENC_SIGNED_16) != MPG123_OK) return fail(error);
        if (mpg123_scan(mHandle) != MPG123_OK) return fail(error);
        off_t length = mpg123_length(mHandle);
        if (length <= 0) {
            error = "no audio frames";
            return false;
        }
        mRate = static_cast<int>(rate);
        mChannels = channels;
        mFrames = static_cast<std::uint64_t>(length);
        return true;
    }

    std::uint16_t format() const override { return AUDIO_S16SYS; }
    int channels() const override { return mChannels; }
    int rate() const override { return mRate; }
    std::uint64_t frames() const override { return mFrames; }

    int read(std::uint8_t* out, int frames) override {
        const std::size_t wanted =
            static_cast<std::size_t>(frames) * static_cast<std::size_t>(bytesPerFrame());
        std::size_t done = 0;
        while (done < wanted) {
            std::size_t got = 0;
            int code = mpg123_read(mHandle, out + done, wanted - done, &got);
            done += got;
            if (code == MPG123_NEW_FORMAT) continue;
            if (code != MPG123_OK) break;  // the end, or a broken frame: the pass ends here
            if (got == 0) break;
        }
        return static_cast<int>(done / static_cast<std::size_t>(bytesPerFrame()));
    }

    bool rewind() override { return mpg123_seek(mHandle, 0, SEEK_SET) >= 0; }

  private:
    bool fail(std::string& error) {
        error = mpg123_strerror(mHandle);
        return false;
    }

    static ssize_t readData(void* self, void* to, size_t bytes) {
        Mp3Decoder* d = static_cast<Mp3Decoder*>(self);
        const std::size_t take = std::min(bytes, d->mData.size() - d->mAt);
        std::memcpy(to, d->mData.data() + d->mAt, take);
        d->mAt += take;
        return static_cast<ssize_t>(take);
    }

    static off_t seekData(void* self, off_t offset, int whence) {
        Mp3Decoder* d = static_cast<Mp3Decoder*>(self);
        off_t base = whence == SEEK_SET   ? 0
                     : whence == SEEK_CUR ? static_cast<off_t>(d->mAt)
                                          : static_cast<off_t>(d->mData.size());
        off_t to = base + offset;
        if (to < 0 || to > static_cast<off_t>(d->mData.size())) return -1;
        d->mAt = static_cast<std::size_t>(to);
        return to;
    }

    std::vector<char> mData;
    std::size_t mAt = 0;
    mpg123_handle* mHandle = nullptr;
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
        mFrames = bytesPerFrame() > 0 ? mChunk->alen / static_cast<unsigned>(bytesPerFrame()) : 0;
        return bytesPerFrame() > 0;
    }

    std::uint16_t format() const override { return mFormat; }
    int channels() const override { return mChannels; }
    int rate() const override { return mRate; }
    std::uint64_t frames() const override { return mFrames; }

    int read(std::uint8_t* out, int frames) override {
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
    return static_cast<int>(SDL_AUDIO_BITSIZE(format()) / 8) * channels();
}

std::unique_ptr<AudioPlayerDecoder> AudioPlayerDecoder::open(const std::string& path, std::string& error) {
    if (hasExtension(path, ".mp3")) {
        auto mp3 = std::make_unique<Mp3Decoder>();
        if (mp3->open(path, error)) return mp3;
        return nullptr;
    }
    auto chunk = std::make_unique<ChunkDecoder>();
    if (chunk->open(path, error)) return chunk;
    return nullptr;
}

}  // namespace launcher
