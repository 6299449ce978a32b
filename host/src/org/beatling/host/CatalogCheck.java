package org.beatling.host;

import java.io.IOException;
import java.nio.file.Files;
import java.nio.file.Path;
import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;
import java.util.Set;

/**
 * What a catalog must prove before the patcher keeps it. Each item is checked alone: it is
 * playable when it has an id, a song file and at least one level with a chart, and every chart of
 * it that is in the content store reads as a chart with notes to play (a chart not there yet is
 * fetched, and checked by the game, when its song is chosen). An item that fails keeps its version
 * from the last good catalog, when that one had it; a catalog none of whose own items is
 * playable is not kept at all, and the last good one stays in use.
 */
final class CatalogCheck {
    // What a chart may hold; the game's chart reader refuses the same (gameplay/GameDataManager.h).
    static final int MAX_NOTES = 20000;
    static final double MAX_SONG_SECONDS = 1200.0;
    static final int MAX_NOTES_PER_SECOND = 30;
    // The largest chart file read, in bytes (the game reads the same; GameDataManager.h): a larger
    // one is refused before it is read, so it never runs the host out of memory.
    static final long MAX_CHART_BYTES = 4L << 20;
    // The most items a catalog may list (the game reads the same; GameDataManager.h).
    static final int MAX_ITEMS = 1000;

    private CatalogCheck() {}

    /**
     * The catalog to keep from a new one and the last good one (null when there is none), or
     * null with the reason in `why`. `refused` names the charts ("url checksum") patching fetched
     * and found unplayable; a null store checks the items' shape alone, quietly.
     */
    static Map<String, Object> merge(Object fresh, Object lastGood, ContentStore store, Set<String> refused,
            StringBuilder why) {
        if (!(fresh instanceof Map) || !(((Map<?, ?>) fresh).get("item_list") instanceof List)) {
            why.append("the catalog has no \"item_list\" array");
            return null;
        }
        Map<String, Object> oldItems = new LinkedHashMap<>();
        if (lastGood instanceof Map && ((Map<?, ?>) lastGood).get("item_list") instanceof List)
            for (Object item : (List<?>) ((Map<?, ?>) lastGood).get("item_list"))
                if (item instanceof Map && ((Map<?, ?>) item).get("id") instanceof String)
                    oldItems.putIfAbsent((String) ((Map<?, ?>) item).get("id"), item);
        if (((List<?>) ((Map<?, ?>) fresh).get("item_list")).isEmpty()) {
            why.append("the catalog lists no songs");
            return null;
        }
        if (((List<?>) ((Map<?, ?>) fresh).get("item_list")).size() > MAX_ITEMS) {
            why.append("the catalog lists more than " + MAX_ITEMS + " items");
            return null;
        }
        List<Object> kept = new ArrayList<>();
        String firstProblem = null;
        int index = 0, playable = 0;
        for (Object item : (List<?>) ((Map<?, ?>) fresh).get("item_list")) {
            String problem = itemProblem(item, store, refused);
            Object id = item instanceof Map ? ((Map<?, ?>) item).get("id") : null;
            if (problem == null) {
                kept.add(item);
                ++playable;
            } else {
                if (firstProblem == null)
                    firstProblem = "item " + index + (id instanceof String ? " \"" + id + "\"" : "") + ": " + problem;
                Object old = id instanceof String ? oldItems.get(id) : null;
                boolean keepOld = old != null && itemProblem(old, store, refused) == null;
                if (store != null)
                    HostLog.error("NuGamePatcher", "catalog item " + index + (id instanceof String ? " \"" + id + "\"" : "")
                            + " is not playable (" + problem + "): " + (keepOld ? "its last good version stays" : "left out"));
                if (keepOld) kept.add(old);
            }
            ++index;
        }
        if (playable == 0) {
            why.append("no item of the catalog is playable (").append(firstProblem).append(")");
            return null;
        }
        Map<String, Object> result = new LinkedHashMap<>();
        for (Map.Entry<?, ?> entry : ((Map<?, ?>) fresh).entrySet()) result.put((String) entry.getKey(), entry.getValue());
        result.put("item_list", kept);
        return result;
    }

    /** Why an item cannot be played, or null when it can. */
    static String itemProblem(Object item, ContentStore store, Set<String> refused) {
        if (!(item instanceof Map)) return "not an object";
        Map<?, ?> map = (Map<?, ?>) item;
        if (!(map.get("id") instanceof String) || ((String) map.get("id")).isEmpty()) return "no id";
        if (url(map.get("song_file")) == null) return "no song file";
        if (!(map.get("levels") instanceof List)) return "no levels";
        int charts = 0;
        for (Object level : (List<?>) map.get("levels")) {
            if (!(level instanceof Map)) continue;
            Map<?, ?> entry = (Map<?, ?>) level;
            Object number = entry.get("level");
            String chartUrl = url(entry.get("note_file"));
            if (!(number instanceof Double) || (Double) number < 1 || (Double) number > 3) continue;
            if (!(entry.get("note_id") instanceof String) || chartUrl == null) continue;
            String sum = checksum(entry.get("note_file"));
            String problem = refused.contains(chartUrl + " " + sum) ? "its new chart is not playable"
                    : store != null ? chartFileProblem(chartUrl, sum, store) : null;
            if (problem != null) return "level " + ((Double) number).intValue() + ": " + problem;
            ++charts;
        }
        return charts == 0 ? "no level with a chart" : null;
    }

    /** Why the stored chart of a URL and checksum cannot be played; null also when it is not stored. */
    static String chartFileProblem(String url, String checksum, ContentStore store) {
        if (!store.isValid(url, checksum)) return null;
        try {
            Path file = store.presentFile(url);
            long size = Files.size(file);
            if (size > MAX_CHART_BYTES) return size + " bytes, more than " + MAX_CHART_BYTES;
            return chartProblem(Json.parse(Files.readString(file)));
        } catch (IOException | IllegalArgumentException error) {
            return "its chart does not read: " + error.getMessage();
        }
    }

    /** Why a parsed chart document cannot be played, or null when it can. */
    static String chartProblem(Object root) {
        if (!(root instanceof Map) || !(((Map<?, ?>) root).get("note_info") instanceof Map)) return "no \"note_info\" object";
        Object notes = ((Map<?, ?>) ((Map<?, ?>) root).get("note_info")).get("notes");
        if (!(notes instanceof List) || ((List<?>) notes).isEmpty()) return "no notes to play";
        List<?> list = (List<?>) notes;
        if (list.size() > MAX_NOTES) return list.size() + " notes, more than " + MAX_NOTES;
        int[] perSecond = new int[(int) MAX_SONG_SECONDS + 1];
        for (Object note : list) {
            Object time = note instanceof Map ? ((Map<?, ?>) note).get("s") : null;
            if (!(time instanceof Double) || !((Double) time >= 0) || (Double) time > MAX_SONG_SECONDS)
                return "a note's time is missing or beyond " + (int) MAX_SONG_SECONDS + " s";
            if (++perSecond[(int) Math.floor((Double) time)] > MAX_NOTES_PER_SECOND)
                return "more than " + MAX_NOTES_PER_SECOND + " notes in one second";
        }
        return null;
    }

    private static String url(Object file) {
        Object url = file instanceof Map ? ((Map<?, ?>) file).get("url") : null;
        return url instanceof String && !((String) url).isEmpty() ? (String) url : null;
    }

    private static String checksum(Object file) {
        Object sum = file instanceof Map ? ((Map<?, ?>) file).get("checksum") : null;
        return sum instanceof String ? (String) sum : "";
    }

    /** A parsed JSON value written back as JSON text. */
    static String write(Object value) {
        StringBuilder out = new StringBuilder();
        write(value, out);
        return out.toString();
    }

    private static void write(Object value, StringBuilder out) {
        if (value instanceof Map) {
            out.append('{');
            boolean first = true;
            for (Map.Entry<?, ?> entry : ((Map<?, ?>) value).entrySet()) {
                if (!first) out.append(',');
                first = false;
                out.append(Json.quote(String.valueOf(entry.getKey()))).append(':');
                write(entry.getValue(), out);
            }
            out.append('}');
        } else if (value instanceof List) {
            out.append('[');
            boolean first = true;
            for (Object item : (List<?>) value) {
                if (!first) out.append(',');
                first = false;
                write(item, out);
            }
            out.append(']');
        } else if (value instanceof String) {
            out.append(Json.quote((String) value));
        } else if (value instanceof Double) {
            double number = (Double) value;
            if (number == Math.rint(number) && Math.abs(number) < 1e15) out.append((long) number);
            else out.append(number);
        } else if (value instanceof Boolean) {
            out.append(value);
        } else {
            out.append("null");
        }
    }
}
