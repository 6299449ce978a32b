// Any bytes as a layout file: parsed and, when accepted, built into a node tree the way a screen
// builds it, then released. Sprite sheets, sub-layouts and pictures it names are looked up as in
// the game; with no search paths set, most are absent and refused.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "FuzzLog.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/layout/LayoutDocument.h"
#include "engine/layout/LayoutReader.h"
#include "engine/text/FontLocator.h"

// Labels use the game's bundled font, as they do in the game, so no input reaches the system
// font library (whose one-time configuration load keeps memory the leak check would report).
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    quietReaderLog();
    engine::FontLocator::setDefaultFontFile(BEATLING_FUZZ_FONT);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietReaderLog();
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<engine::LayoutDiagnostic> diagnostics;
    auto document = engine::LayoutDocument::parse(text, "fuzz.ccbi", diagnostics);
    for (const engine::LayoutDiagnostic& diagnostic : diagnostics)
        (void)diagnostic.format("fuzz.ccbi");
    if (!document) return 0;
    engine::PoolManager::getInstance()->push();
    engine::LayoutReader reader(nullptr);
    reader.readNodeGraphFromDocument(document, nullptr, engine::Size(960, 640));
    engine::PoolManager::getInstance()->pop();
    return 0;
}
