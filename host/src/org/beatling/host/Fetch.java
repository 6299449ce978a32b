package org.beatling.host;

import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;
import java.net.ConnectException;
import java.net.HttpURLConnection;
import java.net.NoRouteToHostException;
import java.net.SocketTimeoutException;
import java.net.URI;
import java.net.URISyntaxException;
import java.net.URL;
import java.net.UnknownHostException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;
import java.nio.file.StandardOpenOption;
import java.security.MessageDigest;
import java.security.NoSuchAlgorithmException;
import java.util.concurrent.CompletableFuture;
import java.util.concurrent.atomic.AtomicBoolean;

/**
 * One file fetched into the content store, from the content server over HTTP(S) or from the local
 * content root. Only http, https and URLs under the configured content prefix (served from the
 * local root) are accepted. The body is checked against the expected MD5 before it replaces
 * anything in the store, and the catalog's "size" bounds it. Answers the download states the game
 * knows: 2 done, 4 cancelled, 5 failed (HTTP error, short or overlong body, checksum mismatch,
 * refused URL, I/O), 6 unreachable, timed out or stalled.
 *
 * An HTTP transfer writes into a resume file of the store named after the URL and its checksum.
 * A cancelled, stalled or unreachable transfer leaves it there, and the next request for the same
 * file asks the server for the rest only ("Range: bytes=N-"); a server that answers with the whole
 * file instead (200) is read from the start. The checksum is still taken over the whole file.
 */
final class Fetch {
    static final int DONE = 2;
    static final int CANCELLED = 4;
    static final int FAILED = 5;
    static final int UNREACHABLE = 6;
    private static final String TAG = "NuGameContentProxy";
    private static final long MAX_BYTES = 1L << 30;
    /** The largest catalog read, in bytes (far below the host's heap, whatever it costs parsed). */
    static final int MAX_TEXT_BYTES = 2 << 20;

    interface Progress {
        void report(long done, long total);
    }

    final String url;
    final String checksum;
    /** The size the catalog promises, or -1 when it names none: more bytes than that is an error. */
    final long expectedSize;
    volatile long done;
    volatile long total = -1;
    /** The bytes kept from an earlier transfer that this one went on from (0: from the start). */
    volatile long resumedFrom;
    /** Completed once the transfer has ended and posted its final state. */
    final CompletableFuture<Void> ended = new CompletableFuture<>();
    private volatile boolean cancelled;
    private volatile InputStream stream;
    private volatile HttpURLConnection connection;

    Fetch(String url, String checksum, long expectedSize) {
        this.url = url;
        this.checksum = checksum == null ? "" : checksum.trim();
        this.expectedSize = expectedSize > 0 ? expectedSize : -1;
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
        if (isRelative(url) && isHttp(base)) return resolveUnderBase(base, url);
        return null;
    }

    /**
     * A relative URL resolved against the content base as a web browser resolves it ("a/../b",
     * "./c", a query), or null when the result leaves the base's folder, its host or its scheme.
     */
    static String resolveUnderBase(String base, String relative) {
        try {
            URI root = new URI(base.endsWith("/") ? base : base + "/").normalize();
            URI resolved = root.resolve(new URI(relative)).normalize();
            String rootText = root.getScheme().toLowerCase() + "://" + root.getRawAuthority() + root.getRawPath();
            String path = resolved.getRawPath();
            if (resolved.getScheme() == null || resolved.getRawAuthority() == null || path == null
                    || !resolved.getScheme().equalsIgnoreCase(root.getScheme())
                    || !resolved.getRawAuthority().equalsIgnoreCase(root.getRawAuthority())
                    || !path.startsWith(root.getRawPath()) || climbs(path) || climbs(resolved.getPath())) {
                HostLog.error(TAG, "refusing " + relative + ": it leaves the content base " + base);
                return null;
            }
            String query = resolved.getRawQuery();
            return rootText + path.substring(root.getRawPath().length()) + (query == null ? "" : "?" + query);
        } catch (URISyntaxException | RuntimeException error) {
            HostLog.error(TAG, "refusing " + relative + ": not a URL (" + error.getMessage() + ")");
            return null;
        }
    }

    private static boolean climbs(String path) {
        return path == null || path.contains("/../") || path.endsWith("/..");
    }

    private static final AtomicBoolean PLAIN_HTTP_WARNED = new AtomicBoolean();

    /** Content over plain http can be changed on its way; fine on this machine, worth a word elsewhere. */
    static void warnOfPlainHttp(String address) {
        URI uri;
        try {
            uri = new URI(address);
        } catch (URISyntaxException error) {
            return;
        }
        if (!"http".equalsIgnoreCase(uri.getScheme()) || isLoopback(uri.getHost())) return;
        if (PLAIN_HTTP_WARNED.compareAndSet(false, true))
            HostLog.error(TAG, "content comes over plain http from " + uri.getHost()
                    + ": anyone on the way can change it; use https for a server other than this machine");
    }

    static boolean isLoopback(String host) {
        if (host == null) return false;
        String h = host.toLowerCase();
        if (h.startsWith("[") && h.endsWith("]")) h = h.substring(1, h.length() - 1);
        return h.equals("localhost") || h.endsWith(".localhost") || h.startsWith("127.") || h.equals("::1")
                || h.equals("0:0:0:0:0:0:0:1");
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
        int result = transfer(progress);
        // However the transfer noticed the cancel (before it began, between two reads, or by the
        // connection closed under it), a cancel is said once, and as a cancel.
        if (result == CANCELLED) HostLog.debug(TAG, "cancelled: " + url);
        return result;
    }

    private int transfer(Progress progress) {
        if (cancelled) return CANCELLED;
        ContentStore store = ContentStore.get();
        Path temp = null;
        Path resume = null;
        boolean keepForResume = false;
        HttpURLConnection connection = null;
        try {
            InputStream in;
            long kept = 0;
            if (servedLocally(url)) {
                Path local = localFileFor(url);
                if (local == null || !Files.isRegularFile(local)) {
                    HostLog.debug(TAG, "not in the content root: " + url);
                    return FAILED;
                }
                total = Files.size(local);
                in = Files.newInputStream(local);
            } else if (httpAddressFor(url) != null) {
                connection = open(httpAddressFor(url));
                this.connection = connection;
                resume = store.resumeFileFor(url, checksum);
                kept = Files.isRegularFile(resume) ? Files.size(resume) : 0;
                if (expectedSize >= 0 && kept >= expectedSize) {
                    Files.deleteIfExists(resume);  // nothing would be left to ask for
                    kept = 0;
                }
                if (kept > 0) connection.setRequestProperty("Range", "bytes=" + kept + "-");
                if (cancelled) return CANCELLED;
                int code = connection.getResponseCode();
                if (code < 200 || code >= 300) {
                    HostLog.debug(TAG, "HTTP " + code + " for " + url);
                    if (code == 416) Files.deleteIfExists(resume);  // the kept part no longer fits
                    return FAILED;
                }
                long rest = connection.getContentLengthLong();
                long whole = code == 206 && kept > 0 ? rangeTotal(connection.getHeaderField("Content-Range"), kept) : -2;
                if (whole == -2) {
                    kept = 0;  // the whole file, from its first byte
                    total = rest;
                } else {
                    total = whole >= 0 ? whole : (rest >= 0 ? kept + rest : -1);
                    HostLog.debug(TAG, "going on from byte " + kept + " of " + url);
                }
                if (expectedSize >= 0 && total > expectedSize) {
                    HostLog.debug(TAG, "the server offers " + total + " bytes, the catalog promises " + expectedSize
                            + ": " + url);
                    return FAILED;
                }
                in = connection.getInputStream();
            } else if (isRelative(url) && isHttp(HostConfig.contentBase())) {
                return FAILED;  // resolved outside the content base; already said why
            } else {
                HostLog.debug(TAG, "refusing a URL that is neither http, https nor under the content root: " + url);
                return FAILED;
            }
            stream = in;
            if (cancelled) return CANCELLED;
            MessageDigest md5 = MessageDigest.getInstance("MD5");
            long limit = expectedSize >= 0 ? expectedSize : MAX_BYTES;
            if (resume != null) {
                if (kept > 0) {
                    try (InputStream part = Files.newInputStream(resume)) {
                        byte[] buffer = new byte[65536];
                        for (int n; (n = part.read(buffer)) > 0;) md5.update(buffer, 0, n);
                    }
                }
                temp = resume;
            } else {
                temp = store.tempFileFor(url);
            }
            resumedFrom = kept;
            done = kept;
            StallWatch stall = new StallWatch();
            OutputStream opened = kept > 0
                    ? Files.newOutputStream(temp, StandardOpenOption.WRITE, StandardOpenOption.APPEND)
                    : Files.newOutputStream(temp);
            try (InputStream body = in; OutputStream out = opened) {
                byte[] buffer = new byte[65536];
                progress.report(done, total);
                for (int n; (n = body.read(buffer)) > 0;) {
                    if (cancelled) return CANCELLED;
                    out.write(buffer, 0, n);
                    md5.update(buffer, 0, n);
                    done += n;
                    if (done > limit) {
                        HostLog.debug(TAG, "more than the " + limit + " bytes promised: " + url);
                        return FAILED;
                    }
                    if (stall.stalled(done)) {
                        HostLog.debug(TAG, "stalled (" + done + " bytes so far): " + url);
                        keepForResume = true;
                        return UNREACHABLE;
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
            // A cancel closes the connection under the transfer: that is no failure of the server.
            if (!cancelled) HostLog.debug(TAG, "unreachable: " + url + ": " + error);
            keepForResume = true;
            return cancelled ? CANCELLED : UNREACHABLE;
        } catch (IOException | NoSuchAlgorithmException | RuntimeException error) {
            if (!cancelled) HostLog.debug(TAG, "download failed: " + url + ": " + error);
            keepForResume = cancelled;
            return cancelled ? CANCELLED : FAILED;
        } finally {
            // What arrived before a cancel or a lost connection waits for the next request.
            if ((keepForResume || cancelled) && temp != null && temp.equals(resume)) temp = null;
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

    /**
     * The whole size from a "Content-Range: bytes FIRST-LAST/SIZE" answer that starts at `from`:
     * SIZE, or -1 when the server does not know it; -2 when the answer is not the rest asked for
     * (then the transfer starts over).
     */
    static long rangeTotal(String header, long from) {
        if (header == null) return -2;
        String text = header.trim();
        if (!text.regionMatches(true, 0, "bytes ", 0, 6)) return -2;
        try {
            int dash = text.indexOf('-'), slash = text.indexOf('/');
            if (dash < 0 || slash < dash) return -2;
            if (Long.parseLong(text.substring(6, dash).trim()) != from) return -2;
            String size = text.substring(slash + 1).trim();
            return size.equals("*") ? -1 : Long.parseLong(size);
        } catch (NumberFormatException error) {
            return -2;
        }
    }

    /** An HTTP connection with the configured timeouts; warns once of plain http to another machine. */
    static HttpURLConnection open(String address) throws IOException {
        warnOfPlainHttp(address);
        HttpURLConnection connection = (HttpURLConnection) new URL(address).openConnection();
        int timeout = HostConfig.timeoutSeconds() * 1000;
        connection.setConnectTimeout(timeout);
        connection.setReadTimeout(timeout);
        connection.setInstanceFollowRedirects(true);
        return connection;
    }

    /**
     * Whether a transfer has stopped making headway: fewer than MIN_BYTES_PER_WINDOW in a whole
     * stall window, so a server that drips a byte now and then cannot hold a download for ever
     * (the read timeout alone ends only one that goes fully silent).
     */
    static final class StallWatch {
        static final long MIN_BYTES_PER_WINDOW = 1024;
        private final long windowNanos = HostConfig.stallSeconds() * 1_000_000_000L;
        private long windowStart = System.nanoTime();
        private long bytesAtWindowStart;

        boolean stalled(long bytes) {
            long now = System.nanoTime();
            if (now - windowStart < windowNanos) return false;
            boolean slow = bytes - bytesAtWindowStart < MIN_BYTES_PER_WINDOW;
            windowStart = now;
            bytesAtWindowStart = bytes;
            return slow;
        }
    }

    /** Reads a whole small text document from the content source (the catalog). */
    static String readText(String relativeName) throws IOException {
        String base = HostConfig.contentBase();
        if (base.isEmpty()) throw new IOException("no content source configured");
        if (isHttp(base)) {
            String address = resolveUnderBase(base, relativeName);
            if (address == null) throw new IOException("bad catalog name " + relativeName);
            HttpURLConnection connection = open(address);
            try {
                int code = connection.getResponseCode();
                if (code < 200 || code >= 300) throw new IOException("HTTP " + code + " for " + address);
                long expected = connection.getContentLengthLong();
                if (expected > MAX_TEXT_BYTES)
                    throw new IOException("too large (more than " + MAX_TEXT_BYTES + " bytes): " + address);
                try (InputStream in = connection.getInputStream()) {
                    java.io.ByteArrayOutputStream bytes = new java.io.ByteArrayOutputStream();
                    byte[] buffer = new byte[65536];
                    StallWatch stall = new StallWatch();
                    for (int n; (n = in.read(buffer)) > 0;) {
                        bytes.write(buffer, 0, n);
                        if (bytes.size() > MAX_TEXT_BYTES)
                            throw new IOException("too large (more than " + MAX_TEXT_BYTES + " bytes): " + address);
                        if (stall.stalled(bytes.size())) throw new SocketTimeoutException("stalled: " + address);
                    }
                    if (expected >= 0 && bytes.size() != expected) throw new IOException("short body for " + address);
                    return new String(bytes.toByteArray(), java.nio.charset.StandardCharsets.UTF_8);
                }
            } finally {
                connection.disconnect();
            }
        }
        Path file = resolveInside(Paths.get(base), relativeName);
        if (file == null) throw new IOException("bad catalog name " + relativeName);
        if (!Files.isRegularFile(file)) throw new IOException("not a regular file: " + file);
        if (Files.size(file) > MAX_TEXT_BYTES) throw new IOException("too large (more than " + MAX_TEXT_BYTES + " bytes): " + file);
        return Files.readString(file);
    }
}
