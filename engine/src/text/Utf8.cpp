/*
 * Decodes UTF-8 into code points. Malformed input never fails: a bad byte yields kReplacement and
 * decoding resumes at the next byte. For example, C3 A9 gives (0x03 << 6) | 0x29 = 0xE9.
 */
#include "engine/text/Utf8.h"

namespace engine {
namespace utf8 {

std::vector<std::uint32_t> decode(const std::string& text) {
    std::vector<std::uint32_t> out;
    out.reserve(text.size());
    const auto* s = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t n = text.size(), i = 0;
    while (i < n) {
        unsigned char lead = s[i];
        std::size_t length;
        std::uint32_t cp, min;
        if (lead < 0x80) {
            out.push_back(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            cp = lead & 0x1F;
            min = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0F;
            min = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            cp = lead & 0x07;
            min = 0x10000;
        } else {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        bool ok = i + length <= n;
        for (std::size_t k = 1; ok && k < length; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                ok = false;
            else
                cp = (cp << 6) | (s[i + k] & 0x3F);
        }
        // Rejects truncated sequences, overlong forms (C0 80 gives 0, below the minimum 0x80),
        // surrogates and values past Unicode's end. Only the lead byte is skipped, so in E2 41 the
        // "A" survives.
        if (!ok || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += length;
    }
    return out;
}

}  // namespace utf8
}  // namespace engine
