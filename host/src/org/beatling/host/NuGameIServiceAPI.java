package org.beatling.host;

/** Player accounts and server-side metadata: the desktop has no such service and answers every request as failed. */
public final class NuGameIServiceAPI {
    private NuGameIServiceAPI() {}

    private static native void onPlayerRegisterToRealm(boolean ok, boolean flag);

    private static native void onPlayerGetMetaByKey(boolean ok, String value);

    private static native void onPlayerSetMetaByKey(boolean ok);

    private static native void onPlayerSetMetaExtensionByKey(boolean ok, String a, String b);

    private static native void onPlayerClearMetaByKey(boolean ok, String a);

    private static native void onCounter(boolean ok, String name, int value);

    private static native void onEventList(boolean ok, String list);

    private static native void onEventApply(boolean ok, int a, int b);

    private static native void onPlayerRegisterToKakao(boolean ok, boolean flag);

    private static native void onPlayerGetMetaByKakaoId(boolean ok, String a, String b);

    private static native void onPlayerRegisterToFacebook(boolean ok, boolean flag);

    private static native void onPlayerGetMetaByFacebookId(boolean ok, String a, String b);

    public static boolean isLoggedIn() {
        return false;
    }

    public static void playerLogout() {}

    public static String getPlayerName() {
        return "";
    }

    public static void playerRegisterToRealm(String a) {
        HostQueue.post(() -> onPlayerRegisterToRealm(false, false));
    }

    public static void playerRegisterToKakao(String a, String b, String c, String d, String e) {
        HostQueue.post(() -> onPlayerRegisterToKakao(false, false));
    }

    public static void playerRegisterToFacebook(String a, String b, String c, String d) {
        HostQueue.post(() -> onPlayerRegisterToFacebook(false, false));
    }

    public static String playerGetLocalMetaByKey(String key) {
        return "";
    }

    public static void clearLocalMeta() {}

    public static void playerGetMetaByKey(String key) {
        HostQueue.post(() -> onPlayerGetMetaByKey(false, null));
    }

    public static void playerSetMetaByKey(String key, String meta) {
        HostQueue.post(() -> onPlayerSetMetaByKey(false));
    }

    public static void playerSetMetaExtensionByKey(String key, String a, String b, String key2, String c) {
        HostQueue.post(() -> onPlayerSetMetaExtensionByKey(false, key, key2));
    }

    public static void playerClearMetaByKey(String key, String text) {
        HostQueue.post(() -> onPlayerClearMetaByKey(false, key));
    }

    public static void playerGetMetaByKakaoId(String a, String b, String key, String d) {
        HostQueue.post(() -> onPlayerGetMetaByKakaoId(false, key, null));
    }

    public static void playerGetMetaByFacebookId(String a, String b, String key, String d) {
        HostQueue.post(() -> onPlayerGetMetaByFacebookId(false, key, null));
    }

    public static void counter(String name, boolean flag) {
        HostQueue.post(() -> onCounter(false, name, 0));
    }

    public static void eventList(boolean flag) {
        HostQueue.post(() -> onEventList(false, null));
    }

    public static void eventApply(int eventId) {
        HostQueue.post(() -> onEventApply(false, eventId, 0));
    }
}
