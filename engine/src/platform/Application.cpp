/*
 * Keeps track of the current application object and works out the user's language. Locale
 * questions go through localeName, which prefers the override to the environment; the language
 * code, the LanguageType and the fallback for the preferred list are then derived from that
 * string. When nothing names a language, the answers fall back to English.
 */
#include "engine/platform/Application.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "engine/base/Log.h"

namespace engine {
namespace {

Application* gInstance = nullptr;

std::string& localeOverride() {
    static std::string* value = new std::string();
    return *value;
}

// "ko_KR.UTF-8" -> "ko"; "C" and "POSIX" name no language.
std::string languageOf(const std::string& locale) {
    std::string code = locale.substr(0, locale.find_first_of("_-.@"));
    std::transform(code.begin(), code.end(), code.begin(), [](unsigned char c) { return std::tolower(c); });
    if (code == "c" || code == "posix") return std::string();
    return code;
}

// "ko_KR.UTF-8" -> "ko-KR".
std::string tagOf(const std::string& locale) {
    std::string tag = locale.substr(0, locale.find_first_of(".@"));
    std::replace(tag.begin(), tag.end(), '_', '-');
    return tag;
}

}  // namespace

Application::Application() {
    ENGINE_ASSERT(gInstance == nullptr, "a second application was made; the newest one wins");
    gInstance = this;
}

Application::~Application() {
    // An older application destroyed after a newer one was made must not clear the newer one's
    // entry.
    if (gInstance == this) gInstance = nullptr;
}

Application* Application::getInstance() {
    return gInstance;
}

// The result suits a process exit code: 0 when launching succeeded, 1 when it did not.
int Application::run() {
    return applicationDidFinishLaunching() ? 0 : 1;
}

void Application::setLocaleOverride(const std::string& locale) {
    localeOverride() = locale;
}

// The first variable that is set and not empty wins, in the usual POSIX order, so LC_ALL=ko_KR
// beats LANG=fr_FR. An empty override counts as none.
std::string Application::localeName() {
    if (!localeOverride().empty()) return localeOverride();
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return std::string();
}

std::string Application::getCurrentLanguageCode() const {
    std::string code = languageOf(localeName());
    return code.empty() ? "en" : code;
}

// A language outside the table, such as "sv", counts as English here, though
// getCurrentLanguageCode still returns its own code.
LanguageType Application::getCurrentLanguage() const {
    static const struct {
        const char* code;
        LanguageType type;
    } kLanguages[] = {
        {"zh", LanguageType::Chinese},    {"fr", LanguageType::French},   {"it", LanguageType::Italian},
        {"de", LanguageType::German},     {"es", LanguageType::Spanish},  {"ru", LanguageType::Russian},
        {"ko", LanguageType::Korean},     {"ja", LanguageType::Japanese}, {"hu", LanguageType::Hungarian},
        {"pt", LanguageType::Portuguese}, {"ar", LanguageType::Arabic},   {"nl", LanguageType::Dutch}};
    std::string code = getCurrentLanguageCode();
    for (const auto& language : kLanguages)
        if (code == language.code) return language.type;
    return LanguageType::English;
}

// LANGUAGE is a colon-separated list in order of preference: "ko_KR:C:fr" gives "ko-KR" and "fr",
// as the C entry names no language. With an override set, the list is not read.
std::vector<std::string> Application::getPreferredLanguages() const {
    std::vector<std::string> out;
    const char* list = localeOverride().empty() ? std::getenv("LANGUAGE") : nullptr;
    if (list && *list) {
        std::string text = list;
        std::size_t start = 0;
        while (start <= text.size()) {
            std::size_t end = text.find(':', start);
            if (end == std::string::npos) end = text.size();
            std::string entry = text.substr(start, end - start);
            if (!languageOf(entry).empty()) out.push_back(tagOf(entry));
            start = end + 1;
        }
    }
    if (out.empty()) {
        std::string locale = localeName();
        out.push_back(languageOf(locale).empty() ? "en-US" : tagOf(locale));
    }
    return out;
}

}  // namespace engine
