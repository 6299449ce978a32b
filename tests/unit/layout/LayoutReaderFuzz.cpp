// libFuzzer entry: any bytes as a layout document, parsed and, when accepted, built into nodes.
// Built with -DBEATLING_FUZZ=ON (clang); run with a time limit, e.g. -max_total_time=60.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/layout/LayoutReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static bool quiet = [] {
        engine::log::setMinimumPriority(engine::LogPriority::Error);
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<engine::LayoutDiagnostic> diagnostics;
    auto document = engine::LayoutDocument::parse(text, "fuzz.ccbi", diagnostics);
    if (!document) return 0;
    engine::PoolManager::getInstance()->push();
    engine::LayoutReader reader(nullptr);
    reader.readNodeGraphFromDocument(document, nullptr, engine::Size(960, 640));
    engine::PoolManager::getInstance()->pop();
    return 0;
}
