package org.beatling.host;

/**
 * The launcher's native media services: audio playback with an exact position, the movie player
 * and the native message box. The launcher registers these methods with RegisterNatives; until it
 * does, every call answers as failed (see the wrappers), so the host runs without them too.
 */
public final class MediaServices {
    private MediaServices() {}

    static native boolean audioPlay(String path, boolean repeat);

    static native void audioPause();

    static native void audioResume();

    static native void audioRelease();

    static native double audioTotalTime();

    static native double audioCurrentTime();

    static native void audioSetVolume(double volume);

    static native boolean movieLoad(String file);

    static native void movieSetViewMode(int mode);

    static native void moviePlay();

    static native void moviePause();

    static native void movieSeek(int position);

    static native void movieStop();

    /** Shows a modal box and answers the index of the pressed button, or -1. */
    static native int showMessageBox(String title, String message, String[] buttons);

    /** Runs a media call, answering `failed` when the launcher did not register the service. */
    interface Call<T> {
        T run();
    }

    static <T> T call(String what, T failed, Call<T> call) {
        try {
            return call.run();
        } catch (UnsatisfiedLinkError error) {
            HostLog.debug("MediaServices", what + ": no media service is registered");
            return failed;
        }
    }

    static void run(String what, Runnable call) {
        try {
            call.run();
        } catch (UnsatisfiedLinkError error) {
            HostLog.debug("MediaServices", what + ": no media service is registered");
        }
    }
}
