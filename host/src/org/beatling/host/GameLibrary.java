package org.beatling.host;

/**
 * Loads the game's native library as a phone app's runtime does: through System.load from a host
 * class, so that JNI_OnLoad runs once and the host classes' native methods resolve in it.
 */
public final class GameLibrary {
    private GameLibrary() {}

    public static void load(String path) {
        System.load(path);
    }
}
