// Any bytes as a string table file ("strings.xml" and its language variants).
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

#include "FuzzLog.h"
#include "engine/xml/XmlReader.h"
#include "toolkit/TamoLocalizedStringDictMaker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    quietReaderLog();
    std::map<std::string, std::string> strings;
    TamoLocalizedStringDictMaker maker(&strings);
    engine::XmlReader reader(&maker);
    reader.parse(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}
