package org.beatling.host;

import java.nio.file.Files;
import java.nio.file.Path;
import java.nio.file.Paths;

/**
 * Where the host keeps the user's data and where it gets content from. Set by the launcher through
 * system properties: "beatling.dataDir" (default: the XDG data home's "beatling" folder),
 * "beatling.contentBase" (an http or https address, or a local content root folder; the catalog
 * and every relative URL of it are found there) and "beatling.contentUrlPrefix" (an absolute
 * address that, with a local root, also stands for the root).
 */
public final class HostConfig {
    private HostConfig() {}

    public static Path dataDir() {
        String configured = System.getProperty("beatling.dataDir");
        Path dir;
        if (configured != null && !configured.isEmpty()) {
            dir = Paths.get(configured);
        } else {
            String xdg = System.getenv("XDG_DATA_HOME");
            if (xdg != null && !xdg.isEmpty()) {
                dir = Paths.get(xdg, "beatling");
            } else {
                dir = Paths.get(System.getProperty("user.home"), ".local", "share", "beatling");
            }
        }
        try {
            Files.createDirectories(dir);
        } catch (Exception error) {
            HostLog.error("HostConfig", "cannot create the data folder " + dir + ": " + error);
        }
        return dir.toAbsolutePath().normalize();
    }

    public static String contentBase() {
        return System.getProperty("beatling.contentBase", "");
    }

    public static String contentUrlPrefix() {
        return System.getProperty("beatling.contentUrlPrefix", "");
    }

    /** The catalog's file name on the content server, next to the content base. */
    public static String catalogName() {
        return System.getProperty("beatling.catalogName", "catalog.json");
    }

    /** Seconds a download may wait for the server before it counts as unreachable. */
    public static int timeoutSeconds() {
        try {
            return Integer.parseInt(System.getProperty("beatling.timeoutSeconds", "15"));
        } catch (NumberFormatException error) {
            return 15;
        }
    }

    /**
     * Seconds in which a running download must make headway (at least a kilobyte, or its end)
     * before it counts as stalled; the read timeout by default.
     */
    public static int stallSeconds() {
        try {
            return Math.max(1, Integer.parseInt(System.getProperty("beatling.stallSeconds", "")));
        } catch (NumberFormatException error) {
            return Math.max(1, timeoutSeconds());
        }
    }
}
