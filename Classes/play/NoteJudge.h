#pragma once
// The judging passes of a play's frames: which note a tap, a hold or a release of a lane
// takes, how it is judged (by the play's Judging), which notes the lanes let pass, and the
// score of the accepted hits. The note player owns one, hands it the lanes' events as they come
// and runs its passes in each frame's order:
//
//     beginFrame     the taps since the last frame become this frame's
//     letPass        for each note after it moved: fails it below the fail line (or waits for
//                    this frame's press of its lane), runs its hold
//     judgeTaps      both hands on a double note, else each lane's press, then its release
//     scoreHits      the accepted hits go to the score, in order, for the player to show
//     endFrame       the notes that waited for a press and got none fail
//
// A miss changes the record, its view and the combo here; what it shows and sounds is the
// listener's (the note player's effects).

#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "gameplay/HitNote.h"
#include "gameplay/Judging.h"
#include "gameplay/Song.h"
#include "play/NoteNode.h"

class GameNoteCont;
class GameScoreManager;

class NoteJudge {
  public:
    // Orders records by their note's time, then lane: the earlier note of a lane is judged first.
    // Owned and borrowed records compare alike, so an owned record can be found by its pointer.
    struct NoteOrder {
        using is_transparent = void;
        bool operator()(const NoteNode* a, const NoteNode* b) const;
        bool operator()(const std::unique_ptr<NoteNode>& a, const std::unique_ptr<NoteNode>& b) const {
            return (*this)(a.get(), b.get());
        }
        bool operator()(const std::unique_ptr<NoteNode>& a, const NoteNode* b) const {
            return (*this)(a.get(), b);
        }
        bool operator()(const NoteNode* a, const std::unique_ptr<NoteNode>& b) const {
            return (*this)(a, b.get());
        }
    };
    // The records on screen, in judging order (the note player owns them).
    using Records = std::set<std::unique_ptr<NoteNode>, NoteOrder>;

    class Listener {
      public:
        virtual ~Listener() = default;
        // A note was missed: let pass, released too early or held too long.
        virtual void noteMissed(NoteNode& record) = 0;
    };

    // Button events the lanes act on: pressed, and released inside the button.
    static constexpr unsigned kEventTouchDown = 1;
    static constexpr unsigned kEventTouchUpInside = 32;

    void setListener(Listener* listener) { mListener = listener; }
    void setScoreManager(GameScoreManager* manager) { mScore = manager; }

    // A lane's event, judged in the next frame; other events are ignored. Without a time it
    // counts as happening at that frame; the first press (and release) of a lane in a frame
    // gives the lane's time.
    void touch(Song::Direction lane, unsigned event, std::optional<double> playTime);

    // Starts the frame at `now` after the one at `last`: the taps since then become this frame's,
    // their times taken at the nearer end of the span when outside it.
    void beginFrame(double last, double now, const Judging& judging, double laneSpeed);
    // A note after it moved: fails it if it has passed the fail line unhit (or leaves it for
    // this frame's press of its lane, which reached it in time), runs the hold of a held note
    // (`view` is its view, null for other notes) by the lane's `scrolled` points of this frame.
    void letPass(NoteNode& record, GameNoteCont* view, double scrolled);
    // The presses and releases of the frame; answers whether each lane's press took a note.
    struct LaneHits {
        bool left = false;
        bool right = false;
    };
    LaneHits judgeTaps(const Records& notes);
    // The lanes pressed in this frame.
    bool pressed(Song::Direction lane) const;
    // Scores the frame's accepted hits: every hit scores; of a double note (one note in each
    // lane at one slot) only the first adds a combo step. Answers them, for showing; nothing
    // without a score manager.
    const std::vector<HitNote>& scoreHits();
    // The hits scored go; the notes that waited for this frame's press and got none fail.
    void endFrame();
    // Forgets the hits not yet scored and the notes that wait (a new play starts); taps since
    // the last frame stay for the next one.
    void clear();

    // --- the passes, one at a time ---------------------------------------------------------------
    bool checkTwoHandsCollision(const Records& notes, bool leftDown, bool rightDown);
    bool checkcollision(const Records& notes, Song::Direction lane, bool down);
    void checkcollisionByUp(const Records& notes, Song::Direction lane);
    // The press judgement of a record for a press of its lane at the frame (no time) or at a
    // play-clock time: 3, 2 or 0.
    int pressHitType(const NoteNode& record, std::optional<double> at) const;
    // Two notes that one press of each hand takes together: one slot, one type, neither held.
    static bool isDoubleNoteTouched(const Song::Note& a, const Song::Note& b);
    const std::vector<HitNote>& getHits() const { return mHits; }

  private:
    // A lane's tap of a frame: whether it came and when (no time: at the frame).
    struct LaneTap {
        bool on = false;
        std::optional<double> at;
        void set(std::optional<double> time) {
            if (!on) at = time;
            on = true;
        }
    };
    const LaneTap& pressOf(int direction) const;
    // A note below the fail line that a press of this frame in its lane reached in time.
    bool pressedBeforeItFailed(const NoteNode& record) const;
    void fail(NoteNode& record);
    void missed(NoteNode& record);

    Listener* mListener = nullptr;       // not owned
    GameScoreManager* mScore = nullptr;  // not owned
    Judging mJudging;
    double mLaneSpeed = 0.0;
    double mNow = 0.0;
    // Taps since the last frame, and those this frame judges.
    LaneTap mLeftDown, mRightDown, mLeftUp, mRightUp;
    LaneTap mFrameLeftDown, mFrameRightDown, mFrameLeftUp, mFrameRightUp;
    std::vector<HitNote> mHits;
    // Notes whose fail waits for this frame's presses.
    std::vector<NoteNode*> mFailsAfterJudging;
};
