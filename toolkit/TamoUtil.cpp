/*
 * Helpers for walking node trees, switching input, loading layouts, redrawing sprites, and asking
 * about time, screen and language. Tree walks go depth first, a node before its children, and a
 * null node yields an empty result. Two settings persist between calls: a replacement clock and a
 * chosen language code, each giving way to the system's answer when empty. Language questions go
 * to the application when one exists and otherwise to the process's environment, with English as
 * the fallback for a language that is not supported.
 */
#include "toolkit/TamoUtil.h"

#include <sys/time.h>

#include <cstdint>
#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/layout/LayoutMemberAssigner.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/LayoutSelectorResolver.h"
#include "engine/layout/NodeLoaderLibrary.h"
#include "engine/layout/TimelineCallbackResolver.h"
#include "engine/layout/TimelineManager.h"
#include "engine/platform/Application.h"
#include "engine/platform/GLView.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Sprite.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "toolkit/TamoKeypadable.h"
#include "toolkit/TamoTouchable.h"
#include "toolkit/strutil.h"

// While empty, getCurrentLanguageCode() works the language out by itself.
std::string TamoUtil::g_strSpecificLanguageCode;

namespace {

// Whether `node` is a layer or an `Other` (a toolkit node that takes the same input), and in
// `enabled` whether that input is on for it.
template <class Other>
bool askInput(engine::Node* node, bool* enabled, bool (engine::Layer::*layerAsk)() const,
              bool (Other::*otherAsk)() const) {
    bool on = false;
    bool takes = true;
    // A node that is both a layer and an Other is answered for as a layer. A null node fails both
    // casts and so takes no input.
    if (auto* layer = dynamic_cast<engine::Layer*>(node)) {
        on = (layer->*layerAsk)();
    } else if (auto* other = dynamic_cast<Other*>(node)) {
        on = (other->*otherAsk)();
    } else {
        takes = false;
    }
    // Written as off for a node that takes no input, so the caller's flag never keeps an old
    // value; callers who don't need it may pass null.
    if (enabled) *enabled = on;
    return takes;
}

std::function<int()>& millisecondSource() {
    // Built on first use, so it is ready even for calls made while other globals are being
    // constructed.
    static std::function<int()> source;
    return source;
}

// Read in two ways: supportedLanguageCode() splits it at the commas, while
// filterPreferredLanguages() searches it as plain text. A change has to suit both.
const char* const kSupportedLanguages = "en,zh,fr,it,de,es,ru,ko,ja,hu,pt,ar,nl";

// The device language as the desktop reports it: the first set of the usual locale variables.
std::string deviceLocaleName() {
    // LC_ALL overrides LC_MESSAGES, which overrides LANG, as in POSIX. A variable set to nothing
    // counts as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) return value;
    }
    return std::string();
}

}  // namespace

// Good for measuring spans, not for telling the date: the count wraps about every 49.7 days and
// may be negative. It follows the wall clock, so setting the system time makes it jump.
int TamoUtil::getMillisecondNow() {
    if (millisecondSource()) return millisecondSource()();
    timeval now{};
    gettimeofday(&now, nullptr);
    // Unsigned arithmetic wraps in 32 bits without undefined behaviour.
    uint32_t ms = static_cast<uint32_t>(now.tv_sec) * 1000u + static_cast<uint32_t>(now.tv_usec / 1000);
    // At 1,700,000,000 seconds the wrapped count is 3,487,918,080, which comes out as
    // -807,049,216. Subtracting two readings as unsigned 32-bit values still gives the right span
    // across a wrap.
    return static_cast<int>(ms);
}

void TamoUtil::setMillisecondSource(std::function<int()> source) {
    // An empty function brings the system clock back.
    millisecondSource() = std::move(source);
}

// --- node trees ---------------------------------------------------------------------------

engine::Node* TamoUtil::findFirstChildByTag(engine::Node* node, int tag, bool includeSelf) {
    if (!node) return nullptr;
    // includeSelf matters just for the starting node; the recursion passes true for those below
    // it.
    if (includeSelf && node->getTag() == tag) return node;
    // A child's whole subtree is searched before the next sibling, so a deep match under the first
    // child wins over the second child itself.
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = findFirstChildByTag(child, tag, true)) return found;
    return nullptr;
}

engine::Node* TamoUtil::findFirstChildByTag(engine::Node* node, const std::string& tag, bool includeSelf) {
    if (!node) return nullptr;
    if (includeSelf && node->hasTagStr(tag)) return node;
    for (engine::Node* child : node->getChildren())
        if (engine::Node* found = findFirstChildByTag(child, tag, true)) return found;
    return nullptr;
}

// Matches are appended in tree order and out is not cleared, so several searches can share one
// vector.
void TamoUtil::findAllChildsByTag(engine::Node* node, int tag, std::vector<engine::Node*>& out, int depth,
                                  bool includeSelf) {
    if (!node) return;
    if (includeSelf && node->getTag() == tag) out.push_back(node);
    // depth counts the levels below the starting node: 0 looks at that node alone, 1 adds its
    // children, 2 their children too.
    if (depth <= 0) return;
    for (engine::Node* child : node->getChildren())
        findAllChildsByTag(child, tag, out, depth - 1, true);
}

void TamoUtil::findAllChildsByTag(engine::Node* node, const std::string& tag, std::vector<engine::Node*>& out,
                                  int depth, bool includeSelf) {
    if (!node) return;
    if (includeSelf && node->hasTagStr(tag)) out.push_back(node);
    // Counts levels as the integer version does.
    if (depth <= 0) return;
    for (engine::Node* child : node->getChildren())
        findAllChildsByTag(child, tag, out, depth - 1, true);
}

bool TamoUtil::isPositionInsideNode(engine::Node* node, const engine::Point& point) {
    if (!node) return false;
    const engine::Size& size = node->getContentSize();
    // The point must be in the node's own space, where the content starts at (0, 0) whatever the
    // node's position, anchor or scale.
    return engine::Rect(0.0f, 0.0f, size.width, size.height).containsPoint(point);
}

engine::Point TamoUtil::getCenterOfContentSize(engine::Node* node) {
    if (!node) return engine::Point();
    const engine::Size& size = node->getContentSize();
    return engine::Point(size.width / 2.0f, size.height / 2.0f);
}

// The size is in the node's own units and is scaled by the node and its ancestors. Rotation
// affects just the origin: the result stays an upright rectangle, not the bounds of a turned one.
engine::Rect TamoUtil::getWorldRect(const engine::Node* node, const engine::Size& size) {
    if (!node) return engine::Rect();
    engine::Point origin = node->convertToWorldSpace(engine::Point(0.0f, 0.0f));
    float scaleX = 1.0f;
    float scaleY = 1.0f;
    for (const engine::Node* n = node; n; n = n->getParent()) {
        scaleX *= n->getScaleX();
        scaleY *= n->getScaleY();
    }
    // A mirrored node extends to the left of its origin. With origin x 100, width 50 and scale -2,
    // the origin moves to 0 and the scale becomes 2, so the rectangle covers 0 to 100 with a
    // positive width.
    if (scaleX < 0.0f) {
        origin.x += scaleX * size.width;
        scaleX = -scaleX;
    }
    if (scaleY < 0.0f) {
        origin.y += scaleY * size.height;
        scaleY = -scaleY;
    }
    return engine::Rect(origin, engine::Size(size.width * scaleX, size.height * scaleY));
}

bool TamoUtil::isTouchable(engine::Node* node, bool* enabled) {
    return askInput(node, enabled, &engine::Layer::isTouchEnabled, &TamoTouchable::isTouchEnabled);
}

bool TamoUtil::isKeypadable(engine::Node* node, bool* enabled) {
    return askInput(node, enabled, &engine::Layer::isKeypadEnabled, &TamoKeypadable::isKeypadEnabled);
}

namespace {

template <class Test>
void collectEnabled(engine::Node* node, bool includeSelf, std::vector<engine::Node*>& out, Test test) {
    if (!node) return;
    bool on = false;
    // The node has to take the input and have it on. Its children are searched either way, so an
    // enabled node below a disabled one is still found.
    if (includeSelf && test(node, &on) && on) out.push_back(node);
    for (engine::Node* child : node->getChildren())
        collectEnabled(child, true, out, test);
}

}  // namespace

// Passing the result to setAllTouchEnable() with false, and later with true, brings back just the
// nodes that were on. The pointers are not retained, so the nodes must live until then.
std::vector<engine::Node*> TamoUtil::findAllTouchEnable(engine::Node* node, bool includeSelf) {
    std::vector<engine::Node*> out;
    collectEnabled(node, includeSelf, out, [](engine::Node* n, bool* on) { return isTouchable(n, on); });
    return out;
}

std::vector<engine::Node*> TamoUtil::findAllKeyPadEnable(engine::Node* node, bool includeSelf) {
    std::vector<engine::Node*> out;
    collectEnabled(node, includeSelf, out, [](engine::Node* n, bool* on) { return isKeypadable(n, on); });
    return out;
}

void TamoUtil::setAllTouchEnable(const std::vector<engine::Node*>& nodes, bool enabled) {
    for (engine::Node* node : nodes) {
        // The same order as in askInput(), so a node that is both kinds is switched through the
        // interface that answered for it. Null entries and nodes of neither kind are passed over.
        if (auto* layer = dynamic_cast<engine::Layer*>(node)) {
            layer->setTouchEnabled(enabled);
        } else if (auto* other = dynamic_cast<TamoTouchable*>(node)) {
            other->setTouchEnabled(enabled);
        }
    }
}

void TamoUtil::setAllKeyPadEnable(const std::vector<engine::Node*>& nodes, bool enabled) {
    for (engine::Node* node : nodes) {
        if (auto* layer = dynamic_cast<engine::Layer*>(node)) {
            layer->setKeypadEnabled(enabled);
        } else if (auto* other = dynamic_cast<TamoKeypadable*>(node)) {
            other->setKeypadEnabled(enabled);
        }
    }
}

bool TamoUtil::runAnimationForSequenceName(engine::Node* node, const std::string& name, bool tween) {
    if (!node) return false;
    auto* manager = engine::TimelineManager::of(node);
    // An unknown sequence is turned away here, so false can mean no node, no timeline manager or
    // no such name.
    if (!manager || !manager->hasSequence(name)) return false;
    return manager->runSequence(name);
}

engine::Node* TamoUtil::loadLayout(const std::string& file, engine::Ref* owner,
                                   const engine::Size& parentSize) {
    // An owner that binds members or resolves callbacks also serves the nodes bound to the root.
    engine::LayoutReader reader(engine::NodeLoaderLibrary::getInstance(),
                                dynamic_cast<engine::LayoutMemberAssigner*>(owner),
                                dynamic_cast<engine::LayoutSelectorResolver*>(owner));
    reader.setTimelineCallbackResolver(dynamic_cast<engine::TimelineCallbackResolver*>(owner));
    engine::Node* node = reader.readNodeGraphFromFile(file, owner, parentSize);
    // The failure is logged and the null still goes back to the caller, who has to check for it.
    if (!node) engine::log::error("TamoUtil", "cannot load layout %s", file.c_str());
    return node;
}

engine::Node* TamoUtil::loadLayout(const std::string& file, engine::Ref* owner) {
    return loadLayout(file, owner, engine::Director::getInstance()->getWinSize());
}

// Draws the sprite into a new texture of the given size and wraps that in a sprite the caller must
// release. Null comes back for sizes that are not positive, and without a GL renderer to draw
// with.
engine::Sprite* TamoUtil::newResizedSprite(engine::Sprite* sprite, int width, int height) {
    if (!sprite || width <= 0 || height <= 0) return nullptr;
    auto* gl = dynamic_cast<engine::GLRenderer*>(engine::Director::getInstance()->getRenderer());
    const engine::Size& size = sprite->getContentSize();
    // Both sides are divisors below, so an empty sprite has to stop here.
    if (!gl || size.width <= 0.0f || size.height <= 0.0f) return nullptr;
    engine::RenderTexture* picture = engine::RenderTexture::create(width, height);
    if (!picture) return nullptr;
    picture->setRenderer(gl);
    // The sprite itself, stretched over the picture from its bottom-left corner.
    engine::AffineTransform stretch = engine::AffineTransform::makeScale(
        static_cast<float>(width) / size.width, static_cast<float>(height) / size.height);
    picture->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    sprite->draw(*gl, stretch);
    picture->end();
    engine::Sprite* result = engine::Sprite::createWithTexture(picture->getTexture());
    if (!result) return nullptr;
    // Framebuffers keep the bottom row first.
    result->setFlipY(true);
    // This reference belongs to the caller and keeps the sprite alive after the autorelease pool
    // is emptied.
    result->retain();
    return result;
}

// --- screen ---------------------------------------------------------------------------------

float TamoUtil::getScreenDPI() {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    // Without a view, as in a process that opens no window, 160 is used, so pointsToInches() never
    // divides by a missing value.
    return view ? view->getDPI() : 160.0f;
}

float TamoUtil::pointsToInches(float points) {
    engine::GLView* view = engine::Director::getInstance()->getOpenGLView();
    // The two view scales may differ, so their mean is used. With scales 1 and 2, 320 points
    // become 480 pixels, which at 240 DPI are 2 inches.
    float scale = view ? (view->getScaleX() + view->getScaleY()) / 2.0f : 1.0f;
    return points * scale / getScreenDPI();
}

void TamoUtil::setCurrentLanguageCode(const std::string& code) {
    // An empty code lifts the override.
    g_strSpecificLanguageCode = code;
}

std::string TamoUtil::getCurrentLanguageCode() {
    // An override is returned as given, without a check against the supported languages.
    if (!g_strSpecificLanguageCode.empty()) return g_strSpecificLanguageCode;
    // The application reports the device language; before one exists (tools, tests) the locale
    // of the process is read the same way.
    if (engine::Application* app = engine::Application::getInstance()) {
        // There is no default label, so compilers that check enum switches can point out a
        // language added later; until it has a case it comes out as "en".
        switch (app->getCurrentLanguage()) {
            case engine::LanguageType::English:
                return "en";
            case engine::LanguageType::Chinese:
                return "zh";
            case engine::LanguageType::French:
                return "fr";
            case engine::LanguageType::Italian:
                return "it";
            case engine::LanguageType::German:
                return "de";
            case engine::LanguageType::Spanish:
                return "es";
            case engine::LanguageType::Dutch:
                return "nl";
            case engine::LanguageType::Russian:
                return "ru";
            case engine::LanguageType::Korean:
                return "ko";
            case engine::LanguageType::Japanese:
                return "ja";
            case engine::LanguageType::Hungarian:
                return "hu";
            case engine::LanguageType::Portuguese:
                return "pt";
            case engine::LanguageType::Arabic:
                return "ar";
        }
        return "en";
    }
    return supportedLanguageCode(deviceLocaleName());
}

std::string TamoUtil::supportedLanguageCode(const std::string& localeName) {
    // "ko_KR.UTF-8", "ko-KR" and "ko" all name Korean.
    std::string language = strutil::toLower(localeName.substr(0, localeName.find_first_of("_-.@")));
    // The supported codes have two letters, so "C", an empty name and three-letter codes go
    // straight to "en".
    if (language.size() == 2) {
        for (const std::string& code : strutil::split(kSupportedLanguages, ","))
            if (code == language) return code;
    }
    return "en";
}

// The result has one entry for each input entry, in the same order; an unsupported one is
// replaced, not dropped. "ko-KR" and "sv-SE" give "ko-KR" and "en-US", so "en-US" may appear more
// than once.
std::vector<std::string> TamoUtil::filterPreferredLanguages(const std::vector<std::string>& entries) {
    std::vector<std::string> result;
    const std::string supported = kSupportedLanguages;
    for (const std::string& entry : entries) {
        // An entry without a hyphen is taken whole. Case matters here, unlike in
        // supportedLanguageCode(): "KO" is not found.
        std::string language = entry.substr(0, entry.find('-'));
        // The language part must occur in the list text, as a plain substring search would find it.
        result.push_back(supported.find(language) != std::string::npos ? entry : "en-US");
    }
    return result;
}

std::vector<std::string> TamoUtil::getPreferredLanguageAndRegions() {
    if (engine::Application* app = engine::Application::getInstance())
        return filterPreferredLanguages(app->getPreferredLanguages());
    // Without an application: the desktop's preference list, LANGUAGE ("ko_KR:en_US"), else the
    // locale itself.
    std::vector<std::string> entries;
    const char* list = std::getenv("LANGUAGE");
    // An empty LANGUAGE counts as unset. A locale name has no colon, so the split below makes it a
    // single entry.
    std::string text = list && *list ? list : deviceLocaleName();
    for (std::string entry : strutil::split(text, ":")) {
        // The encoding is cut off before the test below, so "C.UTF-8" is recognised as "C", which
        // names no language. "ko_KR.UTF-8" becomes "ko_KR" and then "ko-KR", the hyphenated form
        // the filter expects.
        entry = entry.substr(0, entry.find_first_of(".@"));
        if (entry.empty() || entry == "C" || entry == "POSIX") continue;
        entries.push_back(strutil::replaceAll(entry, "_", "-"));
    }
    // Keeps the list from being empty when the environment names no language.
    if (entries.empty()) entries.push_back("en-US");
    return filterPreferredLanguages(entries);
}

bool TamoUtil::isTranditionalChinese(const std::string& language, const std::string& region) {
    std::string lang = strutil::toLower(language);
    std::string reg = strutil::toLower(region);
    // Case is ignored. The language needs just the prefix, so "zh-Hant" passes, but the region
    // must match exactly: "zh" with "TW" is true, with "CN" or no region false.
    return strutil::startsWith(lang, "zh") && (reg == "hk" || reg == "tw" || reg == "mo");
}
