package org.beatling.media;

import java.util.concurrent.atomic.AtomicInteger;
import org.beatling.host.HostQueue;
import org.beatling.host.MediaCalls;

/**
 * The full-screen movie player (the intro). The launcher's movie service plays the file; every
 * loadMovie ends with exactly one completion or error callback, posted to the host queue: at once
 * when the file cannot be opened or no service is registered, else when the launcher reports the
 * end through notifyFinished.
 */
public final class MoviePlayerProxy {
    private static final AtomicInteger PENDING = new AtomicInteger(); // 1 while a loaded movie owes its end

    private MoviePlayerProxy() {}

    private static native void nativeNotifyOnPrepareComplete(boolean ok, int a, int b);

    private static native void nativeNotifyOnPlayingInfo(boolean playing, int a, int b);

    private static native void nativeNotifyOnMoviePlayerComplete();

    private static native void nativeNotifyOnMoviePlayerError();

    private static native void nativeNotifyOnScreenShotReceived(byte[] bytes);

    public static void startMoviePlayer() {}

    public static void endMoviePlayer() {
        PENDING.set(0);
        MediaCalls.run(MediaCalls::movieStop);
    }

    public static void play() {
        if (PENDING.get() == 0) return;
        if (!MediaCalls.run(MediaCalls::moviePlay)) finish(false);
    }

    public static void pause() {
        MediaCalls.run(MediaCalls::moviePause);
    }

    public static void seek(int position) {
        MediaCalls.run(() -> MediaCalls.movieSeek(position));
    }

    public static void loadMovie(String file) {
        PENDING.set(1);
        boolean opened = file != null && !file.isEmpty() && MediaCalls.load(file);
        if (!opened) {
            finish(false);
            return;
        }
        HostQueue.post(() -> nativeNotifyOnPrepareComplete(true, 0, 0));
    }

    public static void loadMovieNPK(String pack, String entry, String key) {
        PENDING.set(1);
        finish(false);
    }

    public static void setViewMode(int mode) {
        MediaCalls.run(() -> MediaCalls.movieSetViewMode(mode));
    }

    /** The launcher's movie service reports the end of the movie (ok false: it could not play). */
    public static void notifyFinished(boolean ok) {
        finish(ok);
    }

    private static void finish(boolean ok) {
        if (!PENDING.compareAndSet(1, 0)) return;
        if (ok) {
            HostQueue.post(MoviePlayerProxy::nativeNotifyOnMoviePlayerComplete);
        } else {
            HostQueue.post(MoviePlayerProxy::nativeNotifyOnMoviePlayerError);
        }
    }
}
