// libFuzzer entry for the readers of outside pictures and fonts: the first byte picks the
// reader (atlas description, bitmap font, PNG), the rest is its input.
// Built with -DBEATLING_FUZZ=ON (clang); run with a time limit, e.g. -max_total_time=60.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/base/Log.h"
#include "engine/render/AtlasReader.h"
#include "engine/render/Image.h"
#include "engine/text/BMFontReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        engine::log::setMinimumPriority(engine::LogPriority::Error);
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    std::string error;
    switch (data[0] % 3) {
        case 0: {
            engine::AtlasDocument doc;
            engine::AtlasReader::parse(data + 1, size - 1, doc, &error);
            break;
        }
        case 1: {
            engine::BMFontDocument doc;
            engine::BMFontReader::parse(data + 1, size - 1, doc, &error);
            break;
        }
        default: {
            engine::Image image;
            image.initWithPngData(data + 1, size - 1, &error);
            break;
        }
    }
    return 0;
}
