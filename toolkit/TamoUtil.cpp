#include "TamoUtil.h"

#include <sys/time.h>

#include <cstdint>
#include <cstdlib>

#include "engine/platform/GLView.h"
#include "engine/scene/Director.h"
#include "strutil.h"

std::string TamoUtil::g_strSpecificLanguageCode;

namespace {

std::function<int()>& millisecondSource() {
    static std::function<int()> source;
    return source;
}

const char* const kSupportedLanguages = "en,zh,fr,it,de,es,ru,ko,ja,hu,pt,ar,nl";

// The device language as the desktop reports it: the first set of the usual locale variables.
std::string deviceLocaleName() {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return std::string();
}

}  // namespace

int TamoUtil::getMillisecondNow() {
    if (millisecondSource()) return millisecondSource()();
    timeval now{};
    gettimeofday(&now, nullptr);
    // Unsigned arithmetic wraps in 32 bits without undefined behaviour.
    uint32_t ms = static_cast<uint32_t>(now.tv_sec) * 1000u + static_cast<uint32_t>(now.tv_usec / 1000);
    return static_cast<int>(ms);
}

void TamoUtil::setMillisecondSource(std::function<int()> source) {
    millisecondSource() = std::move(source);
}

float TamoUtil::getScreenDPI() {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    return view ? view->getDPI() : 160.0f;
}

float TamoUtil::pointsToInches(float points) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    float scale = view ? (view->getScaleX() + view->getScaleY()) / 2.0f : 1.0f;
    return points * scale / getScreenDPI();
}

void TamoUtil::setCurrentLanguageCode(const std::string& code) {
    g_strSpecificLanguageCode = code;
}

std::string TamoUtil::getCurrentLanguageCode() {
    if (!g_strSpecificLanguageCode.empty()) return g_strSpecificLanguageCode;
    return supportedLanguageCode(deviceLocaleName());
}

std::string TamoUtil::supportedLanguageCode(const std::string& localeName) {
    // "ko_KR.UTF-8", "ko-KR" and "ko" all name Korean.
    std::string language = strutil::toLower(localeName.substr(0, localeName.find_first_of("_-.@")));
    if (language.size() == 2) {
        for (const std::string& code : strutil::split(kSupportedLanguages, ","))
            if (code == language) return code;
    }
    return "en";
}

std::vector<std::string> TamoUtil::filterPreferredLanguages(const std::vector<std::string>& entries) {
    std::vector<std::string> result;
    const std::string supported = kSupportedLanguages;
    for (const std::string& entry : entries) {
        std::string language = entry.substr(0, entry.find('-'));
        // The language part must occur in the list text, as a plain substring search would find it.
        result.push_back(supported.find(language) != std::string::npos ? entry : "en-US");
    }
    return result;
}

std::vector<std::string> TamoUtil::getPreferredLanguageAndRegions() {
    // The desktop's preference list: LANGUAGE ("ko_KR:en_US"), else the locale itself.
    std::vector<std::string> entries;
    const char* list = std::getenv("LANGUAGE");
    std::string text = list && *list ? list : deviceLocaleName();
    for (std::string entry : strutil::split(text, ":")) {
        entry = entry.substr(0, entry.find_first_of(".@"));
        if (entry.empty() || entry == "C" || entry == "POSIX") continue;
        entries.push_back(strutil::replaceAll(entry, "_", "-"));
    }
    if (entries.empty()) entries.push_back("en-US");
    return filterPreferredLanguages(entries);
}

bool TamoUtil::isTranditionalChinese(const std::string& language, const std::string& region) {
    std::string lang = strutil::toLower(language);
    std::string reg = strutil::toLower(region);
    return strutil::startsWith(lang, "zh") && (reg == "hk" || reg == "tw" || reg == "mo");
}
