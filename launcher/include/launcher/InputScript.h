#pragma once
// Scripted input: touches and keys by frame number, for tests, bots and demos.
//
// One event per line: "FRAME VERB ARGS", '#' starts a comment, blank lines are skipped.
//   FRAME down X Y [ID]    a finger touches design point (X, Y), origin bottom left
//   FRAME move X Y [ID]    it moves
//   FRAME up X Y [ID]      it lifts
//   FRAME tap X Y [ID]     down on FRAME, up at the same point on FRAME + 1
//   FRAME press KEY        left, right or drum goes down
//   FRAME release KEY      and up
//   FRAME back             the back key
//   FRAME background       the app goes to the background
//   FRAME foreground       the app comes back
//   FRAME quit             the run ends after this frame
// ID is a touch id from 1 to 99 (default 1). Events of a frame reach the game before that frame
// runs, in the order of the file. A bad line fails the whole script with its line number.

#include <map>
#include <string>
#include <vector>

#include "launcher/InputAction.h"

namespace launcher {

class InputScript {
  public:
    // Answers false with "line N: ..." in `error`.
    bool parse(const std::string& text, std::string& error);
    bool load(const std::string& path, std::string& error);

    // The events of one frame (empty for most frames).
    const std::vector<InputAction>& eventsAt(long frame) const;
    // The frame after which the run ends, or -1.
    long quitFrame() const { return mQuitFrame; }
    std::size_t eventCount() const;
    bool empty() const { return mEvents.empty() && mQuitFrame < 0; }

  private:
    std::map<long, std::vector<InputAction>> mEvents;
    long mQuitFrame = -1;
};

}  // namespace launcher
