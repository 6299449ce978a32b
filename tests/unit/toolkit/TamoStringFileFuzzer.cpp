// libFuzzer target over the string-file reader: any bytes must give a table or a located error,
// never a crash (built with BEATLING_FUZZ and clang).
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "TamoLocalizedStringDictMaker.h"
#include "engine/xml/XmlReader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::map<std::string, std::string> strings;
    TamoLocalizedStringDictMaker maker(&strings);
    engine::XmlReader reader(&maker);
    reader.parse(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
