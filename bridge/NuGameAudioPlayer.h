#pragma once
// The host's streamed audio player: one shared player for a song's audio (played once) and the
// song previews (looped). A new playAudio replaces the current sound; pause and resume keep the
// position; the play times are seconds, -1.0 when the host cannot be reached.

class NuGameAudioPlayer {
  public:
    static NuGameAudioPlayer* sharedInstance();

    void playAudio(const char* file, bool repeat);
    void release();
    void pause();
    void resume();
    double getTotalPlayTime();
    double getCurrentPlayTime();
    void setVolume(float volume);

  private:
    NuGameAudioPlayer() = default;
};
