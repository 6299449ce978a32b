package org.beatling.host;

public final class NuGameMsgBox {
    private static native void onNuGameMsgBoxResult(int seqId, int button);

    private static native void onNuGameMsgInputBoxResult(int seqId, int button, String text);

    public static void reset() {
        CallLog.record("NuGameMsgBox.reset");
    }

    public static void addBtn(String text) {
        CallLog.record("NuGameMsgBox.addBtn", text);
    }

    public static void showMsgBox(String title, String message, int seqId, int msgId) {
        CallLog.record("NuGameMsgBox.showMsgBox", title, message, seqId, msgId);
    }

    public static void showMsgInputBox(String title, String message, int seqId, int msgId) {
        CallLog.record("NuGameMsgBox.showMsgInputBox", title, message, seqId, msgId);
    }
}
