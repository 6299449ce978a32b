package org.beatling.host;

public final class NuGameWebLog {
    public static void addLogArgs(String key, String value) {
        CallLog.record("NuGameWebLog.addLogArgs", key, value);
    }

    public static void sendLog(String event) {
        CallLog.record("NuGameWebLog.sendLog", event);
    }
}
