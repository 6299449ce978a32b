package org.beatling.media;

public final class MoviePlayerProxy {
    private static native void nativeNotifyOnPrepareComplete(boolean ok, int a, int b);

    private static native void nativeNotifyOnMoviePlayerComplete();

    private static native void nativeNotifyOnScreenShotReceived(byte[] bytes);

    public static void setViewMode(int mode) {
        org.beatling.host.CallLog.record("MoviePlayerProxy.setViewMode", mode);
    }
}
