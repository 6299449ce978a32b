#include "engine/text/FontLocator.h"

#if !defined(__EMSCRIPTEN__)
#include <fontconfig/fontconfig.h>
#endif
#include <sys/stat.h>

#include <cstdlib>
#include <map>
#include <mutex>

#include "engine/base/Log.h"
#include "engine/render/ResourceResolver.h"

namespace engine {

namespace {

bool isFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

bool endsWith(const std::string& s, const char* suffix) {
    std::string tail(suffix);
    if (s.size() < tail.size()) return false;
    for (size_t i = 0; i < tail.size(); ++i) {
        char c = s[s.size() - tail.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != tail[i]) return false;
    }
    return true;
}

#if defined(__EMSCRIPTEN__)
// A browser lends no system fonts: every label's font is bundled.
std::string askFontconfig(const std::string&) {
    return "";
}
#else
std::string askFontconfig(const std::string& family) {
    // fontconfig keeps its configuration until told to let go; do so at exit so leak checks
    // see only our own memory.
    static const bool ready = FcInit() && std::atexit(FcFini) == 0;
    if (!ready) return "";
    FcPattern* pattern = FcPatternCreate();
    if (!family.empty())
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    // Korean coverage decides among fonts that do not have the family, so the children's Korean
    // texts never come out as empty boxes.
    FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>("ko"));
    FcPatternAddString(pattern, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string path;
    if (match) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch && file)
            path = reinterpret_cast<const char*>(file);
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return path;
}
#endif

// Never destroyed: labels may still look fonts up while the program exits.
struct FontLocatorState {
    std::mutex mutex;
    std::map<std::string, std::string> found;
    std::string defaultFile;
};

FontLocatorState& locatorState() {
    static auto* state = new FontLocatorState();
    return *state;
}

}  // namespace

void FontLocator::setDefaultFontFile(const std::string& file) {
    FontLocatorState& state = locatorState();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.defaultFile = file;
    state.found.clear();
}

std::string FontLocator::findFontFile(const std::string& fontName) {
    FontLocatorState& state = locatorState();
    std::lock_guard<std::mutex> lock(state.mutex);
    std::map<std::string, std::string>& found = state.found;
    auto it = found.find(fontName);
    if (it != found.end()) return it->second;

    std::string path;
    if (endsWith(fontName, ".ttf") || endsWith(fontName, ".otf") || endsWith(fontName, ".ttc")) {
        std::string candidate = ResourceResolver::fullPath(fontName);
        if (isFile(candidate)) path = candidate;
        if (path.empty()) {
            std::string bundled = ResourceResolver::fullPath("fonts/" + fontName);
            if (isFile(bundled)) path = bundled;
        }
    } else if (!fontName.empty()) {
        std::string bundled = ResourceResolver::fullPath("fonts/" + fontName + ".ttf");
        if (isFile(bundled)) path = bundled;
    }
    if (path.empty() && !state.defaultFile.empty()) {
        std::string fallback = ResourceResolver::fullPath(state.defaultFile);
        if (isFile(fallback)) path = fallback;
    }
    if (path.empty()) {
        // A font file name that is missing still asks for its family (its base name).
        std::string family = fontName;
        size_t slash = family.find_last_of('/');
        if (slash != std::string::npos) family = family.substr(slash + 1);
        size_t dot = family.find_last_of('.');
        if (dot != std::string::npos && dot > 0) family = family.substr(0, dot);
        path = askFontconfig(family);
    }
    if (path.empty()) log::error("FontLocator", "no font file for '%s'", fontName.c_str());
    found[fontName] = path;
    return path;
}

}  // namespace engine
