package org.beatling.host;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.ConnectException;
import java.net.HttpURLConnection;
import java.net.NoRouteToHostException;
import java.net.SocketTimeoutException;
import java.net.URL;
import java.net.UnknownHostException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.concurrent.CompletableFuture;

/**
 * One file fetched into the content store, from the content server over HTTP(S) or from the local
 * content root. Only http, https and URLs under the configured content prefix (served from the
 * local root) are accepted. The body is checked against the expected MD5 before it replaces
 * anything in the store. Answers the download states the game knows: 2 done, 4 cancelled,
 * 5 failed (HTTP error, short body, checksum mismatch, I/O), 6 unreachable or timed out.
 */
final class Fetch {
    static final int DONE = 2;
    static final int CANCELLED = 4;
    static final int FAILED = 5;
    static final int UNREACHABLE = 6;
    private static final String TAG = "NuGameContentProxy";
    private static final long MAX_BYTES = 1L << 30;

    interface Progress {
        void report(long done, long total);
    }

    final String url;
    final String checksum;
    volatile long done;
    volatile long total = -1;
    /** Completed once the transfer has ended and posted its final state. */
    final CompletableFuture<Void> ended = new CompletableFuture<>();
    private volatile boolean cancelled;
    private volatile InputStream stream;
    private volatile HttpURLConnection connection;

    Fetch(String url, String checksum) {
        this.url = url;
        this.checksum = checksum == null ? "" : checksum.trim();
    }

    void cancel() {
        cancelled = true;
        // Closing the connection also ends a wait for a server that does not answer.
        HttpURLConnection openConnection = connection;
        if (openConnection != null) openConnection.disconnect();
        InputStream open = stream;
        if (open != null) {
            try {
                open.close();
            } catch (IOException ignored) {
                // the reader sees the cancel flag either way
            }
        }
    }

    boolean isCancelled() {
        return cancelled;
    }

    /**
     * Whether a URL is relative to the content source, as the catalog's are ("songs/x/song.mp3"):
     * no scheme and no leading slash. Such a URL is resolved against the content base, as a web
     * browser resolves it against the catalog's address.
     */
    static boolean isRelative(String url) {
        if (url == null || url.isEmpty() || url.startsWith("/") || url.startsWith("\\")) return false;
        int colon = url.indexOf(':');
        int slash = url.indexOf('/');
        return colon < 0 || (slash >= 0 && slash < colon);
    }

    private static String withoutQuery(String text) {
        int cut = text.indexOf('?');
        if (cut >= 0) text = text.substring(0, cut);
        cut = text.indexOf('#');
        return cut >= 0 ? text.substring(0, cut) : text;
    }

    /** Whether a URL is served from the local content root (present there or not). */
    static boolean servedLocally(String url) {
        String base = HostConfig.contentBase();
        if (base.isEmpty() || isHttp(base) || url == null) return false;
        if (isRelative(url)) return true;
        String prefix = HostConfig.contentUrlPrefix();
        return !prefix.isEmpty() && url.startsWith(prefix);
    }

    /** The local file of a URL served from the local root, or null when it would leave the root. */
    static Path localFileFor(String url) {
        if (!servedLocally(url)) return null;
        String rest = isRelative(url) ? url : url.substring(HostConfig.contentUrlPrefix().length());
        return resolveInside(Paths.get(HostConfig.contentBase()), withoutQuery(rest));
    }

    /** The HTTP address a URL is fetched from, or null when it is not fetched over HTTP. */
    static String httpAddressFor(String url) {
        if (url == null) return null;
        if (isHttp(url)) return url;
        String base = HostConfig.contentBase();
        if (isRelative(url) && isHttp(base)) return base.endsWith("/") ? base + url : base + "/" + url;
        return null;
    }

    /** `relative` under `root`, or null when it would leave the root. */
    static Path resolveInside(Path root, String relative) {
        try {
            Path top = root.toAbsolutePath().normalize();
            Path file = top.resolve(relative.replace('\\', '/').replaceFirst("^/+", "")).normalize();
            return file.startsWith(top) && !file.equals(top) ? file : null;
        } catch (RuntimeException error) {
            return null;
        }
    }

    static boolean isHttp(String text) {
        String lower = text.toLowerCase();
        return lower.startsWith("http://") || lower.startsWith("https://");
    }

    /** Fetches into the store; reports progress through `progress` (on this thread). */
    int run(Progress progress) {
        if (cancelled) return CANCELLED;
        ContentStore store = ContentStore.get();
        Path temp = null;
        HttpURLConnection connection = null;
        try {
            InputStream in;
            if (servedLocally(url)) {
                Path local = localFileFor(url);
                if (local == null || !Files.isRegularFile(local)) {
                    HostLog.debug(TAG, "not in the content root: " + url);
                    return FAILED;
                }
                total = Files.size(local);
                in = Files.newInputStream(local);
            } else if (httpAddressFor(url) != null) {
                connection = (HttpURLConnection) new URL(httpAddressFor(url)).openConnection();
                this.connection = connection;
                if (cancelled) return CANCELLED;
                int timeout = HostConfig.timeoutSeconds() * 1000;
                connection.setConnectTimeout(timeout);
                connection.setReadTimeout(timeout);
                connection.setInstanceFollowRedirects(true);
                int code = connection.getResponseCode();
                if (code < 200 || code >= 300) {
                    HostLog.debug(TAG, "HTTP " + code + " for " + url);
                    return FAILED;
                }
                total = connection.getContentLengthLong();
                in = connection.getInputStream();
            } else {
                HostLog.debug(TAG, "refusing a URL that is neither http, https nor under the content root: " + url);
                return FAILED;
            }
            stream = in;
            if (cancelled) return CANCELLED;
            MessageDigest md5 = MessageDigest.getInstance("MD5");
            temp = store.tempFileFor(url);
            try (InputStream body = in; OutputStream out = Files.newOutputStream(temp)) {
                byte[] buffer = new byte[65536];
                progress.report(0, total);
                for (int n; (n = body.read(buffer)) > 0;) {
                    if (cancelled) return CANCELLED;
                    out.write(buffer, 0, n);
                    md5.update(buffer, 0, n);
                    done += n;
                    if (done > MAX_BYTES) {
                        HostLog.debug(TAG, "file too large: " + url);
                        return FAILED;
                    }
                    progress.report(done, total);
                }
            }
            if (cancelled) return CANCELLED;
            if (total >= 0 && done != total) {
                HostLog.debug(TAG, "short body (" + done + " of " + total + " bytes): " + url);
                return FAILED;
            }
            String actual = ContentStore.hex(md5.digest());
            if (!checksum.isEmpty() && !checksum.equalsIgnoreCase(actual)) {
                HostLog.debug(TAG, "checksum mismatch for " + url + ": expected " + checksum + ", got " + actual);
                return FAILED;
            }
            if (total < 0) total = done;
            store.commit(temp, url);
            temp = null;
            return DONE;
        } catch (SocketTimeoutException | ConnectException | UnknownHostException | NoRouteToHostException error) {
            HostLog.debug(TAG, "unreachable: " + url + ": " + error);
            return cancelled ? CANCELLED : UNREACHABLE;
        } catch (IOException | NoSuchAlgorithmException | RuntimeException error) {
            HostLog.debug(TAG, "download failed: " + url + ": " + error);
            return cancelled ? CANCELLED : FAILED;
        } finally {
            stream = null;
            this.connection = null;
            if (connection != null) connection.disconnect();
            if (temp != null) {
                try {
                    Files.deleteIfExists(temp);
                } catch (IOException ignored) {
                    // a leftover part file is harmless and overwritten names never collide
                }
            }
        }
    }

    /** Reads a whole small text document from the content source (the catalog). */
    static String readText(String relativeName) throws IOException {
        String base = HostConfig.contentBase();
        if (base.isEmpty()) throw new IOException("no content source configured");
        if (isHttp(base)) {
            String address = base.endsWith("/") ? base + relativeName : base + "/" + relativeName;
            HttpURLConnection connection = (HttpURLConnection) new URL(address).openConnection();
            int timeout = HostConfig.timeoutSeconds() * 1000;
            connection.setConnectTimeout(timeout);
            connection.setReadTimeout(timeout);
            try {
                int code = connection.getResponseCode();
                if (code < 200 || code >= 300) throw new IOException("HTTP " + code + " for " + address);
                try (InputStream in = connection.getInputStream()) {
                    byte[] bytes = in.readNBytes(64 << 20);
                    long expected = connection.getContentLengthLong();
                    if (expected >= 0 && bytes.length != expected) throw new IOException("short body for " + address);
                    return new String(bytes, java.nio.charset.StandardCharsets.UTF_8);
                }
            } finally {
                connection.disconnect();
            }
        }
        Path file = resolveInside(Paths.get(base), relativeName);
        if (file == null) throw new IOException("bad catalog name " + relativeName);
        return Files.readString(file);
    }
}
