package org.beatling.host;

/** The app's request to end; the launcher checks it after every frame and ends cleanly. */
public final class HostLifecycle {
    private static volatile boolean exitRequested;

    private HostLifecycle() {}

    public static void requestExit() {
        exitRequested = true;
    }

    public static boolean isExitRequested() {
        return exitRequested;
    }
}
