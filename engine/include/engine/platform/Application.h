#pragma once
// The application: one per process. The game derives from it; the platform calls its three
// hooks (launch, background, foreground) and asks it for the device language.
//
// Constructing the application makes it the one `getInstance` answers; destroying it clears
// that. The engine never creates one by itself.

#include <string>
#include <vector>

namespace engine {

enum class LanguageType {
    English,
    Chinese,
    French,
    Italian,
    German,
    Spanish,
    Russian,
    Korean,
    Japanese,
    Hungarian,
    Portuguese,
    Arabic,
    Dutch,
};

class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The one application, or null before it is made.
    static Application* getInstance();

    // Sets up the director and runs the first scene; false when that failed.
    virtual bool applicationDidFinishLaunching() = 0;
    // The app went to the background (the window was minimised): stop the loop, pause sound.
    virtual void applicationDidEnterBackground() = 0;
    // The app came back.
    virtual void applicationWillEnterForeground() = 0;

    // Starts the application: calls applicationDidFinishLaunching. Answers 0 on success, 1 on
    // failure. The platform runs the frame loop afterwards.
    virtual int run();

    // The device language, from the locale the platform reports (LC_ALL, LC_MESSAGES, LANG on
    // desktop); English when it is none of the known ones.
    LanguageType getCurrentLanguage() const;
    // The two-letter code of the device language as reported ("ko" for "ko_KR.UTF-8"); "en"
    // when the platform reports none.
    std::string getCurrentLanguageCode() const;
    // The preferred languages, most preferred first, as language tags ("ko-KR"); from LANGUAGE
    // (colon-separated) on desktop, else the current locale.
    std::vector<std::string> getPreferredLanguages() const;
    // Pins the locale for tests and for the launcher's language option; empty unpins it.
    static void setLocaleOverride(const std::string& locale);

  private:
    static std::string localeName();
};

}  // namespace engine
