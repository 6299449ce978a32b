package org.beatling.host;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.StandardOpenOption;
import java.util.Map;

/** Appends one JSON object per line to a record file in the data folder (web log, notifications). */
final class HostRecord {
    private HostRecord() {}

    static synchronized void append(String fileName, Map<String, String> fields) {
        StringBuilder line = new StringBuilder("{");
        for (Map.Entry<String, String> field : fields.entrySet()) {
            if (line.length() > 1) line.append(',');
            line.append(Json.quote(field.getKey())).append(':')
                    .append(Json.quote(field.getValue() == null ? "" : field.getValue()));
        }
        line.append("}\n");
        try {
            Files.write(HostConfig.dataDir().resolve(fileName), line.toString().getBytes(StandardCharsets.UTF_8),
                    StandardOpenOption.CREATE, StandardOpenOption.APPEND);
        } catch (IOException error) {
            HostLog.error("HostRecord", "cannot append to " + fileName + ": " + error);
        }
    }
}
