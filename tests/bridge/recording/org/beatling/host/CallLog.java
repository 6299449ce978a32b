package org.beatling.host;

import java.util.ArrayList;
import java.util.List;

/** What the recording host was asked, one line per static call: "Class.method(arg, arg)". */
public final class CallLog {
    private static final List<String> LINES = new ArrayList<>();

    private CallLog() {}

    public static synchronized void record(String call, Object... args) {
        StringBuilder line = new StringBuilder(call).append('(');
        for (int i = 0; i < args.length; ++i) {
            if (i > 0) line.append(", ");
            line.append(args[i] == null ? "null" : args[i].toString());
        }
        LINES.add(line.append(')').toString());
    }

    public static synchronized String take() {
        String all = String.join("\n", LINES);
        LINES.clear();
        return all;
    }
}
