package org.beatling.host;

public final class NuGamePatcher {
    private static native String onCheckToBeUpdatedFile(String catalog);

    private static native void onNotiDownloadStatus(int done, int total);

    private static native void onPatchComplete();

    public static String getPatchFilePath(String url) {
        return url == null ? null : "/store/" + url.length();
    }
}
