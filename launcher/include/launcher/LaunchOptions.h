#pragma once
// The launcher's command line.
//
// Every option has a long name; values follow as the next argument or after "=" ("--frames 60"
// or "--frames=60"). A bad value, a missing value or an unknown option fails the parse with a
// message that names the option and says what was expected; nothing is half-applied.

#include <optional>
#include <string>
#include <vector>

namespace launcher {

// A frame at which the launcher writes what was drawn to a PNG file.
struct ScreenshotRequest {
    long frame = 0;
    std::string file;
};

struct LaunchOptions {
    bool headless = false;
    // Steps every frame by one frame interval instead of following the steady clock.
    bool fixedStep = false;
    // --fps N: frames a second of fixed-step and real-time runs (24 to 240).
    int fps = kDefaultFps;
    static constexpr int kDefaultFps = 60;
    // The frame interval in seconds: at 60 exactly the game's own 1/60 s (in single precision, as
    // the game has always stepped), else 1/N the same way.
    double frameStep() const;
    // The frames of the command line and of input scripts count sixtieths of a second, so they
    // keep their moment at any --fps: the frame of the run that a sixtieth falls in.
    long runFrame(long sixtieth) const;
    std::optional<unsigned long> seed;
    // Frames to run before ending; empty runs until the window closes or the game ends.
    std::optional<long> frames;
    std::vector<ScreenshotRequest> screenshots;
    std::string dataDir;      // empty: the XDG data home's "beatling" folder
    std::string content;      // a content root folder or an http(s) address; empty: bundled demo content
    std::string assetsDir;    // empty: the "assets" folder found next to the build
    std::string inputScript;  // timed touches and keys (see InputScript)
    std::string play;         // SONG[:LEVEL[:SPEED]]: straight into that song
    std::string level;        // --level: easy, normal or hard (overrides the one in --play)
    std::string speed;        // --speed: 1, 2 or 3 (overrides the one in --play)
    std::string demo;         // --demo NAME: a demo scene instead of the game ("toolkit")
    bool autoplay = false;
    // The parents' settings for one run: --audio-offset MS, --gentle; and --autoplay-late MS, how
    // late the bot presses (a player who hears the song that late).
    std::optional<int> audioOffsetMs;
    bool gentle = false;
    int autoplayLateMs = 0;
    bool untilResult = false;
    std::string summaryFile;
    bool dumpProgress = false;
    std::string clockLog;  // --clock-log FILE: play clock and audio position every frame of a play
    bool stats = false;    // --stats: CPU time per frame of the play and peak memory at the end
    std::string lang;
    std::string logFile;
    // Headless runs may skip drawing: frames still run, nothing reaches the GL.
    bool noDraw = false;
    // Answers the headless message box gives, in order (button index per box).
    std::vector<int> msgBoxAnswers;
    bool help = false;
};

struct ParseResult {
    bool ok = false;
    LaunchOptions options;
    std::string error;  // set when !ok: one line naming the option
};

// Parses `args` (without the program name).
ParseResult parseLaunchOptions(const std::vector<std::string>& args);

// The text `--help` prints: every option, the input script format and the exit codes.
std::string launchUsage(const std::string& program);

// Process exit codes.
enum ExitCode : int {
    kExitOk = 0,
    kExitUsage = 2,       // a bad command line
    kExitSurface = 3,     // no window or offscreen GL ES 2 surface
    kExitHost = 4,        // the Java host did not start or the game library did not load
    kExitData = 5,        // the data directory cannot be made or written
    kExitScreenshot = 6,  // a screenshot could not be written
    kExitInput = 7,       // the input script cannot be read or is malformed
    kExitNoResult = 8,    // --until-result ended without a result
    kExitPlay = 9,        // the song of --play cannot be played
    kExitDemo = 10,       // the demo scene of --demo cannot be shown
};

}  // namespace launcher
