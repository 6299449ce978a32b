package org.beatling.host;

import java.io.IOException;
import java.nio.charset.StandardCharsets;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.StandardCopyOption;
import java.util.ArrayList;
import java.util.List;
import java.util.Map;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.atomic.AtomicBoolean;

/**
 * The start-up patcher. initPatcher fetches the catalog on a worker thread, asks the game (on the
 * render thread, through the host queue) which files to verify, fetches those that are missing or
 * stale, reports progress and ends with exactly one onPatchComplete, also when the content source
 * cannot be reached: the last good catalog then stays in use.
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
        try {
            String catalog = null;
            boolean fresh = false;
            try {
                catalog = Fetch.readText(HostConfig.catalogName());
                String wrong = shapeProblem(Json.parse(catalog));
                if (wrong != null) throw new IllegalArgumentException(wrong);
                fresh = true;
                saveLastGood(catalog);
            } catch (IOException | IllegalArgumentException error) {
                HostLog.error(TAG, "cannot get the catalog, using the last good copy: " + error.getMessage());
                catalog = readLastGood();
            }
            listConfig = catalog != null ? catalog : "";
            if (catalog != null) {
                String answer = askGame(catalog);
                if (fresh) refresh(selectedFiles(answer));
            }
        } catch (Throwable error) {
            HostLog.error(TAG, "patching failed: " + error);
        } finally {
            RUNNING.set(false);
            HostQueue.post(NuGamePatcher::onPatchComplete);
        }
    }

    /**
     * What keeps a parsed catalog from being one the game can show songs from, or null when it
     * is: an object whose "item_list" is a non-empty array of objects, each with a text "id".
     * Valid JSON of another shape must not replace the last good catalog, or the next start
     * without a network has no songs.
     */
    static String shapeProblem(Object root) {
        if (!(root instanceof Map)) return "the catalog is not a JSON object";
        Object list = ((Map<?, ?>) root).get("item_list");
        if (!(list instanceof List)) return "the catalog has no \"item_list\" array";
        if (((List<?>) list).isEmpty()) return "the catalog lists no songs";
        int index = 0;
        for (Object item : (List<?>) list) {
            if (!(item instanceof Map)) return "item " + index + " of the catalog is not an object";
            Object id = ((Map<?, ?>) item).get("id");
            if (!(id instanceof String) || ((String) id).isEmpty()) return "item " + index + " of the catalog has no id";
            ++index;
        }
        return null;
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

    private static void refresh(List<String[]> files) {
        int total = files.size();
        HostQueue.post(() -> onNotiDownloadStatus(0, total));
        int done = 0;
        for (String[] file : files) {
            if (!ContentStore.get().isValid(file[0], file[1])) {
                int state = new Fetch(file[0], file[1], Long.parseLong(file[2])).run((d, t) -> {});
                if (state != Fetch.DONE) HostLog.debug(TAG, "could not refresh " + file[0] + " (state " + state + ")");
            }
            int reached = ++done;
            HostQueue.post(() -> onNotiDownloadStatus(reached, total));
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
            return Files.exists(lastGoodCatalog()) ? Files.readString(lastGoodCatalog()) : null;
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
