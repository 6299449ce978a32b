/*
 * Looks up label texts in string tables that are loaded on the first lookup and again on reload.
 */
#include "common/GameStrings.h"

#include "toolkit/TamoLocalizedString.h"

namespace game_strings {

namespace {

TamoLocalizedString* tables(bool reread = false) {
    static bool read = false;
    TamoLocalizedString* strings = TamoLocalizedString::sharedInstance();
    if (!read || reread) {
        // Set before loading, so later lookups do not load again, whatever the outcome; only
        // reload does.
        read = true;
        strings->loadXml("strings.xml");
    }
    return strings;
}

}  // namespace

std::string get(const std::string& key, const std::string& fallback) {
    const char* text = tables()->getString(key);
    return text != nullptr && *text != '\0' ? std::string(text) : fallback;
}

std::string format(const std::string& key, const std::string& fallback, const std::string& value) {
    std::string text = get(key, fallback);
    const std::string::size_type at = text.find("{0}");
    // Replaces the first "{0}" only, three characters long: "Get {0}!" with "50" gives "Get 50!".
    if (at != std::string::npos) text.replace(at, 3, value);
    return text;
}

void reload() {
    tables(true);
}

}  // namespace game_strings
