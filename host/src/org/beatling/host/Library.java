package org.beatling.host;

import java.io.IOException;
import java.nio.file.DirectoryNotEmptyException;
import java.nio.file.Files;
import java.nio.file.LinkOption;
import java.nio.file.NoSuchFileException;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.Comparator;
import java.util.List;
import java.util.Map;
import java.util.stream.Stream;

/**
 * The player's own songs: the folder "library" of the data directory, a content root that
 * tools/import.sh fills (pack.json, catalog.json, songs/ID/). The game reaches its files by
 * "library:" URLs ("library:catalog.json", "library:songs/ID/song.mp3"), which are served from
 * the folder as they are and never downloaded. Before the library's catalog is read, an import
 * that was stopped while it was put in place is finished from its journal, as the next import
 * would: the song's folder first, then pack.json, then catalog.json.
 */
final class Library {
    static final String SCHEME = "library:";
    private static final String TAG = "Library";
    private static final String JOURNAL = ".import-journal.json";

    private Library() {}

    static boolean isLibraryUrl(String url) {
        return url != null && url.startsWith(SCHEME);
    }

    static Path dir() {
        return HostConfig.dataDir().resolve("library");
    }

    /** The library file a "library:" URL names when it is there, else null. */
    static Path presentFile(String url) {
        String rest = url.substring(SCHEME.length());
        if (rest.equals("catalog.json")) finishInterruptedImport();
        Path top = dir();
        Path file = Fetch.resolveInside(top, rest);
        if (file == null || !Files.isRegularFile(file, LinkOption.NOFOLLOW_LINKS)) return null;
        try {
            // no link inside the library may lead out of it
            return file.toRealPath().startsWith(top.toRealPath()) ? file : null;
        } catch (IOException error) {
            return null;
        }
    }

    /** Does the renames an import's journal names that are not done yet (see import_root.py). */
    static synchronized void finishInterruptedImport() {
        Path top = dir();
        Path journal = top.resolve(JOURNAL);
        if (!Files.isRegularFile(journal, LinkOption.NOFOLLOW_LINKS)) return;
        try {
            Object parsed = Json.parse(Files.readString(journal));
            Object stageName = parsed instanceof Map ? ((Map<?, ?>) parsed).get("stage") : null;
            Object moves = parsed instanceof Map ? ((Map<?, ?>) parsed).get("moves") : null;
            if (!(stageName instanceof String) || !((String) stageName).startsWith(".import-")
                    || !((String) stageName).endsWith(".stage") || ((String) stageName).contains("/")
                    || !(moves instanceof List)) {
                HostLog.error(TAG, "the import journal " + journal + " names no stage: left as it is");
                return;
            }
            Path stage = top.resolve((String) stageName);
            for (Object move : (List<?>) moves) {
                if (!(move instanceof List) || ((List<?>) move).size() != 2) continue;
                Object from = ((List<?>) move).get(0);
                Object to = ((List<?>) move).get(1);
                if (!(from instanceof String) || !(to instanceof String)) continue;
                Path source = Fetch.resolveInside(stage, (String) from);
                Path target = Fetch.resolveInside(top, (String) to);
                if (source == null || target == null || !Files.exists(source, LinkOption.NOFOLLOW_LINKS)) continue;
                Files.createDirectories(target.getParent());
                try {
                    Files.move(source, target, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
                } catch (NoSuchFileException | DirectoryNotEmptyException done) {
                    // the importer itself moved it a moment ago
                }
            }
            if (Files.isDirectory(stage, LinkOption.NOFOLLOW_LINKS)) {
                try (Stream<Path> walk = Files.walk(stage)) {
                    for (Path p : (Iterable<Path>) walk.sorted(Comparator.reverseOrder())::iterator)
                        Files.deleteIfExists(p);
                }
            }
            Files.deleteIfExists(journal);
            HostLog.debug(TAG, "finished an import that was stopped while it was put in place");
        } catch (IOException | IllegalArgumentException error) {
            HostLog.error(TAG, "cannot finish the import of " + journal + ": " + error);
        }
    }
}
