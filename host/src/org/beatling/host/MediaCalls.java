package org.beatling.host;

/** The movie calls of the media services, for the movie player of the media package. */
public final class MediaCalls {
    private MediaCalls() {}

    /** Runs a movie call; answers false when no media service is registered. */
    public static boolean run(Runnable call) {
        try {
            call.run();
            return true;
        } catch (UnsatisfiedLinkError error) {
            HostLog.debug("MoviePlayerProxy", "no movie service is registered");
            return false;
        }
    }

    public static boolean load(String file) {
        return MediaServices.call("loadMovie", false, () -> MediaServices.movieLoad(file));
    }

    public static void moviePlay() {
        MediaServices.moviePlay();
    }

    public static void moviePause() {
        MediaServices.moviePause();
    }

    public static void movieSeek(int position) {
        MediaServices.movieSeek(position);
    }

    public static void movieStop() {
        MediaServices.movieStop();
    }

    public static void movieSetViewMode(int mode) {
        MediaServices.movieSetViewMode(mode);
    }
}
