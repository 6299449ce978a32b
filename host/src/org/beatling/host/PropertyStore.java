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
 *
 * Each line carries its own check: "type TAB key TAB value TAB crc", the CRC-32 of the first three
 * fields in hex, under the header "beatling-properties 2". A line whose check fails, whose value
 * does not read as its type, or that the file's end cut off is dropped, logged and kept in the
 * ".broken-" copy: it is never read as another value. Files of the first format (no check) still
 * read, with the same type and cut checks. The store holds at most MAX_BYTES: a write that would
 * make the file larger is refused, and a larger file is read line by line up to that size.
 */
public final class PropertyStore {
    private static final String TAG = "NuGameProperty";
    private static final String HEADER = "beatling-properties 2";
    private static final String OLD_HEADER = "beatling-properties 1";
    /** The largest store file, in bytes. */
    public static final int MAX_BYTES = 4 * 1024 * 1024;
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
        if (!save() && tooLarge) {
            // Refused for its size: the value is not kept, so memory and file stay the same.
            if (old != null) values.put(key, old);
            else values.remove(key);
        }
    }

    private boolean tooLarge = false;
    private volatile boolean saving = true;

    /** Whether the last write reached the disk (true before any write); false while the store is refused. */
    public boolean isSaving() {
        return saving;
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
        if (!Files.exists(file, java.nio.file.LinkOption.NOFOLLOW_LINKS)) return;
        if (!Files.isRegularFile(file)) {
            // A folder, a pipe or a device in the store's place: reading it could hang or fail.
            HostLog.error(TAG, file + " is not a regular file: refused; nothing can be read or saved there");
            saving = false;
            return;
        }
        // Line by line, so one damaged line (a flipped byte, a stray encoding, a cut) costs that
        // key alone and never the child's whole progress; read as a stream up to MAX_BYTES, so a
        // file of any size costs no more memory than a store may hold.
        int lineNumber = 0;
        int skipped = 0;
        boolean header = false;
        boolean checked = false;
        try (java.io.InputStream in = new java.io.BufferedInputStream(Files.newInputStream(file))) {
            java.io.ByteArrayOutputStream line = new java.io.ByteArrayOutputStream();
            long read = 0;
            boolean ended = false;
            while (!ended) {
                int b = in.read();
                if (b >= 0 && ++read > MAX_BYTES) {
                    HostLog.error(TAG, file + " is larger than " + MAX_BYTES + " bytes: the rest is not read");
                    ++skipped;
                    break;
                }
                ended = b < 0;
                if (!ended && b != '\n') {
                    line.write(b);
                    continue;
                }
                byte[] bytes = line.toByteArray();
                line.reset();
                if (ended && bytes.length == 0) break;
                ++lineNumber;
                int from = lineNumber == 1 && bytes.length >= 3 && (bytes[0] & 0xff) == 0xef
                        && (bytes[1] & 0xff) == 0xbb && (bytes[2] & 0xff) == 0xbf ? 3 : 0;
                int to = bytes.length > from && bytes[bytes.length - 1] == '\r' ? bytes.length - 1 : bytes.length;
                String text = decode(bytes, from, to);
                if (lineNumber == 1 && (HEADER.equals(text) || OLD_HEADER.equals(text))) {
                    header = true;
                    checked = HEADER.equals(text);
                    continue;
                }
                if (text != null && text.isEmpty() && !ended) continue;
                String why = ended ? "cut off by the end of the file" : text == null ? "not UTF-8" : null;
                String[] parts = why == null ? text.split("\t", -1) : null;
                // Under a damaged header a line still proves itself: one of four fields is read
                // only when its check matches, as in the checked format.
                if (why == null) why = lineProblem(parts, header ? checked : parts.length == 4, lineNumber);
                if (why != null) {
                    HostLog.error(TAG, "skipping line " + lineNumber + " of " + file + ": " + why);
                    ++skipped;
                    continue;
                }
                values.put(unescape(parts[1]), new String[] {parts[0], unescape(parts[2])});
            }
        } catch (IOException error) {
            HostLog.error(TAG, "cannot read " + file + ": " + error);
            return;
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

    /** Why a line's fields are not a stored value, or null when they are. */
    private static String lineProblem(String[] parts, boolean checked, int lineNumber) {
        if (parts.length != (checked ? 4 : 3) || !isType(parts[0]))
            return lineNumber == 1 ? "not the header" : checked ? "not type, key, value and check" : "not type, key and value";
        if (checked && !parts[3].equals(check(parts[0], parts[1], parts[2]))) return "its check does not match";
        if (!readsAs(parts[0], unescape(parts[2]))) return "the value is not a " + parts[0];
        return null;
    }

    /** The check of a line: the CRC-32 of its type, key and value as written, in hex. */
    static String check(String type, String escapedKey, String escapedValue) {
        java.util.zip.CRC32 crc = new java.util.zip.CRC32();
        crc.update((type + "\t" + escapedKey + "\t" + escapedValue).getBytes(StandardCharsets.UTF_8));
        return String.format("%08x", crc.getValue());
    }

    /** Whether a value reads as what its type says (a NUL or a cut leaves another text). */
    private static boolean readsAs(String type, String value) {
        switch (type) {
            case "int":
                try {
                    Integer.parseInt(value);
                    return true;
                } catch (NumberFormatException error) {
                    return false;
                }
            case "double":
                return isNumber(value, true);
            case "bool":
                return value.equals("0") || value.equals("1");
            default:
                return value.indexOf('\0') < 0;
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

    /** Writes every value; false when the file could not be written (or would be too large). */
    private boolean save() {
        StringBuilder text = new StringBuilder(HEADER).append('\n');
        for (Map.Entry<String, String[]> entry : values.entrySet()) {
            String type = entry.getValue()[0], key = escape(entry.getKey()), value = escape(entry.getValue()[1]);
            text.append(type).append('\t').append(key).append('\t').append(value).append('\t')
                    .append(check(type, key, value)).append('\n');
        }
        byte[] encoded = text.toString().getBytes(StandardCharsets.UTF_8);
        tooLarge = encoded.length > MAX_BYTES;
        if (tooLarge) {
            // The store itself is fine: the one value is refused, and the rest stays saved.
            HostLog.error(TAG, "not written: the store would be " + encoded.length + " bytes, more than " + MAX_BYTES);
            return false;
        }
        Path dir = file.getParent();
        if (Files.exists(file, java.nio.file.LinkOption.NOFOLLOW_LINKS) && !Files.isRegularFile(file)) {
            // Never put a file over a folder, a pipe or a device someone left there.
            HostLog.error(TAG, "cannot write " + file + ": it is not a regular file");
            saving = false;
            return false;
        }
        Path temp = dir.resolve(file.getFileName() + ".tmp" + ProcessHandle.current().pid());
        try {
            Files.createDirectories(dir);
            try (FileChannel out = FileChannel.open(temp, StandardOpenOption.CREATE, StandardOpenOption.WRITE,
                    StandardOpenOption.TRUNCATE_EXISTING)) {
                ByteBuffer bytes = ByteBuffer.wrap(encoded);
                while (bytes.hasRemaining()) out.write(bytes);
                out.force(true);
            }
            try {
                Files.move(temp, file, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
            } catch (AtomicMoveNotSupportedException error) {
                Files.move(temp, file, StandardCopyOption.REPLACE_EXISTING);
            }
            syncDirectory(dir);
            saving = true;
            return true;
        } catch (IOException error) {
            HostLog.error(TAG, "cannot write " + file + ": " + error);
            saving = false;
            try {
                Files.deleteIfExists(temp);
            } catch (IOException ignored) {
                // the next write tries again with the same name
            }
            return false;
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
     * "get-int FILE KEY DEFAULT" prints the value; "set-int FILE KEY VALUE" writes one; "dump FILE" prints every key as JSON; "count-up FILE FROM" writes the keys
     * "count_N" = N for N = FROM, FROM+1, ... and prints N after each write has returned.
     */
    public static void main(String[] args) throws Exception {
        if (args.length == 4 && args[0].equals("get-int")) {
            String value = new PropertyStore(Paths.get(args[1])).get("int", args[2]);
            System.out.println(value != null ? value : args[3]);
        } else if (args.length == 4 && args[0].equals("set-int")) {
            new PropertyStore(Paths.get(args[1])).set("int", args[2], args[3]);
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
            System.err.println("usage: get-int FILE KEY DEFAULT | set-int FILE KEY VALUE | dump FILE | count-up FILE FROM");
            System.exit(2);
        }
    }
}
