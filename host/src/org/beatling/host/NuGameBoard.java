package org.beatling.host;

/** The notice-board page: the desktop has none, so a shown board closes at once. */
public final class NuGameBoard {
    private NuGameBoard() {}

    private static native void onNuGameBoardViewClose();

    public static void showBoardPage(String a, String b, String c, String d, boolean flag, String e, String f,
            String g) {
        HostQueue.post(NuGameBoard::onNuGameBoardViewClose);
    }

    public static void hideBoardPage() {}
}
