package org.beatling.host;

import java.io.IOException;
import java.nio.file.DirectoryStream;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.function.Function;

/**
 * Temporary files of writes that never reached their rename (the app was killed in the middle of
 * one) would pile up in the stores. Each carries the id of the process that wrote it; those of a
 * process still running are its writes in flight and stay.
 */
final class StaleFiles {
    private StaleFiles() {}

    /**
     * Removes the files of `dir` for which `writerOf` answers a writer's process id (as text) that
     * is not a running process other than this one; `writerOf` answers null for files that are not
     * temporary files at all.
     */
    static void sweep(Path dir, String tag, Function<String, String> writerOf) {
        if (dir == null || !Files.isDirectory(dir)) return;
        try (DirectoryStream<Path> entries = Files.newDirectoryStream(dir)) {
            for (Path entry : entries) {
                String writer = writerOf.apply(entry.getFileName().toString());
                if (writer == null || isOfLiveProcess(writer)) continue;
                try {
                    Files.deleteIfExists(entry);
                    HostLog.debug(tag, "removed the stale temporary file " + entry);
                } catch (IOException error) {
                    HostLog.error(tag, "cannot remove the stale temporary file " + entry + ": " + error);
                }
            }
        } catch (IOException error) {
            HostLog.error(tag, "cannot look for stale temporary files in " + dir + ": " + error);
        }
    }

    /** Whether `pidText` is the id of a running process other than this one. */
    static boolean isOfLiveProcess(String pidText) {
        long pid;
        try {
            pid = Long.parseLong(pidText);
        } catch (NumberFormatException error) {
            return false;
        }
        if (pid == ProcessHandle.current().pid()) return false;
        return ProcessHandle.of(pid).map(ProcessHandle::isAlive).orElse(false);
    }
}
