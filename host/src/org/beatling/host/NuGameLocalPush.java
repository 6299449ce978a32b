package org.beatling.host;

import java.util.LinkedHashMap;
import java.util.Map;

/** Local notifications: the desktop records the requests in "localpush.jsonl" in the data folder. */
public final class NuGameLocalPush {
    private NuGameLocalPush() {}

    private static void record(String call, String... values) {
        Map<String, String> fields = new LinkedHashMap<>();
        fields.put("call", call);
        for (int i = 0; i < values.length; ++i) fields.put("arg" + i, values[i]);
        HostRecord.append("localpush.jsonl", fields);
    }

    public static void addLocalPush(String id, String title, String message, int delay, String extra) {
        record("addLocalPush", id, title, message, Integer.toString(delay), extra);
    }

    public static void removeLocalPush(String id) {
        record("removeLocalPush", id);
    }

    public static void removeAllLocalPushes() {
        record("removeAllLocalPushes");
    }
}
