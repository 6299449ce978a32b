#pragma once
// The note player: turns the chart of a play into moving note views, judges the taps on the two
// lane buttons and reports hits, misses and drum hits to the score manager.
//
// Once per frame the play screen hands it the play-clock time (processNote). The player then
// moves every note on screen, fails the notes let pass, judges the taps collected since the last
// frame, scores and shows the accepted hits, and creates the views of the notes due to appear.
// Notes enter at the top of a lane in the first frame they are due, move straight down at a
// constant speed and reach the hit line (y 150) at their chart time, up to a frame late on
// screen; a tap that carries its own time is judged against the chart time itself.
//
// It hands its work to parts with one job each: the chart's working copy and what of it is due
// (NoteChart), the rules of judging (Judging), the judging passes of a frame and the score of
// their hits (NoteJudge), the effect pools and note sounds (NoteEffects); it keeps the records on
// screen, moves them, runs its parts in the frame's order and shows what the judge decided.
//
// It also keeps the play selection (gameplay/PlaySelection.h), class-wide so that the home
// screen can set it before the play screen exists; the play screen, the note views and the
// result dialog read it, and look the song's records up in the catalog when they need them.
//
// Ownership: the player owns its NoteNode records; views and effect nodes belong to the scene
// graph (their parents). Destroying the player removes every node it added.

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "engine/base/FastDelegate.h"
#include "gameplay/GameAnimationPool.h"
#include "gameplay/HitNote.h"
#include "gameplay/Judging.h"
#include "gameplay/PlaySelection.h"
#include "gameplay/Song.h"
#include "play/NoteChart.h"
#include "play/NoteEffects.h"
#include "play/NoteJudge.h"
#include "play/NoteNode.h"

namespace engine {
class LabelTTF;
class Node;
}  // namespace engine
class GameNoteDrum;
class GameScoreManager;

class NotePlayer : private NoteChart::Spawner, private NoteJudge::Listener {
  public:
    // Play-area geometry, in design points.
    static constexpr float kLeftLaneX = 149.0f;
    static constexpr float kRightLaneX = 809.0f;
    static constexpr double kHitLineY = Judging::kHitLineY;
    static constexpr int kFailLineY = int(Judging::kFailLineY);
    // Gentle judging's windows, early and late, at every speed.
    static constexpr double kGentlePerfectSeconds = Judging::kGentlePerfectSeconds;
    static constexpr double kGentleGoodSeconds = Judging::kGentleGoodSeconds;

    // How the play is judged (gameplay/Judging.h), fixed when it is set up (initPlayer) and back
    // to the plain rules when its player goes; its speed is the play selection's.
    static Judging getJudging();

    // Button events the lanes act on: pressed, and released inside the button.
    static constexpr unsigned kEventTouchDown = NoteJudge::kEventTouchDown;
    static constexpr unsigned kEventTouchUpInside = NoteJudge::kEventTouchUpInside;

    // Loads a layout file into a node tree; null when the file cannot be read.
    using LayoutLoader = FastDelegate<engine::Node*(const char*)>;
    using ShowDrumNoteListener = FastDelegate<void()>;

    // Stores the play selection; the home screen calls it when a song is started.
    static void setPlayItem(Song::PlayItem item, double speed);
    static void setPlaySelection(PlaySelection selection);
    static const PlaySelection& getPlaySelection();
    // The song, level and chart to play next, as the catalog has them now.
    static Song::PlayItem getPlayItem();
    // The scroll speed the player chose: 1.0, 2.0 or 3.0 ("1x", "2x", "3x"); 1.0 until set.
    static double getSpeed();

    // Where views and effects come from: the class registry's layout reader unless another
    // loader is set (tools and tests build views in code); an unbound loader restores it.
    static void setLayoutLoader(LayoutLoader loader);
    static engine::Node* loadLayoutFile(const char* file);

    NotePlayer();
    ~NotePlayer() override;
    NotePlayer(const NotePlayer&) = delete;
    NotePlayer& operator=(const NotePlayer&) = delete;

    void setGameScoreManager(GameScoreManager* manager) {
        scoreManager = manager;
        judge.setScoreManager(manager);
    }
    void setParentNodes(engine::Node* noteParent, engine::Node* effectParent);
    void setNoteLineBase(engine::Node* left, engine::Node* right);
    // Prepares a play: the chart's working copy, the bonus notes, the scroll speed, the pools.
    void initPlayer();
    void setPause(bool pause) { paused = pause; }
    bool isPaused() const { return paused; }
    // The development counter's label ("mLbTestNoteCnt"); may be null.
    void setTestCntNode(engine::LabelTTF* label) { testCntLabel = label; }
    void setShowDrunNoteListener(ShowDrumNoteListener listener) { showDrumNoteListener = listener; }

    // One frame at the given play-clock time.
    void processNote(double playTime);
    // Stores the fever state and passes it to every note view on screen.
    void setFever(bool on);

    // Lane button events; only pressed (1) and released inside (32) count, judged next frame.
    // Without a time the event counts as happening at the frame that judges it; with one (on the
    // play clock) the note is judged where it stood at that moment, so a tap between two frames
    // is judged by its own timing whatever the frame rate. Times outside the span since the
    // last frame are taken as its nearest end. The first press (and release) of a lane in a
    // frame gives the lane's time.
    void touchLeftController(unsigned event);
    void touchRightController(unsigned event);
    void touchLeftController(unsigned event, double playTime);
    void touchRightController(unsigned event, double playTime);
    // The play-clock time of the last frame (0 before the first).
    double getPlayTime() const { return now; }

    // One counted drum hit: drum score, nothing else.
    void processDrumHit();
    // Hides the drum when its section is over.
    void removeDrumNotes();

    // --- judgement (the judge's passes, NoteJudge) ----------------------------------------------
    static bool isDoubleNoteTouched(const Song::Note& a, const Song::Note& b) {
        return NoteJudge::isDoubleNoteTouched(a, b);
    }
    // The hit type of a note `distance` points from where it is judged: 3 (perfect) or 2 (good)
    // inside the windows, which widen with the scroll speed (30/60 at 1x, 37.5/75 at 2x, 45/90
    // at 3x), or in gentle judging span 0.1 s and 0.2 s of the lane's travel; `outside` beyond.
    static int hitTypeAt(double distance, int outside);
    // Shows the frame's hits, scored by the judge, or flashes the lanes pressed in vain.
    void processHit(bool leftDown, bool leftHit, bool rightDown, bool rightHit);
    void processDefaultNoteLineAnimation(bool leftDown, bool leftHit, bool rightDown, bool rightHit);

    // --- effects and sounds --------------------------------------------------------------------
    void showNoteTouchEffect(HitNote& hit);
    void showNoteHitNode(HitNote& hit);
    void showNoteHitEffect(Song::Note& note, int hitType);
    void showNoteFailEffect(Song::Note& note);
    void showNoteHitFlying(Song::Direction lane);
    void playNoteLineAnimation(Song::Direction lane, Song::NoteType type);
    void playSound(Song::NoteType type, bool fail);

    // --- what a frame left behind, for the play screen and tests --------------------------------
    const std::vector<Song::Note>& getNotes() const { return chart.getNotes(); }
    std::vector<NoteNode*> getActiveNotes() const;
    GameNoteDrum* getDrumNote() const { return drumNote; }
    // The drum hits this play has counted (and scored), over every drum section.
    int getDrumHitCount() const { return mDrumHits; }
    // The keys of the effect pools (NoteEffects).
    static constexpr int kLaneLeft = NoteEffects::kLaneLeft;
    static constexpr int kLaneRight = NoteEffects::kLaneRight;
    static constexpr int kHitNodeNormal = NoteEffects::kHitNodeNormal;
    static constexpr int kHitNodeSpecialHeart = NoteEffects::kHitNodeSpecialHeart;
    static constexpr int kHitNodeSpecialStar = NoteEffects::kHitNodeSpecialStar;
    static int laneKey(Song::Direction lane) { return NoteEffects::laneKey(lane); }
    GameAnimationPool* getLineBarPool(int lane) { return effects.getLineBarPool(lane); }
    GameAnimationPool* getHitNodePool(int key) { return effects.getHitNodePool(key); }
    GameAnimationPool* getJudgeLabelPool(int hitType) { return effects.getJudgeLabelPool(hitType); }
    GameAnimationPool* getHitFlyingPool(int lane) { return effects.getHitFlyingPool(lane); }
    int getCursor() const { return chart.getCursor(); }
    double getTravelTime() const { return travelTime; }
    double getScrollTime() const { return scrollTime; }
    double getSecondsPerBeat() const { return secondsPerBeat; }
    // The lane speed in points per second.
    double getLaneSpeed() const;
    int getTestCount() const { return testCount; }
    // Note sounds counted toward the next cheer, across plays.
    static int getCheerCount();
    static void resetCheerCountForTest();

    static double speedFromBeat(int beat);
    static double speedFromSpeed(int speed);

  private:
    // The records on screen, owned by the player, in judging order; the views are the scene
    // graph's.
    using OwnedNoteSet = NoteJudge::Records;
    // Records borrowed from the owned set.
    using NoteSet = std::set<NoteNode*, NoteJudge::NoteOrder>;

    void calcScrollInfo();
    void initPool();
    // The chart's due notes become views (NoteChart::Spawner).
    bool spawnNote(Song::Note& note) override;
    void spawnHeld(const Song::Note& start, const Song::Note& end) override;
    void spawnDrum(const Song::Note& first, const Song::Note& second) override;
    void updateNode();
    void removeDisposalNotes();
    void showNoteTest();
    // The judge's miss: the view's fail look is set, the effect and sound shown (NoteJudge::Listener).
    void noteMissed(NoteNode& record) override;
    engine::Node* placeView(engine::Node* view, const Song::Note& note);
    void clearPlay();

    engine::Node* noteParent = nullptr;        // not owned
    engine::Node* effectParent = nullptr;      // not owned
    engine::LabelTTF* testCntLabel = nullptr;  // not owned; may be null
    engine::Node* lineBaseLeft = nullptr;      // not owned
    engine::Node* lineBaseRight = nullptr;     // not owned
    GameNoteDrum* drumNote = nullptr;          // a child of noteParent, retained while the player lives
    ShowDrumNoteListener showDrumNoteListener;
    GameScoreManager* scoreManager = nullptr;  // not owned
    OwnedNoteSet activeNotes;
    NoteSet disposalNotes;
    // The judging passes, their taps and hits.
    NoteJudge judge;
    // The chart's working copy and what of it has appeared.
    NoteChart chart;
    // The pools of effects and the note sounds.
    NoteEffects effects;
    int testCount = 0;
    int mDrumHits = 0;
    bool paused = true;
    bool fever = false;
    double secondsPerBeat = 0.0;
    double travelTime = 0.0;
    double scrollTime = 0.0;
    double now = 0.0;
    double horizon = 0.0;
    double delta = 0.0;
    int zOrderCounter = 0;
};
