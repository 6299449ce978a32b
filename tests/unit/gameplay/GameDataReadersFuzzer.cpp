// libFuzzer target over the catalog and chart readers (built with BEATLING_FUZZ and clang).
#include <cstddef>
#include <cstdint>

#include "gameplay/GameDataFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzGameDataReaders(data, size);
    return 0;
}
