/*
 * Plays a movie file with FFmpeg: pictures become RGBA pixels for drawing, and sound is converted
 * to the device's format and mixed in through MixBus. open() leaves the first picture ready,
 * play() starts the clock and the sound, and advance() moves the clock, shows due pictures and
 * reads ahead. Both streams come from one demuxer, so video packets met on the way to sound are
 * queued for later. Apart from mixInto(), which runs on the audio thread, the methods share their
 * state without a lock; only the sound buffer has a mutex.
 */
#include "launcher/MoviePlayer.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <SDL.h>

#include <algorithm>
#include <filesystem>

#include "engine/base/Log.h"

namespace launcher {
namespace {

const char* const kTag = "MoviePlayer";

std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {0};
    av_strerror(code, text, sizeof(text));
    return text;
}

// The caller owns the returned context and frees it with avcodec_free_context(). Null means the
// stream cannot be decoded.
AVCodecContext* openDecoder(AVFormatContext* format, int stream, std::string& error) {
    AVCodecParameters* parameters = format->streams[stream]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) {
        error = "no decoder for stream " + std::to_string(stream);
        return nullptr;
    }
    AVCodecContext* context = avcodec_alloc_context3(codec);
    if (!context) return nullptr;
    int status = avcodec_parameters_to_context(context, parameters);
    // One decoding thread: intro-sized movies decode far faster than real time on it, and a
    // thread per core would each hold frame buffers of their own.
    context->thread_count = 1;
    if (status >= 0) status = avcodec_open2(context, codec, nullptr);
    if (status < 0) {
        error = "cannot open the " + std::string(codec->name) + " decoder: " + avError(status);
        avcodec_free_context(&context);
        return nullptr;
    }
    return context;
}

}  // namespace

MoviePlayer::MoviePlayer() = default;

MoviePlayer::~MoviePlayer() {
    close();
}

// Any earlier movie is closed first, and each failure closes what was opened so far, so false
// always leaves the player closed with the reason in error.
bool MoviePlayer::open(const std::string& path, std::string& error) {
    close();
    std::error_code ec;
    // The error_code form reports a bad path as false instead of throwing.
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "no movie file '" + path + "'";
        return false;
    }
    int status = avformat_open_input(&mFormat, path.c_str(), nullptr, nullptr);
    if (status < 0) {
        error = "cannot open '" + path + "': " + avError(status);
        // avformat_open_input() has already freed the context when it fails.
        mFormat = nullptr;
        return false;
    }
    status = avformat_find_stream_info(mFormat, nullptr);
    if (status < 0) {
        error = "cannot read '" + path + "': " + avError(status);
        close();
        return false;
    }
    mVideoStream = av_find_best_stream(mFormat, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    // Naming the video stream makes FFmpeg prefer sound that belongs with it. A negative result
    // means no sound, and it never matches a packet's stream index later.
    mAudioStream = av_find_best_stream(mFormat, AVMEDIA_TYPE_AUDIO, -1, mVideoStream, nullptr, 0);
    if (mVideoStream < 0) {
        error = "'" + path + "' has no pictures";
        close();
        return false;
    }
    std::string why;
    mVideo = openDecoder(mFormat, mVideoStream, why);
    if (!mVideo) {
        error = "'" + path + "': " + why;
        close();
        return false;
    }
    if (mAudioStream >= 0) {
        mAudio = openDecoder(mFormat, mAudioStream, why);
        // A movie whose sound cannot be decoded still shows its pictures.
        if (!mAudio) engine::log::error(kTag, "'%s' plays without sound: %s", path.c_str(), why.c_str());
    }
    mWidth = mVideo->width;
    mHeight = mVideo->height;
    if (mWidth <= 0 || mHeight <= 0) {
        error = "'" + path + "' has pictures of no size";
        close();
        return false;
    }
    // The container's duration counts in units of AV_TIME_BASE, so 12500000 is 12.5 s. Failing
    // that, the video stream's own duration is used in its time base: 375000 at 1/30000 is also
    // 12.5 s.
    if (mFormat->duration > 0) {
        mDuration = static_cast<double>(mFormat->duration) / AV_TIME_BASE;
    } else {
        AVStream* stream = mFormat->streams[mVideoStream];
        if (stream->duration > 0)
            mDuration = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
    }
    // advance() ends the movie by its duration, so with none it would finish on the first step.
    if (mDuration <= 0.0) {
        error = "'" + path + "' has no known duration";
        close();
        return false;
    }
    mFrame = av_frame_alloc();
    mPending = av_frame_alloc();
    mPacket = av_packet_alloc();
    // The size stays the same; only the pixel format changes, to RGBA.
    mScaler = sws_getContext(mWidth, mHeight, mVideo->pix_fmt, mWidth, mHeight, AV_PIX_FMT_RGBA, SWS_BILINEAR,
                             nullptr, nullptr, nullptr);
    if (!mFrame || !mPending || !mPacket || !mScaler) {
        error = "'" + path + "': out of memory or an unknown picture format";
        close();
        return false;
    }
    // The first picture is decoded now: a file whose pictures do not decode fails here, at once.
    if (!decodeNextPicture()) {
        error = "'" + path + "': the first picture does not decode";
        close();
        return false;
    }
    // The first picture is converted before play(), so there is already a frame to show in the
    // Ready state.
    takePending();
    mState = State::Ready;
    return true;
}

// Works once per open(). Any trouble with the sound leaves the movie playing silently, because the
// clock comes from advance() and not from the audio device.
void MoviePlayer::play() {
    if (mState != State::Ready) return;
    mState = State::Playing;
    if (mAudio && mSoundEnabled) {
        MixBus* bus = MixBus::getInstance();
        if (bus) {
            mMixFormat = bus->format();
            AVChannelLayout out;
            av_channel_layout_default(&out, mMixFormat.channels);
            // MixBus accepts only these two formats, so whatever is not float is 16-bit. Both are
            // packed, with the channels interleaved as the device wants them.
            AVSampleFormat outFormat =
                mMixFormat.format == AUDIO_F32SYS ? AV_SAMPLE_FMT_FLT : AV_SAMPLE_FMT_S16;
            int status =
                swr_alloc_set_opts2(&mResampler, &out, outFormat, mMixFormat.frequency, &mAudio->ch_layout,
                                    mAudio->sample_fmt, mAudio->sample_rate, 0, nullptr);
            if (status < 0 || swr_init(mResampler) < 0) {
                engine::log::error(kTag, "the movie plays without sound: cannot convert its sound");
                // This also sets the pointer to null, which is how bufferSound() and decodeSound()
                // know there is no sound to prepare.
                swr_free(&mResampler);
            } else {
                // This comes last because the audio thread may call mixInto() as soon as the
                // source is added.
                bus->add(this);
                mRegistered = true;
            }
        }
    }
}

// May be called in any state, also halfway through a failed open(): the FFmpeg free functions
// accept null and the rest is checked. Whether pictures are decoded and sound is enabled are
// settings, and they outlast the movie.
void MoviePlayer::close() {
    // Leaving the bus comes first. After remove() returns the audio thread is out of mixInto(), so
    // the sound can be dropped. mRegistered is set only when a bus existed, so it needs no null
    // check here.
    if (mRegistered) {
        MixBus::getInstance()->remove(this);
        mRegistered = false;
    }
    {
        std::lock_guard<std::mutex> lock(mSoundMutex);
        mSound.clear();
    }
    if (mScaler) sws_freeContext(mScaler);
    mScaler = nullptr;
    swr_free(&mResampler);
    for (AVPacket* packet : mVideoPackets)
        av_packet_free(&packet);
    mVideoPackets.clear();
    av_packet_free(&mPacket);
    av_frame_free(&mFrame);
    av_frame_free(&mPending);
    avcodec_free_context(&mVideo);
    avcodec_free_context(&mAudio);
    if (mFormat) avformat_close_input(&mFormat);
    mFormat = nullptr;
    mVideoStream = mAudioStream = -1;
    mHasPending = false;
    mDemuxEnded = mVideoEnded = false;
    mState = State::Closed;
    mDuration = mTime = 0.0;
    mWidth = mHeight = 0;
    mRgba.clear();
    // mFrameSerial is deliberately not reset. MovieOverlay uploads a picture only when the serial
    // differs, so a restarted count could leave the last movie's picture on a texture of the same
    // size.
    mFramesDecoded = 0;
}

void MoviePlayer::advance(double seconds) {
    if (mState != State::Playing) return;
    if (seconds > 0.0) mTime += seconds;
    if (mDecodePictures) {
        // Show the latest picture that is due; keep the next one back until its time.
        if (!mHasPending && !mVideoEnded) decodeNextPicture();
        // At 24 pictures a second a step to 0.10 s takes the pictures of 0.042 s and 0.083 s and
        // keeps the one of 0.125 s waiting. After a long step the last one taken is what is shown.
        while (mHasPending && mPendingTime <= mTime) {
            takePending();
            if (!decodeNextPicture()) break;
        }
    }
    bufferSound();
    // The last picture stays up until the movie's duration is over.
    // Sums of 1/60 fall a hair short of round durations; a nanosecond is not a frame.
    if (mTime >= mDuration - 1e-9) {
        mTime = std::min(mTime, mDuration);
        mState = State::Finished;
        if (mRegistered) {
            MixBus::getInstance()->remove(this);
            mRegistered = false;
        }
    }
}

// Converts the waiting picture into mRgba and raises the serial so the drawing side sees a change.
// Rows are packed without padding: a 1280x720 picture has rows of 5120 bytes and 3686400 bytes in
// all.
void MoviePlayer::takePending() {
    if (!mHasPending) return;
    mRgba.resize(static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight) * 4);
    std::uint8_t* planes[4] = {mRgba.data(), nullptr, nullptr, nullptr};
    int strides[4] = {mWidth * 4, 0, 0, 0};
    sws_scale(mScaler, mPending->data, mPending->linesize, 0, mHeight, planes, strides);
    mHasPending = false;
    ++mFrameSerial;
}

// Asks the decoder for a picture and feeds it one packet at a time until it gives one: first from
// the queue, then from the file. True means mPending holds a picture due at mPendingTime; the old
// content of mPending is lost, so takePending() has to come first.
bool MoviePlayer::decodeNextPicture() {
    while (!mVideoEnded) {
        int status = avcodec_receive_frame(mVideo, mPending);
        if (status == 0) {
            AVStream* stream = mFormat->streams[mVideoStream];
            int64_t pts = mPending->best_effort_timestamp;
            double start = stream->start_time != AV_NOPTS_VALUE
                               ? static_cast<double>(stream->start_time) * av_q2d(stream->time_base)
                               : 0;
            // Times are counted from the stream's start: at 1/90000, a timestamp of 12750 and a
            // start of 9000 give 0.142 - 0.1 = 0.042 s. A picture without a timestamp is due at
            // once.
            mPendingTime =
                pts == AV_NOPTS_VALUE ? mTime : static_cast<double>(pts) * av_q2d(stream->time_base) - start;
            mHasPending = true;
            ++mFramesDecoded;
            return true;
        }
        if (status == AVERROR_EOF) {
            mVideoEnded = true;
            return false;
        }
        // EAGAIN only means the decoder wants more data. Any other error ends the pictures, and
        // the last one shown stays up while the clock runs on.
        if (status != AVERROR(EAGAIN)) {
            engine::log::error(kTag, "a picture does not decode: %s", avError(status).c_str());
            mVideoEnded = true;
            return false;
        }
        if (!mVideoPackets.empty()) {
            AVPacket* packet = mVideoPackets.front();
            mVideoPackets.pop_front();
            status = avcodec_send_packet(mVideo, packet);
            av_packet_free(&packet);
            if (status < 0 && status != AVERROR(EAGAIN))
                engine::log::error(kTag, "a picture packet is damaged: %s", avError(status).c_str());
            continue;
        }
        if (!readPacket()) {
            // The flag is set only here, together with the empty packet that starts the drain. The
            // loop then collects the remaining pictures until the decoder reports AVERROR_EOF.
            if (!mDemuxEnded) {
                mDemuxEnded = true;
                avcodec_send_packet(mVideo, nullptr);  // drain the pictures still inside
            } else {
                mVideoEnded = true;
                return false;
            }
        }
    }
    return false;
}

// Reads until one video packet has been queued, decoding the sound packets it passes and dropping
// those of other streams. False means nothing more can be read.
bool MoviePlayer::readPacket() {
    if (mDemuxEnded) return false;
    while (true) {
        int status = av_read_frame(mFormat, mPacket);
        if (status < 0) return false;
        if (mPacket->stream_index == mVideoStream) {
            // Pictures wait in order for the decoder, so reading ahead for sound loses none.
            AVPacket* kept = av_packet_clone(mPacket);
            av_packet_unref(mPacket);
            if (kept) mVideoPackets.push_back(kept);
            return true;
        }
        if (mPacket->stream_index == mAudioStream) decodeSound(mPacket);
        av_packet_unref(mPacket);
    }
}

// With 48000 Hz 16-bit stereo a second is 192000 bytes, so 48000 buffered bytes are 0.25 s. It
// takes the sound mutex itself, so the caller must not hold it.
double MoviePlayer::bufferedSoundSeconds() {
    std::lock_guard<std::mutex> lock(mSoundMutex);
    int perSecond = mMixFormat.frequency * mMixFormat.bytesPerFrame();
    return perSecond > 0 ? static_cast<double>(mSound.size()) / perSecond : 0.0;
}

void MoviePlayer::bufferSound() {
    if (!mResampler || !mRegistered) return;
    // A quarter of a second of sound ahead covers any device buffer; the picture queue is
    // bounded so a movie with a broken sound track cannot fill the memory.
    while (!mDemuxEnded && mVideoPackets.size() < 256 && bufferedSoundSeconds() < 0.25) {
        // Reaching the end here leaves mDemuxEnded alone, so decodeNextPicture() still gets to
        // drain the decoder.
        if (!readPacket()) break;
    }
}

void MoviePlayer::decodeSound(AVPacket* packet) {
    if (!mAudio || !mResampler) return;
    if (avcodec_send_packet(mAudio, packet) < 0) return;
    AVFrame* frame = mFrame;
    while (avcodec_receive_frame(mAudio, frame) == 0) {
        // An upper bound that includes samples the resampler still holds back. 1024 samples at
        // 44100 Hz become about 1115 at 48000 Hz, and only the number really converted is appended
        // below.
        int outCount = swr_get_out_samples(mResampler, frame->nb_samples);
        if (outCount <= 0) continue;
        std::vector<std::uint8_t> out(static_cast<std::size_t>(outCount) *
                                      static_cast<std::size_t>(mMixFormat.bytesPerFrame()));
        std::uint8_t* outPlanes[1] = {out.data()};
        int converted =
            swr_convert(mResampler, outPlanes, outCount,
                        const_cast<const std::uint8_t**>(frame->extended_data), frame->nb_samples);
        if (converted <= 0) continue;
        // The lock covers just the append, so the audio thread does not wait for decoding.
        std::lock_guard<std::mutex> lock(mSoundMutex);
        mSound.insert(mSound.end(), out.begin(), out.begin() + converted * mMixFormat.bytesPerFrame());
    }
}

// Runs on the audio thread with the bus's lock held. If too little sound is buffered, the rest of
// the stream keeps what was already mixed there, so a shortage is heard as a gap in the movie's
// sound alone.
void MoviePlayer::mixInto(std::uint8_t* stream, int bytes, const MixFormat& format) {
    std::lock_guard<std::mutex> lock(mSoundMutex);
    int count = std::min<int>(bytes, static_cast<int>(mSound.size()));
    // Only whole frames are taken, or the channels would shift: 1002 bytes at 4 per frame give
    // 1000, and 2 wait for the next call.
    count -= count % std::max(1, format.bytesPerFrame());
    if (count <= 0) return;
    std::vector<std::uint8_t> chunk(mSound.begin(), mSound.begin() + count);
    mSound.erase(mSound.begin(), mSound.begin() + count);
    MixBus::addSamples(stream, chunk.data(), count, format);
}

}  // namespace launcher
