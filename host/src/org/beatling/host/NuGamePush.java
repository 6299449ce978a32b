package org.beatling.host;

import java.util.LinkedHashMap;
import java.util.Map;

/** Remote notifications: the desktop records the requests in "push.jsonl" in the data folder. */
public final class NuGamePush {
    private NuGamePush() {}

    private static void record(String call, String... values) {
        Map<String, String> fields = new LinkedHashMap<>();
        fields.put("call", call);
        for (int i = 0; i < values.length; ++i) fields.put("arg" + i, values[i]);
        HostRecord.append("push.jsonl", fields);
    }

    public static void setBadgeCnt(int count) {
        record("setBadgeCnt", Integer.toString(count));
    }

    public static void registerPush() {
        record("registerPush");
    }

    public static void unregisterPush() {
        record("unregisterPush");
    }

    public static void setPushConnectWithPlayer(String a, String b) {
        record("setPushConnectWithPlayer", a, b);
    }
}
