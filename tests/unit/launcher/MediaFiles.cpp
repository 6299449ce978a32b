/*
 * Builds small sound and movie files with computable lengths. WAV is written byte by byte, while
 * the other formats share one FFmpeg path: create the output context, add and open the encoders,
 * write the header, encode frames, then flush and close. Every encoded frame goes through drain(),
 * which moves packets from the encoder to the muxer. Streams must be added before the header is
 * written, and finish() must come last because it frees the output context.
 */
#include "MediaFiles.h"
#include "support/TempDataDir.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <vector>

namespace media_files {
namespace {

// Writes the low byte first, as WAV requires, whatever the host's byte order. 44100 (0xAC44)
// becomes 44 AC, and a negative sample keeps its two's complement bits: -8000 becomes C0 E0.
void put16(std::FILE* f, int v) {
    std::uint8_t b[2] = {static_cast<std::uint8_t>(v & 0xff), static_cast<std::uint8_t>((v >> 8) & 0xff)};
    std::fwrite(b, 1, 2, f);
}
void put32(std::FILE* f, std::uint32_t v) {
    put16(f, static_cast<int>(v & 0xffff));
    put16(f, static_cast<int>(v >> 16));
}

// One encoder and its stream in a file being written.
struct Track {
    AVStream* stream = nullptr;
    AVCodecContext* codec = nullptr;
};

// Sends one frame to the encoder and writes every packet that is ready. An encoder may hold frames
// back, so a call can yield no packet or several. A null frame starts the flush that brings out
// the held ones; after that the encoder takes no more frames.
bool drain(AVFormatContext* out, Track& track, AVFrame* frame) {
    if (avcodec_send_frame(track.codec, frame) < 0) return false;
    AVPacket* packet = av_packet_alloc();
    while (avcodec_receive_packet(track.codec, packet) == 0) {
        // Pictures last one tick of the codec's clock; without it the MP4's edit list ends at
        // the start of the last picture and readers drop it.
        if (packet->duration == 0 && track.codec->codec_type == AVMEDIA_TYPE_VIDEO) packet->duration = 1;
        // The encoder counts in its own time base, but the muxer may have picked another for the
        // stream when the header was written. With a codec base of 1/10 and a stream base of
        // 1/10240, tick 3 becomes 3072.
        av_packet_rescale_ts(packet, track.codec->time_base, track.stream->time_base);
        packet->stream_index = track.stream->index;
        // This call takes over the packet's data and leaves the packet blank, so the same one can
        // be reused in the next round.
        av_interleaved_write_frame(out, packet);
    }
    av_packet_free(&packet);
    return true;
}

// Adds a stereo stream with an opened encoder, picked by name if one is given and by codec id
// otherwise. It must run before the header is written.
bool addAudio(AVFormatContext* out, Track& track, AVCodecID id, const char* name, int rate,
              std::string* error) {
    const AVCodec* codec = name ? avcodec_find_encoder_by_name(name) : avcodec_find_encoder(id);
    if (!codec) {
        if (error) *error = "no audio encoder";
        return false;
    }
    track.stream = avformat_new_stream(out, nullptr);
    track.codec = avcodec_alloc_context3(codec);
    track.codec->sample_rate = rate;
    av_channel_layout_default(&track.codec->ch_layout, 2);
    track.codec->sample_fmt = codec->sample_fmts ? codec->sample_fmts[0] : AV_SAMPLE_FMT_FLTP;
    // Planar float where the encoder takes it: the tone is written as float or 16-bit.
    for (const AVSampleFormat* f = codec->sample_fmts; f && *f != AV_SAMPLE_FMT_NONE; ++f)
        if (*f == AV_SAMPLE_FMT_FLTP) track.codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    track.codec->bit_rate = 96000;
    // One tick is one sample frame, which lets writeTone() use its running sample count as the
    // timestamp.
    track.codec->time_base = AVRational{1, rate};
    // Such containers keep codec setup data in the file header instead of in the packets. The flag
    // only works if it is set before the encoder is opened.
    if (out->oformat->flags & AVFMT_GLOBALHEADER) track.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(track.codec, codec, nullptr) < 0) {
        if (error) *error = "cannot open the audio encoder";
        return false;
    }
    // Copied after opening, because opening is what fills in the codec's setup data and frame
    // size.
    avcodec_parameters_from_context(track.stream->codecpar, track.codec);
    track.stream->time_base = track.codec->time_base;
    return true;
}

// Writes `frames` sample frames of a tone through the audio track.
void writeTone(AVFormatContext* out, Track& track, int frames) {
    AVCodecContext* c = track.codec;
    // A fixed-size encoder needs exactly frame_size samples per frame, except in the last one; 0
    // means any size will do. With chunks of 1024, 44100 sample frames make 43 full chunks and a
    // last one of 68.
    int chunk = c->frame_size > 0 ? c->frame_size : 1024;
    AVFrame* frame = av_frame_alloc();
    int written = 0;
    while (written < frames) {
        int n = std::min(chunk, frames - written);
        frame->nb_samples = n;
        frame->format = c->sample_fmt;
        av_channel_layout_copy(&frame->ch_layout, &c->ch_layout);
        frame->sample_rate = c->sample_rate;
        // The encoder may still refer to the previous buffer, so each chunk gets a new one. The
        // unref at the end of the loop also resets the frame's fields, which is why they are set
        // again each time.
        av_frame_get_buffer(frame, 0);
        for (int i = 0; i < n; ++i) {
            // The phase runs on from the samples already written, so the tone has no click where
            // chunks meet.
            float v = 0.3f * std::sin(2.0 * M_PI * 440.0 * (written + i) / c->sample_rate);
            for (int ch = 0; ch < 2; ++ch) {
                // Planar float has one plane per channel. 16-bit samples are interleaved in the
                // first plane, so sample i of channel ch is at 2 * i + ch.
                if (c->sample_fmt == AV_SAMPLE_FMT_FLTP)
                    reinterpret_cast<float*>(frame->data[ch])[i] = v;
                else if (c->sample_fmt == AV_SAMPLE_FMT_S16)
                    reinterpret_cast<std::int16_t*>(frame->data[0])[2 * i + ch] =
                        static_cast<std::int16_t>(v * 32767);
            }
        }
        frame->pts = written;
        drain(out, track, frame);
        av_frame_unref(frame);
        written += n;
    }
    av_frame_free(&frame);
}

// Takes over the output context, so callers must not use it afterwards. The encoders are flushed
// before the trailer, or their last packets would be lost, and the file is closed while the
// context that holds its handle still exists.
void finish(AVFormatContext* out, std::vector<Track*> tracks) {
    for (Track* t : tracks)
        drain(out, *t, nullptr);
    av_write_trailer(out);
    for (Track* t : tracks)
        avcodec_free_context(&t->codec);
    avio_closep(&out->pb);
    avformat_free_context(out);
}

}  // namespace

std::string tempPath(const std::string& name) {
    return testing_support::TempDataDir::forProgram("media").path() + "/" + name;
}

bool writeWav(const std::string& path, int rate, int channels, int frames) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    std::uint32_t data = static_cast<std::uint32_t>(frames) * channels * 2;
    std::fwrite("RIFF", 1, 4, f);
    // The RIFF size leaves out its own 8-byte header: 4 bytes for "WAVE", 24 for the format chunk
    // and 8 for the data chunk's header make 36. Two seconds of 44100 Hz stereo hold 352800 data
    // bytes, giving 352836.
    put32(f, 36 + data);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    // Format 1 is plain PCM. The fields after it must agree: bytes per second is the rate times
    // the block size, and the block size is channels * 2.
    put16(f, 1);
    put16(f, channels);
    put32(f, static_cast<std::uint32_t>(rate));
    put32(f, static_cast<std::uint32_t>(rate) * channels * 2);
    put16(f, channels * 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, data);
    for (int i = 0; i < frames; ++i)
        for (int ch = 0; ch < channels; ++ch)
            put16(f, static_cast<int>(8000 * std::sin(2.0 * M_PI * 440.0 * i / rate)));
    // Output is buffered, so a full disk may only show up when the file is closed.
    return std::fclose(f) == 0;
}

namespace {
bool writeSound(const std::string& path, const char* container, AVCodecID id, const char* encoder, int rate,
                int frames, std::string* error) {
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, container, path.c_str()) < 0) return false;
    Track audio;
    if (!addAudio(out, audio, id, encoder, rate, error)) return false;
    if (avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(out, nullptr) < 0) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    writeTone(out, audio, frames);
    finish(out, {&audio});
    return true;
}
}  // namespace

bool writeOgg(const std::string& path, int rate, int frames, std::string* error) {
    // The encoder is chosen by name, so an FFmpeg build without libvorbis fails with "no audio
    // encoder" and does not fall back to another Vorbis encoder.
    return writeSound(path, "ogg", AV_CODEC_ID_VORBIS, "libvorbis", rate, frames, error);
}

bool writeMp3(const std::string& path, int rate, int frames, std::string* error) {
    return writeSound(path, "mp3", AV_CODEC_ID_MP3, "libmp3lame", rate, frames, error);
}

bool writeMp4(const std::string& path, int width, int height, int fps, int pictures, bool withSound,
              std::string* error) {
    AVFormatContext* out = nullptr;
    if (avformat_alloc_output_context2(&out, nullptr, "mp4", path.c_str()) < 0) return false;
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) {
        if (error) *error = "no MPEG-4 encoder";
        return false;
    }
    Track video;
    video.stream = avformat_new_stream(out, nullptr);
    video.codec = avcodec_alloc_context3(codec);
    video.codec->width = width;
    video.codec->height = height;
    video.codec->pix_fmt = AV_PIX_FMT_YUV420P;
    // One tick is one picture, so the picture index serves as its timestamp.
    video.codec->time_base = AVRational{1, fps};
    video.codec->framerate = AVRational{fps, 1};
    // Every picture is a key frame, so its grey level does not depend on the pictures before it.
    video.codec->gop_size = 1;
    video.codec->bit_rate = 400000;
    if (out->oformat->flags & AVFMT_GLOBALHEADER) video.codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(video.codec, codec, nullptr) < 0) {
        if (error) *error = "cannot open the MPEG-4 encoder";
        return false;
    }
    avcodec_parameters_from_context(video.stream->codecpar, video.codec);
    video.stream->time_base = video.codec->time_base;
    Track audio;
    const int rate = 44100;
    if (withSound && !addAudio(out, audio, AV_CODEC_ID_AAC, nullptr, rate, error)) return false;
    if (avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE) < 0 || avformat_write_header(out, nullptr) < 0) {
        if (error) *error = "cannot write " + path;
        return false;
    }
    AVFrame* frame = av_frame_alloc();
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = width;
    frame->height = height;
    av_frame_get_buffer(frame, 0);
    for (int i = 0; i < pictures; ++i) {
        // The encoder may still hold the last picture's buffer; this copies the buffer if it is
        // shared, so that the new level does not overwrite a picture still being encoded.
        av_frame_make_writable(frame);
        // Levels fit in a byte up to i = 10, which gives 240.
        int level = 40 + 20 * i;
        for (int y = 0; y < height; ++y)
            std::fill_n(frame->data[0] + y * frame->linesize[0], width, level);
        for (int y = 0; y < height / 2; ++y) {
            // The colour planes have half the width and height, and 128 is neutral, so the picture
            // is pure grey. Width and height should be even.
            std::fill_n(frame->data[1] + y * frame->linesize[1], width / 2, 128);
            std::fill_n(frame->data[2] + y * frame->linesize[2], width / 2, 128);
        }
        frame->pts = i;
        drain(out, video, frame);
    }
    av_frame_free(&frame);
    std::vector<Track*> tracks = {&video};
    if (withSound) {
        // Matches the sound to the pictures: 5 pictures at 10 fps give 44100 * 5 / 10 = 22050
        // sample frames, or 0.5 s. The muxer interleaves the packets by time, though all the video
        // is encoded first.
        writeTone(out, audio, rate * pictures / fps);
        tracks.push_back(&audio);
    }
    finish(out, tracks);
    return true;
}

}  // namespace media_files
