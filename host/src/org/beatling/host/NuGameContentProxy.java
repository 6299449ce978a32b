package org.beatling.host;

import java.nio.file.Path;
import java.util.Map;
import java.util.concurrent.ConcurrentHashMap;
import java.util.concurrent.ExecutorService;
import java.util.concurrent.Executors;

/**
 * Single-file downloads on demand. Each download runs on a worker thread; its reports (1 while
 * progressing, at most every 100 ms, then one final state) are posted to the host queue, so the
 * game receives them on its render thread in order. 3 means the file was already present and
 * matched its checksum.
 *
 * <p>A URL has at most one live transfer. Asking again while it runs changes nothing; asking again
 * after a cancel, while the cancelled transfer is still winding down, queues a fresh transfer that
 * starts once the old one has ended. The old one still reports its own cancel, and the new one
 * reports as any other, so a screen that cancels and restarts in one go hears the end of both.
 */
public final class NuGameContentProxy {
    static final int PROGRESS = 1;
    static final int ALREADY_PRESENT = 3;
    private static final long PROGRESS_INTERVAL_NANOS = 100_000_000L;
    private static final ExecutorService WORKERS = Executors.newFixedThreadPool(2, runnable -> {
        Thread thread = new Thread(runnable, "beatling-download");
        thread.setDaemon(true);
        return thread;
    });
    /** The newest transfer of each URL until it ends; only the render thread adds to it. */
    private static final Map<String, Fetch> RUNNING = new ConcurrentHashMap<>();

    private NuGameContentProxy() {}

    private static native void onNuGameContentProxyDownloadState(String url, long downloaded, long total, int state);

    static void report(String url, long downloaded, long total, int state) {
        HostQueue.post(() -> onNuGameContentProxyDownloadState(url, downloaded, Math.max(total, 0), state));
    }

    public static boolean download(String url, String checksum, boolean flag) {
        if (url == null || url.isEmpty()) return false;
        Fetch previous = RUNNING.get(url);
        if (previous != null && !previous.isCancelled()) return true;
        if (ContentStore.get().isValid(url, checksum) && checksum != null && !checksum.isEmpty()) {
            long size = ContentStore.get().presentFile(url).toFile().length();
            report(url, size, size, ALREADY_PRESENT);
            return true;
        }
        Fetch fetch = new Fetch(url, checksum, NuGamePatcher.catalogSize(url));
        RUNNING.put(url, fetch);
        Runnable transfer = () -> {
            try {
                long[] last = {0};
                int state = fetch.run((done, total) -> {
                    long now = System.nanoTime();
                    if (now - last[0] >= PROGRESS_INTERVAL_NANOS) {
                        last[0] = now;
                        report(url, done, total, PROGRESS);
                    }
                });
                RUNNING.remove(url, fetch);
                report(url, fetch.done, fetch.total, state);
            } finally {
                fetch.ended.complete(null);
            }
        };
        // Behind a cancelled transfer of the same URL, so the two never write the same file at
        // once and the old one's cancel is reported before anything of the new one.
        if (previous == null) WORKERS.execute(transfer);
        else previous.ended.thenRunAsync(transfer, WORKERS);
        return true;
    }

    /** Answers whether a running download was cancelled; a finished or unknown URL gives false. */
    public static boolean cancelDownload(String url) {
        Fetch fetch = url == null ? null : RUNNING.get(url);
        if (fetch == null) return false;
        fetch.cancel();
        return true;
    }

    public static boolean cancelAllDownloads() {
        for (Fetch fetch : RUNNING.values()) fetch.cancel();
        return true;
    }

    public static boolean deleteFile(String url) {
        return ContentStore.get().delete(url);
    }

    public static String getFilePathFromUrl(String url) {
        Path file = ContentStore.get().presentFile(url);
        return file == null ? "" : file.toString();
    }

    public static int getContentSize(String url) {
        Fetch fetch = url == null ? null : RUNNING.get(url);
        if (fetch != null) return (int) Math.min(Integer.MAX_VALUE, Math.max(fetch.total, 0));
        Path file = ContentStore.get().presentFile(url);
        return file == null ? 0 : (int) Math.min(Integer.MAX_VALUE, file.toFile().length());
    }

    // The name is spelled so in the game's contract.
    public static int getDonwloadedSize(String url) {
        Fetch fetch = url == null ? null : RUNNING.get(url);
        if (fetch != null) return (int) Math.min(Integer.MAX_VALUE, fetch.done);
        return getContentSize(url);
    }

    public static void setHandlerCallbackFrequency(int frequency) {
        // progress is already bounded to ten reports a second
    }

    public static long getFreeSpace() {
        return ContentStore.get().dir().toFile().getUsableSpace();
    }

    public static boolean checkFreeSpace(long bytes) {
        return getFreeSpace() >= bytes;
    }
}
