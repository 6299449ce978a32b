package org.beatling.host;

public final class NuGameContentProxy {
    private static native void onNuGameContentProxyDownloadState(String url, long done, long total, int state);

    public static boolean download(String url, String checksum, boolean flag) {
        CallLog.record("NuGameContentProxy.download", url, checksum, flag);
        return true;
    }

    public static boolean cancelDownload(String url) {
        CallLog.record("NuGameContentProxy.cancelDownload", url);
        return true;
    }

    public static long getFreeSpace() {
        return 5_000_000_000L;
    }

    public static boolean checkFreeSpace(long bytes) {
        CallLog.record("NuGameContentProxy.checkFreeSpace", bytes);
        return bytes < 5_000_000_000L;
    }
}
