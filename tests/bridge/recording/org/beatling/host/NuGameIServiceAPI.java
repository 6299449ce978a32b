package org.beatling.host;

public final class NuGameIServiceAPI {
    public static void playerGetMetaByKey(String key) {
        CallLog.record("NuGameIServiceAPI.playerGetMetaByKey", key);
    }

    public static void playerSetMetaExtensionByKey(String key, String a, String b, String key2, String c) {
        CallLog.record("NuGameIServiceAPI.playerSetMetaExtensionByKey", key, a, b, key2, c);
    }

    public static void playerGetMetaByKakaoId(String a, String b, String key, String d) {
        CallLog.record("NuGameIServiceAPI.playerGetMetaByKakaoId", a, b, key, d);
    }
}
