#pragma once
// Small media files made by the tests themselves: PCM WAV written by hand, and Ogg Vorbis and
// MP4 written with FFmpeg's encoders, so the players are checked against known lengths.

#include <string>

namespace media_files {

// `frames` sample frames of a 440 Hz tone, 16-bit, `channels` channels.
bool writeWav(const std::string& path, int rate, int channels, int frames);
// Ogg Vorbis of exactly `frames` sample frames (stereo).
bool writeOgg(const std::string& path, int rate, int frames, std::string* error = nullptr);
// MP3 (stereo) with its encoder delay and padding recorded, so a gapless decoder gives exactly
// `frames` sample frames.
bool writeMp3(const std::string& path, int rate, int frames, std::string* error = nullptr);
// An MP4 of `pictures` pictures at `fps`, `width` x `height`; picture i is a flat grey of
// level 40 + 20 * i. With sound, an AAC track of the same length.
bool writeMp4(const std::string& path, int width, int height, int fps, int pictures, bool withSound,
              std::string* error = nullptr);

std::string tempPath(const std::string& name);

}  // namespace media_files
