/*
 * Checks how TamoUtil turns locale strings into supported language codes, and how its millisecond
 * clock can be swapped. The device language comes from environment variables or the engine's
 * application, and a code set by hand goes before it. That state belongs to the whole process, so
 * a test that changes it puts it back before it ends.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/platform/Application.h"
#include "toolkit/TamoUtil.h"

namespace {

TEST(TamoUtilLanguage, ThirteenCodesAndEnglishForTheRest) {
    const char* supported[] = {"en", "zh", "fr", "it", "de", "es", "nl", "ru", "ko", "ja", "hu", "pt", "ar"};
    for (const char* code : supported)
        EXPECT_EQ(TamoUtil::supportedLanguageCode(code), code);
    EXPECT_EQ(TamoUtil::supportedLanguageCode("ko_KR.UTF-8"), "ko");
    EXPECT_EQ(TamoUtil::supportedLanguageCode("pt-BR"), "pt");
    EXPECT_EQ(TamoUtil::supportedLanguageCode("sv_SE"), "en");
    EXPECT_EQ(TamoUtil::supportedLanguageCode("C"), "en");
    EXPECT_EQ(TamoUtil::supportedLanguageCode(""), "en");
}

TEST(TamoUtilLanguage, OverrideWinsOverTheDevice) {
    // The 1 replaces a value the machine may already have set.
    setenv("LC_ALL", "ja_JP.UTF-8", 1);
    EXPECT_EQ(TamoUtil::getCurrentLanguageCode(), "ja");
    TamoUtil::setCurrentLanguageCode("hu");
    EXPECT_EQ(TamoUtil::getCurrentLanguageCode(), "hu");
    EXPECT_EQ(TamoUtil::getSpecificLanguageCode(), "hu");
    TamoUtil::setCurrentLanguageCode("");
    setenv("LC_ALL", "de_DE", 1);
    // The earlier call read Japanese, so this also shows that the device's answer is not kept from
    // one call to the next.
    EXPECT_EQ(TamoUtil::getCurrentLanguageCode(), "de");
    unsetenv("LC_ALL");
}

// The smallest application: the engine reports the device language through it.
class QuietApplication : public engine::Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
};

TEST(TamoUtilLanguage, TheApplicationReportsTheDeviceLanguage) {
    QuietApplication app;
    const struct {
        const char* locale;
        const char* code;
    } cases[] = {{"ko_KR.UTF-8", "ko"}, {"nl_NL", "nl"}, {"pt_BR", "pt"}, {"sv_SE", "en"}, {"ar_EG", "ar"}};
    for (const auto& c : cases) {
        engine::Application::setLocaleOverride(c.locale);
        EXPECT_EQ(TamoUtil::getCurrentLanguageCode(), c.code) << c.locale;
    }
    engine::Application::setLocaleOverride("");
}

TEST(TamoUtilLanguage, PreferredLanguagesOutsideTheListBecomeEnUs) {
    // Entries are replaced in place, so order and length hold and a repeated "en-US" is not
    // merged.
    std::vector<std::string> entries = {"ko-KR", "sv-SE", "zh-Hant-TW", "nl", "xx-YY"};
    std::vector<std::string> expected = {"ko-KR", "en-US", "zh-Hant-TW", "nl", "en-US"};
    EXPECT_EQ(TamoUtil::filterPreferredLanguages(entries), expected);

    // Entries are split at the colon, lose the encoding suffix and get a hyphen for the
    // underscore: en_GB.UTF-8 becomes en-GB.
    setenv("LANGUAGE", "ko_KR:sv_SE:en_GB.UTF-8", 1);
    std::vector<std::string> fromDevice = {"ko-KR", "en-US", "en-GB"};
    EXPECT_EQ(TamoUtil::getPreferredLanguageAndRegions(), fromDevice);
    unsetenv("LANGUAGE");
}

TEST(TamoUtilLanguage, TraditionalChinese) {
    struct Case {
        const char* language;
        const char* region;
        bool traditional;
    };
    // Case does not matter, and both parts have to fit: "tw" with English is not enough.
    const Case cases[] = {{"zh", "TW", true},  {"ZH-Hant", "hk", true}, {"zh", "MO", true},
                          {"zh", "CN", false}, {"en", "tw", false},     {"zh", "", false}};
    for (const Case& c : cases)
        EXPECT_EQ(TamoUtil::isTranditionalChinese(c.language, c.region), c.traditional)
            << c.language << "/" << c.region;
}

TEST(TamoUtilTime, MillisecondSourceCanBeReplaced) {
    int now = 5000;
    TamoUtil::setMillisecondSource([&now] { return now; });
    EXPECT_EQ(TamoUtil::getMillisecondNow(), 5000);
    now += 16;
    EXPECT_EQ(TamoUtil::getMillisecondNow(), 5016);
    // The lambda refers to the local now, so it has to be taken out before the test returns.
    TamoUtil::setMillisecondSource(nullptr);
}

}  // namespace
