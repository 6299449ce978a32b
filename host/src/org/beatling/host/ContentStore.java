package org.beatling.host;

import java.io.IOException;
import java.io.InputStream;
import java.nio.charset.StandardCharsets;
import java.nio.file.AtomicMoveNotSupportedException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.HashSet;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * The downloaded content: every file lives in one folder under a name made from the SHA-256 of its
 * URL (plus the URL's extension when it is a plain short one, so players and decoders recognise
 * the file). The URL's text never becomes part of a path, so no server-provided name can reach
 * outside the store. Files arrive atomically: written next to their final name, checked, renamed.
 * "library:" URLs name the player's own songs, which are present in their library folder (see
 * Library) and are never fetched or deleted here.
 */
public final class ContentStore {
    private static final String TAG = "ContentStore";
    private static ContentStore instance;
    private final Path dir;

    private ContentStore(Path dir) {
        this.dir = dir.toAbsolutePath().normalize();
        try {
            Files.createDirectories(this.dir);
        } catch (IOException error) {
            HostLog.error(TAG, "cannot create " + this.dir + ": " + error);
        }
        sweepStaleTemporaries();
    }

    /** The store in the user's data folder, opened on first use and again when the folder changes. */
    public static synchronized ContentStore get() {
        Path wanted = HostConfig.dataDir().resolve("content").toAbsolutePath().normalize();
        if (instance == null || !instance.dir.equals(wanted)) instance = new ContentStore(wanted);
        return instance;
    }

    /** A temporary file in the store, named after this process so a later start knows it is stale. */
    Path newTemporary(String kind) throws IOException {
        return Files.createTempFile(dir, "." + kind + "-" + ProcessHandle.current().pid() + "-", ".tmp");
    }

    /** Removes partial downloads and catalogs left by a process that was killed while writing them. */
    private void sweepStaleTemporaries() {
        StaleFiles.sweep(dir, TAG, name -> {
            if (!name.startsWith(".") || !name.endsWith(".tmp")) return null;
            String[] parts = name.split("-", 3);
            return parts.length == 3 ? parts[1] : "";
        });
    }

    public Path dir() {
        return dir;
    }

    /** The file a URL is stored in, present or not; null for an empty URL. */
    public Path fileFor(String url) {
        if (url == null || url.isEmpty()) return null;
        String name = hex(digest("SHA-256", url.getBytes(StandardCharsets.UTF_8)));
        String ext = extensionOf(url);
        return dir.resolve(ext.isEmpty() ? name : name + "." + ext);
    }

    /** The local file of a URL when it is present, else null. */
    public Path presentFile(String url) {
        if (Library.isLibraryUrl(url)) return Library.presentFile(url);
        Path file = fileFor(url);
        return file != null && Files.isRegularFile(file) ? file : null;
    }

    /** Whether the URL's file is present and matches the checksum (any content for an empty one). */
    public boolean isValid(String url, String checksum) {
        Path file = presentFile(url);
        if (file == null) return false;
        if (checksum == null || checksum.isEmpty()) return true;
        String md5 = md5Of(file);
        return md5 != null && md5.equalsIgnoreCase(checksum.trim());
    }

    /** A temporary file next to the URL's final one. */
    public Path tempFileFor(String url) throws IOException {
        return newTemporary("part");
    }

    /**
     * Where the part of a URL's file fetched so far waits to be completed: named after the URL and
     * the checksum it must end with, so a file that changed on the server never mixes with it.
     */
    public Path resumeFileFor(String url, String checksum) {
        String key = url + "\n" + (checksum == null ? "" : checksum.trim().toLowerCase());
        return dir.resolve(".resume-" + hex(digest("SHA-256", key.getBytes(StandardCharsets.UTF_8))) + ".part");
    }

    /**
     * Removes the parts of stopped downloads that no file of `catalog` (the catalog in use, as
     * parsed JSON) can go on from: a file it no longer names, or one it names with another checksum
     * (the file changed on the server, so the part is of a file that is no more). The parts of the
     * files it names stay, so their downloads still go on from where they stopped. Called once the
     * patcher has settled the catalog, before any download of it starts; a null catalog (none yet)
     * removes nothing.
     */
    public void sweepStaleResumeParts(Object catalog) {
        if (catalog == null) return;
        Set<Path> wanted = new HashSet<>();
        collectFiles(catalog, wanted);
        try (DirectoryStream<Path> entries = Files.newDirectoryStream(dir, ".resume-*.part")) {
            for (Path entry : entries) {
                if (wanted.contains(entry)) continue;
                try {
                    Files.deleteIfExists(entry);
                    HostLog.debug(TAG, "removed the part of a download no file of the catalog goes on from: " + entry);
                } catch (IOException error) {
                    HostLog.error(TAG, "cannot remove the stale part " + entry + ": " + error);
                }
            }
        } catch (IOException error) {
            HostLog.error(TAG, "cannot look for stale download parts in " + dir + ": " + error);
        }
    }

    /** The resume file of every {"url", "checksum"} object anywhere in a parsed catalog. */
    private void collectFiles(Object node, Set<Path> found) {
        if (node instanceof List) {
            for (Object value : (List<?>) node) collectFiles(value, found);
        } else if (node instanceof Map) {
            Map<?, ?> map = (Map<?, ?>) node;
            Object url = map.get("url");
            Object sum = map.get("checksum");
            if (url instanceof String && !((String) url).isEmpty())
                found.add(resumeFileFor((String) url, sum instanceof String ? ((String) sum).trim() : ""));
            for (Object value : map.values()) collectFiles(value, found);
        }
    }

    /** Moves a finished temporary file into place. */
    public void commit(Path temp, String url) throws IOException {
        Path target = fileFor(url);
        try {
            Files.move(temp, target, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
        } catch (AtomicMoveNotSupportedException error) {
            Files.move(temp, target, StandardCopyOption.REPLACE_EXISTING);
        }
    }

    public boolean delete(String url) {
        Path file = fileFor(url);
        try {
            return file != null && Files.deleteIfExists(file);
        } catch (IOException error) {
            return false;
        }
    }

    /** The URL path's extension when it is 1 to 5 letters or digits, else the empty text. */
    static String extensionOf(String url) {
        String path = url;
        int cut = path.indexOf('?');
        if (cut >= 0) path = path.substring(0, cut);
        cut = path.indexOf('#');
        if (cut >= 0) path = path.substring(0, cut);
        int slash = path.lastIndexOf('/');
        int dot = path.lastIndexOf('.');
        if (dot < 0 || dot < slash) return "";
        String ext = path.substring(dot + 1);
        if (ext.isEmpty() || ext.length() > 5) return "";
        for (int i = 0; i < ext.length(); ++i) {
            char c = ext.charAt(i);
            if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return "";
        }
        return ext.toLowerCase();
    }

    public static String md5Of(Path file) {
        try (InputStream in = Files.newInputStream(file)) {
            MessageDigest md = MessageDigest.getInstance("MD5");
            byte[] buffer = new byte[65536];
            for (int n; (n = in.read(buffer)) > 0;) md.update(buffer, 0, n);
            return hex(md.digest());
        } catch (IOException | NoSuchAlgorithmException error) {
            return null;
        }
    }

    static byte[] digest(String algorithm, byte[] bytes) {
        try {
            return MessageDigest.getInstance(algorithm).digest(bytes);
        } catch (NoSuchAlgorithmException error) {
            throw new IllegalStateException(error);
        }
    }

    static String hex(byte[] bytes) {
        StringBuilder out = new StringBuilder(bytes.length * 2);
        for (byte b : bytes) out.append(String.format("%02x", b & 0xff));
        return out.toString();
    }
}
