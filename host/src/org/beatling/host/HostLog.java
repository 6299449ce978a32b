package org.beatling.host;

/** The host's log lines, in the same shape as the game's: "D/tag: text" on standard error. */
public final class HostLog {
    private HostLog() {}

    public static void debug(String tag, String text) {
        System.err.println("D/" + tag + ": " + text);
    }

    public static void error(String tag, String text) {
        System.err.println("E/" + tag + ": " + text);
    }
}
