package org.beatling.host;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.Set;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.atomic.AtomicBoolean;

/**
 * The start-up patcher. initPatcher fetches the catalog on a worker thread, asks the game (on the
 * render thread, through the host queue) which files to verify, fetches those that are missing or
 * stale, reports progress and ends with exactly one onPatchComplete, also when the content source
 * cannot be reached: the last good catalog then stays in use. A new catalog is kept only with
 * what it proves playable (CatalogCheck), and a new chart that cannot be played never replaces
 * the one it would overwrite.
 */
public final class NuGamePatcher {
    private static final String TAG = "NuGamePatcher";
    private static final AtomicBoolean RUNNING = new AtomicBoolean();
    private static volatile String listConfig = "";

    private NuGamePatcher() {}

    private static native String onCheckToBeUpdatedFile(String catalog);

    private static native void onEventPopupClosed(boolean closed);

    private static native void onPatchComplete();

    private static native void onNotiDownloadStatus(int done, int total);

    private static native void onFirstTimeAppInstall();

    private static Path lastGoodCatalog() {
        return ContentStore.get().dir().resolve("catalog.json");
    }

    public static void initPatcher(String cmsId, String appId) {
        if (!RUNNING.compareAndSet(false, true)) {
            HostLog.debug(TAG, "patching is already running");
            return;
        }
        Thread worker = new Thread(NuGamePatcher::patch, "beatling-patcher");
        worker.setDaemon(true);
        worker.start();
    }

    private static void patch() {
        String lastGood = null;
        try {
            lastGood = readLastGood();
            String catalog = null;
            try {
                String text = Fetch.readText(HostConfig.catalogName());
                Object fresh = Json.parse(text);
                if (!(fresh instanceof Map)) throw new IllegalArgumentException("the catalog is not a JSON object");
                StringBuilder why = new StringBuilder();
                if (CatalogCheck.merge(fresh, null, null, Set.of(), why) == null)
                    throw new IllegalArgumentException(why.toString());
                // The game picks the new catalog's files; they are fetched before any item is
                // judged, so each item is judged with the charts it would play.
                Set<String> refused = refresh(selectedFiles(askGame(text)), chartUrls(fresh));
                Map<String, Object> kept =
                        CatalogCheck.merge(fresh, parsedOrNull(lastGood), ContentStore.get(), refused, why);
                if (kept == null) throw new IllegalArgumentException(why.toString());
                String keptText = CatalogCheck.write(kept);
                catalog = keptText.equals(CatalogCheck.write(fresh)) ? text : keptText;
                saveLastGood(catalog);
            } catch (IOException | IllegalArgumentException error) {
                HostLog.error(TAG, "cannot get the catalog, using the last good copy: " + error.getMessage());
                // The game is told the catalog in use (it may have chosen files from the refused one).
                if (lastGood != null) askGame(lastGood);
                catalog = lastGood;
            }
            listConfig = catalog != null ? catalog : "";
            // Parts of downloads stopped under an older catalog that no file of this one goes on from.
            if (catalog != null) ContentStore.get().sweepStaleResumeParts(parsedOrNull(catalog));
        } catch (Throwable error) {
            HostLog.error(TAG, "patching failed: " + error);
            // Whatever went wrong, the last good catalog stays in use.
            if (lastGood != null && listConfig.isEmpty()) listConfig = lastGood;
        } finally {
            RUNNING.set(false);
            HostQueue.post(NuGamePatcher::onPatchComplete);
        }
    }

    private static Object parsedOrNull(String text) {
        try {
            return text == null ? null : Json.parse(text);
        } catch (IllegalArgumentException error) {
            return null;
        }
    }

    /** The URLs of every chart a catalog names. */
    static Set<String> chartUrls(Object catalog) {
        Set<String> urls = new java.util.HashSet<>();
        Object items = catalog instanceof Map ? ((Map<?, ?>) catalog).get("item_list") : null;
        if (!(items instanceof List)) return urls;
        for (Object item : (List<?>) items) {
            Object levels = item instanceof Map ? ((Map<?, ?>) item).get("levels") : null;
            if (!(levels instanceof List)) continue;
            for (Object level : (List<?>) levels) {
                Object file = level instanceof Map ? ((Map<?, ?>) level).get("note_file") : null;
                Object url = file instanceof Map ? ((Map<?, ?>) file).get("url") : null;
                if (url instanceof String) urls.add((String) url);
            }
        }
        return urls;
    }

    private static volatile String sizesOf = null;
    private static volatile Map<String, Long> sizes = Map.of();

    /** The size the current catalog gives a URL, or -1 when it names none. */
    static long catalogSize(String url) {
        String catalog = getListConfig();
        if (!catalog.equals(sizesOf)) {
            Map<String, Long> found = new java.util.HashMap<>();
            try {
                collectSizes(Json.parse(catalog), found);
            } catch (IllegalArgumentException error) {
                // no catalog yet, or a broken one: no sizes
            }
            sizes = found;
            sizesOf = catalog;
        }
        return sizes.getOrDefault(url, -1L);
    }

    private static void collectSizes(Object node, Map<String, Long> found) {
        if (node instanceof List) {
            for (Object item : (List<?>) node) collectSizes(item, found);
        } else if (node instanceof Map) {
            Map<?, ?> map = (Map<?, ?>) node;
            Object url = map.get("url");
            Object size = map.get("size");
            if (url instanceof String && size instanceof Double && (Double) size > 0)
                found.merge((String) url, ((Double) size).longValue(), Math::max);
            for (Object value : map.values()) collectSizes(value, found);
        }
    }

    private static String askGame(String catalog) {
        CompletableFuture<String> answer = new CompletableFuture<>();
        HostQueue.post(() -> {
            try {
                answer.complete(onCheckToBeUpdatedFile(catalog));
            } catch (Throwable error) {
                answer.complete("");
                throw error;
            }
        });
        try {
            return answer.get();
        } catch (Exception error) {
            return "";
        }
    }

    /** The file objects of the game's answer that carry a URL. */
    static List<String[]> selectedFiles(String answer) {
        List<String[]> files = new ArrayList<>();
        if (answer == null || answer.trim().isEmpty()) return files;
        Object parsed;
        try {
            parsed = Json.parse(answer);
        } catch (IllegalArgumentException error) {
            HostLog.error(TAG, "the file selection is not JSON: " + error.getMessage());
            return files;
        }
        if (!(parsed instanceof List)) return files;
        for (Object item : (List<?>) parsed) {
            if (!(item instanceof Map)) continue;
            Object url = ((Map<?, ?>) item).get("url");
            Object checksum = ((Map<?, ?>) item).get("checksum");
            Object size = ((Map<?, ?>) item).get("size");
            if (url instanceof String && !((String) url).isEmpty())
                files.add(new String[] {(String) url, checksum instanceof String ? (String) checksum : "",
                        size instanceof Double && (Double) size > 0 ? Long.toString(((Double) size).longValue()) : "-1"});
        }
        return files;
    }

    /** Fetches the files; answers the charts among them that arrived but cannot be played. */
    private static Set<String> refresh(List<String[]> files, Set<String> charts) {
        Set<String> refused = new java.util.HashSet<>();
        int total = files.size();
        HostQueue.post(() -> onNotiDownloadStatus(0, total));
        int done = 0;
        for (String[] file : files) {
            if (!ContentStore.get().isValid(file[0], file[1])) {
                boolean chart = charts.contains(file[0]);
                Path kept = chart ? keepCopy(file[0]) : null;
                boolean judged = false;
                try {
                    int state = new Fetch(file[0], file[1], Long.parseLong(file[2])).run((d, t) -> {});
                    if (state != Fetch.DONE)
                        HostLog.debug(TAG, "could not refresh " + file[0] + " (state " + state + ")");
                    if (state == Fetch.DONE && chart) {
                        String problem = CatalogCheck.chartFileProblem(file[0], file[1], ContentStore.get());
                        if (problem != null) {
                            // A new chart that cannot be played must not take the place of one that can.
                            HostLog.error(TAG, "the new chart " + file[0] + " is not playable (" + problem
                                    + "): " + (kept != null ? "its last good version stays" : "not kept"));
                            restore(file[0], kept);
                            refused.add(file[0] + " " + file[1]);
                            kept = null;
                        }
                    }
                    judged = true;
                } finally {
                    // Whatever stopped the judging (an error of any kind), the last good chart stays.
                    if (!judged && chart) restore(file[0], kept);
                    else if (kept != null) deleteQuietly(kept);
                }
            }
            int reached = ++done;
            HostQueue.post(() -> onNotiDownloadStatus(reached, total));
        }
        return refused;
    }

    /** A copy of a URL's present file beside it, or null when there is none. */
    private static Path keepCopy(String url) {
        Path present = ContentStore.get().presentFile(url);
        if (present == null) return null;
        try {
            Path copy = ContentStore.get().newTemporary("kept");
            Files.copy(present, copy, StandardCopyOption.REPLACE_EXISTING);
            return copy;
        } catch (IOException error) {
            return null;
        }
    }

    private static void restore(String url, Path kept) {
        try {
            if (kept != null) ContentStore.get().commit(kept, url);
            else ContentStore.get().delete(url);
        } catch (IOException error) {
            HostLog.error(TAG, "cannot put back the last good " + url + ": " + error);
        }
    }

    private static void deleteQuietly(Path file) {
        try {
            Files.deleteIfExists(file);
        } catch (IOException error) {
            // a stale temporary is swept at the next start
        }
    }

    private static void saveLastGood(String catalog) throws IOException {
        Path target = lastGoodCatalog();
        Path temp = ContentStore.get().newTemporary("catalog");
        Files.write(temp, catalog.getBytes(StandardCharsets.UTF_8));
        Files.move(temp, target, StandardCopyOption.ATOMIC_MOVE, StandardCopyOption.REPLACE_EXISTING);
    }

    private static String readLastGood() {
        try {
            Path saved = lastGoodCatalog();
            if (!Files.isRegularFile(saved) || Files.size(saved) > Fetch.MAX_TEXT_BYTES) return null;
            return Files.readString(saved);
        } catch (IOException error) {
            return null;
        }
    }

    public static boolean isPatchFileExist(String url) {
        return ContentStore.get().presentFile(url) != null;
    }

    public static String getPatchFilePath(String url) {
        return NuGameContentProxy.getFilePathFromUrl(url);
    }

    public static String getListConfig() {
        String text = listConfig;
        if (text.isEmpty()) {
            String saved = readLastGood();
            if (saved != null) text = saved;
        }
        return text;
    }

    public static void showEvents() {
        // the desktop has no event pop-ups
    }

    public static String getTextDataFromUrl(String url) {
        Path file = ContentStore.get().presentFile(url);
        if (file == null) return "";
        try {
            return Files.readString(file);
        } catch (IOException error) {
            HostLog.error(TAG, "cannot read the local copy of " + url + ": " + error);
            return "";
        }
    }

    public static String calcMD5(String path) {
        if (path == null || path.isEmpty()) return "";
        String md5 = ContentStore.md5Of(Path.of(path));
        return md5 == null ? "" : md5;
    }

    public static void setStartWithoutVersionInfo(boolean value) {
        // the desktop patcher always starts from the catalog
    }
}
