package org.beatling.host;

/** Chat and story links: the desktop has neither app, so nothing is installed and nothing opens. */
public final class NuGameKakaoLink {
    private NuGameKakaoLink() {}

    public static void clearMetaDatas() {}

    public static void addMetaData(String a, String b, String c, String d) {}

    public static void openAppLink(String a, String b, String c, String d) {}

    public static void openAppLinkWithMsgBox(String a, String b, String c, String d, String title, String message,
            String ok, String cancel) {}

    public static boolean getIsInstalled() {
        return false;
    }

    public static String getAppLaunchData() {
        return "";
    }

    public static void clearAppLaunchData() {}

    public static boolean getIsStoryInstalled() {
        return false;
    }

    public static void setStoryUrlInfo(String a, String b, String c, String d) {}

    public static void openStoryLink(String a, String b) {}
}
