package org.beatling.host;

import java.io.IOException;
import java.net.URLEncoder;
import java.nio.charset.StandardCharsets;
import java.util.Arrays;

/**
 * Other apps. On the desktop no app is installed unless listed in "beatling.installedApps"
 * (package names, comma separated), and nothing is opened unless "beatling.opener" names a program
 * and "beatling.storeUrl" an https address; the store page is then opened by running that program
 * with the address as its one argument, never through a shell.
 */
public final class NuGameAppLaunch {
    private static final String TAG = "NuGameAppLaunch";

    private NuGameAppLaunch() {}

    public static boolean isInstalled(String pkgName, String urlScheme) {
        String list = System.getProperty("beatling.installedApps", "");
        return pkgName != null && !pkgName.isEmpty() && Arrays.asList(list.split(",")).contains(pkgName);
    }

    public static String getProperPkgName(String pkgName, String urlScheme) {
        return isInstalled(pkgName, urlScheme) ? pkgName : "";
    }

    public static boolean runApp(String pkgName, String urlScheme) {
        HostLog.debug(TAG, "runApp is not available on the desktop: " + pkgName);
        return false;
    }

    public static boolean installApp(String market, String appId) {
        String opener = System.getProperty("beatling.opener", "");
        String store = System.getProperty("beatling.storeUrl", "");
        if (opener.isEmpty() || !store.toLowerCase().startsWith("https://") || appId == null || appId.isEmpty()) {
            HostLog.debug(TAG, "no store opener configured for " + market + " " + appId);
            return false;
        }
        String address = store + URLEncoder.encode(appId, StandardCharsets.UTF_8);
        try {
            new ProcessBuilder(opener, address).inheritIO().start();
            return true;
        } catch (IOException error) {
            HostLog.error(TAG, "cannot open the store page: " + error);
            return false;
        }
    }
}
