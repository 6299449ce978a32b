package org.beatling.host;

public final class NuGameMediaPlayer {
    private static native void onNuGameMediaPlayerPlayState(int state);

    public static void playMovie(String file, boolean flag) {
        CallLog.record("NuGameMediaPlayer.playMovie", file, flag);
    }
}
