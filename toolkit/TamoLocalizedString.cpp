/*
 * Builds a key-to-text table from a base XML file and then from an optional file for the language.
 * Both go through readFile, which parses into a temporary map and merges it only after a complete
 * parse. Lookups return pointers into the strings the table stores.
 */
#include "toolkit/TamoLocalizedString.h"

#include <fstream>

#include "engine/base/Log.h"
#include "engine/render/ResourceResolver.h"
#include "engine/xml/XmlReader.h"
#include "toolkit/TamoLocalizedStringDictMaker.h"
#include "toolkit/TamoUtil.h"

namespace {
const char* const kTag = "TamoLocalizedString";
}

TamoLocalizedString* TamoLocalizedString::sharedInstance() {
    static TamoLocalizedString* instance = new TamoLocalizedString();
    return instance;
}

std::unique_ptr<TamoLocalizedString> TamoLocalizedString::createFromXml(const std::string& file,
                                                                        const std::string& language) {
    auto table = std::make_unique<TamoLocalizedString>();
    table->loadXml(file, language);
    return table;
}

bool TamoLocalizedString::loadXml(const std::string& file, const std::string& language) {
    // The base file must be read first, because each merge overwrites equal keys. If it fails, the
    // language file is still tried, but the answer stays false.
    bool loaded = readFile(file, true);
    std::string code = language.empty() ? TamoUtil::getCurrentLanguageCode() : language;
    if (!code.empty()) {
        std::string languageFile = languageFileName(file, code);
        if (!languageFile.empty()) readFile(languageFile, false);
    }
    return loaded;
}

const char* TamoLocalizedString::getString(const std::string& key) const {
    auto found = mStrings.find(key);
    return found == mStrings.end() ? nullptr : found->second.c_str();
}

std::string TamoLocalizedString::languageFileName(const std::string& file, const std::string& language) {
    // Only a "." in the file's own name counts: a dot in a folder name must not move the language
    // into the folder's name.
    std::string::size_type slash = file.find_last_of('/');
    std::string::size_type dot = file.find_last_of('.');
    // "ui/strings.xml" with "ko" gives "ui/strings-ko.xml"; in "res.v2/strings" the last dot is at
    // 3 and the slash at 6, so the answer is empty.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return std::string();
    return file.substr(0, dot) + "-" + language + file.substr(dot);
}

bool TamoLocalizedString::readFile(const std::string& name, bool mustExist) {
    // Names are looked up in the resource search folders, like every other bundled file.
    const std::string file = engine::ResourceResolver::fullPath(name);
    // Catches an absent optional file before the parser would have it logged as an error.
    if (!mustExist && !std::ifstream(file).good()) {
        engine::log::debug(kTag, "no language file %s", file.c_str());
        return false;
    }
    std::map<std::string, std::string> strings;
    TamoLocalizedStringDictMaker maker(&strings);
    engine::XmlReader reader(&maker);
    if (!reader.parseFile(file)) {
        engine::log::error(kTag, "cannot load string file %s: %s", file.c_str(), reader.getError().c_str());
        return false;
    }
    // Merging key by key keeps the entries that this file does not mention.
    for (auto& entry : strings)
        mStrings[entry.first] = std::move(entry.second);
    return true;
}
