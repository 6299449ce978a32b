package org.beatling.host;

import java.time.Duration;
import java.time.LocalDateTime;
import java.time.ZoneId;
import java.time.ZonedDateTime;
import java.time.format.DateTimeFormatter;
import java.util.Locale;

/**
 * Time, device and app utilities. Times are texts "yyyyMMddHHmmss" in local time, so their first
 * eight characters are the date; deltas are seconds.
 */
public final class NuGameUtils {
    private static final DateTimeFormatter FORMAT = DateTimeFormatter.ofPattern("yyyyMMddHHmmss");

    private NuGameUtils() {}

    public static int getTimeZoneOffsetInSec() {
        return ZonedDateTime.now().getOffset().getTotalSeconds();
    }

    public static String getLocalTimeWithDelta(int delta) {
        return LocalDateTime.now().plusSeconds(delta).format(FORMAT);
    }

    public static String getTimeWithDelta(String time, int delta) {
        try {
            return LocalDateTime.parse(time, FORMAT).plusSeconds(delta).format(FORMAT);
        } catch (Exception error) {
            return "";
        }
    }

    public static String convertTimeFrom1970Time(double seconds) {
        long millis = (long) (seconds * 1000.0);
        return LocalDateTime.ofInstant(java.time.Instant.ofEpochMilli(millis), ZoneId.systemDefault()).format(FORMAT);
    }

    public static int getElapsedTimeInSec(String from, String to) {
        try {
            return (int) Duration.between(LocalDateTime.parse(from, FORMAT), LocalDateTime.parse(to, FORMAT))
                    .getSeconds();
        } catch (Exception error) {
            return 0;
        }
    }

    public static double timeFrom1970() {
        return System.currentTimeMillis() / 1000.0;
    }

    /** 1: the content source can be used (the desktop assumes a network); 0 never happens here. */
    public static int getNetworkState() {
        return 1;
    }

    public static void terminateApp() {
        HostLifecycle.requestExit();
    }

    public static String getAppVersion() {
        String version = NuGameUtils.class.getPackage().getImplementationVersion();
        return version != null ? version : System.getProperty("beatling.appVersion", "0.1.0");
    }

    public static boolean sendCSEmail(String to, String subject, String body, boolean attachLog) {
        return false;
    }

    public static String getDevice() {
        return "desktop " + System.getProperty("os.arch", "");
    }

    public static String getOSVersion() {
        return System.getProperty("os.name", "") + " " + System.getProperty("os.version", "");
    }

    /** A random id made on first use and kept in the data folder, so it stays the same across runs. */
    public static synchronized String getUniqueDeviceId() {
        java.nio.file.Path file = HostConfig.dataDir().resolve("device-id");
        try {
            if (java.nio.file.Files.isRegularFile(file)) {
                String id = java.nio.file.Files.readString(file).trim();
                if (!id.isEmpty()) return id;
            }
            String id = java.util.UUID.randomUUID().toString();
            java.nio.file.Path temp = java.nio.file.Files.createTempFile(file.getParent(), ".device-id", ".tmp");
            java.nio.file.Files.writeString(temp, id);
            java.nio.file.Files.move(temp, file, java.nio.file.StandardCopyOption.ATOMIC_MOVE,
                    java.nio.file.StandardCopyOption.REPLACE_EXISTING);
            return id;
        } catch (java.io.IOException error) {
            HostLog.error("NuGameUtils", "cannot keep the device id: " + error);
            return "";
        }
    }

    public static void openWebPage(String url) {
        HostLog.debug("NuGameUtils", "openWebPage ignored on the desktop: " + url);
    }

    public static boolean getIsTVMode() {
        return false;
    }

    public static String getCountryCode() {
        String country = Locale.getDefault().getCountry();
        return country != null ? country : "";
    }
}
