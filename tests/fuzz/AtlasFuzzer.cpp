// Any bytes as a sprite atlas description (a property list of frames).
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzLog.h"
#include "engine/render/AtlasReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietReaderLog();
    engine::AtlasDocument document;
    std::string error;
    const bool read = engine::AtlasReader::parse(data, size, document, &error);
    // A refusal always says why.
    if (!read && error.empty()) __builtin_trap();
    return 0;
}
