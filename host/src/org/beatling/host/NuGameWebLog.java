package org.beatling.host;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * Usage events. Each sent event becomes one JSON line in "weblog.jsonl" in the data folder: its
 * name and the pairs added before it, every text JSON-encoded.
 */
public final class NuGameWebLog {
    private static final List<String[]> ARGS = new ArrayList<>();

    private NuGameWebLog() {}

    public static synchronized void addLogArgs(String key, String value) {
        ARGS.add(new String[] {key == null ? "" : key, value == null ? "" : value});
    }

    public static synchronized void sendLog(String event) {
        Map<String, String> fields = new LinkedHashMap<>();
        fields.put("event", event == null ? "" : event);
        for (String[] pair : ARGS) fields.put(pair[0].equals("event") ? "arg_event" : pair[0], pair[1]);
        ARGS.clear();
        HostRecord.append("weblog.jsonl", fields);
    }
}
