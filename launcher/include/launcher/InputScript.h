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
//
// Instead of a frame a line may begin with @MS: the moment on the song's own clock (its audio
// position), in milliseconds with at most one decimal ("@4010.4 press left"), at which the
// event happens during a play. The launcher hands it to the game in the frame that moment falls
// in, stamped with its exact time; "@MS tap" lifts 1/60 s later. quit takes a frame only.

#include <functional>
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
    // An event at a moment of the song, in the order of their moments (the file's for equal ones).
    struct SongTimeEvent {
        double seconds = 0.0;  // on the song's clock
        InputAction action;
    };
    const std::vector<SongTimeEvent>& songTimeEvents() const { return mSongTime; }
    // Moves every frame (and the quit frame) to `frameOf(frame)`, keeping the order of the file
    // among events that land in one frame.
    void remapFrames(const std::function<long(long)>& frameOf);
    // The frame after which the run ends, or -1.
    long quitFrame() const { return mQuitFrame; }
    std::size_t eventCount() const;
    bool empty() const { return mEvents.empty() && mSongTime.empty() && mQuitFrame < 0; }

  private:
    std::map<long, std::vector<InputAction>> mEvents;
    std::vector<SongTimeEvent> mSongTime;
    long mQuitFrame = -1;
};

}  // namespace launcher
