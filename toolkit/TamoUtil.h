#pragma once
// Static utilities of the toolkit: the clock in milliseconds, the language the texts are shown
// in, node-tree searches by tag, touch and key switching of whole subtrees, layout loading and
// the toolkit's random numbers. TamoUtil has no instances; its state is process-wide.
//
// The random-number functions are defined in TamoUtilRandom.cpp, the rest in TamoUtil.cpp.

#include <functional>
#include <string>
#include <vector>

#include "engine/math/Point.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/scene/Node.h"

namespace engine {
class Sprite;
}

class TamoUtil {
  public:
    TamoUtil() = delete;

    // --- time -------------------------------------------------------------------------------

    // Seconds × 1000 + microseconds ÷ 1000 of the time of day, wrapping in 32 bits. Only
    // differences of two readings mean anything.
    static int getMillisecondNow();
    // Replaces the time-of-day reading, so that a manual clock can drive drags and flings in tests
    // and bots; an empty function restores the time of day.
    static void setMillisecondSource(std::function<int()> source);

    // --- node trees -------------------------------------------------------------------------
    // Searches are depth-first, pre-order: the node itself (when includeSelf), then each child in
    // child order, each searched with includeSelf true. "tag" is the integer tag; the text forms
    // look for a string tag (the layout property "extTags").

    static engine::Node* findFirstChildByTag(engine::Node* node, int tag, bool includeSelf = true);
    static engine::Node* findFirstChildByTag(engine::Node* node, const std::string& tag,
                                             bool includeSelf = true);
    // Appends every match to out; children are visited only while depth > 0, each with depth − 1.
    static void findAllChildsByTag(engine::Node* node, int tag, std::vector<engine::Node*>& out,
                                   int depth = 999999, bool includeSelf = true);
    static void findAllChildsByTag(engine::Node* node, const std::string& tag,
                                   std::vector<engine::Node*>& out, int depth = 999999,
                                   bool includeSelf = true);
    // Every node of class T (itself included), pre-order, to the given depth.
    template <class T>
    static void findAllChildsByClass(engine::Node* node, std::vector<T*>& out, int depth = 9999);

    // Whether the point (in the node's own space) lies in (0, 0, width, height).
    static bool isPositionInsideNode(engine::Node* node, const engine::Point& point);
    static engine::Point getCenterOfContentSize(engine::Node* node);
    // The rectangle (0, 0, size) of the node's space in world space: the origin carried to world
    // space, the size scaled by the node's and every ancestor's scale (a mirrored axis taken
    // positive, the origin moved to the rectangle's lower corner).
    static engine::Rect getWorldRect(const engine::Node* node, const engine::Size& size);

    // The nodes of the subtree that take touches (respectively keys) and have them on now, pre-order;
    // the root counts only when includeSelf.
    static std::vector<engine::Node*> findAllTouchEnable(engine::Node* node, bool includeSelf);
    static std::vector<engine::Node*> findAllKeyPadEnable(engine::Node* node, bool includeSelf);
    static void setAllTouchEnable(const std::vector<engine::Node*>& nodes, bool enabled);
    static void setAllKeyPadEnable(const std::vector<engine::Node*>& nodes, bool enabled);
    // Whether the node can take touches (keys) at all, and whether they are on.
    static bool isTouchable(engine::Node* node, bool* enabled = nullptr);
    static bool isKeypadable(engine::Node* node, bool* enabled = nullptr);

    // Runs the named sequence of the node's layout timeline manager at once. False when the node
    // has no timeline manager or no such sequence.
    static bool runAnimationForSequenceName(engine::Node* node, const std::string& name, bool tween = false);

    // Reads a layout file with the shared loader registry; the owner receives members and callbacks,
    // relative sizes are measured against parentSize (the window's size when not given). Null, with
    // the reader's error logged, when the file cannot be read.
    static engine::Node* loadLayout(const std::string& file, engine::Ref* owner,
                                    const engine::Size& parentSize);
    static engine::Node* loadLayout(const std::string& file, engine::Ref* owner);

    // A new sprite showing the sprite's image stretched to width × height, drawn into an offscreen
    // picture with the director's GL renderer; upright, at scale 1, retained for the caller. Null
    // for a null sprite or when the picture cannot be made.
    static engine::Sprite* newResizedSprite(engine::Sprite* sprite, int width, int height);

    // --- screen -----------------------------------------------------------------------------

    // The device's dots per inch (160 when no view is set).
    static float getScreenDPI();
    // A length in design points as inches of the screen: points × the view's mean scale factor
    // (pixels per point) ÷ DPI.
    static float pointsToInches(float points);

    // --- language ---------------------------------------------------------------------------

    // A language code that overrides the device's; empty at start.
    static const std::string& getSpecificLanguageCode() { return g_strSpecificLanguageCode; }
    static void setCurrentLanguageCode(const std::string& code);
    // The override when set; otherwise the device language as one of "en", "zh", "fr", "it", "de",
    // "es", "nl", "ru", "ko", "ja", "hu", "pt", "ar", and "en" for any other.
    static std::string getCurrentLanguageCode();
    // The device's preferred languages ("ko-KR", "en-US" ...), each entry whose language is not
    // one of the thirteen replaced by "en-US".
    static std::vector<std::string> getPreferredLanguageAndRegions();
    static bool isTranditionalChinese(const std::string& language, const std::string& region);

    // The thirteen-code rule applied to a language code or a locale name ("ko_KR.UTF-8" → "ko").
    static std::string supportedLanguageCode(const std::string& localeName);
    // The preferred-language rule applied to a given list.
    static std::vector<std::string> filterPreferredLanguages(const std::vector<std::string>& entries);

    // --- random numbers -----------------------------------------------------------------------

    // The next output of the generator scaled into [0, range).
    static double random_raw(float range);
    static float random(float range);
    static float random(float low, float high);
    // A value from 0 to n − 1.
    static int random_int(int n);
    // (seconds × 1 000 000 + microseconds of the time of day) modulo n; leaves the generator alone.
    static int random_int_from_time(int n);

  private:
    static std::string g_strSpecificLanguageCode;
};

template <class T>
void TamoUtil::findAllChildsByClass(engine::Node* node, std::vector<T*>& out, int depth) {
    if (!node) return;
    if (T* match = dynamic_cast<T*>(node)) out.push_back(match);
    if (depth <= 0) return;
    for (engine::Node* child : node->getChildren())
        findAllChildsByClass(child, out, depth - 1);
}
