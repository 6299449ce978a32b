package org.beatling.host;

import java.io.IOException;
import java.nio.ByteBuffer;
import java.nio.channels.FileChannel;
import java.nio.charset.CharacterCodingException;
import java.nio.charset.CodingErrorAction;
import java.nio.charset.StandardCharsets;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardCopyOption;
import java.nio.file.StandardOpenOption;
import java.util.Map;
import java.util.TreeMap;

/**
 * The game's saved progress: typed values under text keys, kept in one file. Every write replaces
 * the file atomically (a temporary file next to it, flushed to disk, renamed over it, the folder
 * flushed too), so a crash or a kill at any moment leaves either the old or the new file and never
 * loses an earlier write. Keys are data inside the file; they never name a file.
 */
public final class PropertyStore {
    private static final String TAG = "NuGameProperty";
    private static final String HEADER = "beatling-properties 1";
    private static PropertyStore defaultStore;

    private final Path file;
    private final Map<String, String[]> values = new TreeMap<>(); // key -> {type, value}

    public PropertyStore(Path file) {
        this.file = file.toAbsolutePath().normalize();
        load();
    }

    /** The store in the user's data folder, opened on first use and again when the folder changes. */
    public static synchronized PropertyStore defaultStore() {
        Path wanted = HostConfig.dataDir().resolve("properties.txt").toAbsolutePath().normalize();
        if (defaultStore == null || !defaultStore.file.equals(wanted)) defaultStore = new PropertyStore(wanted);
        return defaultStore;
    }

    public Path file() {
        return file;
    }

    public synchronized void set(String type, String key, String value) {
        if (key == null) key = "";
        if (value == null) value = "";
        String[] old = values.get(key);
        if (old != null && old[0].equals(type) && old[1].equals(value)) return;
        values.put(key, new String[] {type, value});
        save();
    }

    /** The stored value of `key` when it was written with `type`, else null. */
    public synchronized String get(String type, String key) {
        String[] entry = values.get(key == null ? "" : key);
        if (entry == null || !entry[0].equals(type)) return null;
        return entry[1];
    }

    /**
     * Every stored key as one JSON object, each value in the type it was written with (booleans,
     * numbers, texts), in key order.
     */
    public synchronized String toJson() {
        StringBuilder out = new StringBuilder("{");
        for (Map.Entry<String, String[]> entry : values.entrySet()) {
            if (out.length() > 1) out.append(',');
            out.append('\n').append("  ").append(Json.quote(entry.getKey())).append(": ");
            String type = entry.getValue()[0];
            String value = entry.getValue()[1];
            if (type.equals("bool")) {
                out.append(value.equals("1") ? "true" : "false");
            } else if (type.equals("int") && isNumber(value, false)) {
                out.append(value);
            } else if (type.equals("double") && isNumber(value, true)) {
                out.append(value);
            } else {
                out.append(Json.quote(value));
            }
        }
        return out.append(out.length() > 1 ? "\n}" : "}").toString();
    }

    private static boolean isNumber(String text, boolean fraction) {
        try {
            if (fraction) return Double.isFinite(Double.parseDouble(text));
            Long.parseLong(text);
            return true;
        } catch (NumberFormatException error) {
            return false;
        }
    }

    private void load() {
        // A temporary file of a write that never reached its rename, left by a killed process.
        String temporary = file.getFileName() + ".tmp";
        StaleFiles.sweep(file.getParent(), TAG,
                name -> name.startsWith(temporary) ? name.substring(temporary.length()) : null);
        if (!Files.exists(file)) return;
        byte[] bytes;
        try {
            bytes = Files.readAllBytes(file);
        } catch (IOException error) {
            HostLog.error(TAG, "cannot read " + file + ": " + error);
            return;
        }
        // Line by line, so one damaged line (a flipped byte, a stray encoding) costs that key
        // alone and never the child's whole progress.
        int at = bytes.length >= 3 && (bytes[0] & 0xff) == 0xef && (bytes[1] & 0xff) == 0xbb
                && (bytes[2] & 0xff) == 0xbf ? 3 : 0;
        int lineNumber = 0;
        int skipped = 0;
        boolean header = false;
        while (at < bytes.length) {
            int end = at;
            while (end < bytes.length && bytes[end] != '\n') ++end;
            int stop = end > at && bytes[end - 1] == '\r' ? end - 1 : end;
            ++lineNumber;
            String line = decode(bytes, at, stop);
            at = end + 1;
            if (lineNumber == 1 && HEADER.equals(line)) {
                header = true;
                continue;
            }
            if (line != null && line.isEmpty()) continue;
            String[] parts = line == null ? null : line.split("\t", -1);
            if (parts == null || parts.length != 3 || !isType(parts[0])) {
                HostLog.error(TAG, "skipping line " + lineNumber + " of " + file + ": "
                        + (line == null ? "not UTF-8" : lineNumber == 1 ? "not the header" : "not type, key and value"));
                ++skipped;
                continue;
            }
            values.put(unescape(parts[1]), new String[] {parts[0], unescape(parts[2])});
        }
        if (skipped == 0) return;
        // Keep what is there for a person to look at; the next write replaces the file.
        Path aside = file.resolveSibling(file.getFileName() + ".broken-" + System.currentTimeMillis());
        if (!header && values.isEmpty()) {
            HostLog.error(TAG, "not a property file, starting empty and keeping it as " + aside);
            try {
                Files.move(file, aside);
            } catch (IOException error) {
                HostLog.error(TAG, "cannot move it aside: " + error);
            }
            return;
        }
        HostLog.error(TAG, "kept " + values.size() + " keys, skipped " + skipped + " broken lines; the original is "
                + aside);
        try {
            Files.copy(file, aside);
        } catch (IOException error) {
            HostLog.error(TAG, "cannot keep a copy of it: " + error);
        }
    }

    private static boolean isType(String type) {
        return type.equals("bool") || type.equals("string") || type.equals("int") || type.equals("double");
    }

    /** The line as text, or null when it is not valid UTF-8. */
    private static String decode(byte[] bytes, int from, int to) {
        try {
            return StandardCharsets.UTF_8.newDecoder().onMalformedInput(CodingErrorAction.REPORT)
                    .onUnmappableCharacter(CodingErrorAction.REPORT).decode(ByteBuffer.wrap(bytes, from, to - from))
                    .toString();
        } catch (CharacterCodingException error) {
            return null;
        }
    }

    private void save() {
        StringBuilder text = new StringBuilder(HEADER).append('\n');
        for (Map.Entry<String, String[]> entry : values.entrySet()) {
            text.append(entry.getValue()[0]).append('\t').append(escape(entry.getKey())).append('\t')
                    .append(escape(entry.getValue()[1])).append('\n');
        }
        Path dir = file.getParent();
        Path temp = dir.resolve(file.getFileName() + ".tmp" + ProcessHandle.current().pid());
        try {
            Files.createDirectories(dir);
            try (FileChannel out = FileChannel.open(temp, StandardOpenOption.CREATE, StandardOpenOption.WRITE,
                    StandardOpenOption.TRUNCATE_EXISTING)) {
                ByteBuffer bytes = ByteBuffer.wrap(text.toString().getBytes(StandardCharsets.UTF_8));
                while (bytes.hasRemaining()) out.write(bytes);
                out.force(true);
            }
            try {
                Files.move(temp, file, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
            } catch (AtomicMoveNotSupportedException error) {
                Files.move(temp, file, StandardCopyOption.REPLACE_EXISTING);
            }
            syncDirectory(dir);
        } catch (IOException error) {
            HostLog.error(TAG, "cannot write " + file + ": " + error);
            try {
                Files.deleteIfExists(temp);
            } catch (IOException ignored) {
                // the next write tries again with the same name
            }
        }
    }

    // The rename is only durable once the folder's entry is on disk too.
    private static void syncDirectory(Path dir) {
        try (FileChannel channel = FileChannel.open(dir, StandardOpenOption.READ)) {
            channel.force(true);
        } catch (IOException | UnsupportedOperationException error) {
            // not every file system lets a folder be flushed; the rename itself is still atomic
        }
    }

    static String escape(String text) {
        StringBuilder out = new StringBuilder(text.length());
        for (int i = 0; i < text.length(); ++i) {
            char c = text.charAt(i);
            switch (c) {
                case '\\': out.append("\\\\"); break;
                case '\t': out.append("\\t"); break;
                case '\n': out.append("\\n"); break;
                case '\r': out.append("\\r"); break;
                default: out.append(c);
            }
        }
        return out.toString();
    }

    static String unescape(String text) {
        StringBuilder out = new StringBuilder(text.length());
        for (int i = 0; i < text.length(); ++i) {
            char c = text.charAt(i);
            if (c == '\\' && i + 1 < text.length()) {
                char n = text.charAt(++i);
                out.append(n == 't' ? '\t' : n == 'n' ? '\n' : n == 'r' ? '\r' : n);
            } else {
                out.append(c);
            }
        }
        return out.toString();
    }

    /**
     * A small command line for checking a store from outside the game:
     * "get-int FILE KEY DEFAULT" prints the value; "dump FILE" prints every key as JSON; "count-up FILE FROM" writes the keys
     * "count_N" = N for N = FROM, FROM+1, ... and prints N after each write has returned.
     */
    public static void main(String[] args) throws Exception {
        if (args.length == 4 && args[0].equals("get-int")) {
            String value = new PropertyStore(Paths.get(args[1])).get("int", args[2]);
            System.out.println(value != null ? value : args[3]);
        } else if (args.length == 2 && args[0].equals("dump")) {
            System.out.println(new PropertyStore(Paths.get(args[1])).toJson());
        } else if (args.length == 3 && args[0].equals("count-up")) {
            PropertyStore store = new PropertyStore(Paths.get(args[1]));
            for (int n = Integer.parseInt(args[2]);; ++n) {
                store.set("int", "count_" + n, Integer.toString(n));
                store.set("int", "count_last", Integer.toString(n));
                System.out.println(n);
                System.out.flush();
            }
        } else {
            System.err.println("usage: get-int FILE KEY DEFAULT | dump FILE | count-up FILE FROM");
            System.exit(2);
        }
    }
}
