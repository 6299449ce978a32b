package org.beatling.host;

/** The packed-movie player of the other platform; the desktop has none and plays nothing. */
public final class NuGameMediaPlayer {
    private NuGameMediaPlayer() {}

    private static native void onNuGameMediaPlayerPlayState(int state);

    public static void initPlayer(boolean flag) {}

    public static void releasePlayer() {}

    public static void playMovie(String file, boolean flag) {
        HostLog.debug("NuGameMediaPlayer", "packed movies are not played on the desktop: " + file);
    }
}
