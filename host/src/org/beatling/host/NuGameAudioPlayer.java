package org.beatling.host;

/** The one shared audio player for song audio and previews, played by the launcher's service. */
public final class NuGameAudioPlayer {
    private NuGameAudioPlayer() {}

    public static void playAudio(String file, boolean repeat) {
        if (file == null || file.isEmpty()) {
            HostLog.debug("NuGameAudioPlayer", "playAudio without a file");
            MediaServices.run("release", MediaServices::audioRelease);
            return;
        }
        MediaServices.call("playAudio", false, () -> MediaServices.audioPlay(file, repeat));
    }

    public static void release() {
        MediaServices.run("release", MediaServices::audioRelease);
    }

    public static void pause() {
        MediaServices.run("pause", MediaServices::audioPause);
    }

    public static void resume() {
        MediaServices.run("resume", MediaServices::audioResume);
    }

    public static double getTotalPlayTime() {
        return MediaServices.call("getTotalPlayTime", -1.0, MediaServices::audioTotalTime);
    }

    public static double getCurrentPlayTime() {
        return MediaServices.call("getCurrentPlayTime", -1.0, MediaServices::audioCurrentTime);
    }

    public static void setVolume(double volume) {
        MediaServices.run("setVolume", () -> MediaServices.audioSetVolume(volume));
    }
}
