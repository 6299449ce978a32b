#pragma once
// Static utilities of the toolkit: the clock in milliseconds, the language the texts are shown
// in, node-tree searches by tag, touch and key switching of whole subtrees, layout loading and
// the toolkit's random numbers. TamoUtil has no instances; its state is process-wide.
//
// The random-number functions are defined in TamoUtilRandom.cpp, the rest in TamoUtil.cpp.

#include <functional>
#include <string>
#include <vector>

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

    // --- screen -----------------------------------------------------------------------------

    // The device's dots per inch (160 when no view is set).
    static float getScreenDPI();
    // A length in design points as inches of the screen: points × the view's mean scale factor
    // (pixels per point) ÷ DPI.
    static float pointsToInches(float points);

    // --- language ---------------------------------------------------------------------------

    // A language code that overrides the device's; empty at start.
    static std::string g_strSpecificLanguageCode;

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
};
