package org.beatling.host;

/** The game's persistent properties, backed by the user's property file. */
public final class NuGameProperty {
    private NuGameProperty() {}

    private static PropertyStore store() {
        return PropertyStore.defaultStore();
    }

    public static void setBool(String key, boolean value) {
        store().set("bool", key, value ? "1" : "0");
    }

    public static void setString(String key, String value) {
        store().set("string", key, value);
    }

    public static void setInt(String key, int value) {
        store().set("int", key, Integer.toString(value));
    }

    public static void setDouble(String key, double value) {
        store().set("double", key, Double.toString(value));
    }

    public static boolean getBool(String key, boolean defaultValue) {
        String value = store().get("bool", key);
        return value == null ? defaultValue : value.equals("1");
    }

    public static String getString(String key, String defaultValue) {
        String value = store().get("string", key);
        return value == null ? defaultValue : value;
    }

    public static int getInt(String key, int defaultValue) {
        String value = store().get("int", key);
        try {
            return value == null ? defaultValue : Integer.parseInt(value);
        } catch (NumberFormatException error) {
            return defaultValue;
        }
    }

    public static double getDouble(String key, double defaultValue) {
        String value = store().get("double", key);
        try {
            return value == null ? defaultValue : Double.parseDouble(value);
        } catch (NumberFormatException error) {
            return defaultValue;
        }
    }

    /** Whether the last write reached the disk: false while progress cannot be saved. */
    public static boolean isSaving() {
        return store().isSaving();
    }

    /** Every stored key and its value as a JSON object (for looking at a player's progress). */
    public static String dumpJson() {
        return store().toJson();
    }
}
