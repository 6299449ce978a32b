package org.beatling.host;

public final class NuGameBoard {
    public static void showBoardPage(String a, String b, String c, String d, boolean flag, String e, String f,
            String g) {
        CallLog.record("NuGameBoard.showBoardPage", a, b, c, "[" + d + "]", flag, e, f, g);
    }
}
