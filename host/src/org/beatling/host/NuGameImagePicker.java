package org.beatling.host;

/** Picking an image: the desktop has no picker and answers with no file (the empty path). */
public final class NuGameImagePicker {
    private NuGameImagePicker() {}

    private static native void onNuGameImagePickerResult(String path);

    public static void pickImageToFile(String path, int size) {
        HostQueue.post(() -> onNuGameImagePickerResult(""));
    }
}
