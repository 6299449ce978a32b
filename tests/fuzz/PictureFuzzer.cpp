// Any bytes as a PNG picture (song covers, icons and screenshots come from downloads).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzLog.h"
#include "engine/render/Image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietReaderLog();
    engine::Image image;
    std::string error;
    const bool read = image.initWithPngData(data, size, &error);
    if (!read && error.empty()) __builtin_trap();  // a refusal always says why
    // An accepted picture holds exactly its pixels, four bytes each.
    if (read && image.getData().size() != std::size_t(image.getWidth()) * std::size_t(image.getHeight()) * 4)
        __builtin_trap();
    return 0;
}
