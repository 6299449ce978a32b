#pragma once
// The drum of a drum section: shown in the middle of the play screen for the section's length,
// tapped as often as the player can. Each tap animates the character and plays the drum; at most
// one tap per 0.1 s of stage time counts and scores. Time up plays a one-second outro, with a
// cheer when the player made at least two counted taps per second of the section.
//
// Made once per play by the note player, which shows it for each section, advances it each frame
// and hides it when the outro is over.

#include "common/GameObject.h"
#include "engine/base/RefPtr.h"
#include "play/GameDrumChar.h"
#include "play/GameDrumProgress.h"

class NotePlayer;

class GameNoteDrum : public GameObject {
  public:
    ENGINE_CREATE_FUNC(GameNoteDrum)

    // The player to report counted hits to; not owned.
    void setNotePlayer(NotePlayer* player) { mNotePlayer = player; }
    // Binds "mChar" (a GameDrumChar) and "mProgress" (a GameDrumProgress).
    const engine::LayoutMemberTable* getLayoutMembers() const override;
    GameDrumChar* getChar() const { return mChar; }
    GameDrumProgress* getProgress() const { return mProgress; }

    // Starts a section of the given length; a negative length changes nothing.
    void setDrumNoteShowTime(float seconds);
    // Showing the drum restarts its intro and the hit alternation.
    void setVisible(bool visible) override;
    void updateGame(float seconds) override;
    void removeSelf();

    // A tap inside the central zone (the middle 60 % of the screen each way) while the drum is
    // shown and not in its outro is claimed.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    // The same for a point in screen coordinates; answers whether it was claimed.
    bool hitAt(float x, float y);
    // A hit `sinceFrame` seconds after the last frame (a touch with a time of its own): the
    // spacing between counted hits is measured between the hits' own moments.
    bool hitAt(float x, float y, double sinceFrame);

    int getRequiredHits() const { return mRequiredHits; }
    int getHitCount() const { return mHitCount; }
    float getTimeLeft() const { return mTimeLeft; }
    bool isInOutro() const { return mInOutro; }
    engine::Node* getOutroEffect() const { return mOutroEffect; }

    void onEnter() override;
    void onExit() override;

  protected:
    GameNoteDrum() = default;

  private:
    NotePlayer* mNotePlayer = nullptr;  // not owned
    engine::RefPtr<GameDrumChar> mChar;
    engine::RefPtr<GameDrumProgress> mProgress;
    engine::Node* mOutroEffect = nullptr;  // a child while shown
    int mRequiredHits = 0;
    int mHitCount = 0;
    bool mNextHitIsFirst = true;
    float mTimeLeft = 0.0f;
    float mLastHitTime = 0.0f;
    bool mInOutro = false;
};
