#pragma once
// The view of a held (continuous) note: a head on the hit line, a body whose length is the hold
// time, and a tail that rides down onto the head while the note is held.
//
// The note player lays it out with setShowTime, moves it until the head is hit, then each frame
// of the hold hands it the lane's scroll distance and the time held; the view shrinks the body by
// exactly that distance, tells when the hold has gone on too long (isReadyToFail) and judges the
// release from the tail's height above the head. The body picture is 132 points tall at scale 1.

#include "common/GameObject.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Sprite.h"
#include "gameplay/Song.h"
#include "play/GameNoteContCover.h"

class GameNoteCont : public GameObject {
  public:
    ENGINE_CREATE_FUNC(GameNoteCont)

    // The height of the body picture at scale 1.
    static constexpr double kBodyHeight = 132.0;

    // Binds "mSprHead", "mSprBody", "mSprTail" (sprites), "mCover" (a GameNoteContCover) and
    // "mCoverOutroSuccessBase" (any node, for the layout's own use).
    const engine::LayoutMemberTable* getLayoutMembers() const override;
    engine::Sprite* getHead() const { return mSprHead; }
    engine::Sprite* getBody() const { return mSprBody; }
    engine::Sprite* getTail() const { return mSprTail; }
    GameNoteContCover* getCover() const { return mCover; }

    void setNoteInfo(Song::Note& start, Song::Note& end);
    const Song::Note& getStartNote() const { return mStartNote; }
    const Song::Note& getEndNote() const { return mEndNote; }

    // Lays out body and tail for a hold of `holdSeconds` at `pixelsPerSecond`; the speed level
    // is accepted and not used.
    void setShowTime(double holdSeconds, float speedLevel, double pixelsPerSecond);
    double getHoldTime() const { return mHoldTime; }
    void setFever(bool on);

    // Shows the cover and runs its "intro": the hold has begun.
    void showCover();
    // How far the lane scrolled in the last frame; consumed by the next setTouchedTime.
    void setIdentyChangePos(double pixels) { mIdentyChangePos = pixels; }
    // One frame of the hold: shortens the body by the stored scroll distance.
    void setTouchedTime(double keepSeconds);
    double getTouchedTime() const { return mTouchedTime; }

    // 3 perfect, 2 good, 1 miss, from the tail's height above the stopped head.
    int checkUpHitType() const;
    // The same for a release `earlierPoints` of the lane's travel ago, when the tail stood that
    // much higher.
    int checkUpHitType(double earlierPoints) const;

    bool isReadyToFail() const { return mReadyToFail; }
    bool isReadyToRelease() const { return mReadyToRelease; }
    bool isFailed() const { return mFail; }

    void setFail();
    // Over-held: the note vanishes into the cover's fail animation and may be removed 0.5 s of
    // game time later.
    void setFailAfterTimeOver();
    void setReadyToRelease(float);
    void setTouch(int touched);
    // Hit on release: head, body, tail and cover are hidden.
    void setFinish();

    void invalidateSprite();
    void setNoteBySpriteName(engine::Sprite* sprite, const char* name);

    // Counts the note's lifetime; past the hold time plus 5 s it may be removed whatever happened.
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

  protected:
    GameNoteCont() = default;

  private:
    engine::RefPtr<engine::Sprite> mSprHead;
    engine::RefPtr<engine::Sprite> mSprTail;
    engine::RefPtr<engine::Sprite> mSprBody;
    engine::RefPtr<GameNoteContCover> mCover;
    engine::RefPtr<engine::Node> mCoverOutroSuccessBase;
    Song::Note mStartNote;
    Song::Note mEndNote;
    bool mFever = false;
    bool mFail = false;
    bool mTouch = false;
    bool mReadyToFail = false;
    bool mReadyToRelease = false;
    double mHoldTime = 0.0;
    double mTouchedTime = 0.0;
    double mIdentyChangePos = 0.0;
    double mLifeTime = 0.0;
};
