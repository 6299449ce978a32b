// Any bytes as a bitmap font description (".fnt" text form), then the look-ups a label makes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzLog.h"
#include "engine/text/BMFontReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietReaderLog();
    engine::BMFontDocument document;
    std::string error;
    const bool read = engine::BMFontReader::parse(data, size, document, &error);
    if (!read && error.empty()) __builtin_trap();  // a refusal always says why
    long sink = 0;
    uint32_t previous = 0;
    for (const auto& [code, glyph] : document.glyphs) {
        sink += glyph.xAdvance + document.kerningAmount(previous, code);
        previous = code;
    }
    volatile long keep = sink;
    (void)keep;
    return 0;
}
