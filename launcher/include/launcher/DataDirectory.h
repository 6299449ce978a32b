#pragma once
// The one folder the player's data lives in: properties, the content store and logs.
//
// By default it is "beatling" inside the XDG data home ($XDG_DATA_HOME, or ~/.local/share when
// that is unset, empty or not absolute, as the XDG rules say). `--data-dir` replaces it.

#include <string>

namespace launcher {

class DataDirectory {
  public:
    // The folder to use, from the option (may be empty) and the environment values (may be
    // null). Empty when nothing usable is known (no option, no XDG data home, no home).
    static std::string resolve(const std::string& option, const char* xdgDataHome, const char* home);

    // Creates the folder (and its parents) and checks that a file can be written in it. Answers
    // false with the reason in `error`.
    static bool prepare(const std::string& dir, std::string& error);

    // The absolute, normalised form (the folder must exist).
    static std::string absolute(const std::string& dir);
};

}  // namespace launcher
