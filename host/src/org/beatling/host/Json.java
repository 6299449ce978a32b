package org.beatling.host;

import java.util.ArrayList;
import java.util.LinkedHashMap;
import java.util.List;
import java.util.Map;

/**
 * A small JSON reader for the documents the host itself must look into (the game's file
 * selection answer). Objects become maps, arrays lists, numbers doubles. Broken text throws
 * IllegalArgumentException with the offset.
 */
final class Json {
    private final String text;
    private int at;

    private Json(String text) {
        this.text = text;
    }

    static Object parse(String text) {
        Json reader = new Json(text == null ? "" : text);
        reader.skipSpace();
        Object value = reader.value(0);
        reader.skipSpace();
        if (reader.at != reader.text.length()) throw reader.fail("text after the value");
        return value;
    }

    /** Escapes a text as a JSON string literal. */
    static String quote(String value) {
        StringBuilder out = new StringBuilder("\"");
        for (int i = 0; i < value.length(); ++i) {
            char c = value.charAt(i);
            switch (c) {
                case '"': out.append("\\\""); break;
                case '\\': out.append("\\\\"); break;
                case '\n': out.append("\\n"); break;
                case '\r': out.append("\\r"); break;
                case '\t': out.append("\\t"); break;
                default:
                    if (c < 0x20) out.append(String.format("\\u%04x", (int) c));
                    else out.append(c);
            }
        }
        return out.append('"').toString();
    }

    private IllegalArgumentException fail(String what) {
        return new IllegalArgumentException("JSON: " + what + " at offset " + at);
    }

    private void skipSpace() {
        while (at < text.length() && Character.isWhitespace(text.charAt(at))) ++at;
    }

    private Object value(int depth) {
        if (depth > 64) throw fail("nesting too deep");
        if (at >= text.length()) throw fail("missing value");
        char c = text.charAt(at);
        if (c == '{') return object(depth);
        if (c == '[') return array(depth);
        if (c == '"') return string();
        if (text.startsWith("true", at)) { at += 4; return Boolean.TRUE; }
        if (text.startsWith("false", at)) { at += 5; return Boolean.FALSE; }
        if (text.startsWith("null", at)) { at += 4; return null; }
        return number();
    }

    private Map<String, Object> object(int depth) {
        Map<String, Object> map = new LinkedHashMap<>();
        ++at;
        skipSpace();
        if (at < text.length() && text.charAt(at) == '}') { ++at; return map; }
        for (;;) {
            skipSpace();
            if (at >= text.length() || text.charAt(at) != '"') throw fail("expected a key");
            String key = string();
            skipSpace();
            if (at >= text.length() || text.charAt(at) != ':') throw fail("expected ':'");
            ++at;
            skipSpace();
            map.put(key, value(depth + 1));
            skipSpace();
            if (at < text.length() && text.charAt(at) == ',') { ++at; continue; }
            if (at < text.length() && text.charAt(at) == '}') { ++at; return map; }
            throw fail("expected ',' or '}'");
        }
    }

    private List<Object> array(int depth) {
        List<Object> list = new ArrayList<>();
        ++at;
        skipSpace();
        if (at < text.length() && text.charAt(at) == ']') { ++at; return list; }
        for (;;) {
            skipSpace();
            list.add(value(depth + 1));
            skipSpace();
            if (at < text.length() && text.charAt(at) == ',') { ++at; continue; }
            if (at < text.length() && text.charAt(at) == ']') { ++at; return list; }
            throw fail("expected ',' or ']'");
        }
    }

    private String string() {
        StringBuilder out = new StringBuilder();
        ++at;
        while (at < text.length()) {
            char c = text.charAt(at++);
            if (c == '"') return out.toString();
            if (c != '\\') { out.append(c); continue; }
            if (at >= text.length()) break;
            char e = text.charAt(at++);
            switch (e) {
                case 'n': out.append('\n'); break;
                case 't': out.append('\t'); break;
                case 'r': out.append('\r'); break;
                case 'b': out.append('\b'); break;
                case 'f': out.append('\f'); break;
                case 'u':
                    if (at + 4 > text.length()) throw fail("short \\u escape");
                    try {
                        out.append((char) Integer.parseInt(text.substring(at, at + 4), 16));
                    } catch (NumberFormatException error) {
                        throw fail("bad \\u escape");
                    }
                    at += 4;
                    break;
                default: out.append(e);
            }
        }
        throw fail("unterminated string");
    }

    private Double number() {
        int start = at;
        while (at < text.length() && "+-0123456789.eE".indexOf(text.charAt(at)) >= 0) ++at;
        if (start == at) throw fail("unexpected character");
        try {
            return Double.valueOf(text.substring(start, at));
        } catch (NumberFormatException error) {
            throw fail("bad number");
        }
    }
}
