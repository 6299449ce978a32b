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
                Json.parse(catalog);
                fresh = true;
                saveLastGood(catalog);
            } catch (IOException | IllegalArgumentException error) {
                HostLog.error(TAG, "cannot get the catalog, using the last good copy: " + error.getMessage());
                catalog = readLastGood();
            }
            if (catalog != null) {
                listConfig = catalog;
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
            if (url instanceof String && !((String) url).isEmpty())
                files.add(new String[] {(String) url, checksum instanceof String ? (String) checksum : ""});
        }
        return files;
    }

    private static void refresh(List<String[]> files) {
        int total = files.size();
        HostQueue.post(() -> onNotiDownloadStatus(0, total));
        int done = 0;
        for (String[] file : files) {
            if (!ContentStore.get().isValid(file[0], file[1])) {
                int state = new Fetch(file[0], file[1]).run((d, t) -> {});
                if (state != Fetch.DONE) HostLog.debug(TAG, "could not refresh " + file[0] + " (state " + state + ")");
            }
            int reached = ++done;
            HostQueue.post(() -> onNotiDownloadStatus(reached, total));
        }
    }

    private static void saveLastGood(String catalog) throws IOException {
        Path target = lastGoodCatalog();
        Path temp = Files.createTempFile(target.getParent(), ".catalog-", ".tmp");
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
