#pragma once
// The running result of one play: score, combo, fever, judgement counts and the star rating.
//
// Each accepted hit scores its note type's base value, half of it again for a perfect, and a
// combo bonus of 100 per combo step (250 during fever). A miss ends the combo and any fever. A
// run of combo steps reaching the level's threshold (easy 20, normal 30, hard 40) starts a
// fever that lasts a little over five seconds of stage time.
//
// The play screen makes one per play and listens to it; every listener may be unbound.

#include <map>

#include "engine/base/FastDelegate.h"
#include "gameplay/ScoreInfo.h"
#include "gameplay/Song.h"

// One row of the score table.
struct NoteVal {
    int score = 0;
    bool addsCombo = false;
};

class GameScoreManager {
  public:
    using ScoreListener = FastDelegate<void(int)>;
    using ComboListener = FastDelegate<void(int, bool)>;
    using FeverListener = FastDelegate<void(bool)>;

    // Seconds of stage time a fever lasts (it ends on the first update past them).
    static constexpr float kFeverSeconds = 5.0f;

    GameScoreManager();
    virtual ~GameScoreManager() = default;

    // Base score and combo rule by note type; a type outside it scores nothing.
    static const std::map<Song::NoteType, NoteVal>& scoreTable();
    // Combo steps to a fever at a level, also the full scale of the fever gauge; 0 for a level
    // outside easy, normal and hard.
    static int feverThreshold(Song::Level level);

    void setScoreListener(ScoreListener listener) { scoreListener = listener; }
    void setComboListener(ComboListener listener) { comboListener = listener; }
    void setFeverListener(FeverListener listener) { feverListener = listener; }
    // Only the play item's level is used here.
    void setPlayItem(Song::PlayItem item) { playItem = item; }

    // Advances the fever timer by the stage clock's elapsed time.
    void updateGame(float seconds);

    // One accepted hit. The third argument has no effect; with noCombo the hit scores but adds
    // no combo step.
    void addScoreByNote(Song::Note note, int hitType, bool unused, bool noCombo);
    // One counted drum hit: 100 points, nothing else.
    void addScoreByDrum();
    void addScore(int points);
    void addCombo(int steps);
    // Ends the combo and any fever; the fever listener hears false every time.
    void resetCombo();
    void setFever(bool on);

    // Counts one shown judgement.
    void addHitType(int hitType);
    int getHitTypeCnt(int hitType) const;

    ScoreInfo& getScoreInfo() { return scoreInfo; }
    int getScore() const { return scoreInfo.score; }
    bool isFever() const { return fever; }
    int getFeverCount() const { return feverCount; }
    float getFeverTime() const { return feverTime; }

    // 0 to 8: 8 during fever, else how many eighths of the threshold the run has gathered.
    int getFeverGauge() const;
    // Kept for the result dialog, which calls it before calcStarRate; it changes nothing.
    void calcMaxScore() {}
    // Rates the play from its judgement counts and level, stores and returns the stars.
    int calcStarRate();

    // A fresh result; the listeners and the play item stay.
    void resetAll();

  private:
    bool fever = false;
    int feverCount = 0;
    float feverTime = 0.0f;
    ScoreInfo scoreInfo;
    Song::PlayItem playItem;
    ScoreListener scoreListener;
    ComboListener comboListener;
    FeverListener feverListener;
};
