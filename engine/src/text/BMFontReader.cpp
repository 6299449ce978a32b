/*
 * Parses the text form of a bitmap font description into a BMFontDocument, one line at a time.
 * Each line is split into a tag and key=value pairs, numbers go through readInt(), and the tag
 * decides which part of the document is filled. Checks that need the whole input, such as whether
 * a glyph's page exists, wait until the last line because page lines may follow char lines. A
 * failure leaves the document empty, with a reason in error if the caller passed one.
 */
#include "engine/text/BMFontReader.h"

#include <cerrno>
#include <cstdlib>

#include "engine/render/ResourceResolver.h"

namespace engine {

namespace {

struct Line {
    std::string tag;
    std::vector<std::pair<std::string, std::string>> values;

    // Returns the first match when a key is repeated. Null means the key is absent, unlike a key
    // present with an empty value. The pointer refers into values and lasts only as long as they
    // are unchanged.
    const std::string* find(const char* key) const {
        for (const auto& v : values)
            if (v.first == key) return &v.second;
        return nullptr;
    }
};

// Splits "tag key=value key="quoted value"" into its parts. False on an unterminated quote.
bool splitLine(const std::string& text, Line& line) {
    size_t i = 0, n = text.size();
    auto skipSpace = [&] {
        while (i < n && (text[i] == ' ' || text[i] == '\t' || text[i] == '\r'))
            ++i;
    };
    skipSpace();
    while (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
        line.tag += text[i++];
    // Each pass reads one pair: page id=0 file="my font.png" yields (id, 0) and (file, my
    // font.png). Quotes keep spaces inside a value and have no escape character. A key without '='
    // is stored with an empty value.
    while (true) {
        skipSpace();
        if (i >= n) return true;
        std::string key, value;
        while (i < n && text[i] != '=' && text[i] != ' ' && text[i] != '\t')
            key += text[i++];
        if (i < n && text[i] == '=') {
            ++i;
            if (i < n && text[i] == '"') {
                ++i;
                while (i < n && text[i] != '"')
                    value += text[i++];
                if (i >= n) return false;
                ++i;
            } else {
                while (i < n && text[i] != ' ' && text[i] != '\t' && text[i] != '\r')
                    value += text[i++];
            }
        }
        line.values.emplace_back(key, value);
    }
}

// An absent optional key succeeds and leaves *out untouched, so the caller's default stands. A key
// that is present must hold a valid number even when optional.
bool readInt(const Line& line, const char* key, int* out, bool required, std::string* why) {
    const std::string* text = line.find(key);
    if (!text) {
        if (required) *why = std::string("\"") + line.tag + "\" line has no " + key;
        return !required;
    }
    // strtol reports overflow only through errno and never clears it, so an old value would look
    // like a failure.
    errno = 0;
    char* end = nullptr;
    long v = std::strtol(text->c_str(), &end, 10);
    // The end check rejects trailing text such as "12px"; the empty check is needed because an
    // empty string also stops at its terminator. The range keeps later sums such as x + width, at
    // most 20000000, within int.
    if (text->empty() || *end != '\0' || errno != 0 || v < -10000000 || v > 10000000) {
        *why = std::string("\"") + line.tag + "\" " + key + "='" + *text + "' is not a number in range";
        return false;
    }
    *out = static_cast<int>(v);
    return true;
}

}  // namespace

// Looks up the ordered pair under the key that parse() builds; a pair without an entry needs no
// adjustment and gives 0.
int BMFontDocument::kerningAmount(uint32_t first, uint32_t second) const {
    auto it = kerning.find((uint64_t(first) << 32) | second);
    return it == kerning.end() ? 0 : it->second;
}

bool BMFontReader::parse(const unsigned char* bytes, std::size_t size, BMFontDocument& document,
                         std::string* error) {
    // Clearing first means that old contents do not survive, even when the input is empty.
    document = BMFontDocument();
    std::string why;
    bool sawCommon = false;
    int pageCount = 0;
    size_t lineNumber = 0;
    size_t start = 0;
    // Returns false so callers can write return fail(...). Line numbers in the message start at 1.
    auto fail = [&](const std::string& reason) {
        if (error) *error = "line " + std::to_string(lineNumber) + ": " + reason;
        document = BMFontDocument();
        return false;
    };
    if (!bytes || size == 0) {
        if (error) *error = "empty font description";
        return false;
    }
    const char* text = reinterpret_cast<const char*>(bytes);
    while (start < size) {
        size_t end = start;
        while (end < size && text[end] != '\n')
            ++end;
        std::string raw(text + start, end - start);
        // Steps past the newline. A last line without one puts start beyond size, which ends the
        // loop.
        start = end + 1;
        ++lineNumber;
        // Number parsing works on C strings and would stop at a zero byte, accepting "12" followed
        // by hidden bytes as 12.
        if (raw.find('\0') != std::string::npos) return fail("binary data in a text font description");
        Line line;
        if (!splitLine(raw, line)) return fail("unterminated quote");
        // These lines are skipped without reading their values, though an unterminated quote in
        // one has already failed above.
        if (line.tag.empty() || line.tag == "info" || line.tag == "chars" || line.tag == "kernings") continue;
        if (line.tag == "common") {
            if (!readInt(line, "lineHeight", &document.lineHeight, true, &why) ||
                !readInt(line, "base", &document.base, false, &why) ||
                !readInt(line, "scaleW", &document.scaleW, false, &why) ||
                !readInt(line, "scaleH", &document.scaleH, false, &why) ||
                !readInt(line, "pages", &pageCount, false, &why))
                return fail(why);
            if (document.lineHeight <= 0) return fail("lineHeight must be positive");
            if (pageCount < 0 || pageCount > 16) return fail("pages must be 0 to 16");
            sawCommon = true;
        } else if (line.tag == "page") {
            int id = 0;
            if (!readInt(line, "id", &id, true, &why)) return fail(why);
            const std::string* file = line.find("file");
            if (!file || file->empty()) return fail("\"page\" line has no file");
            if (id < 0 || id > 15) return fail("page id out of range");
            // Page lines may come in any order, so the list grows to fit the id. A first page with
            // id 2 makes three slots, and slots 0 and 1 stay empty until their own lines arrive;
            // the check after the loop catches any left over.
            if (document.pages.size() <= static_cast<size_t>(id))
                document.pages.resize(static_cast<size_t>(id) + 1);
            document.pages[static_cast<size_t>(id)] = *file;
        } else if (line.tag == "char") {
            int id = 0;
            BMFontGlyph g;
            if (!readInt(line, "id", &id, true, &why) || !readInt(line, "x", &g.x, true, &why) ||
                !readInt(line, "y", &g.y, true, &why) || !readInt(line, "width", &g.width, true, &why) ||
                !readInt(line, "height", &g.height, true, &why) ||
                !readInt(line, "xoffset", &g.xOffset, false, &why) ||
                !readInt(line, "yoffset", &g.yOffset, false, &why) ||
                !readInt(line, "xadvance", &g.xAdvance, true, &why) ||
                !readInt(line, "page", &g.page, false, &why))
                return fail(why);
            if (id < 0 || id > 0x10FFFF) return fail("char id is not a Unicode code point");
            if (g.x < 0 || g.y < 0 || g.width < 0 || g.height < 0) return fail("char rectangle is negative");
            // Applies only once both picture sizes have been read and are positive. With scaleW
            // 512, x 500 and width 20 reach 520 and fail, while width 12 just fits. Zero-sized
            // glyphs pass.
            if (document.scaleW > 0 && document.scaleH > 0 &&
                (g.x + g.width > document.scaleW || g.y + g.height > document.scaleH))
                return fail("char " + std::to_string(id) + " lies outside the font picture");
            if (g.page < 0 || g.page > 15) return fail("char page out of range");
            // A repeated id replaces the earlier glyph.
            document.glyphs[static_cast<uint32_t>(id)] = g;
        } else if (line.tag == "kerning") {
            int first = 0, second = 0, amount = 0;
            if (!readInt(line, "first", &first, true, &why) ||
                !readInt(line, "second", &second, true, &why) ||
                !readInt(line, "amount", &amount, true, &why))
                return fail(why);
            if (first < 0 || second < 0) return fail("kerning of a negative code point");
            // Packs the pair into one key with first in the upper 32 bits, so (65, 86) and (86,
            // 65) stay distinct. kerningAmount() must use the same layout. A repeated pair keeps
            // the last amount.
            document.kerning[(uint64_t(uint32_t(first)) << 32) | uint32_t(second)] = amount;
        } else {
            return fail("unknown line \"" + line.tag + "\"");
        }
    }
    if (!sawCommon) {
        if (error) *error = "no \"common\" line (line height)";
        document = BMFontDocument();
        return false;
    }
    if (document.pages.empty()) {
        if (error) *error = "no \"page\" line (font picture)";
        document = BMFontDocument();
        return false;
    }
    // Finds gaps in the page ids, which resize() left as empty names.
    for (size_t i = 0; i < document.pages.size(); ++i) {
        if (document.pages[i].empty()) {
            if (error) *error = "page " + std::to_string(i) + " has no file";
            document = BMFontDocument();
            return false;
        }
    }
    // Page numbers were held to 0 to 15 above, so the cast cannot wrap. With two pages, a glyph on
    // page 2 fails here.
    for (const auto& g : document.glyphs) {
        if (static_cast<size_t>(g.second.page) >= document.pages.size()) {
            if (error) *error = "char " + std::to_string(g.first) + " is on a page the font lacks";
            document = BMFontDocument();
            return false;
        }
    }
    return true;
}

// Passes parse() as the callback, so a description read from a file meets the same checks as one
// in memory, and its reason travels back through the resolver's string.
bool BMFontReader::parseFile(const std::string& path, BMFontDocument& document, std::string* error) {
    return ResourceResolver::readAndParse(
        path, 8u << 20,
        [&](const unsigned char* data, std::size_t size, std::string* reason) {
            return parse(data, size, document, reason);
        },
        error);
}

}  // namespace engine
