package org.beatling.host;

public final class NuGameAppLaunch {
    public static boolean isInstalled(String pkgName, String urlScheme) {
        CallLog.record("NuGameAppLaunch.isInstalled", pkgName, urlScheme);
        return true;
    }

    public static boolean installApp(String market, String appId) {
        CallLog.record("NuGameAppLaunch.installApp", market, appId);
        return false;
    }

    public static String getProperPkgName(String pkgName, String urlScheme) {
        return pkgName + "|" + urlScheme;
    }
}
