package org.beatling.host;

import java.util.ArrayList;
import java.util.List;

/**
 * Native message boxes, shown by the launcher's service. The answer (sequence id, pressed button)
 * is posted to the host queue. Without a service the box answers its last button at once, the
 * "not now" choice of the game's two-button boxes.
 */
public final class NuGameMsgBox {
    private static final List<String> BUTTONS = new ArrayList<>();

    private NuGameMsgBox() {}

    private static native void onNuGameMsgBoxResult(int seqId, int button);

    private static native void onNuGameMsgInputBoxResult(int seqId, int button, String text);

    public static synchronized void reset() {
        BUTTONS.clear();
    }

    public static synchronized void addBtn(String text) {
        BUTTONS.add(text == null ? "" : text);
    }

    private static synchronized int ask(String title, String message) {
        String[] buttons = BUTTONS.toArray(new String[0]);
        int fallback = Math.max(buttons.length - 1, 0);
        int pressed = MediaServices.call("showMsgBox", -1,
                () -> MediaServices.showMessageBox(title == null ? "" : title, message == null ? "" : message, buttons));
        return pressed < 0 || pressed >= Math.max(buttons.length, 1) ? fallback : pressed;
    }

    public static void showMsgBox(String title, String message, int seqId, int msgId) {
        int button = ask(title, message);
        HostQueue.post(() -> onNuGameMsgBoxResult(seqId, button));
    }

    public static void showMsgInputBox(String title, String message, int seqId, int msgId) {
        int button = ask(title, message);
        HostQueue.post(() -> onNuGameMsgInputBoxResult(seqId, button, ""));
    }
}
