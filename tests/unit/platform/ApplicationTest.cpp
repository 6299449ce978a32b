/*
 * Checks the application object's lifetime, launch result and language lookup, using a subclass
 * whose launch hook can be told to fail. The instance pointer follows the object's scope, and the
 * locale is replaced through a static call, so that setting is not tied to one object.
 */
#include "engine/platform/Application.h"

#include <gtest/gtest.h>

namespace {

using engine::Application;
using engine::LanguageType;

class Launched : public Application {
  public:
    bool applicationDidFinishLaunching() override {
        ++launches;
        return succeed;
    }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    int launches = 0;
    bool succeed = true;
};

TEST(Application, IsTheOneInstanceWhileItLivesAndRunCallsTheLaunchHook) {
    EXPECT_EQ(Application::getInstance(), nullptr);
    {
        Launched app;
        EXPECT_EQ(Application::getInstance(), &app);
        // The hook's answer becomes the exit code, 0 for true and 1 for false, and each run()
        // calls the hook once.
        EXPECT_EQ(app.run(), 0);
        app.succeed = false;
        EXPECT_EQ(app.run(), 1);
        EXPECT_EQ(app.launches, 2);
    }
    EXPECT_EQ(Application::getInstance(), nullptr);
}

TEST(Application, LanguageComesFromTheLocale) {
    Launched app;
    // Swedish has no type of its own in this table: the type falls back to English while the code
    // stays "sv".
    const struct {
        const char* locale;
        LanguageType type;
        const char* code;
    } cases[] = {{"ko_KR.UTF-8", LanguageType::Korean, "ko"},
                 {"ja_JP", LanguageType::Japanese, "ja"},
                 {"fr", LanguageType::French, "fr"},
                 {"C", LanguageType::English, "en"},
                 {"sv_SE.UTF-8", LanguageType::English, "sv"}};
    for (const auto& c : cases) {
        Application::setLocaleOverride(c.locale);
        EXPECT_EQ(app.getCurrentLanguage(), c.type) << c.locale;
        EXPECT_EQ(app.getCurrentLanguageCode(), c.code) << c.locale;
    }
    Application::setLocaleOverride("ko_KR.UTF-8");
    EXPECT_EQ(app.getPreferredLanguages(), std::vector<std::string>{"ko-KR"});
    Application::setLocaleOverride("");
}

}  // namespace
