#pragma once
// The host's native message box.
//
// In a window it is SDL's message box with the given title, message and buttons, modal over
// the game window (the frame loop waits, as on a phone). Headless there is nobody to ask: it
// answers at once with the next scripted answer, or with the last button when the script has
// none left, and logs what it answered.

#include <deque>
#include <string>
#include <vector>

struct SDL_Window;

namespace launcher {

class MessageBoxService {
  public:
    void setHeadless(bool headless) { mHeadless = headless; }
    void setWindow(SDL_Window* window) { mWindow = window; }  // not owned
    void setScriptedAnswers(const std::vector<int>& answers) {
        mAnswers.assign(answers.begin(), answers.end());
    }

    // The index of the pressed button (0 when there are no buttons), or -1 when the box could
    // not be shown.
    int show(const std::string& title, const std::string& message, const std::vector<std::string>& buttons);

    int getShownCount() const { return mShown; }

  private:
    bool mHeadless = true;
    SDL_Window* mWindow = nullptr;
    std::deque<int> mAnswers;
    int mShown = 0;
};

}  // namespace launcher
