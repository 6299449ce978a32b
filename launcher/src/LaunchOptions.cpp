/*
 * Turns the command line into a LaunchOptions value, or into one error text. A single table holds
 * a row per option with its name, its value placeholder, its help and a handler, and both
 * parseLaunchOptions() and launchUsage() read that table, so a new row reaches the parser and the
 * help together. Handlers check one value alone and store it; rules that tie options together are
 * tested after the last argument, so the order of options does not matter for them. Frame numbers
 * are kept in sixtieths of a second and become real frames later, through runFrame().
 */
#include "launcher/LaunchOptions.h"

#include "gameplay/Song.h"
#include "launcher/PlayStarter.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <sstream>

namespace launcher {
namespace {

namespace fs = std::filesystem;

// Whole-text decimal integers only: "12x", "", "+", " 3" and out-of-range values are refused.
bool parseLong(const std::string& text, long minimum, long maximum, long& out) {
    // Twenty characters hold the longest 64-bit long, 19 digits and a sign; longer texts are
    // refused even when they are only padded with zeros.
    if (text.empty() || text.size() > 20) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        // strtol would itself accept leading spaces and a plus sign, so they are refused here. A
        // minus passes only as the first of at least two characters.
        if (!(c >= '0' && c <= '9') && !(i == 0 && c == '-' && text.size() > 1)) return false;
    }
    // strtol sets errno on overflow but does not clear it on success, so an old ERANGE would make
    // a good number look out of range.
    errno = 0;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (errno == ERANGE || end == nullptr || *end != '\0') return false;
    if (value < minimum || value > maximum) return false;
    // Written only after every check, so a refused text leaves the caller's variable as it was.
    out = value;
    return true;
}

// Takes digits alone. The sign has to be refused before strtoul, which would accept "-1" and wrap
// it round to the largest value.
bool parseUnsigned(const std::string& text, unsigned long& out) {
    if (text.empty() || text.size() > 20) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    errno = 0;
    char* end = nullptr;
    unsigned long value = std::strtoul(text.c_str(), &end, 10);
    if (errno == ERANGE || *end != '\0') return false;
    out = value;
    return true;
}

// Language codes are two or three letters, optionally with a region ("ko", "en_US", "zh-TW").
bool isLanguageCode(const std::string& text) {
    // The cast matters: isalpha is undefined for negative char values, which bytes above 127 can
    // be.
    std::size_t letters = 0;
    while (letters < text.size() && std::isalpha(static_cast<unsigned char>(text[letters])))
        ++letters;
    if (letters < 2 || letters > 3) return false;
    if (letters == text.size()) return true;
    if (text[letters] != '_' && text[letters] != '-') return false;
    // Two to four characters must follow the separator: "en_US" leaves 5 - 2 - 1 = 2 and passes,
    // while "en_" leaves 0 and "en_US.UTF-8" leaves 8, so both are refused.
    std::size_t rest = text.size() - letters - 1;
    if (rest < 2 || rest > 4) return false;
    for (std::size_t i = letters + 1; i < text.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(text[i]))) return false;
    return true;
}

// One row of the table. The value text does two jobs: it is the placeholder shown in the help, and
// its being non-null is what makes the parser demand a value.
struct Option {
    const char* name;
    const char* value;  // null for a flag
    const char* help;
    // Applies the value; answers an empty text, or what was wrong with it.
    std::function<std::string(LaunchOptions&, const std::string&)> apply;
};

// A time shift of the parents' options: whole milliseconds within half a second either way.
std::string parseMilliseconds(const std::string& value, int& field) {
    long ms = 0;
    if (!parseLong(value, -500, 500, ms)) return "expects whole milliseconds from -500 to 500";
    // The range check comes first, so the narrowing to int loses nothing; on a refusal the field
    // keeps its old value.
    field = static_cast<int>(ms);
    return {};
}

// Refuses only the empty name, as in "--input=". Whether the file can be read shows when it is
// loaded.
std::string needFile(const std::string& value, std::string& field) {
    if (value.empty()) return "expects a file name";
    field = value;
    return {};
}

// A file the run writes: found unwritable at the start, not after a whole play. Folders that
// do not exist yet are made when the file is written (the data folder among them).
std::string needWritableFile(const std::string& value, std::string& field) {
    if (value.empty()) return "expects a file name";
    std::error_code ec;
    // Made absolute so that a bare "out.json" gets the current folder as its parent instead of an
    // empty path.
    const fs::path path = fs::absolute(value, ec);
    if (fs::is_directory(path, ec)) return "is a folder, not a file";
    fs::path existing = path.parent_path();
    // Climbs to the nearest ancestor that exists: for /a/b/c/out.json with only /a present it goes
    // from /a/b/c to /a/b to /a. The root is its own parent, and the last condition ends the loop
    // there.
    while (!existing.empty() && !fs::exists(existing, ec) && existing != existing.parent_path())
        existing = existing.parent_path();
    // The climb can stop at a plain file standing where a folder is needed, and no folder could be
    // made beneath it.
    if (!fs::is_directory(existing, ec))
        return "cannot be written: " + existing.string() + " is not a folder";
    // An existing file must itself be writable. For a new file, or one whose folders are still to
    // be made, the nearest folder needs write and search permission, as an entry has to be created
    // in it.
    const bool writable = existing == path.parent_path() && fs::exists(path, ec)
                              ? access(path.c_str(), W_OK) == 0
                              : access(existing.c_str(), W_OK | X_OK) == 0;
    // errno still holds the reason from the failed access() call, so no other call should come
    // between the two.
    if (!writable) return "cannot be written: " + std::string(std::strerror(errno));
    field = value;
    return {};
}

}  // namespace

// The interval is worked out in single precision and then widened, so at 60 frames a second it is
// the float nearest to 1/60 and not the closer double. The clocks, the bot and the pacing of
// real-time frames share this value.
double LaunchOptions::frameStep() const {
    return fps == kDefaultFps ? double(1.0f / 60.0f) : double(1.0f / float(fps));
}

// Converts a frame number in sixtieths to one at the chosen rate, rounding halves up: 10 becomes
// 24 at 144 frames a second. Below 60, neighbours can fall on the same frame: at 30, both 1 and 2
// give 1.
long LaunchOptions::runFrame(long sixtieth) const {
    if (fps == kDefaultFps) return sixtieth;
    return static_cast<long>(std::floor(double(sixtieth) * fps / kDefaultFps + 0.5));
}

namespace {

// Built once, on the first call, and then shared by reference. The handlers capture nothing and
// write only to the LaunchOptions they are given, so parsing twice does not mix results. The order
// of the rows is the order of the help.
const std::vector<Option>& optionTable() {
    static const std::vector<Option> table = {
        {"headless", nullptr, "run on the offscreen surface, with no window",
         [](LaunchOptions& o, const std::string&) {
             o.headless = true;
             return std::string();
         }},
        {"fixed-step", nullptr, "advance every frame by exactly one frame interval (reproducible runs)",
         [](LaunchOptions& o, const std::string&) {
             o.fixedStep = true;
             return std::string();
         }},
        {"fps", "N",
         "frames a second, 24 to 240 (default 60); frame numbers of options and scripts stay "
         "sixtieths of a second",
         [](LaunchOptions& o, const std::string& v) {
             long fps = 0;
             if (!parseLong(v, 24, 240, fps)) return std::string("expects a whole number from 24 to 240");
             o.fps = static_cast<int>(fps);
             return std::string();
         }},
        {"seed", "N", "seed the game's random numbers with N (default: the time)",
         [](LaunchOptions& o, const std::string& v) {
             unsigned long seed = 0;
             if (!parseUnsigned(v, seed)) return std::string("expects a non-negative whole number");
             // Launcher tests whether a seed is present, not whether it is non-zero, so "--seed 0"
             // is a real seed and not the default.
             o.seed = seed;
             return std::string();
         }},
        {"frames", "N", "end after N frames (N >= 1)",
         [](LaunchOptions& o, const std::string& v) {
             long frames = 0;
             if (!parseLong(v, 1, 100000000L, frames))
                 return std::string("expects a whole number of frames, at least 1");
             // Still in sixtieths. Launcher::State::start() converts it and keeps at least 1: at
             // 24 frames a second "--frames 1" would round to 0, which Launcher::run() takes as no
             // limit.
             o.frames = frames;
             return std::string();
         }},
        {"screenshot", "FRAME:FILE.png",
         "write the picture of frame FRAME (0 is the first) to FILE; repeatable",
         [](LaunchOptions& o, const std::string& v) {
             // Splits at the first colon, so the file name may hold more of them: "10:a:b.png" is
             // frame 10 and the file "a:b.png".
             std::size_t colon = v.find(':');
             if (colon == std::string::npos) return std::string("expects FRAME:FILE.png");
             long frame = 0;
             if (!parseLong(v.substr(0, colon), 0, 100000000L, frame))
                 return std::string("expects a frame number (0 or more) before the colon");
             std::string file = v.substr(colon + 1);
             // At least one character must stand before the ending. The size test also has to come
             // first, as size() - 4 would wrap round for shorter names. The comparison minds case,
             // so "x.PNG" is refused.
             if (file.size() < 5 || file.compare(file.size() - 4, 4, ".png") != 0)
                 return std::string("expects a file name ending in .png after the colon");
             // Repeats add up here, whereas for an option with a single value the last one given
             // wins.
             o.screenshots.push_back({frame, file});
             return std::string();
         }},
        {"data-dir", "DIR", "keep progress, downloads and logs in DIR (default: $XDG_DATA_HOME/beatling)",
         [](LaunchOptions& o, const std::string& v) {
             if (v.empty()) return std::string("expects a folder");
             // Not tested for existence, unlike --content, because prepareData() makes the folder
             // when it is missing.
             o.dataDir = v;
             return std::string();
         }},
        {"content", "DIR|URL", "take the catalog and songs from a content folder or an http(s) server",
         [](LaunchOptions& o, const std::string& v) {
             if (v.empty()) return std::string("expects a folder or an http(s) address");
             // rfind with position 0 is a starts-with test. Text holding "://" anywhere counts as
             // an address and must have one of the two schemes; the rest goes on to the folder
             // test.
             if (v.find("://") != std::string::npos && v.rfind("http://", 0) != 0 &&
                 v.rfind("https://", 0) != 0)
                 return std::string("accepts only http:// and https:// addresses");
             std::error_code ec;
             if (v.find("://") == std::string::npos && !fs::is_directory(v, ec))
                 return std::string("is not a folder (nor an http:// or https:// address)");
             // Shares its field with --content-dir, so the later of the two wins. startHost()
             // tells folder from address again by looking for "://".
             o.content = v;
             return std::string();
         }},
        {"content-dir", "DIR", "same as --content with a folder",
         [](LaunchOptions& o, const std::string& v) {
             if (v.empty()) return std::string("expects a folder");
             if (v.find("://") != std::string::npos) return std::string("expects a folder, not an address");
             std::error_code ec;
             if (!fs::is_directory(v, ec)) return std::string("is not a folder");
             o.content = v;
             return std::string();
         }},
        {"assets", "DIR", "the app's bundled assets (default: found from the executable)",
         [](LaunchOptions& o, const std::string& v) {
             if (v.empty()) return std::string("expects a folder");
             // A wrong folder is not refused here: addSearchPaths() logs the error and the run
             // goes on without assets.
             o.assetsDir = v;
             return std::string();
         }},
        {"input", "FILE", "play the timed touches and keys in FILE (format below)",
         [](LaunchOptions& o, const std::string& v) { return needFile(v, o.inputScript); }},
        {"script", "FILE", "same as --input",
         [](LaunchOptions& o, const std::string& v) { return needFile(v, o.inputScript); }},
        {"play", "SONG_ID",
         "go straight to a song of the content source (with --level and --speed; SONG:LEVEL:SPEED also "
         "works)",
         [](LaunchOptions& o, const std::string& v) {
             // The parse serves as a check and its parts are dropped. The raw text is kept because
             // --level or --speed may still follow; parseLaunchOptions() merges them at the end.
             std::string song, error;
             int level = 0, speed = 0;
             if (!PlayStarter::parse(v, song, level, speed, error)) return error;
             o.play = v;
             return std::string();
         }},
        {"level", "easy|normal|hard", "the level --play plays (default easy)",
         [](LaunchOptions& o, const std::string& v) {
             if (!Song::levelFromName(v)) return std::string("is easy, normal or hard");
             o.level = v;
             return std::string();
         }},
        {"speed", "1|2|3", "the scroll speed --play plays at (default 1)",
         [](LaunchOptions& o, const std::string& v) {
             if (v != "1" && v != "2" && v != "3") return std::string("is 1, 2 or 3");
             // Kept as text, like the level, so that empty can mean "not given" when the parts are
             // merged.
             o.speed = v;
             return std::string();
         }},
        {"demo", "toolkit", "show a demo scene instead of the game: 'toolkit' scrolls the catalog's titles",
         [](LaunchOptions& o, const std::string& v) {
             if (v != "toolkit") return std::string("knows only 'toolkit'");
             o.demo = v;
             return std::string();
         }},
        {"autoplay", nullptr, "let the bot play every note perfectly, by touches alone",
         [](LaunchOptions& o, const std::string&) {
             o.autoplay = true;
             return std::string();
         }},
        {"audio-offset", "MS",
         "judge this run as if the player hears the song MS late (-500 to 500; default: the stored offset)",
         [](LaunchOptions& o, const std::string& v) {
             int ms = 0;
             // Parsed into a local first, so the offset is set only by a valid value.
             std::string problem = parseMilliseconds(v, ms);
             if (problem.empty()) o.audioOffsetMs = ms;
             return problem;
         }},
        {"gentle", nullptr, "judge this run gently: perfect within 100 ms, good within 200 ms",
         [](LaunchOptions& o, const std::string&) {
             o.gentle = true;
             return std::string();
         }},
        {"autoplay-late", "MS",
         "the bot presses and lets go every note MS late (-500 to 500; needs --autoplay)",
         [](LaunchOptions& o, const std::string& v) { return parseMilliseconds(v, o.autoplayLateMs); }},
        {"until-result", nullptr, "end once a play's result dialog has counted up (or after --frames)",
         [](LaunchOptions& o, const std::string&) {
             o.untilResult = true;
             return std::string();
         }},
        {"summary", "FILE",
         "write the last play's summary (score, judgements, stars, high score) to FILE as JSON",
         [](LaunchOptions& o, const std::string& v) { return needWritableFile(v, o.summaryFile); }},
        {"dump-progress", nullptr, "print every stored progress key as JSON, then exit",
         [](LaunchOptions& o, const std::string&) {
             // Launcher acts on this only after the Java host is up, as the progress is read
             // through it, and stops before the first frame.
             o.dumpProgress = true;
             return std::string();
         }},
        {"clock-log", "FILE", "write the play clock and the audio position of every frame of a play to FILE",
         [](LaunchOptions& o, const std::string& v) { return needWritableFile(v, o.clockLog); }},
        {"stats", nullptr, "print the play's CPU time per frame and the peak memory when the run ends",
         [](LaunchOptions& o, const std::string&) {
             o.stats = true;
             return std::string();
         }},
        {"lang", "CODE", "the device language the game sees (e.g. en, ko, ja)",
         [](LaunchOptions& o, const std::string& v) {
             if (!isLanguageCode(v)) return std::string("expects a language code such as en, ko or en_US");
             o.lang = v;
             return std::string();
         }},
        {"log", "FILE", "also write the log to FILE",
         [](LaunchOptions& o, const std::string& v) { return needWritableFile(v, o.logFile); }},
        {"no-draw", nullptr, "run frames without drawing (headless only; no screenshots)",
         [](LaunchOptions& o, const std::string&) {
             o.noDraw = true;
             return std::string();
         }},
        {"msgbox-answers", "B,B,...", "headless message boxes answer these button indexes, in order",
         [](LaunchOptions& o, const std::string& v) {
             // Collected in a local list, so a repeated option replaces the earlier answers as a
             // whole instead of adding to them.
             std::vector<int> answers;
             std::stringstream in(v);
             std::string item;
             // An empty item in the middle, as in "1,,2", fails parseLong. A comma at the very end
             // yields no further item, so "1,2," is read as two answers.
             while (std::getline(in, item, ',')) {
                 long button = 0;
                 if (!parseLong(item, 0, 15, button))
                     return std::string("expects button indexes 0 to 15 separated by commas");
                 answers.push_back(static_cast<int>(button));
             }
             // An empty value gives no items at all, so the loop above cannot catch it.
             if (answers.empty()) return std::string("expects at least one button index");
             o.msgBoxAnswers = answers;
             return std::string();
         }},
        {"help", nullptr, "print this text and exit",
         [](LaunchOptions& o, const std::string&) {
             // Does not end the parsing, so a bad argument after --help is still reported as an
             // error.
             o.help = true;
             return std::string();
         }},
    };
    return table;
}

}  // namespace

// Works on its own LaunchOptions and copies it into the result at the very end, together with ok.
// An early return therefore carries an error text and no half-filled options.
ParseResult parseLaunchOptions(const std::vector<std::string>& args) {
    ParseResult result;
    LaunchOptions options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Refuses plain words, single-dash forms such as "-h", and a bare "--", which has no
        // special meaning here.
        if (arg.rfind("--", 0) != 0 || arg.size() == 2) {
            result.error = "unexpected argument '" + arg + "' (options start with --; see --help)";
            return result;
        }
        std::string name = arg.substr(2);
        std::optional<std::string> inlineValue;
        // Only the first equals sign separates, so "--data-dir=a=b" gives the folder "a=b".
        std::size_t equals = name.find('=');
        if (equals != std::string::npos) {
            inlineValue = name.substr(equals + 1);
            name = name.substr(0, equals);
        }
        const Option* option = nullptr;
        for (const Option& candidate : optionTable())
            if (name == candidate.name) option = &candidate;
        if (!option) {
            result.error = "unknown option --" + name + " (see --help)";
            return result;
        }
        std::string value;
        if (option->value) {
            if (inlineValue) {
                value = *inlineValue;
            } else if (i + 1 < args.size()) {
                // Takes the next argument whatever it looks like, which lets "--audio-offset -20"
                // work. It also means that "--lang --stats" hands "--stats" to --lang, which
                // refuses it. The increment keeps the loop from reading the value as an option.
                value = args[++i];
            } else {
                result.error = "--" + name + " needs a value: " + option->value;
                return result;
            }
        } else if (inlineValue) {
            result.error = "--" + name + " takes no value";
            return result;
        }
        // A flag's handler gets an empty value and ignores it. The first problem ends the parsing,
        // so the user sees one error at a time.
        std::string problem = option->apply(options, value);
        if (!problem.empty()) {
            result.error = "--" + name + " '" + value + "': " + problem;
            return result;
        }
    }
    if ((!options.level.empty() || !options.speed.empty()) && options.play.empty()) {
        result.error = "--level and --speed need --play SONG_ID";
        return result;
    }
    // Rewrites play into the full SONG:LEVEL:SPEED form: "--play abc:hard:2 --speed 3" becomes
    // "abc:hard:3". With neither option given the text stays as typed.
    if (!options.play.empty() && (!options.level.empty() || !options.speed.empty())) {
        // The separate options win over the short form's parts.
        std::string song, error;
        int level = 1, speed = 1;
        // The result needs no test, since the same text passed this parse in the handler of
        // --play.
        PlayStarter::parse(options.play, song, level, speed, error);
        options.play = song + ":" +
                       (options.level.empty() ? Song::levelName(Song::Level(level)) : options.level) + ":" +
                       (options.speed.empty() ? std::to_string(speed) : options.speed);
    }
    if (!options.demo.empty() && !options.play.empty()) {
        result.error = "--demo and --play cannot go together";
        return result;
    }
    // Zero stands for "not late", so "--autoplay-late 0" is accepted without --autoplay.
    if (options.autoplayLateMs != 0 && !options.autoplay) {
        result.error = "--autoplay-late needs --autoplay";
        return result;
    }
    if (options.noDraw && !options.headless) {
        result.error = "--no-draw needs --headless";
        return result;
    }
    // Caught here because capture() fails a run that reaches a requested picture while not
    // drawing.
    if (options.noDraw && !options.screenshots.empty()) {
        result.error = "--screenshot needs drawing; drop --no-draw";
        return result;
    }
    result.ok = true;
    result.options = options;
    return result;
}

std::string launchUsage(const std::string& program) {
    std::ostringstream out;
    out << "Usage: " << program << " [options]\n"
        << "Starts Beatling in a window, or headless on the offscreen surface.\n\nOptions:\n";
    for (const Option& option : optionTable()) {
        std::string left = std::string("  --") + option.name;
        if (option.value) left += std::string(" ") + option.value;
        out << left;
        // Help texts start at column 30: "  --fps N" is 9 characters long and gets 21 spaces. A
        // left part of 30 or more would leave no gap, so its help moves to the next line.
        if (left.size() < 30)
            out << std::string(30 - left.size(), ' ');
        else
            out << "\n" << std::string(30, ' ');
        out << option.help << "\n";
    }
    // Unlike the options above, this part is plain text tied to no table: a change to the script's
    // events, the window's keys or the exit codes has to be repeated here by hand.
    out << "\nInput script (--input): one event per line, '#' starts a comment.\n"
           "  FRAME down X Y [ID]     a finger touches design point (X, Y) (origin bottom left)\n"
           "  FRAME move X Y [ID]     the finger moves\n"
           "  FRAME up X Y [ID]       the finger lifts\n"
           "  FRAME tap X Y           down on FRAME, up on the next frame\n"
           "  FRAME press KEY         KEY goes down: left, right, drum\n"
           "  FRAME release KEY       KEY goes up\n"
           "  FRAME back              the back key\n"
           "  FRAME background        the app goes to the background\n"
           "  FRAME foreground        the app comes back\n"
           "  FRAME quit              end the run after this frame\n"
           "Events of a frame reach the game before that frame runs, in file order. FRAME counts\n"
           "sixtieths of a second at any --fps. @MS instead of FRAME: the moment in milliseconds of\n"
           "the song (one decimal allowed) at which the event happens during a play, e.g.\n"
           "  @4010.4 press left\n"
           "\nKeys in the window: D/F left lane, J/K right lane, Space drum, Escape/Backspace back.\n"
           "\nExit codes: 0 done, 2 bad command line, 3 no GL ES 2 surface, 4 Java host or game library\n"
           "failed, 5 data folder unusable, 6 screenshot not written, 7 bad input script,\n"
           "8 --until-result ended without a result, 9 the song of --play cannot be played,\n"
           "10 the demo scene cannot be shown.\n";
    return out.str();
}

}  // namespace launcher
