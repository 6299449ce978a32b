/*
 * Parses a text script of timed input into InputActions. parse() reads one event per line and
 * files it either under a frame number in mEvents or under a time in seconds in mSongTime; quit is
 * kept apart as mQuitFrame, with -1 for none. load() feeds it a file, remapFrames() renumbers the
 * frame-based part afterwards, and eventsAt() looks up one frame's actions.
 */
#include "launcher/InputScript.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "engine/platform/FileUtils.h"

namespace launcher {
namespace {

// Accepts a whole decimal number within the limits and leaves out untouched on failure. A number
// too big for long comes back from strtol as the largest long, which the range check then rejects.
bool toLong(const std::string& text, long minimum, long maximum, long& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    long value = std::strtol(text.c_str(), &end, 10);
    if (*end != '\0' || value < minimum || value > maximum) return false;
    out = value;
    return true;
}

bool toCoordinate(const std::string& text, float& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    double value = std::strtod(text.c_str(), &end);
    // Points far outside the design area are typing mistakes, not touches.
    if (*end != '\0' || !std::isfinite(value) || value < -10000.0 || value > 10000.0) return false;
    out = static_cast<float>(value);
    return true;
}

// "@MS": milliseconds of the song, 0 or more, at most one decimal.
bool toSongTime(const std::string& text, double& seconds) {
    if (text.size() < 2 || text[0] != '@') return false;
    const std::string number = text.substr(1);
    const std::size_t dot = number.find('.');
    const std::string whole = number.substr(0, dot);
    const std::string tenths = dot == std::string::npos ? std::string() : number.substr(dot + 1);
    // Nine digits at most fit a 32-bit long. "@.5" and "@12." are both refused, as a dot needs
    // digits on either side.
    if (whole.empty() || whole.size() > 9 || (dot != std::string::npos && tenths.size() != 1)) return false;
    for (char c : whole + tenths)
        if (c < '0' || c > '9') return false;
    const long ms = std::strtol(whole.c_str(), nullptr, 10);
    const int tenth = tenths.empty() ? 0 : tenths[0] - '0';
    // "@1234.5" gives (12340 + 5) / 10000 = 1.2345 s. Staying in whole tenths until the single
    // division avoids adding up rounding errors.
    seconds = (double(ms) * 10.0 + tenth) / 10000.0;
    return true;
}

}  // namespace

// Replaces whatever was held before. On failure the script is left empty rather than half filled,
// and error names the line, counted from 1 with blank and comment lines included.
bool InputScript::parse(const std::string& text, std::string& error) {
    mEvents.clear();
    mSongTime.clear();
    mQuitFrame = -1;
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    auto fail = [&](const std::string& why) {
        error = "line " + std::to_string(number) + ": " + why;
        mEvents.clear();
        mSongTime.clear();
        mQuitFrame = -1;
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        std::size_t hash = line.find('#');
        if (hash != std::string::npos) line.erase(hash);
        std::istringstream in(line);
        std::vector<std::string> words;
        for (std::string word; in >> word;)
            words.push_back(word);
        if (words.empty()) continue;
        if (words.size() < 2) return fail("expects FRAME (or @MS) and an event");
        long frame = 0;
        // Stays at -1 for a line that starts with a frame number; real song times are 0 or more.
        double songTime = -1.0;
        if (words[0][0] == '@') {
            if (!toSongTime(words[0], songTime))
                return fail("'" + words[0] +
                            "' is not a song time (@MS, milliseconds with at most one decimal)");
        } else if (!toLong(words[0], 0, 100000000L, frame)) {
            return fail("'" + words[0] + "' is not a frame number");
        }
        const bool atSongTime = songTime >= 0.0;
        // frameAfter delays an event by whole frames, taken as 1/60 s each on a song-time line.
        auto add = [&](const InputAction& event, long frameAfter) {
            if (atSongTime)
                mSongTime.push_back({songTime + double(frameAfter) / 60.0, event});
            else
                mEvents[frame + frameAfter].push_back(event);
        };
        const std::string& verb = words[1];
        InputAction action;
        if (verb == "down" || verb == "move" || verb == "up" || verb == "tap") {
            if (words.size() != 4 && words.size() != 5) return fail(verb + " expects X Y [ID]");
            // Script positions are in design coordinates, which InputRouter::touch() converts to
            // pixels.
            action.design = true;
            if (!toCoordinate(words[2], action.x) || !toCoordinate(words[3], action.y))
                return fail("bad coordinates '" + words[2] + " " + words[3] + "'");
            long id = 1;
            if (words.size() == 5 && !toLong(words[4], 1, 99, id)) return fail("touch id must be 1 to 99");
            action.id = static_cast<int>(id);
            // One line makes two events: "120 tap 300 200" begins the touch on frame 120 and ends
            // it on 121, while "@1000 tap 300 200" ends it at about 1.0167 s.
            if (verb == "tap") {
                action.kind = InputAction::Kind::TouchBegin;
                add(action, 0);
                action.kind = InputAction::Kind::TouchEnd;
                add(action, 1);
                continue;
            }
            action.kind = verb == "down" ? InputAction::Kind::TouchBegin
                          : verb == "up" ? InputAction::Kind::TouchEnd
                                         : InputAction::Kind::TouchMove;
        } else if (verb == "press" || verb == "release") {
            if (words.size() != 3) return fail(verb + " expects one key: left, right or drum");
            if (words[2] == "left")
                action.key = GameKey::LeftLane;
            else if (words[2] == "right")
                action.key = GameKey::RightLane;
            else if (words[2] == "drum")
                action.key = GameKey::Drum;
            else
                return fail("unknown key '" + words[2] + "' (left, right or drum)");
            action.kind = verb == "press" ? InputAction::Kind::KeyPress : InputAction::Kind::KeyRelease;
        } else if (verb == "back" || verb == "background" || verb == "foreground" || verb == "quit") {
            if (words.size() != 2) return fail(verb + " takes no arguments");
            if (verb == "quit") {
                if (atSongTime) return fail("quit takes a frame, not a song time");
                // With several quit lines the earliest frame wins, whatever their order in the
                // text.
                if (mQuitFrame < 0 || frame < mQuitFrame) mQuitFrame = frame;
                continue;
            }
            action.kind = verb == "back"         ? InputAction::Kind::Back
                          : verb == "background" ? InputAction::Kind::Background
                                                 : InputAction::Kind::Foreground;
        } else {
            return fail("unknown event '" + verb + "'");
        }
        add(action, 0);
    }
    // Lines may come in any time order. The stable sort keeps events at the same time in file
    // order, so a down written before an up stays before it.
    std::stable_sort(mSongTime.begin(), mSongTime.end(),
                     [](const SongTimeEvent& a, const SongTimeEvent& b) { return a.seconds < b.seconds; });
    return true;
}

// Moves frame-based events to the frames given by frameOf; song-time events stay put. If frames 10
// and 11 both map to 5, their events are joined with those of 10 first.
void InputScript::remapFrames(const std::function<long(long)>& frameOf) {
    // Built separately because a new frame number may equal an old one not yet visited.
    std::map<long, std::vector<InputAction>> moved;
    for (const auto& [frame, events] : mEvents) {
        std::vector<InputAction>& into = moved[frameOf(frame)];
        into.insert(into.end(), events.begin(), events.end());
    }
    mEvents.swap(moved);
    if (mQuitFrame >= 0) mQuitFrame = frameOf(mQuitFrame);
}

bool InputScript::load(const std::string& path, std::string& error) {
    std::string text, why;
    // A file that can't be read leaves the current script as it was, since parse() hasn't run yet.
    if (!engine::FileUtils::readWholeFile(path, text, &why)) {
        error = "cannot read " + path;
        return false;
    }
    if (!parse(text, why)) {
        error = path + ", " + why;
        return false;
    }
    return true;
}

const std::vector<InputAction>& InputScript::eventsAt(long frame) const {
    // A shared empty list lets the function return a reference for frames without events, and
    // find() avoids adding them to the map.
    static const std::vector<InputAction> none;
    auto it = mEvents.find(frame);
    return it == mEvents.end() ? none : it->second;
}

// A tap counts as two events, and quit isn't counted.
std::size_t InputScript::eventCount() const {
    std::size_t count = 0;
    for (const auto& [frame, events] : mEvents)
        count += events.size();
    return count + mSongTime.size();
}

}  // namespace launcher
