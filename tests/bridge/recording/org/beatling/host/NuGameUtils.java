package org.beatling.host;

/** Deliberately without terminateApp, to show how a missing method fails. */
public final class NuGameUtils {
    public static int getNetworkState() {
        return 3;
    }

    public static double timeFrom1970() {
        return 1.5e9;
    }

    public static String getTimeWithDelta(String time, int delta) {
        return time + "+" + delta;
    }

    public static String getCountryCode() {
        throw new IllegalStateException("no country");
    }
}
